/*
 * Runs the importer's window, where the operator picks a schedule file, looks over its lines and
 * starts an assign or a merge. The buttons pass these requests to the attached ScheduleImport, and
 * the view methods at the end put its results into the widgets. The constructor builds the widgets
 * once and leaves the window hidden; toggle() shows and hides it, so its contents last between
 * openings. Import work needs attach() first, and the handlers test import_ at the time of the
 * click. Mouse hints run beside this: eventFilter() stores the hint and a timer copies it to a
 * second line.
 */
#include "main/schedules/windows/ImportWindow.h"

#include "platform/Clock.h"
#include "platform/widgets/DemoKeyReleases.h"
#include "platform/widgets/FixedPitchFont.h"
#include "platform/widgets/ListLines.h"
#include "platform/widgets/MouseHints.h"
#include "platform/widgets/OwnWindows.h"
#include "platform/widgets/PanelPaint.h"
#include "platform/widgets/RichTextBox.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace kestrane::schedules {

namespace fs = std::filesystem;

namespace {

// button() appends a second QPushButton rule with the font size; the two rules add up, so the
// colours and borders here stay in force.
constexpr const char* kButtonStyle =
    "QPushButton { background: #5c3a36; color: white; font-weight: bold;"
    " border: 2px outset #8a6a66; }"
    "QPushButton:pressed { border: 2px inset #8a6a66; }";

// Height of the list of the file's lines; the category buttons lie under it.
constexpr int kListHeight = 286;

// The hint each control sets on the window's hint line while the mouse is over it.
const std::pair<const char*, const char*> kHints[] = {
    {"findfilebtn", "click for Open Dialog Box"},
    {"helpbtn", "click to open a Help window"},
    {"ScrollBox1", "displays Schedule to Import"},
    {"Image1", "click to Close this window"},
    {"Importedfiletypepnl", "displays Type of Import File"},
    {"commentpnl", "displays Help comments"},
    {"assigntotrafficbtn", "click to Import this Traffic schedule"},
    {"mergemusicbtn", "click to Merge Music into a Traffic schedule"},
    {"assigntogenericbtn", "click to import a combined Generic schedule"},
    {"Panel2", "first click the ASSIGN TO TRAFFIC button, then click to Auto-schedule Music "
               "around the Traffic"},
    {"Panel6", "first click the ASSIGN TO TRAFFIC button, then click here to select a Music "
               "template"},
    {"Panel3", "click to view a list of the number of songs per Category"},
    {"Label6", "Default = 300 secs, the manual setting is in \\KestraneSetup\\TimeOverTop.txt in "
               "tenths of secs (ie: 3000)."},
    {"pnlLogDisplay", ""},
};

// Runs an operation under the busy cursor.
template <typename F> void busy(F&& operation) {
    // Qt keeps override cursors on a stack, so the one set here must be matched by exactly one
    // restore; a busy() inside another would then give back the outer wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    operation();
    QApplication::restoreOverrideCursor();
}

} // namespace

// One RTF document, joined by the compiler from adjacent raw strings. The group opened by the
// first brace is closed only by the last one, so braces in new text must balance. The pieces join
// without a line break, which is why a piece that ends between two words keeps its trailing space.
// In the colour table the entry before the first semicolon is the default colour, so \cf1 is the
// dark blue of the headings.
const char* const kImportHelpRtf =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue128;})"
    R"(\f0\fs20{\b\cf1 IMPORTING  SCHEDULE FILES-}\par )"
    R"(Traffic (commercial) and music scheduling files of other systems are imported in the KN3 )"
    R"(workstation format: one line per event. The cart numbers BREAK and NOTE are reserved: )"
    R"(BREAK is a manual break, NOTE a note line.\par\par )"
    R"({\b\cf1 HOW TO IMPORT FILES-}\par )"
    R"(1. Click 'Find File to Import', pick the traffic file and look it over in the list.\par )"
    R"(2. Click 'Assign to Traffic'.\par )"
    R"(3. Find the music file and merge it with 'Merge Imported Music' (or fill the hours with )"
    R"('Merge Auto-music' or 'Merge Music Template'). A file that already holds traffic and )"
    R"(music together is imported with 'Assign Generic'.\par )"
    R"(Import the traffic before the music, and review the schedule afterwards.\par\par )"
    R"({\b\cf1 MISCELLANEOUS-}\par )"
    R"(Test an import on a spare week first. A file that will not import can be repaired in a )"
    R"(text editor. Carts not yet recorded may be scheduled: they are removed when they reach )"
    R"(play. Overlaps are timed with the carts' own intro and extro.\par )"
    R"(Line format (128 characters a line, lines in time order, 24-hour time, free columns )"
    R"(blank, alphanumeric fields left-justified):\par )"
    R"(\tab 1-2 record type (2 traffic, 3 music)\par )"
    R"(\tab 4-11 cart number\par )"
    R"(\tab 13-36 title\par )"
    R"(\tab 38-41 length in seconds\par )"
    R"(\tab 45-52 air date mm/dd/yy\par )"
    R"(\tab 54-61 air time hh:mm:ss\par )"
    R"(\tab 72-73 intro, 75-76 extro in seconds\par )"
    R"(The command carts BREAK (or BRK) and NOTE need no time information: they take the )"
    R"(time of the line before them.\par })";

