/*
 * Builds the Library Manager's window and connects it to the manager, song card, report, clock and
 * mass rename objects it is given. Controls are laid out in an 800 by 600 design, scaled once to
 * the screen, and then attached as the manager's view. User actions go from the widgets to those
 * objects, and results come back through the show functions, which fill lists, boxes and panels.
 * The edit boxes are copied into the manager's own record before actions that work on them, such
 * as saving. A timer refreshes captions and read-outs while the window is shown, and an event
 * filter handles hints, Escape and two clickable captions.
 */
#include "main/librarymanager/windows/LibraryManagerWindow.h"

#include "common/CartFileName.h"
#include "main/library/windows/MassRenamePanel.h"
#include "main/librarymanager/FormatClocks.h"
#include "main/librarymanager/windows/MusicCategoryPanels.h"
#include "platform/FontLibrary.h"
#include "platform/Text.h"
#include "platform/widgets/DemoKeyReleases.h"
#include "platform/widgets/FixedPitchFont.h"
#include "platform/widgets/ListLines.h"
#include "platform/widgets/MouseHints.h"
#include "platform/widgets/OwnWindows.h"
#include "platform/widgets/PanelPaint.h"
#include "platform/widgets/RichTextBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QStringList>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kestrane::librarymanager {

namespace {

using F = common::VelmoraField;

// The captions of the 33 fields' boxes, field 1 to 33.
constexpr std::array<const char*, common::kVelmoraFieldCount> kFieldLabels = {"Cart no:",
                                                                              "Title:",
                                                                              "Type:",
                                                                              "In time to Voice:",
                                                                              "EOM (cross out)::",
                                                                              "In time to Music:",
                                                                              "In time to Audio:",
                                                                              "Play Length:",
                                                                              "Start date:",
                                                                              "Start time:",
                                                                              "Stop date:",
                                                                              "Stop time:",
                                                                              "License:",
                                                                              "Artist:",
                                                                              "Note:",
                                                                              "Outcue:",
                                                                              "Trk:",
                                                                              "Year:",
                                                                              "Peak:",
                                                                              "Genre",
                                                                              "Fade:",
                                                                              "BPM",
                                                                              "Data:",
                                                                              "Opener",
                                                                              "Sound:",
                                                                              "Tempo in",
                                                                              "Tempo out",
                                                                              "Gender",
                                                                              "Mood",
                                                                              "Type",
                                                                              "Texture",
                                                                              "Do not play:",
                                                                              "Last Play:"};

// The type buttons of the library view; the letter between the parentheses is the type listed.
constexpr std::array<const char*, 14> kTypeButtons = {
    "All",        "Spots (S)",   "Music (M)",    "News (N)",   "Weather (W)",
    "Sports (R)", "Promos (O)",  "PSAs (P)",     "Liners (L)", "JIngles (J)",
    "Beds (B)",   "Effects (E)", "Autofill (A)", "Other (X)"};

// Gives a new control its object name, its place in design units and an 11-pixel font. The
// explicit pixel size matters: scaleAll leaves fonts without one as they are. The control is
// returned in its own type, so creation and set-up fit into one expression.
template <typename W> W* designed(W* w, const char* name, QRect design) {
    w->setObjectName(name);
    w->setGeometry(design);
    QFont f = w->font();
    f.setPixelSize(11);
    w->setFont(f);
    return w;
}

QLabel* label(QWidget* parent, const char* name, QRect design, const QString& text) {
    return designed(new QLabel(text, parent), name, design);
}

QPushButton* button(QWidget* parent, const char* name, QRect design, const QString& text) {
    return designed(new QPushButton(text, parent), name, design);
}

// The fixed-pitch font is derived from the font that designed() has just set, so this must come
// after it. The lines listed here are columns padded with blanks and would not line up in a
// proportional face.
QListWidget* monoList(QWidget* parent, const char* name, QRect design) {
    auto* l = designed(new QListWidget(parent), name, design);
    l->setFont(platform::withFixedPitch(l->font()));
    return l;
}

QWidget* panel(QWidget* parent, const char* name, QRect design, const char* colour) {
    auto* p = designed(new QWidget(parent), name, design);
    platform::setPanelFill(*p, QColor(colour), QColor(0x20, 0x20, 0x20));
    // The mouse moving over its own background reaches it (over its controls, they get it).
    p->setMouseTracking(true);
    return p;
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// The order of the steps matters. The controls are built in design units, restyled if the mode
// file asks for it, then scaled, and only then is the window attached to the manager, whose calls
// reach into these controls. Controls added after scaling need their own scaling, as the mass
// rename panel gets in hangMassRenamePanel.
LibraryManagerWindow::LibraryManagerWindow(Parts parts, QSize screen, QWidget* parent)
    : QWidget(parent, Qt::Window), manager_(parts.manager), songCards_(parts.songCards),
      reports_(parts.reports), clocks_(parts.clocks), massRename_(parts.massRename) {
    setObjectName("Tmusicform");
    setWindowTitle("Library Manager");
    platform::setPanelFill(*this, QColor(0x28, 0x2C, 0x57));
    centre_ = panel(this, "pnlcenter", {0, 0, 800, 600}, "#000000");

    buildTopBar();
    buildLibraryView();
    buildFilesView();
    buildNamingView();
    buildEditPanel();
    buildPreviewPanel();
    buildReportPanel();
    buildSongPanel();
    buildHelpPanel();
    buildTagTextPanel();
    buildUsedCartNumbersPanel();
    buildSongDataPanel();
    songCardWidget_ = new SongCardWidget(songCards_, manager_, centre_);
    reportsWidget_ = new CategoryReportsWidget(reports_, centre_);
    clocksWidget_ = new FormatClocksWidget(clocks_, manager_, centre_);
    // The menu is made with the top bar, before the views that cover its place, so it has to be
    // lifted above them.
    menu_->raise();
    if (manager_.settings.modeFileFound)
        useModeLook();

    // Scaled once: width / 800 on a 4:3 or narrower screen, else height / 600.
    scale_ = libraryScale(screen.width(), screen.height());
    // By the rule above a 1920 by 1080 screen gives 1080 / 600 = 1.8, which makes the centre panel
    // 1440 by 1080. The move below then puts it at (1920 - 1440) / 2 = 240 from the left.
    scaleAll();
    // Recorded after scaling, so it is in screen pixels. showPreviewPanel uses it to put the
    // intro-extro editor back after the plain player has moved the panel.
    editorPreviewTop_ = previewPanel_->y();
    resize(screen.width(), screen.height() - 1);
    centre_->move((screen.width() - centre_->width()) / 2, 2);

    manager_.attachView(*this);
    showPage(manager_.page());
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start(100);
    // The filter goes on the controls that exist at this moment. Panels hung in later must install
    // it themselves to take part in hints and in Escape.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // F1 released here while a screen demo plays steps it, as in the main window.
    demoKeys_ = new platform::KeyReleaseForwarder(*this, parts.demoKeys);
    demoKeys_->watchAll();
    if (manager_.opensMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
    hide();
}

// Timer and view are let go before the controls are destroyed, so neither a tick nor a call from
// the manager reaches a half-destroyed window. The manager is held by reference and is not owned
// here.
LibraryManagerWindow::~LibraryManagerWindow() {
    timer_.stop();
    manager_.detachView();
}

// Multiplies the present geometry, so a second call would enlarge everything again. Positions are
// relative to the parent, so scaling parent and child separately does not compound. At 1.6 the
// rectangle (70, 3, 110, 24) becomes (112, 5, 176, 38).
void LibraryManagerWindow::scaleAll() {
    for (QWidget* w : findChildren<QWidget*>()) {
        const QRect d = w->geometry();
        w->setGeometry(static_cast<int>(std::lround(d.x() * scale_)),
                       static_cast<int>(std::lround(d.y() * scale_)),
                       static_cast<int>(std::lround(d.width() * scale_)),
                       static_cast<int>(std::lround(d.height() * scale_)));
        QFont f = w->font();
        // Qt reports -1 as the pixel size of a font set in points; such a font is left alone.
        if (f.pixelSize() > 0) {
            f.setPixelSize(static_cast<int>(std::lround(f.pixelSize() * scale_)));
            w->setFont(f);
        }
    }
}

// Builds the bar of page and panel buttons and the drop-down menu of screens. Its click handlers
// use panels that later build functions create. That works because the members are read when a
// button is clicked, not when it is connected.
void LibraryManagerWindow::buildTopBar() {
    auto* bar = panel(centre_, "topbar", {0, 0, 800, 30}, "#3A3F7A");
    auto* menuButton = button(bar, "menubtn", {4, 3, 60, 24}, "MENU");
    auto* audio = button(bar, "SpeedButton6", {70, 3, 110, 24}, "Audio Library");
    audio->setToolTip(" Click to open the Library window displaying audio files by Category");
    auto* files = button(bar, "SpeedButton3", {184, 3, 110, 24}, "Windows Files");
    auto* naming = button(bar, "SpeedButton29", {298, 3, 110, 24}, "Naming Files");
    auto* categories = button(bar, "musiccatbtn", {412, 3, 120, 24}, "Music Categories");
    clocksButton_ = button(bar, "clockbtn", {536, 3, 96, 24}, "Music Clocks");
    // Hidden until tick() finds music scheduling switched on; the same holds for the category
    // button beside it.
    clocksButton_->hide();
    assignCategoriesButton_ =
        button(bar, "assigncatbtn", {636, 3, 96, 24}, "Assign to Music Categories");
    {
        // Its caption in two lines of the bar's height.
        QFont f = assignCategoriesButton_->font();
        f.setPixelSize(9);
        assignCategoriesButton_->setFont(f);
        assignCategoriesButton_->setText("Assign to Music\nCategories");
        // The visible text has a line break in it, so the accessible name is given separately as
        // one line.
        assignCategoriesButton_->setAccessibleName("Assign to Music Categories");
    }
    assignCategoriesButton_->hide();
    connect(assignCategoriesButton_, &QPushButton::clicked, this, [this] {
        if (songDataPanel_->isVisible()) {
            songDataPanel_->hide();
            return;
        }
        // The boxes are taken first, so that the manager sees what has been typed but not yet
        // saved.
        takeBoxes();
        manager_.openSongData();
    });
    auto* help = button(bar, "helpbtn", {736, 3, 60, 24}, "Help");
    connect(audio, &QPushButton::clicked, this,
            [this] { manager_.choosePage(ManagerPage::AudioLibrary); });
    connect(files, &QPushButton::clicked, this,
            [this] { manager_.choosePage(ManagerPage::WindowsFiles); });
    // The state of the "Unnamed files" button goes along, so the manager knows which of the naming
    // view's two lists is wanted.
    connect(naming, &QPushButton::clicked, this,
            [this] { manager_.choosePage(ManagerPage::NamingFiles, unnamedButton_->isChecked()); });
    connect(categories, &QPushButton::clicked, this, [this] { reports_.togglePanel(); });
    connect(clocksButton_, &QPushButton::clicked, this, [this] {
        // A second click puts the panel away. When it opens, the artist's songs and the report are
        // hidden, since they would lie in the same area.
        if (!clocksWidget_->isHidden()) {
            clocksWidget_->hide();
            return;
        }
        // The clock panel opens at the place of the file lists, category 1 and clock A chosen.
        manager_.openMusicClocks();
        songPanel_->hide();
        reportPanel_->hide();
        clocksWidget_->refreshCategoryNames();
        clocksWidget_->chooseFirst();
        clocksWidget_->show();
        clocksWidget_->raise();
    });
    connect(help, &QPushButton::clicked, this, [this] {
        helpPanel_->setVisible(!helpPanel_->isVisible());
        helpPanel_->raise();
    });

    menu_ = panel(centre_, "menupnl", {4, 30, 120, 140}, "#202448");
    const std::array<std::pair<const char*, const char*>, 5> screens = {
        {{"airbtn", "ON AIR"},
         {"schedbtn", "SCHEDULER"},
         {"recordbtn", "RECORDER"},
         {"logbtn", "LOG"},
         {"librarybtn", "LIBRARY"}}};
    // The five buttons step by 27 units: tops 4, 31, 58, 85 and 112. The last ends at 136, inside
    // the panel's 140.
    int top = 4;
    for (const auto& [name, text] : screens) {
        auto* b = button(menu_, name, {4, top, 112, 24}, text);
        top += 27;
        // Copied into a string, so that the comparisons in the handler compare text and not
        // pointer values.
        const std::string caption = text;
        connect(b, &QPushButton::clicked, this, [this, caption] {
            if (caption == "ON AIR")
                chooseScreen(MainScreenChoice::OnAir);
            else if (caption == "SCHEDULER")
                chooseScreen(MainScreenChoice::Scheduler);
            else if (caption == "RECORDER")
                chooseScreen(MainScreenChoice::Recorder);
            else if (caption == "LOG")
                chooseScreen(MainScreenChoice::Log);
            else {
                // This window is the library screen already, so the menu just closes and the
                // window comes to the front.
                menu_->hide();
                activateWindow();
            }
        });
    }
    menu_->hide();
    connect(menuButton, &QPushButton::clicked, this, [this] {
        menu_->setVisible(!menu_->isVisible());
        menu_->raise();
    });
}

// Asks the manager first and hides the window only when the change was accepted, so a refusal
// leaves both the menu and the window as they were.
void LibraryManagerWindow::chooseScreen(MainScreenChoice screen) {
    if (!manager_.chooseScreen(screen))
        return; // refused (console mode): the manager stays on screen
    menu_->hide();
    hide();
}

// Builds the page with the library list: type buttons, sort buttons, search box, list and the row
// of actions. The handlers pass the choice to the manager, which answers through showLibraryList,
// showSortColumn and showSelectedLine.
void LibraryManagerWindow::buildLibraryView() {
    libraryView_ = panel(centre_, "libraryview", {4, 34, 792, 562}, "#1E2250");
    // Two rows of seven type buttons.
    for (std::size_t k = 0; k < kTypeButtons.size(); ++k) {
        const char* caption = kTypeButtons[k];
        // The remainder by 7 is the column and the quotient the row: "Liners (L)", at index 8,
        // gets left 4 + 112 = 116 and top 2 + 23 = 25.
        const int left = 4 + static_cast<int>(k % 7) * 112;
        const int top = 2 + static_cast<int>(k / 7) * 23;
        auto* b = button(libraryView_, caption, {left, top, 110, 21}, caption);
        b->setToolTip(" Click to list the library's audio files of this type");
        // The caption itself is handed to the manager as the choice, so changing a button's text
        // changes what is asked for.
        const std::string text = caption;
        connect(b, &QPushButton::clicked, this, [this, text] { manager_.chooseType(text); });
    }
    const std::array<std::pair<const char*, SortColumn>, 4> sorts = {
        {{"Cart", SortColumn::Cart},
         {"Title", SortColumn::Title},
         {"Artist", SortColumn::Artist},
         {"Type", SortColumn::Type}}};
    int left = 4;
    // One of the four is down: the column the list is sorted and searched by.
    for (std::size_t k = 0; k < sorts.size(); ++k) {
        const auto [caption, column] = sorts[k];
        auto* b = button(libraryView_, caption, {left, 50, 70, 22}, caption);
        // designed() has named the button after its bare caption; the prefix sets it apart from
        // other controls with such names.
        b->setObjectName(QString("sort") + caption);
        // A checkable button flips its own state when clicked, so a click on the one that is down
        // would release it. showSortColumn sets the four states from the column and not from the
        // clicks.
        b->setCheckable(true);
        left += 73;
        sortButtons_[k] = {b, column};
        connect(b, &QPushButton::clicked, this, [this, column] { manager_.sortBy(column); });
    }
    showSortColumn(SortColumn::Cart);
    label(libraryView_, "searchlbl", {300, 50, 50, 22}, "Search:")->setStyleSheet("color: white");
    search_ = designed(new QLineEdit(libraryView_), "searchbox", {350, 50, 160, 22});
    // textEdited comes from the user's typing only. clearSearchBox can therefore empty the box
    // without starting a search.
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& text) { manager_.searchLibrary(text.toStdString()); });
    typeLabel_ = label(libraryView_, "typelbl", {520, 50, 100, 22}, "ALL");
    typeLabel_->setStyleSheet("color: aqua; font-weight: bold");
    // The three "Tag Text" buttons are made in three different build functions and stored by
    // index; buildTagTextPanel gives them their hint and their click handler. It must therefore
    // run after the functions that make them.
    tagTextButtons_[1] = button(libraryView_, "tagtextbtn2", {630, 50, 80, 22}, "Tag Text");
    auto* header = label(libraryView_, "headerlbl", {4, 76, 784, 16}, q(libraryListHeader()));
    header->setFont(platform::withFixedPitch(header->font()));
    header->setStyleSheet("color: white");
    libraryList_ = monoList(libraryView_, "filenamelistbox", {4, 92, 784, 400});
    // The row number is what the manager gets, so the list must show the manager's lines in the
    // manager's order. While filling_ is set, a refill is under way and the click is ignored.
    connect(libraryList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!filling_)
            manager_.selectLibraryLine(static_cast<std::size_t>(libraryList_->row(item)));
    });
    fileCount_ = label(libraryView_, "filecountlbl", {4, 496, 200, 18}, "");
    // Image75: the test picture, shown in the technician's test mode, between the file count and
    // the view's title, where it covers no control (the top bar is full with music scheduling).
    auto* testPicture = label(libraryView_, "Image75", {300, 496, 100, 18}, "TEST MODE");
    testPicture->setAlignment(Qt::AlignCenter);
    testPicture->setStyleSheet("background: red; color: yellow; font-weight: bold");
    testPicture->hide();
    fileCount_->setStyleSheet("color: white");
    // The view's title; a click on it does nothing.
    auto* title =
        label(libraryView_, "librarytitlelbl", {538, 496, 250, 18}, "Audio Library by Category");
    title->setStyleSheet("color: white; font-weight: bold");
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // One entry per button of the bottom row, so that name, caption and action stay together and
    // the loop below can place them.
    struct Action {
        const char* name;
        const char* text;
        std::function<void()> run;
    };
    // The "Audio Player" entry passes on whether the edit panel is up at the moment of the click.
    // The edit panel's own "Preview" button passes true outright.
    const std::vector<Action> actions = {
        {"editdatabtn", "Edit Data", [this] { toggleEditPanel(); }},
        {"savelistbtn", "Save List to File",
         [this] { manager_.saveLinesToFile(manager_.libraryList().lines()); }},
        {"viewtypesbtn", "View Types", [this] { manager_.viewTypes(); }},
        {"viewartistsbtn", "View Artists", [this] { manager_.viewArtists(); }},
        {"lastplayedbtn", "Last Played", [this] { manager_.lastPlayed(false); }},
        {"artistplayedbtn", "Artist", [this] { manager_.lastPlayed(true); }},
        {"playerbtn", "Audio Player", [this] { manager_.togglePreview(editPanel_->isVisible()); }},
    };
    left = 4;
    for (const auto& action : actions) {
        auto* b = button(libraryView_, action.name, {left, 520, 108, 26}, action.text);
        // Seven buttons in steps of 112: the last starts at 4 + 6 x 112 = 676 and ends at 784,
        // within the view's 792.
        left += 112;
        connect(b, &QPushButton::clicked, this, action.run);
        // Wrapped in a string_view because comparing the two character pointers would not compare
        // their text.
        if (std::string_view(action.name) == "lastplayedbtn")
            b->setToolTip("  Displays the last date and hour that this song played on air");
    }
}

