#pragma once

#include "editor/EditorFrame.h"
#include "platform/Dialogs.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

// Halvex's modes and the Splice mode's block list: ten slots, each naming a wave file of its
// own, filled from the editor's selection or from a recording, reordered with "Move",
// auditioned one after the other and glued into one wave file the editor then shows.
namespace halvex {

enum class EditMode { Single, Splice, Mix, Install };

// What the block list needs of the edit session.
class SpliceEditor {
public:
    virtual ~SpliceEditor() = default;
    virtual bool holdsFile() const = 0;
    virtual bool openBlock(const std::filesystem::path& file) = 0; // OpenWaveFile
    virtual void clearDisplay() = 0;                               // ClearScopes
    // The editor's selection written as a PCM wave (replacing `file` in one step).
    virtual bool saveSelection(const std::filesystem::path& file, std::string* error) = 0;
    // A saved block that is not 16-bit stereo 44100 Hz PCM is brought to that format.
    virtual void makeStandardWave(const std::filesystem::path& file) = 0;
    // The whole file through the play chain from its start; its natural end comes back as
    // SpliceBlocks::playbackEnded().
    virtual bool playWholeFile(const std::filesystem::path& file) = 0;
    virtual bool isPlaying() const = 0;
    virtual void stopPlaying() = 0;
};

enum class BlockColour { Normal, Red, Yellow, Blue, Aqua, Lime, Navy };

struct SpliceListLines {
    std::array<std::string, kSpliceBlocks> lines;    // ListBox3: file name, or five blanks
    std::array<std::string, kSpliceBlocks> captions; // b1..b10
    std::array<std::string, kSpliceBlocks> hints;    // "Assigned file is: ..."
    int selectedLine = 0;
    std::string length; // Panel11
};

struct SpliceColours {
    std::array<BlockColour, kSpliceBlocks> blocks{};
    BlockColour move = BlockColour::Navy;
    BlockColour audition = BlockColour::Lime;
    friend bool operator==(const SpliceColours&, const SpliceColours&) = default;
};

// What the mode switch and the block list show.
class SpliceView {
public:
    virtual ~SpliceView() = default;
    virtual void showMode(EditMode mode, const std::string& caption) {}
    virtual void showList(const SpliceListLines& list) {}                     // DisplayMixlist
    virtual void showColours(const SpliceColours& colours) {}                 // Timer4
    virtual void showAuditionCaption(const std::string& caption) {}           // Panel25
    virtual void showGlueProgress(bool shown, const std::string& fileText) {} // savemixpnl
};

// The button caption of a block file: its name without folder and last 4 characters, cut to
// 10 characters; "Intro Take One.wav" -> "Intro Take".
std::string blockCaption(const std::string& blockFile);

// The glue's read-out per piece: bytes copied as a percentage of the block's data, divided by
// (size div 100) and held to 100; a block of fewer than 100 bytes counts plainly instead.
int gluePercent(std::int64_t copied, std::int64_t dataBytes);

class SpliceBlocks {
public:
    static constexpr const char* kStartCaption = "Halvex-pro  (Edit mode)";
    static constexpr const char* kEditCaption = " Halvex-pro  (Edit mode)";
    static constexpr const char* kSpliceCaption = " Halvex-pro  (Splice mode)";
    static constexpr const char* kMixCaption = " Halvex-pro  (Mix mode)";
    static constexpr const char* kChooseDestination = "Please select the destination block.";
    static constexpr const char* kDeleteBlockQuestion =
        "Are you certain that you want to delete this edit block and audio file?";
    static constexpr const char* kClearListQuestion =
        "Are you certain that you want to delete the entire block list with all of the audio?";
    static constexpr const char* kOriginalStays =
        "MESSAGE\n\r\n\rThe file from the original block will continue\n\rto be displayed in "
        "case additional edits are required.\n\r\n\r";
    static constexpr const char* kTempMixShown =
        "MESSAGE\n\r\n\rThe Saved file is displayed in the edit window so\n\rthat it may be "
        "saved in the Filename Data window or\n\rFile\\Save as... for selecting compression or "
        "Renaming\n\rthe file into Velmora Ombrix naming format.\n\r\n\r";
    static constexpr const char* kSaveError = "Error saving file! ";
    static constexpr const char* kNoFileToSave = "Please select a file to save!";
    static constexpr const char* kRenameError = "Rename error 100";
    static constexpr std::int64_t kGluePiece = 4096;

