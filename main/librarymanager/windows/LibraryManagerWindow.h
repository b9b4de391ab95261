#pragma once

#include "main/library/MassRename.h"
#include "main/librarymanager/LibraryManager.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTextEdit;

namespace platform {
class DemoKeyReleases;
class KeyReleaseForwarder;
} // namespace platform

namespace kestrane::library {
class MassRenamePanel;
}

namespace kestrane::librarymanager {

class FormatClocks;
class FormatClocksWidget;
class MusicCategoryReports;
class CategoryReportsWidget;
class SongCardPanel;
class SongCardWidget;

// The Library Manager's window `Tmusicform`: the top bar with its three views, the menu of the
// main window's screens, the library list with its type, sort and search controls, the folder's
// files, the unnamed files, the edit panel, the preview player, the report and help panels and
// the three music category panels. Every control calls an operation of the core; the core's
// state comes back through LibraryManagerView. Laid out in 800 x 600 design units and scaled
// once for the screen (libraryScale).
class LibraryManagerWindow final : public QWidget, public LibraryManagerView {
public:
    struct Parts {
        LibraryManager& manager;
        SongCardPanel& songCards;
        MusicCategoryReports& reports;
        FormatClocks& clocks;
        // The mass rename, whose folder run the naming view's "Find Files" starts.
        library::MassRename& massRename;
        // The main window's screen demo, which every key released here reaches.
        platform::DemoKeyReleases& demoKeys;
    };
    LibraryManagerWindow(Parts parts, QSize screen, QWidget* parent = nullptr);
    ~LibraryManagerWindow() override;

    // The 100 ms timer's step (Timer1Timer): the manager's read-outs and the clocks' switch.
    void tick();
    // The main window's caption prefix the caption begins with.
    std::string captionPrefix;
    // The hint of the control the mouse moved over last (a blank over a panel's background),
    // which the timer puts into the caption after the prefix.
    const std::string& hint() const { return hint_; }
    // Ctrl+F1 or Alt+F1: the main window saves a picture of the screen.
    std::function<void()> saveScreenPicture;
    double scale() const { return scale_; }
    // The library's mass-rename panel, laid into this window; the naming view's "Mass Rename"
    // and the title of the folder's files open and close it.
    void hangMassRenamePanel(library::MassRenamePanel& panel);
    void toggleMassRename();
    // The names selected in the naming view's list (the mass rename's "Add Selection").
    std::vector<std::string> namingSelection() const;

    // LibraryManagerView
    bool shown() const override { return isVisible(); }
    void showCaption(const std::string& caption) override;
    void showLibraryList(const std::vector<std::string>& lines,
                         const std::string& typeLabel) override;
    void showSortColumn(SortColumn down) override;
    void clearSearchBox() override;
    void hideEditFields(std::span<const common::VelmoraField> fields) override;
    void showFileCount(ManagerPage page, const std::string& text) override;
    void showAllFiles(const std::vector<std::string>& names,
                      std::optional<std::size_t> selected) override;
    void showAllFilesRow(std::size_t row) override;
    void showStationLibraryButton(bool shown) override;
    void showUnnamedFiles(const std::vector<std::string>& names) override;
    void showArtistSongs(const std::vector<std::string>& lines) override;
    void showSelectedLine(std::size_t row) override;
    void showEditBoxes(const EditBoxes& boxes) override;
    void showTagPanels(const common::TagFlags& flags) override;
    void showTaggedText(const std::string& cart, const std::string& rtf, bool exists) override;
    void showPreviewPanel(bool open, const std::string& title, bool marks) override;
    void showPreviewReadouts(const PreviewReadouts& readouts) override;
    void showReport(const std::string& title, const std::vector<std::string>& lines) override;
    void showDirectoryData(const std::vector<std::string>& lines) override;
    void showPage(ManagerPage page) override;
    void showHelp(const std::string& title, const platform::RichDocument& text) override;
    void showUsedCartNumbers(const std::vector<std::string>& numbers, bool open) override;
    void showSongData(const std::vector<std::string>& assigned) override;
    void showCategoryCounts(const std::vector<std::string>& lines) override;
    void showCategorySongs(int number, const std::vector<std::string>& lines) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The window's timer runs while it is shown: a hidden window does no work.
    void showEvent(QShowEvent* event) override;
    // The mouse entering a control takes its hint (its tool tip, which never pops up).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    library::MassRenamePanel* massRenamePanel_ = nullptr;
    void buildTopBar();
    void buildLibraryView();
    void buildFilesView();
    void buildNamingView();
    void buildFileNameTest();
    void buildEditPanel();
    void buildPreviewPanel();
    // The look of a station started with the mode file.
    void useModeLook();
    void buildReportPanel();
    void buildSongPanel();
    void buildHelpPanel();
    void buildTagTextPanel();
    void buildUsedCartNumbersPanel();
    // A new cart number into the edit panel's cart box: the group's "Get" with its own Start
    // and Width (copied into the mass rename's), the top-level "Get" with the mass rename's.
    void getCartNumber(bool fromGroup);
    // The song-data panel: a song's numbered categories (music scheduling by clocks).
    void buildSongDataPanel();
    // "Tag Text": the tagged-text panel opened at the right, or closed.
    void toggleTagTextPanel();
    void scaleAll();
    void takeBoxes();
    void chooseScreen(MainScreenChoice screen);
    void toggleEditPanel();
    // Escape: the panel in front of the others closed by its own close action (its inner panel
    // first: the song card's help or rename panel). False when no panel is open.
    bool closeFrontPanel();