// Builds the page that lists files by their Windows names, with search, deletion, change of folder
// and directory data. Clicks and edits go to the manager; showAllFiles, showAllFilesRow and
// showDirectoryData bring the answers back.
void LibraryManagerWindow::buildFilesView() {
    filesView_ = panel(centre_, "filesview", {4, 34, 792, 562}, "#1E2250");
    label(filesView_, "fileslbl", {4, 4, 250, 18}, "Audio Files by Windows Filename")
        ->setStyleSheet("color: white; font-weight: bold");
    // Finds a name by its first characters, as typed (case kept).
    label(filesView_, "allfilessearchlbl", {262, 4, 50, 18}, "Search:")
        ->setStyleSheet("color: white");
    allFilesSearch_ = designed(new QLineEdit(filesView_), "allfilessearch", {314, 2, 190, 20});
    allFilesSearch_->setToolTip(" Type the first characters of a file name to find it");
    connect(allFilesSearch_, &QLineEdit::textEdited, this,
            [this](const QString& text) { manager_.searchAllFiles(text.toStdString()); });
    filesCount_ = label(filesView_, "filescountlbl", {4, 508, 300, 18}, "");
    filesCount_->setStyleSheet("color: white");
    allFiles_ = monoList(filesView_, "allfileslist", {4, 24, 500, 480});
    // Several files can be selected at once, which the delete button below relies on.
    allFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(allFiles_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!filling_)
            manager_.selectFileName(item->text().toStdString());
    });
    dirData_ = monoList(filesView_, "dirdatalist", {510, 24, 278, 200});
    auto* del = button(filesView_, "deletefilebtn", {510, 230, 278, 26}, "Delete File");
    del->setToolTip(" Click to permanently delete the selected audio files from the hard drive");
    connect(del, &QPushButton::clicked, this, [this] {
        std::vector<std::size_t> rows;
        // The selection model returns rows in the order of its selection ranges, which need not be
        // the order on screen. They are sorted so that the manager receives them ascending. With
        // nothing selected it receives an empty list.
        for (const auto& index : allFiles_->selectionModel()->selectedRows())
            rows.push_back(static_cast<std::size_t>(index.row()));
        std::sort(rows.begin(), rows.end());
        manager_.deleteFiles(rows);
    });
    stationLibrary_ =
        button(filesView_, "stationlibrarybtn", {510, 262, 278, 26}, "Kestrane Audio Library");
    connect(stationLibrary_, &QPushButton::clicked, this,
            [this] { manager_.useStationLibraryFolder(); });
    stationLibrary_->hide(); // until another folder is listed
    auto* change =
        button(filesView_, "changelibrarybtn", {510, 422, 278, 26}, "Change Audio Library");
    change->setToolTip(" Click to list the audio files of another folder");
    connect(change, &QPushButton::clicked, this, [this] { manager_.changeAudioLibrary(); });
    auto* refresh = button(filesView_, "refreshfilesbtn", {510, 294, 278, 26}, "Refresh");
    connect(refresh, &QPushButton::clicked, this, [this] { manager_.UpdateDeleteaudiofilelist(); });
    auto* dirData = button(filesView_, "dirdatabtn", {510, 358, 278, 26}, "Display Directory Data");
    // currentItem is null while no line is current, for instance in an empty list; the click then
    // does nothing.
    connect(dirData, &QPushButton::clicked, this, [this] {
        if (auto* item = allFiles_->currentItem())
            manager_.displayDirectoryData(item->text().toStdString());
    });
    tagTextButtons_[2] = button(filesView_, "tagtextbtn3", {510, 390, 278, 26}, "Tag Text");
}