// The steps follow from what they need: buildTools() comes before the hint loop, which looks the
// controls up by name, and the picker and the help come last, so that they are stacked over the
// controls they cover. Positions are given in design units and pass through scaled(). Although it
// has a parent, the window is a top-level one without a frame, so it has no title bar to close it
// by.
ImportWindow::ImportWindow(platform::TimerService& timers, double scale,
                           platform::DemoKeyReleases& demoKeys, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), scale_(scale * 0.78125) {
    setObjectName("Timportform");
    setWindowTitle(" Import a Play Schedule");
    resize(scaled({0, 0, kDesignWidth, kDesignHeight}).size());

    pnlLogDisplay_ = new QWidget(this);
    pnlLogDisplay_->setObjectName("pnlLogDisplay");
    pnlLogDisplay_->setGeometry(rect());
    pnlLogDisplay_->setAutoFillBackground(true);
    platform::setPanelFill(*pnlLogDisplay_, QColor(0xC8, 0xC0, 0xB8));
    pnlLogDisplay_->installEventFilter(this);
    QWidget* p = pnlLogDisplay_;

    Label1_ = label(p, "Label1", {12, 6, 200, 28}, "Importer", 20, true);
    Label1_->installEventFilter(this);
    Importedfiletypepnl_ =
        label(p, "Importedfiletypepnl", {220, 10, 240, 22}, "file type", 14, true);
    auto* close = button(p, "Image1", {kDesignWidth - 34, 6, 26, 24}, "X");
    // Closing only hides the window; the loaded lines, the chosen folder and the attached import
    // stay for the next opening.
    connect(close, &QPushButton::clicked, this, [this] { hide(); });
    auto* help = button(p, "helpbtn", {kDesignWidth - 84, 8, 44, 22}, "help");
    connect(help, &QPushButton::clicked, this, [this] { toggleHelp(); });
    // Stays hidden until showTestTools() brings it up.
    help->hide();
    helpbtn_ = help;

    // The buttons down the left, the list of the file's lines on the right.
    struct Def {
        const char* name;
        const char* caption;
    };
    const Def defs[] = {
        {"findfilebtn", "Find File to Import"},   {"assigntotrafficbtn", "Assign to Traffic"},
        {"assigntogenericbtn", "Assign Generic"}, {"mergemusicbtn", "Merge Imported Music"},
        {"Panel2", "Merge Auto-music"},           {"Panel6", "Merge Music Template"}};
    // Each button is 30 high in a step of 38. Six of them take top from 44 to 272, so Label6
    // begins at 276 and ends at 320, just above the template list that buildTools() puts at 324. A
    // seventh button would need both moved.
    int top = 44;
    for (const auto& d : defs) {
        auto* b = button(p, d.name, {12, top, 150, 30}, d.caption);
        // The handler outlives this loop, so it captures its own copy of the name and not the
        // loop's reference; as a std::string it is also compared by its text and not by its
        // address.
        const std::string name = d.name;
        connect(b, &QPushButton::clicked, this, [this, name] {
            // The picker opens even with no import attached, so this button is handled before the
            // test of import_; the others have nothing to work on without one.
            if (name == "findfilebtn") {
                openPicker();
                return;
            }
            if (!import_)
                return;
            busy([&] {
                if (name == "assigntotrafficbtn")
                    import_->assign(ImportSender::Traffic);
                else if (name == "assigntogenericbtn")
                    import_->assign(ImportSender::Generic);
                else if (name == "mergemusicbtn")
                    import_->mergeImportedMusic();
                else if (name == "Panel2")
                    import_->mergeAutoMusic();
                else if (name == "Panel6")
                    import_->mergeTemplateMusic();
            });
        });
        top += 38;
    }
    Label6_ = label(p, "Label6", {12, top + 4, 150, 44}, "Music merge Time over the Top", 10);
    Label6_->setWordWrap(true);
    auto* testbtn = button(p, "testbtn", {2, kDesignHeight - 60, 5, 40}, "testbtn");
    connect(testbtn, &QPushButton::clicked, this, [this] {
        // ListBox1_ decides for all three, so lists that were in different states come out alike
        // after one click.
        const bool show = ListBox1_->isHidden();
        for (QListWidget* l : {ListBox1_, ListBox2_, ListBox3_}) {
            l->setVisible(show);
            l->raise();
        }
    });

    auto* scrollBox = new QWidget(p);
    scrollBox->setObjectName("ScrollBox1");
    scrollBox->setGeometry(scaled({172, 44, kDesignWidth - 180, kListHeight}));
    ImportTrafficMemobox_ = new QListWidget(scrollBox);
    ImportTrafficMemobox_->setObjectName("ImportTrafficMemobox");
    ImportTrafficMemobox_->setGeometry(scrollBox->rect());
    ImportTrafficMemobox_->setStyleSheet(platform::fixedPitchFamilyRule() +
                                         " font-size: 9px; background: white;");
    // Clearing the list reports row -1, which is no line of the file. showLines() blocks this
    // signal while it refills the list, so what arrives here comes from a later change of the
    // selected row.
    connect(ImportTrafficMemobox_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (import_ && row >= 0)
            import_->selectRow(row);
    });
    scrollBox->installEventFilter(this);

    commentpnl2_ = label(p, "commentpnl2", {172, 370, kDesignWidth - 180, 20}, "", 11, true);
    commentpnl_ = label(p, "commentpnl", {172, 394, kDesignWidth - 180, 20}, "", 11);
    Label3_ = label(p, "Label3", {172, 420, kDesignWidth - 180, 20}, "", 11);
    Label3_->setStyleSheet("color: #000080;");

    buildTools();

    // The names in kHints are object names, so a renamed control loses its hint. findChild() gives
    // null for a name it cannot find, and the loop that installs the filters passes over such an
    // entry.
    for (const auto& [name, text] : kHints)
        hints_[findChild<QObject*>(name)] = text;
    hints_[pnlLogDisplay_] = "";
    // Qt tells the window's panel only when the mouse comes into the window, not when it comes
    // back onto the panel from one of its controls: the panel follows the mouse for that.
    pnlLogDisplay_->setMouseTracking(true);
    for (const auto& [object, text] : hints_)
        if (object)
            object->installEventFilter(this);

    buildPicker();
    buildHelp();
    // FormKeyUp: every key released in the window, on any of its controls, reaches the demo.
    (new platform::KeyReleaseForwarder(*this, demoKeys))->watchAll();

    // Timer1: the hint line copied every 500 ms while the window shows.
    timer_ = timers.createTimer("Timportform.Timer1", 500, [this] { tick(); });
    hide();
}

