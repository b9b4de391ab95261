#pragma once

#include "common/TagMapping.h"
#include "main/library/AutoCartNumbers.h"
#include "main/library/DirectoryInfo.h"
#include "main/library/LibraryChanges.h"
#include "main/librarymanager/EditPanel.h"
#include "main/librarymanager/FormatClocks.h"
#include "main/librarymanager/LibraryLists.h"
#include "main/links/EventLog.h"
#include "platform/Dialogs.h"
#include "platform/Liveness.h"
#include "platform/RichText.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The Library Manager (`Tmusicform`): the library's carts and files in three lists, one cart's
// data edited and saved, its tagged text, and the preview player that plays it. Its window shows
// this object through LibraryManagerView and calls its operations.
namespace kestrane::librarymanager {

// The library as the manager reaches it: the directory, its folder, the reading of a file into
// an entry, the one door for directory changes and whether a cart is on air.
class ManagerLibrary {
public:
    virtual ~ManagerLibrary() = default;
    virtual const library::Directory& directory() const = 0;
    virtual std::filesystem::path libraryDir() const = 0;
    virtual library::DirectoryInfo
    ProcessAudioFileForDirectory(const std::filesystem::path& path) = 0;
    // One file the operator chose named from its tags, length and short name, renamed in its
    // own folder with a new automatic cart number; the entry holds the path it ends under
    // (empty when no number was left or the file is no library audio).
    virtual library::DirectoryInfo AutoNameNewAudioFile(const std::filesystem::path& path) = 0;
    // The row-1 index of a cart, 0 when it is not in the directory.
    virtual int FindDirectory(const std::string& cart) const = 0;
    virtual void ZarviksUpdateDirectory(library::ChangeKind kind,
                                        const library::DirectoryInfo& entry) = 0;
    // The cart is loaded into a player or playing: its file may not be renamed now.
    virtual bool cartOnAir(const std::string& cart) const = 0;
};

// The music histories' look-backs: plays since the last one (0: none) and its date and time as
// texts.
struct LastPlay {
    long long songsAgo = 0;
    std::string date = "12/30/1899";
    std::string time;
};
class PlayHistory {
public:
    virtual ~PlayHistory() = default;
    virtual LastPlay SongLastPlayed(const std::string& cart) = 0;
    virtual LastPlay ArtistLastPlayed(const std::string& artist) = 0;
};

// The main window as the Library Manager's menu and close request reach it.
enum class MainScreenChoice { OnAir, Scheduler, Recorder, Log };
class ManagerShell {
public:
    virtual ~ManagerShell() = default;
    // The main program's exit request (its main clock then asks the question).
    virtual void requestExit() = 0;
    virtual bool consoleMode() const = 0;
    // The Library Manager hides and the main window shows `screen`.
    virtual void showMainScreen(MainScreenChoice screen) = 0;
};

// The preview player: one deck of a playback chain on the device the sound set-up gives it.
class PreviewPlayer {
public:
    virtual ~PreviewPlayer() = default;
    // Opens the file off the window thread: false when it is known at once that it cannot be
    // played; otherwise `done` hears later whether it can. An end or a start asked meanwhile
    // applies as it opens.
    virtual bool load(const std::filesystem::path& file, std::function<void(bool opened)> done) = 0;
    virtual void unload() = 0;
    // 0 until the file has opened.
    virtual std::int64_t lengthMs() const = 0;
    // Play ends `ms` before the end of the file.
    virtual void setEndBeforeEnd(std::int64_t ms) = 0;
    // Seeks to `ms`, opens the mixer input and starts the output.
    virtual void playFrom(std::int64_t ms) = 0;
    // The same from `ms` before the end of the file (its start for a shorter file).
    virtual void playFromBeforeEnd(std::int64_t ms) = 0;
    // Closes the mixer input.
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    virtual std::int64_t positionMs() const = 0;
};

// The preview's read-outs: elapsed "mm:ss.t", time to end "mm:ss.t" and the position bar.
struct PreviewReadouts {
    std::string elapsed = "00:00.0";
    std::string toEnd = "00.0";
    std::int64_t position = 0;
    std::int64_t maximum = 0;
};

// The three views of the top bar.
enum class ManagerPage { AudioLibrary, WindowsFiles, NamingFiles };

// What the Library Manager shows. Its window implements every function; until the window
// attaches, the manager shows through a DetachedLibraryManagerView.
class LibraryManagerView {
public:
    virtual ~LibraryManagerView() = default;
    // Whether the window is on screen: its lists are made again after a scan only when it is,
    // else when it shows (LibraryManager::reloadLists, viewShown).
    virtual bool shown() const = 0;
    virtual void showCaption(const std::string& caption) = 0;
    virtual void showLibraryList(const std::vector<std::string>& lines,
                                 const std::string& typeLabel) = 0;
    // The sort buttons: `down` pressed, the other three up.
    virtual void showSortColumn(SortColumn down) = 0;
    // The library list's search box emptied.
    virtual void clearSearchBox() = 0;
    // The edit panel's captions and boxes of these fields hidden.
    virtual void hideEditFields(std::span<const common::VelmoraField> fields) = 0;
    // "No of files: n" under the list of one view.
    virtual void showFileCount(ManagerPage page, const std::string& text) = 0;
    virtual void showAllFiles(const std::vector<std::string>& names,
                              std::optional<std::size_t> selected) = 0;
    // The all-files list's search found `row`: selected and scrolled to the top.
    virtual void showAllFilesRow(std::size_t row) = 0;
    // "Kestrane Audio Library" shown (another folder is listed) or hidden.
    virtual void showStationLibraryButton(bool shown) = 0;
    // The naming view's list: the unnamed files, all files or the library's files.
    virtual void showUnnamedFiles(const std::vector<std::string>& names) = 0;
    // The artist report's song panel, opened when it is closed.
    virtual void showArtistSongs(const std::vector<std::string>& lines) = 0;
    virtual void showSelectedLine(std::size_t row) = 0;
    virtual void showEditBoxes(const EditBoxes& boxes) = 0;
    // The six tag panels lit for the tags the file carries.
    virtual void showTagPanels(const common::TagFlags& flags) = 0;
    // The tagged text (RTF bytes) of the selected cart; `exists` colours the "Tag Text"
    // buttons.
    virtual void showTaggedText(const std::string& cart, const std::string& rtf, bool exists) = 0;
    // The preview panel open or closed, its title and whether the mark buttons show.
    virtual void showPreviewPanel(bool open, const std::string& title, bool marks) = 0;
    virtual void showPreviewReadouts(const PreviewReadouts& readouts) = 0;
    virtual void showReport(const std::string& title, const std::vector<std::string>& lines) = 0;
    // "Display Directory Data": the ten lines of a file's directory entry.
    virtual void showDirectoryData(const std::vector<std::string>& lines) = 0;
    // The view of the top bar shown.
    virtual void showPage(ManagerPage page) = 0;
    // The help panel's title and text.
    virtual void showHelp(const std::string& title, const platform::RichDocument& text) = 0;
    // The song-data panel open, with the song's numbered categories (its daypart string).
    virtual void showSongData(const std::vector<std::string>& assigned) = 0;
    // The song-data panel's "# of Songs   Avg Length" list: one line a numbered category.
    virtual void showCategoryCounts(const std::vector<std::string>& lines) = 0;
    // The songs of numbered category `number` (1..20), one line each.
    virtual void showCategorySongs(int number, const std::vector<std::string>& lines) = 0;
    // The "Used Cart Nos" list; `open` also opens its panel at the right of the window.
    virtual void showUsedCartNumbers(const std::vector<std::string>& numbers, bool open) = 0;
};

// The Library Manager's view before its window attaches: nothing shown, the window taken as on
// screen.
class DetachedLibraryManagerView : public LibraryManagerView {
public:
    bool shown() const override { return true; }
    void showCaption(const std::string&) override {}
    void showLibraryList(const std::vector<std::string>&, const std::string&) override {}
    void showSortColumn(SortColumn) override {}
    void clearSearchBox() override {}
    void hideEditFields(std::span<const common::VelmoraField>) override {}
    void showFileCount(ManagerPage, const std::string&) override {}
    void showAllFiles(const std::vector<std::string>&, std::optional<std::size_t>) override {}
    void showAllFilesRow(std::size_t) override {}
    void showStationLibraryButton(bool) override {}
    void showUnnamedFiles(const std::vector<std::string>&) override {}
    void showArtistSongs(const std::vector<std::string>&) override {}
    void showSelectedLine(std::size_t) override {}
    void showEditBoxes(const EditBoxes&) override {}
    void showTagPanels(const common::TagFlags&) override {}
    void showTaggedText(const std::string&, const std::string&, bool) override {}
    void showPreviewPanel(bool, const std::string&, bool) override {}
    void showPreviewReadouts(const PreviewReadouts&) override {}
    void showReport(const std::string&, const std::vector<std::string>&) override {}
    void showDirectoryData(const std::vector<std::string>&) override {}
    void showPage(ManagerPage) override {}
    void showHelp(const std::string&, const platform::RichDocument&) override {}
    void showSongData(const std::vector<std::string>&) override {}
    void showCategoryCounts(const std::vector<std::string>&) override {}
    void showCategorySongs(int, const std::vector<std::string>&) override {}
    void showUsedCartNumbers(const std::vector<std::string>&, bool) override {}
};

// Options the manager reads, filled by the station at power-up.
struct LibraryManagerSettings {
    int playShortAgain = 10;    // ms cut from the end of play of the preview
    bool modeFileFound = false; // the start-up mode file: a simpler edit panel
};

// The edit panel's fields a station with the mode file does without: in time to music and to
// The messages of "Auto-rename".
namespace autoRenameTexts {
inline constexpr const char* kNotAudio =
    "This is not a WAV, MP2, or MP3 file and can not be renamed";
inline constexpr const char* kGone = "This file is not there any more: ";
inline constexpr const char* kNotRenamed =
    "Error- file rename failed.\n\rThe file keeps its name: ";
} // namespace autoRenameTexts

// audio, start and stop time, licence, note and outcue.
inline constexpr std::array<common::VelmoraField, 7> kModeFileHiddenFields = {
    common::VelmoraField::IntroMusic, common::VelmoraField::IntroAudio,
    common::VelmoraField::StartTime,  common::VelmoraField::StopTime,
    common::VelmoraField::License,    common::VelmoraField::Note,
    common::VelmoraField::Outcue};

class LibraryManager {
public:
    // `usedNumbers`: the "Used Cart Nos" list, which the mass rename numbers from too.
    LibraryManager(ManagerLibrary& library, PlayHistory& history, ManagerShell& shell,
                   PreviewPlayer& preview, links::EventLog& log, platform::Dialogs& dialogs,
                   std::filesystem::path dataRoot, library::UsedCartNumbers& usedNumbers);