// Builds the page for naming files: two buttons that choose the list, the list itself and the
// column of renaming tools. The file name test panel is added last, and the mass rename panel is
// only opened from here, not owned by this view.
void LibraryManagerWindow::buildNamingView() {
    namingView_ = panel(centre_, "namingview", {4, 34, 792, 562}, "#1E2250");
    // One of the two is down: the list shows the unnamed files or all files of the folder.
    unnamedButton_ = button(namingView_, "unnamedbtn", {4, 4, 140, 24}, "Unnamed files");
    allFilesButton_ = button(namingView_, "allfilesbtn", {148, 4, 110, 24}, "All Files");
    // A button group is exclusive by default: pressing one button releases the other.
    auto* group = new QButtonGroup(namingView_);
    for (QPushButton* b : {unnamedButton_, allFilesButton_}) {
        b->setCheckable(true);
        group->addButton(b);
    }
    // toggled is sent for the button going up as well as for the one going down. Testing the state
    // makes a change load one list, not two.
    connect(unnamedButton_, &QPushButton::toggled, this, [this](bool down) {
        if (down)
            manager_.loadunnamedfiles();
    });
    connect(allFilesButton_, &QPushButton::toggled, this, [this](bool down) {
        if (down)
            manager_.namingAllFiles();
    });
    auto* refresh = button(namingView_, "refreshnamingbtn", {262, 4, 80, 24}, "Refresh");
    // A click on the button that is already down toggles nothing, so reading the folder again
    // needs this separate button. While neither is down, it does nothing.
    connect(refresh, &QPushButton::clicked, this, [this] {
        if (unnamedButton_->isChecked())
            manager_.loadunnamedfiles();
        else if (allFilesButton_->isChecked())
            manager_.namingAllFiles();
    });
    unnamed_ = monoList(namingView_, "unnamedlist", {4, 32, 380, 470});
    unnamed_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(unnamed_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { manager_.selectFileName(item->text().toStdString()); });
    namingCount_ = label(namingView_, "namingcountlbl", {4, 508, 300, 18}, "");
    namingCount_->setStyleSheet("color: white");
    // The library's mass rename runs over the files listed in its own panel.
    auto* rename = button(namingView_, "massrenamebtn", {392, 32, 180, 26}, "Mass Rename");
    connect(rename, &QPushButton::clicked, this, [this] { toggleMassRename(); });
    auto* addLibrary =
        button(namingView_, "addlibrarynamingbtn", {392, 64, 180, 26}, "Add Library");
    addLibrary->setToolTip(" Click to list the files of the library list's type");
    connect(addLibrary, &QPushButton::clicked, this, [this] { manager_.namingAddLibrary(); });
    auto* findFiles = button(namingView_, "findfilesbtn", {392, 96, 180, 26}, "Find Files");
    findFiles->setToolTip(" Click to rename every file of a folder with the mass rename values");
    connect(findFiles, &QPushButton::clicked, this, [this] { massRename_.renameFolder(); });
    auto* autoRename = button(namingView_, "autorenamebtn", {392, 160, 180, 26}, "Auto-rename");
    autoRename->setToolTip(" Click to choose an audio file and name it from its tags and length");
    connect(autoRename, &QPushButton::clicked, this, [this] { manager_.autoRename(); });
    buildFileNameTest();
}

// The file-name test: a coded name typed into the box is decoded and built again, so the
// engineer sees what the library makes of a name before giving it to a file. The panel lies
// in front of the foot of the list, wide enough for a whole name.
void LibraryManagerWindow::buildFileNameTest() {
    // The handlers below capture the panel and its boxes directly, because no member keeps them;
    // closeFrontPanel finds the panel again by its object name.
    auto* open = button(namingView_, "filenametestbtn", {392, 128, 180, 26}, "File Name Test");
    auto* test = panel(namingView_, "filenametestpnl", {4, 384, 784, 118}, "#30365E");
    test->hide();
    label(test, "filenametestlbl", {6, 4, 300, 18}, "Coded file name:")
        ->setStyleSheet("color: white");
    const QString sample = q(std::string(common::kDefaultTestFilename));
    auto* name = designed(new QLineEdit(sample, test), "filenametestbox", {6, 24, 772, 22});
    auto* convert = button(test, "testconvertbtn", {6, 52, 110, 24}, "Test Convert");
    auto* restore =
        button(test, "restorefilenamebtn", {122, 52, 190, 24}, "Restore Default Filename");
    auto* close = button(test, "closefilenametestbtn", {714, 52, 64, 24}, "Close");
    auto* rebuilt = designed(new QLineEdit(test), "testconvertbox", {6, 84, 772, 22});
    rebuilt->setReadOnly(true);
    connect(open, &QPushButton::clicked, this, [test] {
        test->setVisible(test->isHidden());
        test->raise();
    });
    // Each click converts the name as it stands in the upper box. The result goes into a read-only
    // box, so it can be copied but not edited.
    connect(convert, &QPushButton::clicked, this, [name, rebuilt] {
        rebuilt->setText(q(common::TestConvert(name->text().toStdString())));
    });
    connect(restore, &QPushButton::clicked, this, [name, sample] { name->setText(sample); });
    connect(close, &QPushButton::clicked, this, [test] { test->hide(); });
}

// Walks the list from top to bottom instead of asking for the selection, so the names come out in
// list order, whatever order they were selected in. With nothing selected the result is empty.
std::vector<std::string> LibraryManagerWindow::namingSelection() const {
    std::vector<std::string> names;
    for (int i = 0; i < unnamed_->count(); ++i)
        if (unnamed_->item(i)->isSelected())
            names.push_back(unnamed_->item(i)->text().toStdString());
    return names;
}

