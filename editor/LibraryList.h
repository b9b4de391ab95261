#pragma once

#include "editor/CartNaming.h"
#include "editor/CartSave.h"
#include "editor/EditorFrame.h"
#include "platform/Dialogs.h"

#include <string>
#include <vector>

// The "Audio Library" panel's core: the files of the library folder, the two modes of the list
// ("Load File" opens a file on a double click, "Rename" reads a clicked file's coded name into
// the boxes so that "Save File" renames it), the search box's scroll and the panel's "Delete".
namespace halvex {

class WaveEditor;

class LibraryListView {
public:
    virtual ~LibraryListView() = default;
    virtual void showPanel(bool /*shown*/) {}
    // The list with "Directory path: ..." and "No of Files: ...".
    virtual void showFiles(const std::vector<std::string>& /*files*/,
                           const std::string& /*folderText*/, const std::string& /*countText*/) {}
    // The mode: its instruction and whether the category legend shows (rename mode).
    virtual void showMode(bool /*rename*/, const std::string& /*instruction*/) {}
    // The Filename Data boxes filled from a name (or reset); the cart box takes input or not.
    virtual void showBoxes(const CartBoxes& /*boxes*/, bool /*cartEnabled*/) {}
    virtual void showTopEntry(int /*index*/) {}
    virtual void showSelected(int /*index*/) {}
};

class LibraryList {
public:
    enum class Mode { LoadFile, Rename };
    static constexpr const char* kLoadInstruction =
        "double click on a line to open the file into the edit window";
    static constexpr const char* kRenameInstruction =
        "click on a line to load the filename for editing the audio data";

    // `paths` are the frame's, followed as the library and command folders change.
    LibraryList(platform::Dialogs& dialogs, WaveEditor& editor, const EditorPaths& paths);

    void attachView(LibraryListView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    // Menu "Library": hides the panel when shown, else re-reads the list and shows it.
    void toggle(); // Library1Click
    void close();  // the panel's close image: hidden, back in "Load File" mode
    bool shown() const { return shown_; }
    void reread();
    const std::vector<std::string>& files() const { return files_; }

    // "Load File" / "Rename". Rename stops the audition and closes the edit file (the file to
    // rename must not be open); both reset the boxes, the cart box taking input in "Load File"
    // only (a rename keeps the cart number).
    void setMode(Mode mode, const std::string& runtime = {});
    Mode mode() const { return mode_; }
    bool renameMode() const { return mode_ == Mode::Rename; }

    // A click remembers the entry; in rename mode its name goes into the boxes (the runtime
    // box keeping `runtime` when the name has none).
    void click(int index, const std::string& runtime = {}); // FileListBox1Click
    // A double click in "Load File" mode closes the panel and opens the file with its boxes.
    void doubleClick(int index, const std::string& runtime = {}); // FileListBox1DblClick
    int selected() const { return selected_; }
    std::string selectedFile() const;

    // The search box: the first entry from the second on whose start, upper case, is not
    // smaller than the trimmed, upper-cased text becomes the top entry; -1 when none.
    int search(const std::string& text); // Edit2KeyUp

    // "Save File" in rename mode: the box checks, then the selected file renamed to the boxes'
    // name; the list is read again with the renamed entry selected and on top.
    bool renameSelected(const CartBoxes& boxes);
    // The panel's "Delete" of the selected file, with its "DEL-" command.
    bool deleteSelected(EditorFrame& frame);

private:
    platform::Dialogs& dialogs_;
    WaveEditor& editor_;
    const EditorPaths& paths_;
    LibraryListView defaultView_;
    LibraryListView* view_ = &defaultView_;
    std::vector<std::string> files_;
    Mode mode_ = Mode::LoadFile;
    bool shown_ = false;
    int selected_ = -1;
};

} // namespace halvex