// The import holds this window as its view, so it is told to let go before the widgets are
// destroyed.
ImportWindow::~ImportWindow() {
    detach();
}

// Turns design units into pixels, rounding by adding a half before the cut to int, which suits
// values from zero up. With the constructor's scale at 1, scale_ is 0.78125 and the first button's
// {12, 44, 150, 30} becomes {9, 34, 117, 23}. Position and size are rounded apart, so neighbouring
// edges can differ by a pixel.
QRect ImportWindow::scaled(QRect d) const {
    auto s = [this](int v) { return static_cast<int>(v * scale_ + 0.5); };
    return {s(d.x()), s(d.y()), s(d.width()), s(d.height())};
}

// The font follows the window's scale but never falls under 6 pixels: at scale_ 0.78125 a size of
// 11 gives 9 and a size of 20 gives 16. The size lives in the style sheet, and setStyleSheet()
// replaces the whole sheet, so a caller that wants to add a colour and keep the font appends to
// styleSheet().
QLabel* ImportWindow::label(QWidget* parent, const char* name, QRect design, const QString& caption,
                            int fontPx, bool bold) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(scaled(design));
    l->setStyleSheet(QString("font-size: %1px;%2")
                         .arg(std::max(6, static_cast<int>(fontPx * scale_ + 0.5)))
                         .arg(bold ? " font-weight: bold;" : ""));
    return l;
}