void LibraryManagerWindow::buildEditPanel() {
    // The edit panel and the intro-extro editor under it end above the library view's row of
    // buttons ("Edit Data", "Audio Player"), which open and close them.
    editPanel_ = panel(centre_, "editpnl", {30, 34, 740, 418}, "#3C4270");
    label(editPanel_, "edittitlelbl", {8, 4, 300, 20}, "Edit Audio File Data")
        ->setStyleSheet("color: white; font-weight: bold");
    // Fields 1 to 16 in the left column, the song data from 18 on in the right one; the boxes
    // of the track (17) and the genre (20) are kept hidden.
    int rows[2] = {0, 0};
    for (std::size_t i = 1; i <= common::kVelmoraFieldCount; ++i) {
        const bool hidden = i == 17 || i == 20;
        // Field 18 opens the second column: left 8 + 360 = 368, row 0, top 26.
        const int column = i <= 17 ? 0 : 1;
        const int row = rows[column];
        if (!hidden)
            ++rows[column];
        const int left = 8 + column * 360;
        const int top = 26 + row * 20;
        auto* caption = label(editPanel_, ("fieldlbl" + std::to_string(i)).c_str(),
                              {left, top, 110, 18}, kFieldLabels[i - 1]);
        caption->setStyleSheet("color: white");
        auto* box = designed(new QLineEdit(editPanel_), ("MaskEdit" + std::to_string(i)).c_str(),
                             {left + 112, top, i == 2 || i == 14 ? 236 : 120, 18});
        // The limit comes from the width table, whose index is the field number less one, so a
        // typed text cannot outgrow its field. The type is held to a single letter separately.
        box->setMaxLength(i == 3 ? 1 : static_cast<int>(common::kVelmoraFieldWidths[i - 1]));
        // Stored under the field number itself, so entry 0 stays unused. Loops over the boxes have
        // to start at 1.
        boxes_[i] = box;
        if (hidden) {
            caption->hide();
            box->hide();
        }
    }
    // "Data stored in ID3 tag": a music cart's album and ISRC, which its save writes into the
    // file's ID3v1 tag.
    id3Group_ = panel(editPanel_, "id3grp", {368, 328, 364, 60}, "#30365E");
    label(id3Group_, "id3grplbl", {4, 1, 300, 16}, "Data stored in ID3 tag")
        ->setStyleSheet("color: aqua; font-weight: bold");
    label(id3Group_, "albumlbl", {4, 19, 104, 18}, "Album title:")->setStyleSheet("color: white");
    albumBox_ = designed(new QLineEdit(id3Group_), "albumbox", {112, 19, 244, 18});
    // The album field of an ID3v1 tag holds 30 characters.
    albumBox_->setMaxLength(30);
    label(id3Group_, "isrclbl", {4, 40, 104, 18}, "ISRC tag:")->setStyleSheet("color: white");
    isrcBox_ = designed(new QLineEdit(id3Group_), "isrcbox", {112, 40, 244, 18});
    isrcBox_->setMaxLength(28);
    id3Group_->hide();
    // A new type can change other parts of the record, so the boxes are taken, adjusted and shown
    // again. Showing them uses setText, which does not send textEdited, so this handler does not
    // call itself.
    connect(boxes_[static_cast<std::size_t>(F::Type)], &QLineEdit::textEdited, this, [this] {
        takeBoxes();
        typeBoxChanged(manager_.boxes);
        showEditBoxes(manager_.boxes);
    });
    // editingFinished comes on Enter and when the box loses the focus, not with each key. The
    // guard skips it while showEditBoxes is filling the boxes.
    connect(boxes_[static_cast<std::size_t>(F::PlayLength)], &QLineEdit::editingFinished, this,
            [this] {
                if (filling_)
                    return;
                takeBoxes();
                manager_.playLengthLeft();
            });
    auto* songCard = button(editPanel_, "songcardlbl", {8, 368, 80, 20}, "Song card:");
    songCard->setFlat(true);
    songCard->setStyleSheet("color: aqua; text-align: left");
    songCardBox_ = designed(new QLineEdit(editPanel_), "catbox2", {112, 368, 150, 20});
    // The boxes are taken first because the song card panel opens on the text in the manager's
    // record, not on the box itself.
    connect(songCard, &QPushButton::clicked, this, [this] {
        takeBoxes();
        songCards_.open(manager_.boxes.songCard, reports_.musicNames());
        songCardWidget_->raise();
    });
    fileLength_ = label(editPanel_, "filelengthlbl", {270, 368, 70, 20}, "00:00.0");
    // The top-level "Get": the next free number of the mass rename's numbering, beside the cart
    // number box it fills.
    auto* get = button(editPanel_, "getcartnobtn", {244, 26, 50, 20}, "Get");
    get->setToolTip(" Click to put the next free cart number into the cart number box");
    connect(get, &QPushButton::clicked, this, [this] { getCartNumber(false); });
    // "Cart nos" beside "Get", the two that number the cart in the box before them.
    auto* cartNumbers = button(editPanel_, "cartnosbtn", {298, 26, 64, 20}, "Cart nos");
    cartNumbers->setToolTip(" Click to list the cart numbers the library's files use");
    connect(cartNumbers, &QPushButton::clicked, this, [this] { manager_.openUsedCartNumbers(); });
    fileLength_->setStyleSheet("color: yellow");
    songDataButton_ = button(editPanel_, "songdatabtn", {344, 368, 20, 20}, "#");
    songDataButton_->setToolTip(" Click to assign this song to numbered music categories");
    songDataButton_->hide();
    connect(songDataButton_, &QPushButton::clicked, this, [this] {
        takeBoxes();
        manager_.openSongData();
    });

    const std::array<std::pair<const char*, common::TagPanel>, 6> tags = {
        {{"KN-Nolvo", common::TagPanel::KnNolvo},
         {"Velmora", common::TagPanel::Velmora},
         {"ID3", common::TagPanel::Id3},
         {"Gold", common::TagPanel::Gold},
         {"Cart", common::TagPanel::Cart},
         {"BWF", common::TagPanel::Bwf}}};
    label(editPanel_, "dataformatslbl", {8, 392, 80, 22}, "Data formats:")
        ->setStyleSheet("color: white");
    // Six buttons in steps of 61 from 88: the last ends at 451, just before "Tag Text" at 456.
    int left = 88;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        auto* b = button(editPanel_, (std::string("tagpnl") + tags[i].first).c_str(),
                         {left, 392, 58, 22}, tags[i].first);
        left += 61;
        // The order of this table is the order of the flags in showTagPanels, which colours the
        // buttons by the same index. Change both together.
        tagPanels_[i] = b;
        const common::TagPanel which = tags[i].second;
        connect(b, &QPushButton::clicked, this, [this, which] { manager_.tagPanelClicked(which); });
        if (which == common::TagPanel::Gold)
            b->setToolTip(" Displays existence of a TM Century Dold Drive data tag on this file / "
                          "click to view the tag data");
    }
    tagTextButtons_[0] = button(editPanel_, "tagtextbtn", {456, 392, 80, 22}, "Tag Text");
    auto* save = button(editPanel_, "savebtn", {540, 392, 60, 22}, "Save");
    // The manager saves its own record, so without taking the boxes first the latest typing would
    // be lost.
    connect(save, &QPushButton::clicked, this, [this] {
        takeBoxes();
        manager_.save();
    });
    auto* preview = button(editPanel_, "previewbtn", {604, 392, 60, 22}, "Preview");
    connect(preview, &QPushButton::clicked, this, [this] { manager_.togglePreview(true); });
    auto* close = button(editPanel_, "closeeditbtn", {668, 392, 64, 22}, "Close");
    connect(close, &QPushButton::clicked, this, [this] { toggleEditPanel(); });
    editPanel_->hide();
}

// Opens or closes the edit panel; the "Edit Data" button, the panel's "Close" and Escape all come
// through here. Closing tells the manager before the panel disappears. Opening puts away the song
// list and the report, which overlap it.
void LibraryManagerWindow::toggleEditPanel() {
    if (editPanel_->isVisible()) {
        manager_.CloseEditor();
        editPanel_->hide();
        return;
    }
    songPanel_->hide();
    reportPanel_->hide();
    editPanel_->show();
    editPanel_->raise();
}

// Copies the boxes into the manager's record, the reverse of showEditBoxes. The daypart part of
// the data field is not shown in its box. It has to be read from the record before the loop
// overwrites that field, and is then joined to the new text. Leaving this out would drop the
// daypart on the next save.
void LibraryManagerWindow::takeBoxes() {
    const std::string daypart =
        daypartOfField(manager_.boxes.box[static_cast<std::size_t>(F::Data)]);
    for (std::size_t i = 1; i <= common::kVelmoraFieldCount; ++i)
        manager_.boxes.box[i] = boxes_[i]->text().toStdString();
    // The field's daypart characters are no text to show: the box holds the song card only.
    auto& data = manager_.boxes.box[static_cast<std::size_t>(F::Data)];
    data = fieldWithDaypart(data, daypart);
    manager_.boxes.songCard = songCardBox_->text().toStdString();
    manager_.boxes.album = albumBox_->text().toStdString();
    manager_.boxes.isrc = isrcBox_->text().toStdString();
}