    SpliceBlocks(platform::Dialogs& dialogs, SpliceEditor& editor, const EditorPaths& paths,
                 const std::array<std::string, kSpliceBlocks>& blocks);

    void attachView(SpliceView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    // The mode commands.
    EditMode mode() const { return mode_; }
    const std::string& modeCaption() const { return caption_; }
    void selectEditMode();    // Edit1Click
    void selectSpliceMode();  // Splice1Click
    void selectMixMode();     // Mix1Click
    void selectInstallMode(); // InstallHelp1Click (the help panel follows)

    // The block commands (blocks numbered 1..10).
    void clickBlock(int n);         // b1Click..b10Click
    void clickListLine(int line);   // ListBox3Click: line 0 is block 1
    void saveOnRightRelease(int n); // b1MouseUp..: right button
    void saveCut();                 // "Save Block to List"
    void saveToAnotherBlock();      // "Save to another Block"
    void toggleMove();              // "Move"
    void deleteBlock();             // "Delete Block and Audio"
    void clearList();               // "Clear List and Audio"
    void auditionList();            // "Audition List"
    void createTempMix();           // "Create Temp-mix for Save"

    // Glues the non-empty blocks into `destination` (any old file there is replaced) and opens
    // it in the editor. Refused, naming the block, when a block is no wave file or is in
    // another format than the first one (raw bytes of two formats would be noise).
    bool glueFiles(const std::filesystem::path& destination);
    // "Save File" in Splice mode saves the glued list: it is glued into GlueTemp.wav first.
    // True when the glued file is what the editor now shows.
    bool glueBeforeSave();
    std::filesystem::path spliceFile() const { return paths_.temp / "TempSplice.wav"; }
    std::filesystem::path glueTempFile() const { return paths_.temp / "GlueTemp.wav"; }

    // A recording made in Splice mode becomes the selected block under a chosen name.
    bool renameCut();
    // The play chain's natural end of a block: the audition goes on with the next one.
    void playbackEnded();

    void displayList(); // DisplayMixlist
    // The list's length in tenths (blocks that cannot be read count 0) and its text.
    std::string listLengthText(); // GetListLength; Panel11Click
    std::int32_t listLength() const { return listLength_; }
    // The 100 ms colour step of the display timer.
    void displayTick();
    // Writes TempMix.txt (at close).
    bool saveTempMixFiles();

    const std::array<std::string, kSpliceBlocks>& blocks() const { return blocks_; }
    int selectedBlock() const { return selected_; }
    bool movePending() const { return movePending_; }
    bool saveToAnotherPending() const { return saveToAnotherPending_; }
    bool auditioning() const { return auditioning_; }
    int auditionBlock() const { return auditionBlock_; }

private:
    bool isEmpty(int n) const;
    void selectBlock(int n);
    void saveBlock(int n);
    void endAudition();
    bool playFrom(int first);

    platform::Dialogs& dialogs_;
    SpliceEditor& editor_;
    EditorPaths paths_;
    SpliceView defaultView_;
    SpliceView* view_ = &defaultView_;
    std::array<std::string, kSpliceBlocks> blocks_;
    EditMode mode_ = EditMode::Single;
    std::string caption_ = kStartCaption;
    int selected_ = 1;
    bool movePending_ = false;
    bool saveToAnotherPending_ = false;
    bool auditioning_ = false;
    int auditionBlock_ = 0;
    std::int32_t listLength_ = 0;
    int blinkTicks_ = 0;
    BlockColour moveBlink_ = BlockColour::Red;
    BlockColour auditionBlink_ = BlockColour::Lime;
};

} // namespace halvex