    LibraryManager& manager_;
    SongCardPanel& songCards_;
    MusicCategoryReports& reports_;
    FormatClocks& clocks_;
    library::MassRename& massRename_;
    double scale_ = 1.0;
    QTimer timer_;

    QWidget* centre_ = nullptr;
    platform::KeyReleaseForwarder* demoKeys_ = nullptr; // a child of this window
    QWidget* menu_ = nullptr;
    QWidget* libraryView_ = nullptr;
    QWidget* filesView_ = nullptr;
    QWidget* namingView_ = nullptr;
    QWidget* editPanel_ = nullptr;
    QWidget* previewPanel_ = nullptr;
    // Where the preview panel sits as the intro-extro editor: under the edit panel.
    int editorPreviewTop_ = 0;
    int previewFullHeight_ = 0; // the intro-extro editor's height, with the marks
    QWidget* reportPanel_ = nullptr;
    QWidget* helpPanel_ = nullptr;
    QWidget* usedCartNumbersPanel_ = nullptr;
    QListWidget* usedCartNumbers_ = nullptr;
    QLineEdit* groupStart_ = nullptr;
    QLineEdit* groupWidth_ = nullptr;
    QPushButton* clocksButton_ = nullptr;
    QPushButton* assignCategoriesButton_ = nullptr; // "Assign to Music Categories"
    QPushButton* songDataButton_ = nullptr;         // the edit panel's song-data button
    QWidget* songDataPanel_ = nullptr;
    QListWidget* songDataAssigned_ = nullptr;
    QListWidget* songDataPicker_ = nullptr;
    QListWidget* songDataCounts_ = nullptr; // "# of Songs   Avg Length", a line a category
    QLabel* songDataSongsTitle_ = nullptr;
    QListWidget* songDataSongs_ = nullptr; // the songs of the chosen category

    QLineEdit* search_ = nullptr;
    std::array<std::pair<QPushButton*, SortColumn>, 4> sortButtons_{};
    QListWidget* libraryList_ = nullptr;
    QLabel* typeLabel_ = nullptr;
    QLabel* fileCount_ = nullptr;
    QLabel* filesCount_ = nullptr;
    QLabel* namingCount_ = nullptr;
    QLineEdit* allFilesSearch_ = nullptr;
    QPushButton* stationLibrary_ = nullptr;
    QListWidget* allFiles_ = nullptr;
    QListWidget* dirData_ = nullptr;
    QListWidget* unnamed_ = nullptr;
    QPushButton* unnamedButton_ = nullptr;
    QPushButton* allFilesButton_ = nullptr;

    std::array<QLineEdit*, common::kVelmoraFieldCount + 1> boxes_{};
    QLineEdit* songCardBox_ = nullptr;
    QWidget* id3Group_ = nullptr;
    QLineEdit* albumBox_ = nullptr;
    QLineEdit* isrcBox_ = nullptr;
    QLabel* fileLength_ = nullptr;
    std::array<QPushButton*, 6> tagPanels_{};
    std::array<QPushButton*, 3> tagTextButtons_{};
    QWidget* tagTextPanel_ = nullptr;
    QLabel* tagTextCart_ = nullptr;
    QTextEdit* tagTextBox_ = nullptr;

    QLabel* previewTitle_ = nullptr;
    QLabel* elapsed_ = nullptr;
    QLabel* toEnd_ = nullptr;
    QSlider* position_ = nullptr;
    QLineEdit* endOffset_ = nullptr;
    QWidget* marks_ = nullptr;

    QLabel* reportTitle_ = nullptr;
    QListWidget* report_ = nullptr;
    QWidget* songPanel_ = nullptr;
    QListWidget* songs_ = nullptr;
    QLabel* helpTitle_ = nullptr;
    QTextEdit* helpText_ = nullptr;

    SongCardWidget* songCardWidget_ = nullptr;
    CategoryReportsWidget* reportsWidget_ = nullptr;
    FormatClocksWidget* clocksWidget_ = nullptr;
    bool filling_ = false;
    std::string hint_ = " ";
};

} // namespace kestrane::librarymanager