// Builds the player panel, which serves two uses: the plain audio player, and the intro-extro
// editor with the row of mark buttons at its foot. showPreviewPanel switches between them by
// changing the height and the position.
void LibraryManagerWindow::buildPreviewPanel() {
    previewPanel_ = panel(centre_, "previewpnl", {30, 454, 740, 96}, "#203040");
    previewTitle_ = label(previewPanel_, "previewtitlelbl", {8, 2, 220, 20}, "Audio Player");
    previewTitle_->setStyleSheet("color: white; font-weight: bold");
    label(previewPanel_, "timefromstartlbl", {240, 2, 110, 20}, "Time from Start")
        ->setStyleSheet("color: white");
    elapsed_ = label(previewPanel_, "elapsedlbl", {352, 2, 90, 20}, "00:00.0");
    label(previewPanel_, "timetoendlbl", {470, 2, 90, 20}, "Time to End")
        ->setStyleSheet("color: white");
    toEnd_ = label(previewPanel_, "toendlbl", {562, 2, 90, 20}, "00.0");
    elapsed_->setStyleSheet("color: lime; font-size: 16px");
    toEnd_->setStyleSheet("color: red; font-size: 16px");
    // The read-outs' bevels and the EOM labels: "Mark EOM Time" takes the time to the end.
    for (const auto& [name, around] :
         {std::pair{"Bevel1", QRect{350, 1, 94, 22}}, std::pair{"Bevel2", QRect{560, 1, 94, 22}}}) {
        auto* bevel = designed(new QFrame(previewPanel_), name, around);
        bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bevel->lower();
        // The bevels and the two EOM labels stay hidden unless useModeLook shows them, which finds
        // them by these names.
        bevel->hide();
    }
    auto* eomReadout = label(previewPanel_, "eomlbl1", {658, 2, 40, 20}, "EOM");
    eomReadout->setStyleSheet("color: red; font-weight: bold");
    eomReadout->hide();
    position_ =
        designed(new QSlider(Qt::Horizontal, previewPanel_), "positionbar", {8, 24, 724, 18});
    // Seeks when the handle is let go, not while it is dragged. showPreviewReadouts leaves the
    // handle alone in the meantime.
    connect(position_, &QSlider::sliderReleased, this,
            [this] { manager_.seekPreview(position_->value()); });
    auto* play = button(previewPanel_, "playbtn", {8, 44, 70, 22}, "Play");
    auto* stop = button(previewPanel_, "stopbtn", {82, 44, 70, 22}, "Stop");
    auto* fromPosition =
        button(previewPanel_, "playpositionbtn", {156, 44, 130, 22}, "Play from Position");
    auto* end = button(previewPanel_, "playendbtn", {290, 44, 80, 22}, "Play End");
    end->setToolTip("click to Play the Last Ten seconds of the audio file");
    endOffset_ = designed(new QLineEdit("10", previewPanel_), "endoffsetbox", {374, 44, 40, 22});
    label(previewPanel_, "secslbl", {418, 44, 40, 22}, "secs")->setStyleSheet("color: white");
    connect(play, &QPushButton::clicked, this, [this] { manager_.play(); });
    connect(stop, &QPushButton::clicked, this, [this] { manager_.stopPreview(); });
    connect(fromPosition, &QPushButton::clicked, this,
            [this] { manager_.playFromPosition(position_->value()); });
    // The seconds are passed as typed, without a check here; reading the number is left to the
    // manager.
    connect(end, &QPushButton::clicked, this,
            [this] { manager_.playEnd(endOffset_->text().toStdString()); });
    auto* close = button(previewPanel_, "closepreviewbtn", {700, 44, 32, 22}, "X");
    connect(close, &QPushButton::clicked, this, [this] { manager_.togglePreview(false); });
    // The marks: the plain audio player ends above them.
    marks_ = designed(new QWidget(previewPanel_), "markspnl", {8, 70, 724, 24});
    const std::array<std::pair<const char*, const char*>, 4> marks = {
        {{"markvoicebtn", "Mark Time to Voice"},
         {"markmusicbtn", "Music"},
         {"markstartbtn", "Start"},
         {"markeombtn", "Mark EOM Time"}}};
    const std::array<int, 4> widths = {150, 90, 90, 130};
    int left = 0;
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const auto& [name, text] = marks[k];
        auto* b = button(marks_, name, {left, 0, widths[k], 22}, text);
        // The widths differ, so the next position is added up: 0, 154, 248 and 342. The last
        // button ends at 472 inside the container, clear of the EOM label to its right.
        left += widths[k] + 4;
        const std::string which = name;
        if (which == "markeombtn")
            b->setToolTip(
                "click to mark the EOM time (start time for the next file in a Play list)");
        connect(b, &QPushButton::clicked, this, [this, which] {
            if (which == "markvoicebtn")
                manager_.markTimeToVoice();
            else if (which == "markmusicbtn")
                manager_.markMusic();
            else if (which == "markstartbtn")
                manager_.markStart();
            else
                manager_.markEom();
            // A mark changes the manager's record, so the boxes are filled from it again after
            // whichever button was pressed.
            showEditBoxes(manager_.boxes);
        });
    }
    auto* eomMark = label(previewPanel_, "eomlbl2", {490, 70, 60, 22}, "< EOM");
    eomMark->setStyleSheet("color: red; font-weight: bold");
    eomMark->hide();
    previewPanel_->hide();
}

// Restyles controls that exist already, so it has to follow the build functions. It changes font
// families but not pixel sizes, which scaleAll multiplies afterwards.
void LibraryManagerWindow::useModeLook() {
    // Titles and buttons in Arial, or the desktop's nearest sans font where it is missing; the
    // window's titles are its bold captions.
    QStringList families;
    for (const auto& family : platform::programFontFamilies())
        families << QString::fromStdString(family);
    const auto inArial = [&families](QWidget* w) {
        QFont f = w->font();
        f.setFamilies(families);
        w->setFont(f);
    };
    for (auto* b : findChildren<QAbstractButton*>())
        inArial(b);
    // Titles are recognized by the bold weight in their style sheet. A title made bold in another
    // way would keep its old face.
    for (auto* l : findChildren<QLabel*>())
        if (l->styleSheet().contains("font-weight: bold"))
            inArial(l);
    // The menu button flat, as the main window's panels, and red.
    if (auto* menuButton = findChild<QPushButton*>("menubtn"))
        menuButton->setStyleSheet("background: #FF0000; color: white; border: none");
    for (const char* name : {"Bevel1", "Bevel2", "eomlbl1", "eomlbl2"})
        previewPanel_->findChild<QWidget*>(name)->show();
    // The alternative picture under the window and the preview panel.
    const QPixmap picture = platform::grainPicture(QColor(0x30, 0x34, 0x48), 21, 10);
    // The cast gives both entries of the list the same pointer type, which the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(this), previewPanel_}) {
        platform::setPanelFill(*w, QColor());
        QPalette palette = w->palette();
        palette.setBrush(QPalette::Window, QBrush(picture));
        w->setPalette(palette);
        // Qt paints the palette's window brush under a widget only when this is on, so without it
        // a child panel would not show the picture.
        w->setAutoFillBackground(true);
    }
}

// One panel serves the manager's different reports; showReport gives it a title and lines each
// time. It starts hidden.
void LibraryManagerWindow::buildReportPanel() {
    reportPanel_ = panel(centre_, "reportpnl", {150, 60, 500, 460}, "#303860");
    reportTitle_ = label(reportPanel_, "reporttitlelbl", {8, 4, 400, 20}, "");
    reportTitle_->setStyleSheet("color: white; font-weight: bold");
    report_ = monoList(reportPanel_, "reportlist", {8, 26, 484, 396});
    // A line of the artist report double-clicked lists that artist's songs.
    connect(report_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        manager_.artistLineDoubleClicked(item->text().toStdString());
    });
    auto* save = button(reportPanel_, "savereportbtn", {8, 428, 110, 24}, "Save to File");
    connect(save, &QPushButton::clicked, this, [this] {
        // The saved lines are read back from the list, so the file holds what the panel shows,
        // whichever report that is.
        std::vector<std::string> lines;
        for (int i = 0; i < report_->count(); ++i)
            lines.push_back(report_->item(i)->text().toStdString());
        manager_.saveLinesToFile(lines);
    });
    auto* close = button(reportPanel_, "closereportbtn", {412, 428, 80, 24}, "Close");
    connect(close, &QPushButton::clicked, reportPanel_, &QWidget::hide);
    reportPanel_->hide();
}

// The songs of one artist of the artist report; a click shows the song in the edit panel.
void LibraryManagerWindow::buildSongPanel() {
    songPanel_ = panel(centre_, "songlistpnl", {440, 90, 350, 400}, "#283050");
    label(songPanel_, "songlisttitlelbl", {8, 4, 250, 20}, "Songs of the Artist")
        ->setStyleSheet("color: white; font-weight: bold");
    songs_ = monoList(songPanel_, "songlist", {8, 26, 334, 338});
    // The row alone identifies the song, so showArtistSongs must show the lines in the order the
    // manager keeps them.
    connect(songs_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        manager_.selectArtistSong(static_cast<std::size_t>(songs_->row(item)));
    });
    auto* close = button(songPanel_, "closesongsbtn", {262, 370, 80, 24}, "Close");
    connect(close, &QPushButton::clicked, songPanel_, &QWidget::hide);
    songPanel_->hide();
}

// The tagged text of the selected cart, which "Save" writes back to its file. Opened at the right
// and centred in height, it stays between the library view's "Tag Text" at the top and those of
// the Windows-files view and the edit panel further down, so each of the three can close it again.
void LibraryManagerWindow::buildTagTextPanel() {
    // The place (0, 0) is provisional: toggleTagTextPanel moves the panel each time it opens.
    tagTextPanel_ = panel(centre_, "tagtextpnl", {0, 0, 360, 240}, "#F0F0E0");
    label(tagTextPanel_, "tagtexttitlelbl", {8, 4, 120, 20}, "Tagged Text")
        ->setStyleSheet("font-weight: bold");
    tagTextCart_ = label(tagTextPanel_, "tagtextcartlbl", {130, 4, 190, 20}, "");
    auto* close = button(tagTextPanel_, "closetagtextimg", {332, 4, 22, 20}, "X");
    connect(close, &QPushButton::clicked, tagTextPanel_, &QWidget::hide);
    tagTextBox_ = designed(new QTextEdit(tagTextPanel_), "tagtextbox", {8, 28, 344, 176});
    auto* save = button(tagTextPanel_, "savetagtextbtn", {272, 208, 80, 26}, "Save");
    connect(save, &QPushButton::clicked, this, [this] {
        // The text is read from the editor, formatting included, and turned into the stored form
        // before the manager gets it. The manager knows which cart it belongs to.
        manager_.saveTaggedText(platform::writeRichText(platform::richTextOf(*tagTextBox_)));
    });
    // Connects the three buttons made by the library, files and edit panel builders, which must
    // have run by now, since the loop uses the pointers without a test.
    for (QPushButton* b : tagTextButtons_) {
        b->setToolTip(" Click to view or edit the tagged text of the selected cart");
        connect(b, &QPushButton::clicked, this, [this] { toggleTagTextPanel(); });
    }
    tagTextPanel_->hide();
}