QPushButton* ImportWindow::button(QWidget* parent, const char* name, QRect design,
                                  const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(scaled(design));
    b->setStyleSheet(QString(kButtonStyle) +
                     QString("QPushButton { font-size: %1px; }")
                         .arg(std::max(6, static_cast<int>(11 * scale_ + 0.5))));
    // A click leaves the keyboard focus where it was, for instance on the selected line of a list.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The picker lies over the list of lines, starting at the same corner, and stays hidden until
// openPicker(). Panel5_ is the link between its parts: selecting a file writes the name there, and
// openChosenFile() reads it from there.
void ImportWindow::buildPicker() {
    myfindfilepnl_ = new QWidget(pnlLogDisplay_);
    myfindfilepnl_->setObjectName("myfindfilepnl");
    myfindfilepnl_->setGeometry(scaled({172, 44, kDesignWidth - 180, 320}));
    myfindfilepnl_->setAutoFillBackground(true);
    myfindfilepnl_->setStyleSheet("#myfindfilepnl { background: #e8e0d8; border: 1px solid "
                                  "#5c3a36; }");
    QWidget* f = myfindfilepnl_;
    const int w = kDesignWidth - 180;
    label(f, "Label4", {8, 4, 250, 20}, "Select a File to Import", 13, true);
    auto* x = button(f, "Image5", {w - 28, 4, 22, 20}, "X");
    auto* drives = new QComboBox(f);
    drives->setObjectName("DriveComboBox1");
    drives->addItem("/");
    drives->setGeometry(scaled({8, 28, 160, 22}));
    DirectoryListBox1_ = new QListWidget(f);
    DirectoryListBox1_->setObjectName("DirectoryListBox1");
    DirectoryListBox1_->setGeometry(scaled({8, 54, 160, 200}));
    FileListBox1_ = new QListWidget(f);
    FileListBox1_->setObjectName("FileListBox1");
    FileListBox1_->setGeometry(scaled({176, 28, w - 184, 226}));
    label(f, "Label5", {8, 262, 60, 20}, "Filename", 11);
    Panel5_ = label(f, "Panel5", {70, 262, w - 78, 20}, "", 11, true);
    Panel5_->setStyleSheet(Panel5_->styleSheet() + " background: white;");
    auto* open = button(f, "Button3", {w - 176, 288, 80, 26}, "Open");
    auto* cancel = button(f, "Button4", {w - 88, 288, 80, 26}, "Cancel");
    myfindfilepnl_->hide();

    // activated is sent even when the entry chosen is already the current one, so the single entry
    // "/" still works as a way back to the root.
    connect(drives, &QComboBox::activated, this, [this] { showFolder("/"); });
    connect(DirectoryListBox1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The name is copied out first, because showFolder() clears the list and with it deletes
        // this item.
        const std::string name = item->text().toStdString();
        showFolder(name == ".." ? folder_.parent_path() : folder_ / name);
    });
    connect(FileListBox1_, &QListWidget::currentTextChanged, this,
            [this](const QString& name) { Panel5_->setText(name); });
    // The first click of the double click has already made the file current, so Panel5_ holds its
    // name by now.
    connect(FileListBox1_, &QListWidget::itemDoubleClicked, this, [this] { openChosenFile(); });
    connect(open, &QPushButton::clicked, this, [this] { openChosenFile(); });
    connect(cancel, &QPushButton::clicked, this, [this] { myfindfilepnl_->hide(); });
    connect(x, &QPushButton::clicked, this, [this] { myfindfilepnl_->hide(); });
}

