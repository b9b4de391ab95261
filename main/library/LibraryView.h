#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// What the library (the scan, the cart check, the search views, the single changes, the update
// commands and the import folder) shows and asks of the windows, and the ports they need from
// the rest of the station.
namespace kestrane::library {

// What the load window TfrmLoadScreen and the opening panel show while a scan runs.
struct LoadProgress {
    bool windowVisible = false;
    std::string stage;    // lblLoading
    int filesDone = 0;    // lblCartNumber
    int fileCount = 0;    // the bar is filesDone / fileCount of its panel
    int dots = 0;         // lblLoading1..3 shown (0..3)
    std::string flashlbl; // the opening panel's progress label, "Loaded n carts"
};

// What the library shows: the load window and the opening panel, the main window's panels,
// import panel, message panel and hidden load-time label, the setup screen's library folder, the
// search screen, the cart display, the old recorder panel, the play list and the mouse cursor.
// Its window implements every function; until a window attaches, each library part shows
// through `detachedLibraryView()`, which shows nothing.
class LibraryView {
public:
    virtual ~LibraryView() = default;
    // The load window and the opening panel's progress; told at every change (per file in the
    // load pass), never pumping events.
    virtual void showLoadProgress(const LoadProgress& progress) = 0;
    // The main window's opening panel (openingpnl) is shown.
    virtual void showOpeningPanel() = 0;
    // The setup screen's library-folder panel (audiofiledirmemo) shows `folder`.
    virtual void showLibraryFolder(const std::string& folder) = 0;
    // The hidden load-time label (Label608) shows how long the last scan took.
    virtual void showLoadTime(const std::string& text) = 0;
    // The main window's panels take clicks (PanelsEnable) or are locked (PanelsDisable).
    virtual void showPanelsEnabled(bool enabled) = 0;
    // The message panel pnlMessage shows `text` in the look `style` (Shadow style 1 or 3).
    virtual void showMessagePanel(const std::string& text, int style) = 0;
    // The mouse cursor becomes the hourglass while a scan works.
    virtual void showBusyCursor() = 0;
    // The import panel's colour (PL5): aqua while a run works on files, off otherwise.
    virtual void showImportColour(std::uint32_t colour) = 0;
    // Idle main-clock ticks left before the next import run (Label607).
    virtual void showImportIdleTicksLeft(int ticksLeft) = 0;
    // The mouse cursor is busy (an hourglass): the import waits.
    virtual bool cursorBusy() const = 0;
    // The default mouse cursor is restored.
    virtual void restoreCursor() = 0;
    // The old recorder panel is enabled (disabled while a change run works).
    virtual void showRecorderPanelEnabled(bool enabled) = 0;
    // Carts play from list lines in cart-machine mode, or the right-hand panel shows the cart
    // wall: the 30 search lines are then left as they are.
    virtual bool searchLinesInUse() const = 0;
    // The cart the cart display shows, and showing the entry at `dirViewTop` (FillDirectory).
    virtual std::string cartDisplayCart() const = 0;
    virtual void showCartDisplayAt(int dirViewTop) = 0;
    // The cart display's date mark (lblDirectoryStartKillDate; an empty text hides it), and the
    // cart display deselected (DirectoryDeselect).
    virtual void showCartDisplayDateMark(const std::string& mark) = 0;
    virtual void deselectCartDisplay() = 0;
    // Search line 1..30 shows the entry `dirNumber` (FillList), or is blanked (ListReset).
    virtual void showSearchLine(int dirNumber, int line) = 0;
    virtual void blankSearchLine(int line) = 0;
    // The date mark of search line 1..30: "BEFORE START DATE", "AFTER KILL DATE" or empty
    // (hidden).
    virtual void showSearchLineDateMark(int line, const std::string& mark) = 0;
    // Carts playing from list lines in cart-machine mode; while any plays the search stands
    // still.
    virtual int cartMachineLinesPlaying() const = 0;
    // A key of the on-screen keyboard pressed by the program (the search reset presses "0").
    virtual void pressKeyboardKey(const std::string& key) = 0;
    // The play list redrawn with its start times (LoadStack).
    virtual void redrawPlayList() = 0;
    // The search screen redraws its 30 lines from their current start (MoveSearchUpdate).
    virtual void redrawSearchLines() = 0;
};

// The view of a library part no window has attached to: it shows nothing, the cursor is never
// busy, no list line plays and the cart display shows no cart.
class DetachedLibraryView : public LibraryView {
public:
    void showLoadProgress(const LoadProgress&) override {}
    void showOpeningPanel() override {}
    void showLibraryFolder(const std::string&) override {}
    void showLoadTime(const std::string&) override {}
    void showPanelsEnabled(bool) override {}
    void showMessagePanel(const std::string&, int) override {}
    void showBusyCursor() override {}
    void showImportColour(std::uint32_t) override {}
    void showImportIdleTicksLeft(int) override {}
    bool cursorBusy() const override { return false; }
    void restoreCursor() override {}
    void showRecorderPanelEnabled(bool) override {}
    bool searchLinesInUse() const override { return false; }
    std::string cartDisplayCart() const override { return {}; }
    void showCartDisplayAt(int) override {}
    void showCartDisplayDateMark(const std::string&) override {}
    void deselectCartDisplay() override {}
    void showSearchLine(int, int) override {}
    void blankSearchLine(int) override {}
    void showSearchLineDateMark(int, const std::string&) override {}
    int cartMachineLinesPlaying() const override { return 0; }
    void pressKeyboardKey(const std::string&) override {}
    void redrawPlayList() override {}
    void redrawSearchLines() override {}
};

// The Library Manager's lists of the library folder and of the carts, listed again after a scan
// or a change run moved files in or out (UpdateDeleteaudiofilelist). The lists are core state:
// they refresh whether a window shows them or not.
class LibraryManagerLists {
public:
    virtual ~LibraryManagerLists() = default;
    virtual void reloadLibraryFileList() = 0;
};

// The library folder as the scan holds it: the folder single changes move files into, whether
// a scan runs, and the scan's own list of the folder's names.
class LibraryFolder {
public:
    virtual ~LibraryFolder() = default;
    // The library folder the scan lists (libraryDir).
    virtual std::filesystem::path libraryDir() const = 0;
    // A scan (directory load) runs: the import waits.
    virtual bool directoryLoadRunning() const = 0;
    // The scan's file list (dirFileList) is listed again after a file moved in or out.
    virtual void relistLibraryFolder() = 0;
};

// The recorders as the library sees them: a recording holds the import back, and the old
// recorder panel keeps the Dir# of its cart.
class RecorderState {
public:
    virtual ~RecorderState() = default;
    // A recording runs: the import waits.
    virtual bool recordingRunning() const = 0;
    // The old recorder panel records or waits for its trigger, and its cart number.
    virtual bool recorderBusy() const = 0;
    virtual std::string recorderCart() const = 0;
    // The old recorder panel is cleared (pnlRecorderClearClick), or keeps `dirNumber` for its
    // cart.
    virtual void clearRecorder() = 0;
    virtual void setRecorderEntry(int dirNumber) = 0;
};

} // namespace kestrane::library