// Builds the panel that assigns the current song to numbered music categories. The manager does
// the work and answers through showSongData, showCategoryCounts and showCategorySongs.
void LibraryManagerWindow::buildSongDataPanel() {
    // Three columns: the song's categories and the buttons that change them, the category
    // picker, and each category's song count and mean length; under the last two, the songs of
    // the category chosen in either.
    songDataPanel_ = panel(centre_, "songdatapnl", {50, 40, 700, 520}, "#E0D8C8");
    label(songDataPanel_, "songdatatitlelbl", {8, 4, 300, 18}, "Song Data")
        ->setStyleSheet("font-weight: bold");
    auto* close = button(songDataPanel_, "songdataclose", {672, 4, 20, 20}, "X");
    connect(close, &QPushButton::clicked, songDataPanel_, &QWidget::hide);
    label(songDataPanel_, "songdataassignedlbl", {8, 28, 180, 16}, "Categories of this song");
    songDataAssigned_ =
        designed(new QListWidget(songDataPanel_), "assignedlist", {8, 46, 180, 300});
    auto* add = button(songDataPanel_, "songdataaddbtn", {196, 46, 100, 24}, "<< Add");
    auto* remove = button(songDataPanel_, "deletecatbtn", {196, 76, 100, 24}, "Delete Category");
    auto* clear = button(songDataPanel_, "songdataclearbtn", {196, 106, 100, 24}, "Clear All");
    auto* data = button(songDataPanel_, "songdatadatalbl", {196, 146, 100, 22}, "Data:");
    auto* card = button(songDataPanel_, "songdatacardlbl", {196, 172, 100, 22}, "Song Card");
    for (QPushButton* b : {data, card}) {
        b->setFlat(true);
        b->setStyleSheet("color: #000080; text-align: left; font-weight: bold");
    }
    songDataPicker_ =
        designed(new QListWidget(songDataPanel_), "songdatapicker", {304, 46, 188, 300});
    auto* addSong =
        button(songDataPanel_, "addsongbtn", {304, 352, 188, 24}, "Add Song to This Category");
    auto* header =
        label(songDataPanel_, "songdatacountlbl", {500, 28, 192, 16}, "# of Songs   Avg Length");
    header->setFont(platform::withFixedPitch(header->font()));
    songDataCounts_ =
        designed(new QListWidget(songDataPanel_), "songdatacounts", {500, 46, 192, 300});
    songDataCounts_->setFont(platform::withFixedPitch(songDataCounts_->font()));
    songDataSongsTitle_ = label(songDataPanel_, "songdatasongslbl", {304, 384, 388, 16}, "");
    songDataSongs_ =
        designed(new QListWidget(songDataPanel_), "songdatasongs", {304, 402, 388, 110});
    songDataSongs_->setFont(platform::withFixedPitch(songDataSongs_->font()));
    // Categories count from 1 and rows from 0. With no current row Qt gives -1, so the manager
    // receives 0, which is no category number.
    const auto pickedNumber = [this] { return songDataPicker_->currentRow() + 1; };
    connect(add, &QPushButton::clicked, this,
            [this, pickedNumber] { manager_.addSongCategory(pickedNumber()); });
    connect(addSong, &QPushButton::clicked, this,
            [this, pickedNumber] { manager_.addSongCategory(pickedNumber()); });
    connect(songDataPicker_, &QListWidget::itemDoubleClicked, this,
            [this, pickedNumber] { manager_.addSongCategory(pickedNumber()); });
    // A category chosen in the picker or the count list: the same row in the other, and its
    // songs listed.
    connect(songDataPicker_, &QListWidget::itemClicked, this,
            [this, pickedNumber] { manager_.showCategorySongs(pickedNumber()); });
    connect(songDataCounts_, &QListWidget::itemClicked, this,
            [this] { manager_.showCategorySongs(songDataCounts_->currentRow() + 1); });
    // Here the plain row is passed, counted from 0, because it names a place in the song's own
    // list and not a category. It is -1 while nothing is chosen.
    connect(remove, &QPushButton::clicked, this,
            [this] { manager_.deleteSongCategory(songDataAssigned_->currentRow()); });
    connect(clear, &QPushButton::clicked, this, [this] { manager_.clearSongCategories(); });
    connect(data, &QPushButton::clicked, this, [this] { manager_.showDaypartData(); });
    connect(card, &QPushButton::clicked, this, [this] { manager_.openSongData(); });
    songDataPanel_->hide();
}

// Fills the panel and brings it up. The picker's row is read before its lines are replaced and set
// again afterwards, so adding several categories does not lose the place. On first opening there
// is none, and the first row is taken.
void LibraryManagerWindow::showSongData(const std::vector<std::string>& assigned) {
    platform::setListLines(*songDataAssigned_, assigned);
    const int row = std::max(0, songDataPicker_->currentRow());
    platform::setListLines(*songDataPicker_, manager_.combinedCategoryLines());
    songDataPicker_->setCurrentRow(row);
    songDataPanel_->show();
    songDataPanel_->raise();
}

void LibraryManagerWindow::showCategoryCounts(const std::vector<std::string>& lines) {
    const int row = songDataCounts_->currentRow();
    platform::setListLines(*songDataCounts_, lines);
    // The old row is restored only if the new list still reaches that far; otherwise none is set.
    if (row >= 0 && row < songDataCounts_->count())
        songDataCounts_->setCurrentRow(row);
}

// Marks the category in both lists and shows its songs. Setting a current row does not send
// itemClicked, so the two lists do not set each other off. Number 3 stands for row 2.
void LibraryManagerWindow::showCategorySongs(int number, const std::vector<std::string>& lines) {
    const int row = number - 1;
    if (row < songDataPicker_->count())
        songDataPicker_->setCurrentRow(row);
    if (row < songDataCounts_->count())
        songDataCounts_->setCurrentRow(row);
    // item() gives null for a row outside the list; the title then shows the bare number in place
    // of the category's line.
    const QListWidgetItem* picked = songDataPicker_->item(row);
    songDataSongsTitle_->setText(QString("Songs of %1: %2")
                                     .arg(picked ? picked->text() : QString::number(number))
                                     .arg(lines.size()));
    platform::setListLines(*songDataSongs_, lines);
}

// "Used Cart Nos": the cart numbers of the library folder's files and those given since, a
// click opening that cart in the edit panel; the "Get Cart No." group and "Save this
// Assignment" number the cart in the edit panel and save it.
void LibraryManagerWindow::buildUsedCartNumbersPanel() {
    auto* p = panel(centre_, "usedcartnospnl", {0, 34, 200, 382}, "#30365E");
    usedCartNumbersPanel_ = p;
    label(p, "usedcartnoslbl", {8, 4, 160, 18}, "Used Cart Nos")
        ->setStyleSheet("color: white; font-weight: bold");
    auto* close = button(p, "closeusedcartnosbtn", {172, 4, 22, 20}, "X");
    connect(close, &QPushButton::clicked, p, &QWidget::hide);
    // It ends above the edit panel's bottom row (Save, Preview, Close), which stays in reach.
    usedCartNumbers_ = monoList(p, "usedcartnoslist", {8, 26, 184, 198});
    connect(usedCartNumbers_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        manager_.openUsedCartNumber(item->text().toStdString());
    });
    // A double click reads the numbers again, as "Refresh" does. Passing false refills the list
    // and leaves the panel where it is.
    connect(usedCartNumbers_, &QListWidget::itemDoubleClicked, this, [this] {
        manager_.SetUpCartnosForAutoassign();
        showUsedCartNumbers(manager_.usedCartNumbers(), false);
    });
    auto* refresh = button(p, "refreshcartnosbtn", {8, 230, 184, 24}, "Refresh");
    connect(refresh, &QPushButton::clicked, this, [this] {
        manager_.SetUpCartnosForAutoassign();
        showUsedCartNumbers(manager_.usedCartNumbers(), false);
    });
    auto* group = panel(p, "getcartnogrp", {8, 260, 184, 80}, "#202448");
    label(group, "getcartnolbl", {4, 2, 176, 16}, "Get Cart No.")
        ->setStyleSheet("color: aqua; font-weight: bold");
    label(group, "getstartlbl", {4, 22, 40, 20}, "Start:")->setStyleSheet("color: white");
    // Both boxes start with 5. They are read when this group's "Get" is pressed, not by the "Get"
    // in the edit panel.
    groupStart_ = designed(new QLineEdit("5", group), "getstartbox", {46, 22, 40, 20});
    label(group, "getwidthlbl", {92, 22, 44, 20}, "Width:")->setStyleSheet("color: white");
    groupWidth_ = designed(new QLineEdit("5", group), "getwidthbox", {138, 22, 40, 20});
    auto* get = button(group, "getcartnogetbtn", {4, 48, 176, 24}, "Get");
    connect(get, &QPushButton::clicked, this, [this] { getCartNumber(true); });
    auto* save = button(p, "saveassignmentbtn", {8, 348, 184, 26}, "Save this Assignment");
    // The number was put into the edit panel's boxes, so saving the assignment is the same as
    // saving the cart.
    connect(save, &QPushButton::clicked, this, [this] {
        takeBoxes();
        manager_.save();
    });
    p->hide();
}