// Builds the help panel and the dark panel behind it, which is the same rectangle moved by 10
// pixels right and down. The area is already scaled, so the sizes inside the panel are plain
// pixels, except those that go through button().
void ImportWindow::buildHelp() {
    panelschadow_ = new QWidget(pnlLogDisplay_);
    panelschadow_->setObjectName("panelschadow");
    panelschadow_->setStyleSheet("background: #404040;");
    helppnl_ = new QWidget(pnlLogDisplay_);
    helppnl_->setObjectName("helppnl");
    helppnl_->setStyleSheet("#helppnl { background: #5c3a36; }");
    const QRect area = scaled({60, 40, kDesignWidth - 120, kDesignHeight - 80});
    helppnl_->setGeometry(area);
    panelschadow_->setGeometry(area.translated(10, 10));
    RichEdit1_ = new QTextEdit(helppnl_);
    RichEdit1_->setObjectName("RichEdit1");
    RichEdit1_->setReadOnly(true);
    RichEdit1_->setGeometry(6, 30, area.width() - 12, area.height() - 36);
    platform::showRichText(*RichEdit1_, kImportHelpRtf);
    auto* close = button(helppnl_, "Image3", {0, 0, 26, 22}, "X");
    // button() has scaled the width, so the place is worked out from the real one, which leaves 4
    // pixels to the right edge at any scale.
    close->move(area.width() - close->width() - 4, 4);
    connect(close, &QPushButton::clicked, this, [this] { toggleHelp(); });
    auto* title = new QLabel("Import help", helppnl_);
    title->setStyleSheet("color: white; font-weight: bold;");
    title->setGeometry(8, 4, area.width() / 2, 22);
    panelschadow_->hide();
    helppnl_->hide();
}

// Builds the tools that showTestTools() brings up, together with the list of music templates,
// which is the one part here that is not hidden at the start. The handlers read import_ when
// clicked, so they can be connected before an import is attached.
void ImportWindow::buildTools() {
    QWidget* p = pnlLogDisplay_;
    // The work lists of the merges, over the list of lines while shown for testing.
    int left = 172;
    // Each pair holds the address of a member pointer, so the loop fills the members themselves.
    // The lists are 105 wide and stand side by side from 172: the second at 277, the third at 382,
    // the fourth at 487.
    for (auto [list, name] :
         {std::pair{&ListBox1_, "ListBox1"}, std::pair{&ListBox2_, "ListBox2"},
          std::pair{&ListBox3_, "ListBox3"}, std::pair{&templatelistbox_, "templatelistbox"}}) {
        *list = new QListWidget(p);
        (*list)->setObjectName(name);
        (*list)->setGeometry(scaled({left, 44, 105, kListHeight}));
        (*list)->hide();
        left += 105;
    }
    // The music templates the template merge chooses from.
    FileListBox2_ = new QListWidget(p);
    FileListBox2_->setObjectName("FileListBox2");
    FileListBox2_->setGeometry(scaled({12, 324, 150, 62}));
    FileListBox2_->setStyleSheet("font-size: 9px; background: white;");
    FileListBox2_->setToolTip("The music templates (KestraneMusicHour)");

    // Panel1: the song-separation test and the list's save.
    Panel1_ = new QWidget(p);
    Panel1_->setObjectName("Panel1");
    Panel1_->setGeometry(scaled({12, 390, 150, 62}));
    auto* separation = button(Panel1_, "Button1", {4, 4, 142, 25}, "Test Song Separation");
    auto* save = button(Panel1_, "Button2", {4, 33, 142, 25}, "Save");
    connect(separation, &QPushButton::clicked, this, [this] {
        if (import_)
            busy([&] { import_->testSongSeparation(); });
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (import_)
            import_->saveListLines();
    });
    Panel1_->hide();

    // musiccatpnl: the fifteen category buttons and the name of the one clicked.
    musiccatpnl_ = new QWidget(p);
    musiccatpnl_->setObjectName("musiccatpnl");
    musiccatpnl_->setGeometry(scaled({172, 334, 360, 32}));
    musiccatpnl_->setAutoFillBackground(true);
    musiccatpnl_->setStyleSheet("#musiccatpnl { background: #5c3a36; }");
    const auto& captions = importCategoryButtons();
    for (std::size_t k = 0; k < captions.size(); ++k) {
        // Categories count from 1 and the captions from 0: the first button is a1btn at x 2 and
        // asks for category 1, the third is a3btn at x 42 and asks for category 3.
        const int number = static_cast<int>(k) + 1;
        const std::string name = "a" + std::to_string(number) + "btn";
        auto* b = button(musiccatpnl_, name.c_str(), {2 + static_cast<int>(k) * 20, 2, 18, 14},
                         QString::fromStdString(captions[k]));
        // MUSICCATLBL_ is made only after this loop; that works because the handler reads the
        // member at the click and not while connecting.
        connect(b, &QPushButton::clicked, this, [this, number] {
            if (import_)
                MUSICCATLBL_->setText(QString::fromStdString(import_->musicCategoryName(number)));
        });
    }
    MUSICCATLBL_ = label(musiccatpnl_, "MUSICCATLBL", {4, 17, 352, 14}, "", 10, true);
    MUSICCATLBL_->setStyleSheet(MUSICCATLBL_->styleSheet() + " color: white;");
    musiccatpnl_->hide();

    // Panel3 "View": the songs per category.
    auto* view = button(p, "Panel3", {536, 334, 56, 32}, "View");
    connect(view, &QPushButton::clicked, this, [this] {
        if (import_)
            busy([&] { import_->viewSongCounts(); });
    });
    view->hide();
    Panel3_ = view;
}