    void attachView(LibraryManagerView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    LibraryManagerSettings settings;

    // --- the frame ------------------------------------------------------------------------
    // The periodic tick (Timer1Timer): the caption, the category names at the first tick and
    // the preview's read-outs. Runs on after a close request.
    void tick(const std::string& captionPrefix, const std::string& hint);
    // The category names of "KestraneSetup/Categories" (20; "Category nn" for a missing line).
    const std::array<std::string, 20>& categoryNames() const { return categories_; }
    void loadCategoryNames();
    // The category name editor's "Save" (Button29Click): category `number` (1..20) renamed and
    // the twenty names written to "KestraneSetup/Categories". False when the file could not be
    // written (the name stays changed in memory).
    bool saveCategoryName(int number, const std::string& name);
    // The category pickers' lines, "01) name" .. "20) name".
    std::vector<std::string> combinedCategoryLines() const;
    // The window's close request (FormCloseQuery): only the exit request is made.
    void closeRequest();
    // The window opens maximized unless "KestraneSetup/Do Not Maximize.txt" is there.
    bool opensMaximized() const;
    // The menu's screen buttons. False when the choice is refused (console mode).
    bool chooseScreen(MainScreenChoice screen);
    // The program ends: the preview stops (FormClose).
    void stop();
    // A view of the top bar ("Audio Library", "Windows Files", "Naming Files"): the editor and
    // the preview close, the view shows with its help title, and its help text is read from
    // "KestraneHelp" when the file is there (else the previous text stays). The Windows-files
    // view lists the folder again; the naming view its unnamed files when `unnamedDown`.
    void choosePage(ManagerPage page, bool unnamedDown = false);
    ManagerPage page() const { return page_; }
    // "Music Clocks": the preview closes and the help takes the music scheduling title and
    // "Music Schedule.rtf" (when it is there).
    void openMusicClocks();
    const std::string& helpTitle() const { return helpTitle_; }
    const platform::RichDocument& helpText() const { return helpText_; }

    // The main window's and the recorder screen's LIBRARY buttons: the search box emptied and
    // every cart listed, "Cart" the sort column; with the mode file the edit panel first loses
    // the fields the station does without.
    void enterFromScreenButton();

    // --- the lists ------------------------------------------------------------------------
    std::filesystem::path audioFilesFolder;
    // UpdateDeleteaudiofilelist: the all-files list listed again, keeping its selected row.
    bool UpdateDeleteaudiofilelist();
    // LoadFilenametype: the library list for one type letter, or all types.
    void LoadFilenametype(const std::string& type);
    // The library was scanned again: the all-files list and the library list of every type are
    // made again now when the window shows, else when it next shows (viewShown). A hidden
    // window's lists of a large library would otherwise cost each scan most of its time.
    void reloadLists();
    // The window has come on screen: lists a scan left out of date are made again.
    void viewShown();
    // LoadFilenameDataToArray: the library list made from the names of the all-files list, each
    // read as a coded name (cart, title, text and type); blank rows are left out.
    void LoadFilenameDataToArray();
    // A type button ("Spots (S)", "All").
    void chooseType(const std::string& caption);
    void sortBy(SortColumn column);
    void searchLibrary(const std::string& typed);
    // The all-files list's search box: the first name that does not sort before the typed text
    // (case kept) selected, without showing the file.
    void searchAllFiles(const std::string& typed);
    // The naming view: "Unnamed files" (loadunnamedfiles), "All Files", and its "Add Library",
    // which asks first and then lists the files of the library list's carts.
    void loadunnamedfiles();
    void namingAllFiles();
    bool namingAddLibrary();
    const std::vector<std::string>& namingList() const { return naming_; }
    // The mass-rename panel's "Add Library": the files of the library list's carts once the
    // operator said Yes; nullopt on No.
    std::optional<std::vector<std::string>> massRenameLibraryFiles();
    // A mass rename ended (or was declined): the folder's list, the library list (from every
    // file's coded name, "Cart" the sort column) and the naming view's list listed again.
    void massRenameEnded();
    // "Auto-rename": the file the operator picks is named from its tags, length and short name
    // ("M1234+LOVE SONG+ARTIST.WAV") and renamed in its folder; the listed folder and the naming
    // view's list show it again. The directory learns of it at its next update. A file that is
    // gone, no library audio, on air, or could not be renamed gets a message and keeps its
    // name. False when nothing was renamed.
    bool autoRename();
    // "Change Audio Library": the folder of a file the operator picks becomes the listed
    // folder. False when the dialog was cancelled.
    bool changeAudioLibrary();
    // "Kestrane Audio Library": the station's library folder (the one "Path to Library.txt"
    // names) listed again.
    bool useStationLibraryFolder();
    // "Display Directory Data" of a name of the all-files list: its data read with every tag
    // (the trailer tag and the coded name when the file has either, else the raw file's tags),
    // empty fields given defaults, an empty cart the first number the mass rename's default
    // numbering (from 10000, five figures) finds free among the folder's names.
    // The lines are shown and returned; none for a file that is not there.
    std::vector<std::string> displayDirectoryData(const std::string& name);
    // "Delete File" over the selected rows of the all-files list.
    void deleteFiles(const std::vector<std::size_t>& rows);
    // "View Types", "View Artists", "Last Played" / "Artist".
    std::vector<std::string> viewTypes();
    std::vector<std::string> viewArtists();
    // A line of the artist report double-clicked (LoadArtistSongs): that artist's songs in the
    // song panel. Nothing while the report shows anything else.
    void artistLineDoubleClicked(const std::string& line);
    // A line of the song panel clicked: the song's file shown in the edit panel.
    void selectArtistSong(std::size_t row);
    const std::vector<std::string>& artistSongs() const { return artistSongs_; }
    void lastPlayed(bool artist);
    // "Save List to File" and the report's "Save to File" through a save dialog.
    bool saveLinesToFile(const std::vector<std::string>& lines);

    const LibraryList& libraryList() const { return list_; }
    const std::vector<std::string>& allFiles() const { return allFiles_; }
    const std::vector<std::string>& unnamed() const { return unnamed_; }
    const std::string& typeLabel() const { return typeLabel_; }

    // --- selection and the edit panel ----------------------------------------------------
    // A library list line chosen (filenamelistboxClick).
    void selectLibraryLine(std::size_t row);
    // An all-files (or unnamed-files) line chosen: the file only, no data shown.
    void selectFileName(const std::string& name);
    // A tag panel clicked: the mapping mode it shows and whether saving is then allowed.
    void tagPanelClicked(common::TagPanel panel);
    // The panel's boxes as the operator typed them.
    EditBoxes boxes;
    // The song card panel's "Assign" (Panel31Click): its card into the song-card box.
    void assignSongCard(const std::string& songCard);
    // A click on the "Start date:" caption: the start date box gets "12_31_2004".
    void startDateLabelClicked();
    // Leaving the play-length box: the length held within 96 % to 104 % of the file's, and the
    // warning (or the error) shown.
    void playLengthLeft();
    // "Save" (and the "Used Cart Nos" panel's "Save this Assignment").
    bool save();

    // --- the "Used Cart Nos" panel ---------------------------------------------------------
    // "Cart nos" of the edit panel: the list made again and its panel opened at the right.
    void openUsedCartNumbers();
    // `SetUpCartnosForAutoassign` ("Refresh", a double click on the list): the folder's names
    // listed again and the list made again from their cart numbers, sorted.
    void SetUpCartnosForAutoassign();
    const std::vector<std::string>& usedCartNumbers() const { return usedNumbers_.list(); }
    // A number of the list clicked: that cart's file in the edit panel and the preview. False
    // when the library has no file of that number.
    bool openUsedCartNumber(const std::string& number);
    // "Get" (`autoassigncartno` with `numbering`, the mass rename's "Start:" and "Width:"): the
    // first free number of the range into the cart number box, and onto the list. The
    // top-level "Get" makes the list again first (`rebuild`). The number given, empty when the
    // range is full.
    std::string getCartNumber(library::CartNumberBoxes& numbering, bool rebuild);

    // --- the song-data panel (music scheduling by numbered categories) ---------------------
    // Opened by the edit panel's song-data button or "Assign to Music Categories": the song's
    // numbered categories decoded from the daypart string of its field 23 (`DisplayDaypart`;
    // also the panel's "Song Card" label).
    void openSongData();
    // "<< Add", a double-click in the picker and "Add Song to This Category": category `number`
    // (1..20) assigned, the list sorted and the daypart string built again (`CreateDaypart`).
    void addSongCategory(int number);
    void deleteSongCategory(int row); // "Delete Category"
    void clearSongCategories();       // "Clear All"
    // "Data:": the daypart string's codes as numbers, in a message.
    void showDaypartData();
    const std::vector<std::string>& songCategories() const { return songData_.assigned; }
    // A category chosen in the song-data panel: its songs listed. The lists of every category's
    // songs are made from the library's files each time the panel opens and after a save that
    // changes them.
    void showCategorySongs(int number);
    const NumberedCategoryMembers& categoryMembers() const { return members_; }

    const std::filesystem::path& selectedFile() const { return selectedFile_; }
    const std::string& selectedCart() const { return selectedCart_; }
    bool tagSaveAllowed() const { return tagSaveAllowed_; }
    std::int64_t fileLengthMs() const { return fileLengthMs_; }

    // --- tagged text ----------------------------------------------------------------------
    // The tagged-text file of a cart; nullopt for a cart that is no safe file name.
    std::optional<std::filesystem::path> taggedTextPath(const std::string& cart) const;
    void GetTagText(const std::string& cart);
    // "Save" of the tagged-text panel.
    bool saveTaggedText(const std::string& rtf);

    // --- the preview ----------------------------------------------------------------------
    // One of the opening buttons: opens (or closes) the preview panel; `editPanelOpen` chooses
    // "Intro-Extro Editor" with the marks, or "Audio Player" without.
    void togglePreview(bool editPanelOpen);
    void CloseEditor();
    bool previewOpen() const { return previewOpen_; }
    void play();
    // "Play from Position": as "Play", from the position bar's place.
    void playFromPosition(std::int64_t ms);
    // The position bar moved by the operator: the elapsed read-out shows its place and a
    // playing preview goes on from there.
    void seekPreview(std::int64_t ms);
    void stopPreview();
    void playEnd(const std::string& offsetBox);
    // The marks: only with the edit panel open and a read-out under one minute.
    void markTimeToVoice();
    void markMusic();
    void markStart();
    void markEom();
    const PreviewReadouts& readouts() const { return readouts_; }

private:
    void showFile(const std::filesystem::path& file);
    // The library file of `cart` read with every tag into the edit panel, its tagged text and
    // the preview; false (and the message) when the library has no file of that cart.
    bool openCartFile(const std::string& cart);
    void PlayEditor();
    // The selected file opened and played from its start; false when none is selected or it is
    // known at once not to open. One that turns out not to open is told of with `failure`
    // (when not null).
    bool cuePreview(const char* failure);
    void mark(common::VelmoraField field, const std::string& readout, bool eom);
    std::filesystem::path libraryFileOf(const std::string& cart) const;
    void refreshAllFiles();
    common::VelmoraAudioRecord readRawRecord(const std::filesystem::path& file,
                                             const std::string& mode) const;
    // The file's record read with every tag: the trailer tag and the coded name when the file
    // has either, else the raw file's tags.
    common::VelmoraAudioRecord readWholeRecord(const std::filesystem::path& file,
                                               const common::TagFlags& flags) const;
    // The album and ISRC boxes from the file's ID3 tag.
    void takeAlbumAndIsrc(const std::filesystem::path& file);
    void loadHelp(const std::string& title, const std::string& file);
    std::vector<std::string> libraryListFileNames(std::size_t& failed) const;
    void showNaming(std::vector<std::string> names);

    ManagerLibrary& library_;
    PlayHistory& history_;
    ManagerShell& shell_;
    PreviewPlayer& preview_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    std::filesystem::path dataRoot_;
    library::UsedCartNumbers& usedNumbers_;
    DetachedLibraryManagerView noView_;
    LibraryManagerView* view_ = &noView_;

    bool firstTick_ = true;
    ManagerPage page_ = ManagerPage::AudioLibrary;
    std::string helpTitle_ = "How to use the Library with Ombrix";
    platform::RichDocument helpText_;
    std::array<std::string, 20> categories_{};
    LibraryList list_;
    std::string typeLabel_ = "ALL";
    std::vector<std::string> allFiles_;
    std::optional<std::size_t> allFilesSelected_;
    bool listsStale_ = false;
    std::vector<std::string> unnamed_;
    std::vector<std::string> naming_;
    enum class NamingShows { Nothing, Unnamed, AllFiles, Library };
    NamingShows namingShows_ = NamingShows::Nothing;
    std::string reportTitle_;
    std::vector<std::string> artistSongs_;

    void daypartChanged();
    // The songs of each numbered category, from the daypart strings in the library files'
    // trailer tags, shown in the panel's lists.
    void loadCategoryMembers();
    SongCategories songData_;
    NumberedCategoryMembers members_;
    int shownCategory_ = 0; // the category whose songs the panel lists, 0 for none
    std::filesystem::path selectedFile_;
    std::optional<std::size_t> selectedRow_;
    std::string selectedCart_;
    std::string selectedType_;
    std::string selectedArtist_;
    std::string panelCart_; // the cart the panel was filled with
    bool tagSaveAllowed_ = false;
    std::int64_t fileLengthMs_ = 0;

    bool previewOpen_ = false;
    bool marksShown_ = false;
    bool wasPlaying_ = false;
    PreviewReadouts readouts_;
    // Last: the preview's continuations do nothing once the manager is gone.
    platform::Liveness alive_;
};

// The Library Manager's scale on a screen of `width` x `height` pixels: width / 800 when the
// screen is 4:3 or narrower, else height / 600; rounded to thousandths.
double libraryScale(int width, int height);

} // namespace kestrane::librarymanager