// Serves both "Get" buttons. The numbering is a reference to the mass rename's own boxes, so
// whatever the manager changes in it is kept there for the next number. From the group, start and
// width are replaced first; from the edit panel, the existing values are used.
void LibraryManagerWindow::getCartNumber(bool fromGroup) {
    takeBoxes();
    library::CartNumberBoxes& numbering = massRename_.boxes.cartNumber;
    if (fromGroup) {
        numbering.start = groupStart_->text().toStdString();
        numbering.width = groupWidth_->text().toStdString();
    }
    manager_.getCartNumber(numbering, !fromGroup);
    // The mass rename's boxes show the numbering as it was used.
    if (massRenamePanel_)
        massRenamePanel_->showNumberingBoxes(numbering);
}

// Refills the list and, if asked, opens the panel. At a scale of 1.8 the centre is 1440 wide and
// the panel 360, so it goes to 1440 - 360 - 90 = 990. The lower limit of 0 keeps its left edge in
// view when there is little room.
void LibraryManagerWindow::showUsedCartNumbers(const std::vector<std::string>& numbers, bool open) {
    usedCartNumbers_->clear();
    for (const auto& n : numbers)
        usedCartNumbers_->addItem(q(n));
    if (!open)
        return;
    // At the right of the window: 50 design units from its right edge.
    const int left =
        centre_->width() - usedCartNumbersPanel_->width() - static_cast<int>(50 * scale_);
    usedCartNumbersPanel_->move(std::max(0, left), usedCartNumbersPanel_->y());
    usedCartNumbersPanel_->show();
    usedCartNumbersPanel_->raise();
}

// Any of the three "Tag Text" buttons opens the panel, and any of them closes it. At a scale of
// 1.8 the panel is 648 by 432 in a centre of 1440 by 1080, which puts it at left 702 and top 324.
void LibraryManagerWindow::toggleTagTextPanel() {
    if (tagTextPanel_->isVisible()) {
        tagTextPanel_->hide();
        return;
    }
    // At the right of the window: 50 design units from its right edge, centred in height.
    const int left = centre_->width() - tagTextPanel_->width() - static_cast<int>(50 * scale_);
    tagTextPanel_->move(std::max(0, left),
                        std::max(0, (centre_->height() - tagTextPanel_->height()) / 2));
    tagTextPanel_->show();
    tagTextPanel_->raise();
}

// Builds the help panel empty; showHelp supplies title and text, and the Help button in the bar
// shows or hides it.
void LibraryManagerWindow::buildHelpPanel() {
    helpPanel_ = panel(centre_, "helppnl", {100, 50, 600, 500}, "#F0F0E0");
    helpTitle_ = label(helpPanel_, "helptitlelbl", {8, 4, 500, 20}, "");
    helpTitle_->setStyleSheet("font-weight: bold");
    helpText_ = designed(new QTextEdit(helpPanel_), "helptext", {8, 26, 584, 440});
    helpText_->setReadOnly(true);
    auto* close = button(helpPanel_, "closehelpbtn", {512, 470, 80, 24}, "Close");
    connect(close, &QPushButton::clicked, helpPanel_, &QWidget::hide);
    helpPanel_->hide();
}

// Runs every 100 ms while the window is shown. It lets the manager update its caption with the
// current hint, lets the clocks move on and adjusts what depends on music scheduling. The setting
// is read afresh each time, so switching it takes effect without reopening the window.
void LibraryManagerWindow::tick() {
    manager_.tick(captionPrefix, hint_);
    clocks_.tick();
    const bool scheduling = clocks_.settings.musicScheduling;
    clocksButton_->setVisible(scheduling);
    assignCategoriesButton_->setVisible(scheduling);
    // The song-data button: music carts only, while music is scheduled by clocks.
    songDataButton_->setVisible(
        scheduling &&
        platform::trim(boxes_[static_cast<std::size_t>(F::Type)]->text().toStdString()) == "M");
    if (!scheduling)
        songDataPanel_->hide();
    // Its read-outs are for a shown window; the first tick after the start ran all the same.
    if (!isVisible())
        timer_.stop();
}

void LibraryManagerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    manager_.viewShown();
    // The extra tick brings the read-outs up to date at once, instead of 100 ms after the window
    // appears.
    if (!timer_.isActive()) {
        timer_.start(100);
        tick();
    }
}

void LibraryManagerWindow::closeEvent(QCloseEvent* event) {
    // The window never closes by itself: the program's exit question decides.
    manager_.closeRequest();
    event->ignore();
}

void LibraryManagerWindow::keyPressEvent(QKeyEvent* event) {
    // Reached when the window itself receives the key; for its controls the event filter does the
    // same. With no panel to close, Escape goes on to Qt's own handling.
    if (event->key() == Qt::Key_Escape && closeFrontPanel())
        return;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    // True when exactly one of the two keys is held: Ctrl+F1 or Alt+F1, but neither F1 alone nor
    // both together.
    if (event->key() == Qt::Key_F1 && ctrl != alt) {
        if (saveScreenPicture)
            saveScreenPicture();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Takes in a panel made elsewhere and keeps a pointer to it; as a child of the centre panel it is
// then deleted with it. The constructor has already scaled and filtered its own controls, so
// scale, event filter and demo keys are supplied here for the newcomer.
void LibraryManagerWindow::hangMassRenamePanel(library::MassRenamePanel& panel) {
    massRenamePanel_ = &panel;
    panel.hide();
    panel.setParent(centre_);
    panel.setScale(scale_);
    panel.installEventFilter(this);
    for (QWidget* w : panel.findChildren<QWidget*>())
        w->installEventFilter(this);
    demoKeys_->watchAll();
}

// The mass-rename panel opens at the right of the window (as OpenpanelToRight places it),
// centred from top to bottom unless that would cover the naming view's buttons, clear of the
// top bar and of the buttons that open it; a second click puts it away.
void LibraryManagerWindow::toggleMassRename() {
    if (!massRenamePanel_)
        return;
    if (massRenamePanel_->isVisible()) {
        massRenamePanel_->hide();
        return;
    }
    const int right = static_cast<int>(std::lround(50 * scale_));
    // This is the centred position; the block below can only push it further down.
    int top = std::max(0, (centre_->height() - massRenamePanel_->height()) / 2);
    // Below the naming view's column of buttons ("Mass Rename" down to "Auto-rename") where the
    // window has the room, so that none of them lies under the panel.
    if (auto* lowest = namingView_->findChild<QWidget*>("autorenamebtn");
        lowest && namingView_->isVisible()) {
        const int below = lowest->mapTo(centre_, QPoint(0, lowest->height())).y() +
                          static_cast<int>(std::lround(6 * scale_));
        // The panel goes below the buttons unless that would push it past the bottom. At scale 1
        // the lowest button ends at 220, so "below" is 226. A panel 300 high, centred at 150,
        // moves to 226; one 400 high, centred at 100, can go no lower than 200.
        top = std::max(top, std::min(below, centre_->height() - massRenamePanel_->height()));
    }
    massRenamePanel_->move(std::max(0, centre_->width() - massRenamePanel_->width() - right),
                           std::max(0, top));
    massRenamePanel_->raise();
    massRenamePanel_->show();
    // The keyboard goes to the start box, so that typing can begin at once.
    if (auto* first = massRenamePanel_->findChild<QWidget*>("startbox"))
        first->setFocus();
}

// Finds the visible panel that lies in front, closes it and returns true; returns false when none
// is open, so the caller can pass Escape on. One call closes one panel.
bool LibraryManagerWindow::closeFrontPanel() {
    struct Floating {
        QWidget* panel;
        std::function<void()> close;
    };
    // Panels with state elsewhere are closed through their owner, so that the state stays in step:
    // the player through the manager, the reports through their own object. A new floating panel
    // must be added here for Escape to reach it.
    const std::vector<Floating> panels = {
        {menu_, [this] { menu_->hide(); }},
        {editPanel_, [this] { toggleEditPanel(); }},
        {previewPanel_, [this] { manager_.CloseEditor(); }},
        {reportPanel_, [this] { reportPanel_->hide(); }},
        {songPanel_, [this] { songPanel_->hide(); }},
        {helpPanel_, [this] { helpPanel_->hide(); }},
        {tagTextPanel_, [this] { tagTextPanel_->hide(); }},
        {usedCartNumbersPanel_, [this] { usedCartNumbersPanel_->hide(); }},
        {songCardWidget_, [this] { songCardWidget_->closeFront(); }},
        {reportsWidget_, [this] { reports_.togglePanel(); }},
        {clocksWidget_, [this] { clocksWidget_->closeFront(); }},
        {songDataPanel_, [this] { songDataPanel_->hide(); }},
        {massRenamePanel_, [this] { toggleMassRename(); }},
        {namingView_->findChild<QWidget*>("filenametestpnl"),
         [this] { namingView_->findChild<QWidget*>("filenametestpnl")->hide(); }},
    };
    // The stacking order of the centre panel's children: the last raised is the last child.
    const QObjectList& order = centre_->children();
    // Turns the stacking order into a number. A direct child at index 5 gives 11. A panel inside a
    // view at index 4 gives 8, below the 9 that a direct child there would have.
    const auto place = [&](QWidget* w) {
        QWidget* top = w;
        while (top->parentWidget() && top->parentWidget() != centre_)
            top = top->parentWidget();
        // A panel inside a view lies under the floating panels over that view.
        const auto at = order.indexOf(top);
        return top == w ? at * 2 + 1 : at * 2;
    };
    const Floating* front = nullptr;
    for (const Floating& f : panels)
        if (f.panel && f.panel->isVisible() && (!front || place(f.panel) > place(front->panel)))
            front = &f;
    if (!front)
        return false;
    front->close();
    return true;
}

// Sees the events of the controls before they do. Returning true ends an event here; returning
// false lets the control handle it as usual, which is what the hint tracking at the end relies on.
bool LibraryManagerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        return true; // hints go to the caption
    // Escape, wherever the keyboard is, closes the panel in front.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return closeFrontPanel();
    // The title of the folder's files opens the mass-rename panel.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == "fileslbl" &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggleMassRename();
        return true;
    }
    // The "Start date:" caption puts a start date into its box.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == "fieldlbl9" &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The boxes are taken first, so that the other typed values are in the record when the
        // manager works on it.
        takeBoxes();
        manager_.startDateLabelClicked();
        return true;
    }
    const bool moved = event->type() == QEvent::MouseMove;
    if ((event->type() != QEvent::Enter && !moved) || !watched->isWidgetType())
        return false;
    const auto* w = static_cast<QWidget*>(watched);
    // A panel is taken to be a control without a hint of its own that has other controls directly
    // inside it.
    const bool isPanel =
        w->toolTip().isEmpty() && !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    // The mouse back from a control onto its panel's background enters nothing: the panel's
    // own mouse moves blank the hint there.
    if (moved) {
        if (isPanel && w->hasMouseTracking() && platform::isMoveOverOwnBackground(w, event))
            hint_ = " ";
        return false;
    }
    // The control's tool tip text serves as the hint, which the next tick passes to the manager. A
    // plain control without a tip leaves the last hint standing.
    if (!w->toolTip().isEmpty())
        hint_ = w->toolTip().toStdString();
    else if (isPanel)
        hint_ = " "; // a panel's background
    return false;
}