// Called from the title's click in test mode. Raising matters as much as showing, since the work
// lists share their place with the list of the file's lines. Of these, only the three numbered
// lists can be hidden again, with testbtn; the rest stay up while the window object lives.
void ImportWindow::showTestTools() {
    if (auto* handle = findChild<QWidget*>("testbtn"))
        handle->show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{ListBox1_, ListBox2_, ListBox3_, templatelistbox_, Panel1_,
                                         musiccatpnl_, Panel3_, helpbtn_}) {
        w->show();
        w->raise();
    }
}

// import_ is set before the view is handed over, so a view call made during attachView() already
// finds it. Only a pointer is kept: the import must outlive this window or be released with
// detach().
void ImportWindow::attach(ScheduleImport& import) {
    import_ = &import;
    import.attachView(*this);
}

// Can be called repeatedly, as the destructor may do after an earlier detach: the second call
// finds import_ null and does nothing.
void ImportWindow::detach() {
    if (import_)
        import_->detachView();
    import_ = nullptr;
}

void ImportWindow::toggle(const QWidget& over) {
    if (!isHidden()) {
        hide();
        return;
    }
    // Centred over the main window, whose screen buttons stay clear of it; its close button
    // Image1 closes it.
    platform::showOver(*this, over, platform::centredOver(*this, over));
    // Read anew at each opening, so templates added or removed in the meantime show up. The
    // category name goes back to that of category 1.
    if (import_) {
        MUSICCATLBL_->setText(QString::fromStdString(import_->musicCategoryName(1)));
        showTemplateFiles(import_->templateFiles());
    }
}

void ImportWindow::toggleHelp() {
    const bool show = helppnl_->isHidden();
    panelschadow_->setVisible(show);
    helppnl_->setVisible(show);
    // The order counts: the shadow is raised first and the help after it, otherwise the shadow
    // would cover the text.
    panelschadow_->raise();
    helppnl_->raise();
}

// Chooses the start folder in three steps: the import's traffic folder if it exists, else the
// folder shown last, else the program's current directory. The error_code forms are used so that a
// missing folder leads to the next choice and not to an exception.
void ImportWindow::openPicker() {
    std::error_code ec;
    fs::path start = import_ ? import_->trafficFolder() : fs::path();
    if (start.empty() || !fs::is_directory(start, ec))
        start = folder_.empty() ? fs::current_path(ec) : folder_;
    showFolder(start);
    myfindfilepnl_->show();
    myfindfilepnl_->raise();
}

// Makes `folder` the picker's current folder and lists it. Something that is not a directory
// leaves the lists and folder_ as they were. Entries that are neither a directory nor a regular
// file are left out.
void ImportWindow::showFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return;
    folder_ = folder;
    std::vector<std::string> folders, files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(ec))
            folders.push_back(name);
        else if (entry.is_regular_file(ec))
            files.push_back(name);
    }
    // The directory iterator promises no order. The sort compares characters by value, so capitals
    // come before small letters: "Zone" stands before "audio".
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    DirectoryListBox1_->clear();
    // The root is its own parent, so it passes the first test and only the second keeps ".." out
    // of its list. A relative path of one part has no parent path and gets no ".." either.
    if (folder.has_parent_path() && folder.parent_path() != folder)
        DirectoryListBox1_->addItem("..");
    for (const auto& name : folders)
        DirectoryListBox1_->addItem(QString::fromStdString(name));
    FileListBox1_->clear();
    for (const auto& name : files)
        FileListBox1_->addItem(QString::fromStdString(name));
    // The chosen name belongs to the folder left behind; kept, it would be joined to the new
    // folder_ by openChosenFile().
    Panel5_->clear();
}