void LibraryManagerWindow::showCaption(const std::string& caption) {
    setWindowTitle(q(caption));
}

// Replaces the lines and the type label. The flag is raised around the refill, so that signals
// caused by it are not taken for the user's choice; it has to be lowered again at the end, or
// clicks would stay ignored.
void LibraryManagerWindow::showLibraryList(const std::vector<std::string>& lines,
                                           const std::string& typeLabel) {
    filling_ = true;
    platform::setListLines(*libraryList_, lines);
    typeLabel_->setText(q(typeLabel));
    filling_ = false;
}

void LibraryManagerWindow::showSortColumn(SortColumn down) {
    for (const auto& [b, column] : sortButtons_)
        b->setChecked(column == down);
}

void LibraryManagerWindow::clearSearchBox() {
    search_->clear();
}

// Hides boxes and their captions but moves nothing up, so the places stay empty. The boxes still
// exist, and takeBoxes goes on reading them.
void LibraryManagerWindow::hideEditFields(std::span<const common::VelmoraField> fields) {
    for (const common::VelmoraField field : fields) {
        const auto i = static_cast<std::size_t>(field);
        boxes_[i]->hide();
        if (auto* caption = editPanel_->findChild<QLabel*>("fieldlbl" + QString::number(i)))
            caption->hide();
    }
}

void LibraryManagerWindow::showFileCount(ManagerPage page, const std::string& text) {
    QLabel* count = page == ManagerPage::AudioLibrary   ? fileCount_
                    : page == ManagerPage::WindowsFiles ? filesCount_
                                                        : namingCount_;
    count->setText(q(text));
}

void LibraryManagerWindow::showAllFiles(const std::vector<std::string>& names,
                                        std::optional<std::size_t> selected) {
    filling_ = true;
    platform::setListLines(*allFiles_, names);
    // A row past the end of the new list is ignored, as is a missing one.
    if (selected && *selected < names.size())
        allFiles_->setCurrentRow(static_cast<int>(*selected));
    filling_ = false;
}

// Brings a found file to the top of the list. A row outside the list is ignored.
void LibraryManagerWindow::showAllFilesRow(std::size_t row) {
    if (row >= static_cast<std::size_t>(allFiles_->count()))
        return;
    filling_ = true;
    auto* item = allFiles_->item(static_cast<int>(row));
    // The list allows several selected rows. Clearing first leaves just the found file selected,
    // so that a following delete does not include files chosen earlier.
    allFiles_->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    allFiles_->scrollToItem(item, QAbstractItemView::PositionAtTop);
    filling_ = false;
}

void LibraryManagerWindow::showStationLibraryButton(bool shown) {
    stationLibrary_->setVisible(shown);
}

void LibraryManagerWindow::showUnnamedFiles(const std::vector<std::string>& names) {
    platform::setListLines(*unnamed_, names);
}

void LibraryManagerWindow::showArtistSongs(const std::vector<std::string>& lines) {
    platform::setListLines(*songs_, lines);
    // A panel that is already open only gets new lines; it is not raised again.
    if (!songPanel_->isVisible()) {
        songPanel_->show();
        songPanel_->raise();
    }
}

// Marks the line and scrolls it to the top of the list. For a row outside the list the selection
// stays as it was.
void LibraryManagerWindow::showSelectedLine(std::size_t row) {
    filling_ = true;
    if (row < static_cast<std::size_t>(libraryList_->count())) {
        libraryList_->setCurrentRow(static_cast<int>(row));
        libraryList_->scrollToItem(libraryList_->item(static_cast<int>(row)),
                                   QAbstractItemView::PositionAtTop);
    }
    filling_ = false;
}

// Fills the edit panel from a record, the reverse of takeBoxes. For the data field just the song
// card part is shown; the daypart stays in the record. While filling_ is set, the play length box
// does not report to the manager.
void LibraryManagerWindow::showEditBoxes(const EditBoxes& boxes) {
    filling_ = true;
    for (std::size_t i = 1; i <= common::kVelmoraFieldCount; ++i)
        boxes_[i]->setText(q(i == static_cast<std::size_t>(F::Data) ? songCardOfField(boxes.box[i])
                                                                    : boxes.box[i]));
    songCardBox_->setText(q(boxes.songCard));
    songCardBox_->setEnabled(boxes.songCardEnabled);
    albumBox_->setText(q(boxes.album));
    isrcBox_->setText(q(boxes.isrc));
    id3Group_->setVisible(boxes.id3GroupVisible);
    fileLength_->setText(q(boxes.fileLengthLabel));
    filling_ = false;
}

void LibraryManagerWindow::showTagPanels(const common::TagFlags& flags) {
    // These six flags must stand in the same order as the buttons made in buildEditPanel, since
    // they are matched by index.
    const std::array<bool, 6> lit = {flags.codedName, flags.footer,    flags.id3v1,
                                     flags.goldDisk,  flags.cartChunk, flags.bext};
    for (std::size_t i = 0; i < lit.size(); ++i)
        tagPanels_[i]->setStyleSheet(lit[i] ? "background: lime; color: black"
                                            : "background: #606060; color: #C0C0C0");
}

// Shows the text of the given cart and colours the three "Tag Text" buttons yellow if there is
// one. Otherwise the editor is emptied and the buttons return to their normal look. The panel
// itself is neither opened nor closed.
void LibraryManagerWindow::showTaggedText(const std::string& cart, const std::string& rtf,
                                          bool exists) {
    tagTextCart_->setText(q(cart));
    tagTextBox_->clear();
    if (exists)
        platform::showRichText(*tagTextBox_, rtf);
    for (QPushButton* b : tagTextButtons_)
        b->setStyleSheet(exists ? "background: yellow; color: black" : "");
}

void LibraryManagerWindow::showPreviewPanel(bool open, const std::string& title, bool marks) {
    previewTitle_->setText(q(title));
    marks_->setVisible(marks);
    // The audio player ends just above the marks, which it cuts off.
    if (previewFullHeight_ == 0)
        previewFullHeight_ = previewPanel_->height();
    previewPanel_->resize(previewPanel_->width(), marks ? previewFullHeight_ : marks_->y());
    if (open) {
        // The intro-extro editor sits under the edit panel; the plain player over the foot of the
        // library list, where it leaves the row of buttons under the list in reach, among them
        // "Audio Player", which closes it again.
        const int listFoot = libraryList_->mapTo(centre_, QPoint(0, libraryList_->height())).y();
        previewPanel_->move(previewPanel_->x(),
                            marks ? editorPreviewTop_ : listFoot - previewPanel_->height());
    }
    previewPanel_->setVisible(open);
    if (open)
        previewPanel_->raise();
}

void LibraryManagerWindow::showPreviewReadouts(const PreviewReadouts& readouts) {
    elapsed_->setText(q(readouts.elapsed));
    toEnd_->setText(q(readouts.toEnd));
    // The maximum is set before the value, because the slider cuts a value down to its current
    // maximum.
    position_->setMaximum(static_cast<int>(readouts.maximum));
    // While the user holds the handle, playback must not pull it away.
    if (!position_->isSliderDown())
        position_->setValue(static_cast<int>(readouts.position));
}

// Replaces whatever report was there and brings the panel to the front, whether or not it was open
// already.
void LibraryManagerWindow::showReport(const std::string& title,
                                      const std::vector<std::string>& lines) {
    reportTitle_->setText(q(title));
    platform::setListLines(*report_, lines);
    reportPanel_->show();
    reportPanel_->raise();
}

void LibraryManagerWindow::showDirectoryData(const std::vector<std::string>& lines) {
    platform::setListLines(*dirData_, lines);
}

// Shows the view of the given page and hides the other two, after putting away the menu and the
// panels that belong to the previous page. The constructor calls it too, which sets the first
// page.
void LibraryManagerWindow::showPage(ManagerPage page) {
    menu_->hide();
    editPanel_->hide();
    songPanel_->hide();
    reportPanel_->hide();
    libraryView_->setVisible(page == ManagerPage::AudioLibrary);
    filesView_->setVisible(page == ManagerPage::WindowsFiles);
    namingView_->setVisible(page == ManagerPage::NamingFiles);
}

// Changes title and text but does not open the panel, so an open help follows along and a closed
// one stays closed.
void LibraryManagerWindow::showHelp(const std::string& title, const platform::RichDocument& text) {
    helpTitle_->setText(q(title));
    helpText_->setHtml(platform::richTextHtml(text));
}

} // namespace kestrane::librarymanager