// With no file chosen or no import attached nothing happens and the picker stays open. Otherwise
// it closes once openFile() returns, whatever came of the file.
void ImportWindow::openChosenFile() {
    const std::string name = Panel5_->text().toStdString();
    if (!import_ || name.empty())
        return;
    busy([&] { import_->openFile(folder_ / name); });
    myfindfilepnl_->hide();
}

// The timer stops itself on the first tick after the window is hidden, and showEvent() starts it
// again.
void ImportWindow::tick() {
    Label3_->setText(QString::fromStdString(hint_));
    if (!isVisible())
        timer_->setEnabled(false);
}

void ImportWindow::showEvent(QShowEvent* event) {
    // The work lists' handle is a tool of the test mode: outside it, it is not there at all,
    // not even as a sliver at the window's edge.
    if (auto* handle = findChild<QWidget*>("testbtn"))
        handle->setVisible(import_ && import_->settings.testOn);
    QWidget::showEvent(event);
    timer_->setEnabled(true); // a running timer keeps its phase
}

// Watches the controls without taking anything from them: the event goes on to the base class in
// each case, so clicks and moves still reach the control. A watched object without an entry in
// hints_, such as the title, leaves the last hint standing.
bool ImportWindow::eventFilter(QObject* watched, QEvent* event) {
    // Label1Click: the title shows the window's tools in the program's test mode.
    if (watched == Label1_ && event->type() == QEvent::MouseButtonRelease && import_ &&
        import_->settings.testOn)
        showTestTools();
    const bool onPanel =
        watched == pnlLogDisplay_ && platform::isMoveOverOwnBackground(watched, event);
    if (event->type() == QEvent::Enter || onPanel) {
        const auto it = hints_.find(watched);
        if (it != hints_.end()) {
            hint_ = it->second;
            // The hint shows here at once, while Label3_ follows at the next tick. commentpnl_ is
            // shared with showRecordDetails(), so the later of the two is what the operator sees.
            commentpnl_->setText(QString::fromStdString(hint_));
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- the import's view ------------------------------------------------------------------------

void ImportWindow::showLines(const std::vector<std::string>& lines) {
    // Without the blocker, clearing and selecting row 0 would call back into the import through
    // currentRowChanged while it is handing over its lines. The import is therefore not told that
    // the first row is selected here.
    const QSignalBlocker quiet(ImportTrafficMemobox_);
    ImportTrafficMemobox_->clear();
    for (const auto& line : lines)
        ImportTrafficMemobox_->addItem(QString::fromStdString(line));
    if (!lines.empty())
        ImportTrafficMemobox_->setCurrentRow(0);
}

void ImportWindow::showFileType(const std::string& type) {
    Importedfiletypepnl_->setText(QString::fromStdString(type));
}

// The second text goes to the line that also carries the mouse hints, so it lasts until the mouse
// enters a control with a hint.
void ImportWindow::showRecordDetails(const std::string& when, const std::string& what) {
    commentpnl2_->setText(QString::fromStdString(when));
    commentpnl_->setText(QString::fromStdString(what));
}

// Fills a work list that is hidden outside the test tools; the lines are kept up to date there
// even while nobody sees them.
void ImportWindow::showMergeLog(const std::vector<std::string>& lines) {
    platform::setListLines(*ListBox1_, lines);
}

void ImportWindow::showTimeOverTop(const std::string& text) {
    Label6_->setText(QString::fromStdString(text));
}

void ImportWindow::showTemplateLines(const std::vector<std::string>& lines) {
    platform::setListLines(*templatelistbox_, lines);
}

// Called by toggle() at each opening as well as through the view.
void ImportWindow::showTemplateFiles(const std::vector<std::string>& names) {
    platform::setListLines(*FileListBox2_, names);
}

} // namespace kestrane::schedules
