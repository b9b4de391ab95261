/*
 * Builds the main window of an audio editor and joins its widgets to the program behind it.
 * Signals from the widgets go to the editor, the recorder, the level commands or the program's
 * frame; the editor and the recorder have the window attached as their view, and the show methods
 * write what they are given into labels, scopes and gauge. The enabled state of the editing
 * controls is worked out afresh from the editor in updateButtons. The constructor's order matters,
 * since later builders use widgets made by earlier ones and the views are attached when the
 * widgets exist. The library, mass conversion, splice and mix panels are made at their first use
 * and kept.
 */
#include "editor/windows/HalvexWindow.h"

#include "common/LevelTable.h"
#include "common/WaveFormat.h"
#include "editor/EditorTexts.h"
#include "editor/StandardWave.h"
#include "editor/windows/ClickLabel.h"
#include "editor/windows/CueSwitcherPanel.h"
#include "editor/windows/DisplayPanels.h"
#include "editor/windows/EditorScale.h"
#include "editor/windows/FilenameDataPanel.h"
#include "editor/windows/LibraryPanel.h"
#include "editor/windows/MassConvertPanel.h"
#include "editor/windows/MixPanel.h"
#include "editor/windows/SplicePanel.h"
#include "editor/windows/WaveScope.h"
#include "platform/FontLibrary.h"
#include "platform/audio/AudioFormat.h"
#include "platform/widgets/AudioDisplays.h"
#include "platform/widgets/FittedLabel.h"
#include "platform/widgets/OwnWindows.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace halvex {

namespace {

// The hint serves twice, as the tooltip and as the text of the comment line. It is written on
// pressed, which comes before clicked, so a text that the button's own action puts on the comment
// line is not overwritten by the hint. The comment label must exist before the first call, as it
// is also the context object of the connection.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                    QLabel* comment) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    QObject::connect(b, &QPushButton::pressed, comment,
                     [comment, hint] { comment->setText(hint); });
    return b;
}

// The minimum width, 70 pixels of the unscaled layout, keeps a short text from narrowing the field
// and shifting its neighbours in the row.
QLabel* readout(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(scaledPx(*parent, 70));
    return l;
}

} // namespace

HalvexWindow::HalvexWindow(HalvexProgram& program, platform::TimerService& timers, QSize screen,
                           QWidget* parent)
    : QMainWindow(parent), program_(program), timers_(timers), editor_(program.editor()),
      recorder_(program.recorder()) {
    setObjectName("TMainForm");
    setWindowTitle("Halvex-pro  (Edit mode)");
    setMinimumSize(480, 265);
    // Scaled to the screen once, as its layout is designed for 800 x 600: the factor, the
    // window's size and its font, which its menus and boxes take too.
    if (screen.isEmpty()) {
        // A size with either side zero or less counts as not given. The primary screen's free
        // area, without task bars, is taken then, and the layout's own size when Qt knows no
        // screen at all.
        const QScreen* primary = QGuiApplication::primaryScreen();
        screen = primary ? primary->availableSize() : QSize(kLayoutSize.width, kLayoutSize.height);
    }
    // Set on the window before the first scaledPx call below, and not changed afterwards: widgets
    // made later, such as the panels built on first use, are sized against the same window.
    setProperty(kScreenPermille, windowPermille(screen.width(), screen.height()));
    // The program's one window: its font is the application's, which its menus, boxes and
    // styled panels take.
    platform::useProgramFont(scaledPx(*this, platform::kProgramFontPixels));
    const auto size = windowSizeForScreen(screen.width(), screen.height());
    resize(size.width, size.height);
    auto* central = new QWidget(this);
    central->setObjectName("editorpnl");
    setCentralWidget(central);
    // The builders, and addModePanel later, fetch this layout from the widget and cast it to
    // QVBoxLayout without a check, so the central widget's layout has to stay of that type.
    auto* column = new QVBoxLayout(central);
    column->setSpacing(2);
    column->setContentsMargins(4, 2, 4, 2);
    // Made before the builders, which hand it to every button they create, but added to the column
    // after them, so that it stands below the editor and the recorder.
    comment_ = new QLabel("   ", central);
    comment_->setObjectName("mycommentpnl");
    // The editor comes before the recorder: the recorder's spectrum panel is a child of the main
    // wave panel, and both builders append to the same column, which sets their order on the
    // screen.
    buildEditor(central);
    buildRecorder(central, timers);
    column->addWidget(comment_);

    auto* bar = statusBar();
    bar->setObjectName("Status1");
    const char* names[6] = {"StatusFile", "StatusMode", "StatusTime",
                            "StatusRate", "StatusSize", "StatusSample"};
    // The index ties each label to a text: showStatus fills them in this same order, from the file
    // at 0 to the sample at 5. The file label shrinks its font for long names and has stretch 3
    // against 1 for each of the others, so it takes 3 of 8 parts of the room shared out.
    for (int i = 0; i < 6; ++i) {
        status_[i] = i == 0 ? new platform::FittedLabel(bar) : new QLabel(bar);
        status_[i]->setObjectName(names[i]);
        bar->addWidget(status_[i], i == 0 ? 3 : 1);
    }
    // The cue and display panels are made before buildMenus, which lets both of them add entries
    // to the menu bar and the File menu.
    cuePanel_ = new CueSwitcherPanel(program_.cueSwitcher(), this);
    bar->addPermanentWidget(cuePanel_);
    cuePanel_->portPanelIn(*central);
    display_ = new DisplayPanels(program_.display(), *this, *comment_);
    display_->setScopes({scopes_[0], scopes_[1], scopes_[2], scopes_[3]});
    display_->showVersion(program_.frame().versionText());
    buildMenus();
    display_->watchHints(*central);
    display_->watchHints(*bar);
    // Covers the layouts that exist by now. The library, mass conversion, splice and mix panels
    // come later and are passed to scaleLayouts and watchHints where they are made.
    scaleLayouts(*this);
    // From here on the editor and the recorder may call the show methods, which use the widgets
    // without testing for null; attaching earlier would let them reach members not yet set.
    editor_.attachView(*this);
    recorder_.attachView(*this);
    // Sets the state for a window without a file: view buttons, play, pause, stop, nudges and
    // level tools are all off until one is loaded.
    updateButtons();
}

// Entries stand in a menu in the order in which they are added, so the calls that let the display
// and cue panels add theirs are placed between the window's own. Each entry gets an object name of
// its own, apart from its caption.
void HalvexWindow::buildMenus() {
    // The menu bar: "&File", the three modes, "Library", "Graph", "Record Input" and "Help".
    auto* file = menuBar()->addMenu("&File");
    file->setObjectName("File1");
    file->addAction("Open File", this, [this] { openFile(); })->setObjectName("OpenFile1");
    file->addAction("Save as", this,
                    [this] {
                        editor_.saveBlockAs(program_.frame().paths().library, false,
                                            program_.frame().paths().updateCommands);
                    })
        ->setObjectName("Saveas1");
    file->addAction("Mass Convert", this, [this] { toggleMassConvert(); })
        ->setObjectName("MassConvert1");
    display_->addInstallHelp(*file);
    file->addAction("Set ACM save format", this, [this] { selectSaveFormat(); })
        ->setObjectName("SetACMsaveformat1");
    file->addAction("Set PCM save format", this, [this] { editor_.cartSave().selectPcmFormat(); })
        ->setObjectName("SetPCMsaveformat1");
    file->addAction("Save as Wave file", this, [this] { editor_.saveAsWaveFile(); })
        ->setObjectName("SaveasWavefile1");
    file->addAction("Save as MPEG File", this, [this] { editor_.saveAsMpegFile(); })
        ->setObjectName("SaveasMpegFile1");
    cuePanel_->addPortMenu(*file);
    auto* setup = file->addMenu("Setup paths");
    setup->setObjectName("Setuppaths1");
    setup
        ->addAction("Set Audio Library Path", this,
                    [this] {
                        // The frame keeps the path and the editor has its own library folder, so a
                        // change has to be handed on. A false result, as when no new path was set,
                        // leaves the editor's folder alone. changeLibraryPath does the same for
                        // the path label.
                        if (program_.frame().setAudioLibraryPath())
                            editor_.setLibraryFolder(program_.frame().paths().library);
                    })
        ->setObjectName("SetAudioLibraryPath1");
    setup->addAction("Select Record Format", this, [this] { selectRecordFormat(); })
        ->setObjectName("SelectFormat1");
    setup->addAction("Get Path to Ombrix ", this, [this] { program_.frame().viewEditorRoot(); })
        ->setObjectName("GetPathtoOmbrix1");
    setup
        ->addAction("Set Path to Kestrane-Ombrix", this,
                    [this] { program_.frame().setPathToMainProgram(); })
        ->setObjectName("SetPathtoKestraneOmbrix1");
    auto* get = file->addMenu("Get paths");
    get->setObjectName("Getpaths1");
    get->addAction("View Audio Library path", this,
                   [this] { program_.frame().viewAudioLibraryPath(); })
        ->setObjectName("ViewAudioLibrarypath1");
    get->addAction("View path to Kestrane-Ombrix", this,
                   [this] { program_.frame().viewPathToMainProgram(); })
        ->setObjectName("ViewpathtoKestraneOmbrix1");
    file->addAction("About Halvex-pro", this, [this] { about(); })->setObjectName("AboutOmbrix1");
    display_->addShowFlash(*file);
    file->addAction("&Exit", this, [this] { close(); })->setObjectName("Exit1");

    auto* bar = menuBar();
    bar->addAction("Edit", this,
                   [this] {
                       // The mode is chosen first because the caption is read from it at the end.
                       // Passing no panel to showModePanel hides the Splice and Mix lists and
                       // brings the overview back.
                       program_.splice().selectEditMode();
                       showModePanel(nullptr);
                       // The Edit mode opens with the Filename Data panel put away; its label
                       // brings it back.
                       showFilenameData(false);
                       showModeCaption();
                   })
        ->setObjectName("Edit1");
    bar->addAction("Splice", this, [this] { showSplicePanel(); })->setObjectName("Splice1");
    bar->addAction("Mix", this, [this] { showMixPanel(); })->setObjectName("Mix1");
    bar->addAction("Library", this, [this] { toggleLibrary(); })->setObjectName("Library1");
    display_->addGraphMenu(*bar);
    cuePanel_->addInputMenu(*bar);
    display_->addHelp(*bar);
}

void HalvexWindow::buildEditor(QWidget* panel) {
    auto* column = static_cast<QVBoxLayout*>(panel->layout());
    mainPanel_ = new QWidget(panel);
    mainPanel_->setObjectName("MMPanel1");
    mainPanel_->setMinimumHeight(scaledPx(*this, kWaveViewHeight));
    overviewPanel_ = new QWidget(panel);
    overviewPanel_->setObjectName("MMPanel2");
    overviewPanel_->setMinimumHeight(scaledPx(*this, kOverviewHeight));
    const char* names[4] = {"Oscope1", "Oscope2", "Oscope3", "Oscope4"};
    // Scopes 0 and 1 are the main view, green lines on the upper panel; 2 and 3 are the overview,
    // mirrored and drawn in blue and red on the lower one. The rest of the window relies on these
    // indices: for i = 2 the style is Mirrored, the colour blue and the parent overviewPanel_.
    for (int i = 0; i < 4; ++i) {
        const bool overview = i >= 2;
        scopes_[i] = new WaveScope(overview ? WaveScope::Style::Mirrored : WaveScope::Style::Lines,
                                   overview ? (i == 2 ? QColor(80, 120, 255) : QColor(255, 80, 80))
                                            : QColor(0, 255, 0),
                                   overview ? overviewPanel_ : mainPanel_);
        scopes_[i]->setObjectName(names[i]);
    }
    // In the main view the left and right buttons are separate commands, and a drag runs from
    // press over moved to release. The editor decides whether a press began a drag; moved only
    // passes the column on while isDragging() says so.
    for (int i = 0; i < 2; ++i) {
        connect(scopes_[i], &WaveScope::pressed, this, [this](int x, bool left) {
            if (left)
                editor_.leftPress(x);
            else
                editor_.rightPress(x);
        });
        connect(scopes_[i], &WaveScope::moved, this, [this, i](int x) {
            // The pointer's shape is worked out at every move, on the scope under the mouse, so
            // the resize cursor shows near a marker even before a button is pressed.
            const bool near = editor_.view().nearMarker(x);
            scopes_[i]->setCursor(near ? Qt::SizeHorCursor : Qt::ArrowCursor);
            if (editor_.view().isDragging())
                editor_.dragTo(x);
        });
        connect(scopes_[i], &WaveScope::released, this, [this](int) { editor_.release(); });
        scopes_[i]->setToolTip("Left mouse click to select the beginning edit point, right click "
                               "to select the ending edit point");
    }
    for (int i = 2; i < 4; ++i) {
        // The overview remembers the column of a left press and acts on release, which gets both
        // ends: press at 40 and release at 90 gives overviewRelease(40, 90), a plain click gives
        // the same column twice. A press with the right button, without a file or during play
        // starts no band.
        connect(scopes_[i], &WaveScope::pressed, this, [this](int x, bool left) {
            if (left && editor_.isLoaded() && !editor_.isPlaying())
                bandStart_ = x;
        });
        connect(scopes_[i], &WaveScope::released, this, [this](int x) {
            if (bandStart_ >= 0)
                editor_.overviewRelease(bandStart_, x);
            // -1 marks that no band is open. Without this reset the release after a right click
            // would be taken as the end of the previous band.
            bandStart_ = -1;
        });
        scopes_[i]->setToolTip("Left mouse click to change to the 1:1 view and move to this point "
                               "in the top display");
    }
    scroll_ = new QScrollBar(Qt::Horizontal, panel);
    scroll_->setObjectName("ScrollBar1");
    // valueChanged also fires when code sets the value, not just when the user drags.
    // updateButtons therefore blocks the bar's signals while it writes the editor's position into
    // it.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) { editor_.scrollTo(v); });
    // Gauge1 runs in a strip under the overview, one pixel a column, so that it can be laid
    // under the part of the file being worked on.
    gaugeStrip_ = new QWidget(panel);
    gaugeStrip_->setObjectName("gaugestrip");
    gaugeStrip_->setFixedHeight(scaledPx(*this, 8));
    gauge_ = new QProgressBar(gaugeStrip_);
    gauge_->setObjectName("Gauge1");
    gauge_->setTextVisible(false);
    gauge_->setStyleSheet("QProgressBar { background: black; border: 0 }"
                          "QProgressBar::chunk { background: yellow }");
    // The gauge is in no layout, so nothing moves it when the strip changes its width; the filter
    // catches the resize and calls placeGauge.
    gaugeStrip_->installEventFilter(this);

    // Installed after the scopes exist, as a resize of either panel lays out all four of them. The
    // scopes are not in a layout and depend on this filter for their places.
    mainPanel_->installEventFilter(this);
    overviewPanel_->installEventFilter(this);
    // Stretch 3 to 1: beyond the minimum heights, the wave view grows three times as much as the
    // overview. The scroll bar and the gauge strip have no stretch.
    column->addWidget(mainPanel_, 3);
    column->addWidget(scroll_);
    column->addWidget(overviewPanel_, 1);
    column->addWidget(gaugeStrip_);

    auto* row = new QHBoxLayout;
    viewButtons_[0] = button(panel, "FullViewBtn", "Full",
                             "click to display the entire audio file in the edit window", comment_);
    viewButtons_[1] = button(panel, "ZoomInBtn", "Zoom",
                             "click to display only the edit block in the edit window", comment_);
    viewButtons_[2] = button(panel, "RealViewBtn", "1:1",
                             "click to view the audio file at maximum resolution", comment_);
    connect(viewButtons_[0], &QPushButton::clicked, this, [this] { editor_.fullView(); });
    connect(viewButtons_[1], &QPushButton::clicked, this, [this] { editor_.zoomToSelection(); });
    connect(viewButtons_[2], &QPushButton::clicked, this, [this] { editor_.realView(); });
    play_ = button(panel, "playbtn", "Play", "click to begin Play", comment_);
    pause_ = button(panel, "pausebtn", "Pause", "click to Pause play, click again to resume play",
                    comment_);
    stop_ = button(panel, "stopbtn", "Stop", "click to Stop play", comment_);
    connect(play_, &QPushButton::clicked, this, [this] { editor_.play(); });
    connect(pause_, &QPushButton::clicked, this, [this] { editor_.pause(); });
    connect(stop_, &QPushButton::clicked, this, [this] { editor_.stop(); });
    for (auto* b : viewButtons_)
        row->addWidget(b);
    row->addSpacing(scaledPx(*this, 12));
    row->addWidget(play_);
    row->addWidget(pause_);
    row->addWidget(stop_);
    row->addSpacing(scaledPx(*this, 12));
    // The number in each row is what the editor's nudge() takes. The table is in the order of the
    // row on the screen, 1, 3, 4, 2, so the number must not be derived from the position.
    const struct {
        const char* name;
        const char* caption;
        int which;
        const char* hint;
    } nudges[] = {{"BitBtn1", "<<|", 1, "click to move the edit point to the left in the file"},
                  {"BitBtn3", ">>|", 3, "click to move the edit point to the right in the file"},
                  {"BitBtn4", "|<<", 4, "click to move the end point to the left in the file"},
                  {"BitBtn2", "|>>", 2, "click to move the end point to the right in the file"}};
    for (const auto& n : nudges) {
        auto* b = button(panel, n.name, n.caption, n.hint, comment_);
        // The number is copied into the lambda, since the table is local and gone by the time of a
        // click. The button also joins nudges_, through which updateButtons switches the nudges
        // with the file.
        connect(b, &QPushButton::clicked, this, [this, which = n.which] { editor_.nudge(which); });
        nudges_.push_back(b);
        row->addWidget(b);
    }
    row->addSpacing(scaledPx(*this, 12));
    trim_ = button(panel, "Button7", "Trim",
                   "click to cut the silence off both ends of the file (Silence level)", comment_);
    // The editor gets the level as typed and returns the text the box shall show from then on. The
    // box itself is made in buildRecorder, after this connection; that is enough, as it is read at
    // the click.
    connect(trim_, &QPushButton::clicked, this, [this] {
        silence_->setText(QString::fromStdString(editor_.trim(silence_->text().toStdString())));
    });
    normal_ = button(panel, "Button16", "Normal",
                     "click to automatically Normalize the audio level on the file", comment_);
    // This button goes to full scale; the "Normal" of the Filename Data panel takes its target
    // from the norm box instead. Both are enabled by the same condition in updateButtons.
    connect(normal_, &QPushButton::clicked, this,
            [this] { program_.levelCommands().normalizeToFullScale(); });
    row->addWidget(trim_);
    row->addWidget(normal_);
    row->addStretch();
    column->addLayout(row);

    auto* times = new QHBoxLayout;
    panel1_ = readout(panel, "Panel1", "00:00:00");
    panel5_ = readout(panel, "Panel5", "00:00:00");
    panel7_ = readout(panel, "Panel7", "00:00:00");
    e10_ = new QLineEdit(panel);
    e10_->setObjectName("e10");
    // In Qt's mask a 9 is a digit that must be typed and a 0 one that may be left out; the part
    // after the semicolon makes the underscore the blank. text() drops blanks but keeps the
    // separators, so a box nobody has filled reads as ":." and not as an empty string.
    e10_->setInputMask("!90:00.0;_");
    e10_->setMaximumWidth(scaledPx(*this, 80));
    e10_->setMinimumWidth(scaledPx(*this, 60));
    // "Right Marker" shows the edit file's layout, "Selection" makes the mix folders' PCM
    // format the save format.
    auto* leftCaption = new QLabel("Left Marker", panel);
    leftCaption->setObjectName("Label6");
    auto* rightCaption = new ClickLabel("Right Marker", panel, [this] { showWaveFormat(); });
    rightCaption->setObjectName("Label7");
    auto* selectionCaption =
        new ClickLabel("Selection", panel, [this] { editor_.cartSave().useMixFormat(); });
    selectionCaption->setObjectName("Label8");
    times->addWidget(leftCaption);
    times->addWidget(panel1_);
    times->addWidget(rightCaption);
    times->addWidget(panel5_);
    times->addWidget(selectionCaption);
    times->addWidget(panel7_);
    times->addWidget(new QLabel("Runtime", panel));
    times->addWidget(e10_);
    // The source file's name and the file's layout and path are drawn whole, in a smaller size
    // when a long name needs it.
    source_ = new platform::FittedLabel(panel);
    source_->setObjectName("filelbl");
    times->addWidget(source_, 1);
    waveFormat_ = new ClickLabel("", panel, [this] { showWaveFormat(); });
    waveFormat_->setObjectName("wavefilelbl");
    waveFormat_->setToolTip("Click to show the layout of the displayed file");
    // The label starts empty, and this width leaves something to click on until showWaveFormat has
    // given it a text.
    waveFormat_->setMinimumWidth(scaledPx(*this, 40));
    times->addWidget(waveFormat_);
    column->addLayout(times);

    filenameData_ = new FilenameDataPanel(panel);
    // Needs filenameData_, made just above, and gives its format label the editor's current save
    // format from the start.
    showSaveFormatName();
    connect(filenameData_, &FilenameDataPanel::saveRequested, this, [this] { saveFile(); });
    connect(filenameData_, &FilenameDataPanel::formatRequested, this,
            [this] { selectSaveFormat(); });
    connect(filenameData_, &FilenameDataPanel::recordFormatAsked, this,
            [this] { editor_.cartSave().showRecordFormat(); });
    connect(filenameData_, &FilenameDataPanel::formatResetAsked, this,
            [this] { editor_.cartSave().resetFormatAsked(); });
    connect(filenameData_, &FilenameDataPanel::mixFormatAsked, this,
            [this] { editor_.cartSave().useMixFormat(); });
    connect(filenameData_, &FilenameDataPanel::pcmFormatAsked, this,
            [this] { editor_.cartSave().showPcmFormat(); });
    connect(filenameData_, &FilenameDataPanel::normalizeRequested, this,
            [this](const QString& normBox) {
                program_.levelCommands().normalizeToBox(normBox.toStdString());
            });
    connect(filenameData_, &FilenameDataPanel::hideRequested, this,
            [this] { showFilenameData(false); });
    connect(filenameData_, &FilenameDataPanel::nudgeRequested, this,
            [this](int which) { editor_.nudge(which); });
    // The panel's copies join the editor's own nudges, so one loop in updateButtons enables and
    // disables both sets together.
    for (auto* b : filenameData_->nudges())
        nudges_.push_back(b);
    connect(
        filenameData_, &FilenameDataPanel::normTextChanged, this,
        [this](const QString& normBox) { program_.frame().setNormText(normBox.toStdString()); });
    // The result may be without a value, and then the box keeps what it shows. Only a text that
    // was found replaces it; the extro below works the same way.
    connect(filenameData_, &FilenameDataPanel::introRequested, this, [this] {
        if (const auto text = program_.levelCommands().introText())
            filenameData_->showIntro(QString::fromStdString(*text));
    });
    connect(filenameData_, &FilenameDataPanel::extroRequested, this, [this] {
        if (const auto text = program_.levelCommands().extroText())
            filenameData_->showExtro(QString::fromStdString(*text));
    });
    column->addWidget(filenameData_);
    // The plain wave save and the mix mode's folders.
    auto* saves = new QHBoxLayout;
    // The mix and bed lambdas keep this reference and outlive the method, so paths() has to return
    // a reference to an object that lives as long as the buttons. They read the folders at the
    // click and so use a path that was changed in the meantime.
    const auto& paths = program_.frame().paths();
    auto* wave =
        button(panel, "fcImageBtn3", "Save", "Save the selection as a wave file", comment_);
    auto* mixFile = button(panel, "fcImageBtn14", "File",
                           "Save the selection as a Mix File for the Mix window", comment_);
    auto* bedFile = button(panel, "fcImageBtn16", "Bed",
                           "Save the selection as a Bed for the Mix window", comment_);
    auto* mpg =
        button(panel, "BitBtn10", "mpg", "Save the selection as an MPEG (MP3) file", comment_);
    connect(mpg, &QPushButton::clicked, this, [this] { editor_.saveAsMpegFile(); });
    connect(wave, &QPushButton::clicked, this, [this] { editor_.saveAsWaveFile(); });
    connect(mixFile, &QPushButton::clicked, this,
            [this, &paths] { editor_.saveBlockAs(paths.mix, true, paths.updateCommands); });
    connect(bedFile, &QPushButton::clicked, this,
            [this, &paths] { editor_.saveBlockAs(paths.bed, true, paths.updateCommands); });
    // The label that shows or hides the Filename Data panel.
    auto* filenameDataLabel = new ClickLabel(
        "Filename Data", panel, [this] { showFilenameData(filenameData_->isHidden()); });
    filenameDataLabel->setObjectName("filenamedatalbl");
    filenameDataLabel->setCursor(Qt::PointingHandCursor);
    saves->addWidget(filenameDataLabel);
    saves->addSpacing(scaledPx(*this, 12));
    saves->addWidget(wave);
    saves->addWidget(mixFile);
    saves->addWidget(bedFile);
    saves->addWidget(mpg);
    saves->addStretch();
    peakLabel_ = new QLabel("ACM Save format:", panel);
    peakLabel_->setObjectName("Label29");
    peakLabel_->setToolTip("click to show the peak level of the edit file");
    // A QLabel has no clicked signal, so the press is caught in eventFilter, which has the level
    // commands show the peak.
    peakLabel_->installEventFilter(this);
    saves->addWidget(peakLabel_);
    column->addLayout(saves);

    // Empty until showMarkerTimes first writes the path. A click lets the user choose another
    // folder.
    library_ = new ClickLabel("", panel, [this] { changeLibraryPath(); });
    library_->setObjectName("Label9");
    library_->setCursor(Qt::PointingHandCursor);
    column->addWidget(library_);
    busy_ = new QLabel("MPEG Decode: 0%", panel);
    busy_->setObjectName("Panel8");
    busy_->setStyleSheet(
        scaledSheet(*this, "background: red; color: white; font-weight: bold; padding: 4px"));
    // A hidden widget takes no room in a layout, so the column closes up until showBusy shows the
    // label. The encoding row below is handled in the same way by showEncodeProgress.
    busy_->hide();
    column->addWidget(busy_);
    // The MP3 save's progress: seconds since it began and its percentage.
    encode_ = new QWidget(panel);
    encode_->setObjectName("Panel9");
    auto* encodeRow = new QHBoxLayout(encode_);
    encodeRow->setContentsMargins(0, 0, 0, 0);
    encodeSeconds_ = new QLabel(encode_);
    encodeSeconds_->setObjectName("Label5");
    encodePercent_ = new QLabel(encode_);
    encodePercent_->setObjectName("Label22");
    encodeRow->addWidget(encodeSeconds_);
    encodeRow->addWidget(encodePercent_);
    encodeRow->addStretch();
    encode_->hide();
    column->addWidget(encode_);
    levels_ = new QListWidget(panel);
    levels_->setObjectName("ListBox2");
    for (const auto& line : common::levelTableLines())
        levels_->addItem(QString::fromStdString(line));
    levels_->hide();
}

void HalvexWindow::buildRecorder(QWidget* panel, platform::TimerService& timers) {
    auto* box = new QWidget(panel);
    box->setObjectName("recorderpnl");
    auto* row = new QHBoxLayout(box);
    auto* record = button(box, "btnrecord", "Record", "click to begin Recording", comment_);
    auto* stop = button(box, "btnstop", "Stop", "click to Stop recording", comment_);
    up_ = button(box, "SpeedButton1", "Up", "click for the record timer to count up", comment_);
    down_ = button(box, "SpeedButton2", "Down",
                   "click to display a count down edit box and to enter a record time", comment_);
    up_->setCheckable(true);
    down_->setCheckable(true);
    // Auto-exclusive buttons with one parent form a group: checking one releases the other, and
    // clicking the checked one leaves it down. Record and Stop share the parent but are not
    // auto-exclusive and stay outside the group.
    up_->setAutoExclusive(true);
    down_->setAutoExclusive(true);
    // setChecked sends no clicked signal, and the count down text below is set before its
    // connection exists, so neither reaches the recorder here. The controls match it only as long
    // as its own starting mode and time are the same.
    up_->setChecked(true);
    countDown_ = new QLineEdit("00:30", box);
    countDown_->setObjectName("rectimebox");
    countDown_->setMaxLength(5);
    countDown_->setMaximumWidth(scaledPx(*this, 60));
    countDown_->hide();
    recordTime_ = new QLabel("00:00.000", box);
    recordTime_->setObjectName("Label3");
    recordTime_->setToolTip("Displays elapsed Record time");
    recordTime_->setMinimumWidth(scaledPx(*this, 90));
    silence_ = new QLineEdit(program_.frame().silenceText().c_str(), box);
    silence_->setObjectName("MaskEdit1");
    silence_->setMaxLength(4);
    silence_->setMaximumWidth(scaledPx(*this, 50));
    silence_->setToolTip(QString::fromStdString(silenceBoxHint(silence_->text().toStdString())));
    // The box as it reads, also after the recorder or a reset wrote it: the trims of the mass
    // conversion take it from the frame.
    connect(silence_, &QLineEdit::textChanged, this,
            [this](const QString& text) { program_.frame().setSilenceText(text.toStdString()); });
    // textEdited is sent for typing only, while textChanged above is also sent for setText.
    // Correcting the box from in here therefore does not call this handler again. The tooltip is
    // made from the corrected text, not from the typed one.
    connect(silence_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::string box = program_.frame().silenceBoxTyped(text.toStdString());
        if (box != text.toStdString())
            silence_->setText(QString::fromStdString(box));
        silence_->setToolTip(QString::fromStdString(silenceBoxHint(box)));
    });
    peak_ = new QLabel("0%", box);
    peak_->setObjectName("peaklbl");
    recordTimer_ = new QLabel(box);
    recordTimer_->setObjectName("recordtimerpnl");
    recordTimer_->hide();
    // Needs mainPanel_ from buildEditor, as the spectrum lies on the wave view and not in this
    // row.
    buildSpectrumPanel(timers);
    // The mode and the count down box change together: the box shows in Down mode only. Hiding it
    // keeps its text for the next switch to Down.
    connect(up_, &QPushButton::clicked, this, [this] {
        recorder_.setMode(EditorRecorder::Mode::Up);
        countDown_->hide();
    });
    connect(down_, &QPushButton::clicked, this, [this] {
        recorder_.setMode(EditorRecorder::Mode::Down);
        countDown_->show();
    });
    connect(countDown_, &QLineEdit::textChanged, this,
            [this](const QString& t) { recorder_.setCountDownText(t.toStdString()); });
    // Like the trim, a recording takes the silence level as typed and hands back the text for the
    // box. Writing it fires textChanged, by which the frame gets the new text too.
    connect(record, &QPushButton::clicked, this, [this] {
        silence_->setText(QString::fromStdString(recorder_.record(silence_->text().toStdString())));
    });
    connect(stop, &QPushButton::clicked, this, [this] { recorder_.stop(); });
    row->addWidget(record);
    row->addWidget(stop);
    row->addWidget(up_);
    row->addWidget(down_);
    row->addWidget(countDown_);
    row->addWidget(recordTime_);
    row->addWidget(new QLabel("Silence (dB)", box));
    row->addWidget(silence_);
    row->addWidget(new QLabel("Peak", box));
    row->addWidget(peak_);
    row->addWidget(recordTimer_);
    row->addStretch();
    // Appended to the column that buildEditor has filled, so the recorder's row lands under the
    // editor.
    static_cast<QVBoxLayout*>(panel->layout())->addWidget(box);
}

void HalvexWindow::buildSpectrumPanel(platform::TimerService& timers) {
    // specropnl: over the main view's top left corner while recording (the view is cleared for
    // the take), the two level meters and the spectrum of what is recorded, refreshed once per
    // buffer of the recorder (4096 bytes, 23 ms).
    spectrum_ = new QWidget(mainPanel_);
    spectrum_->setObjectName("specropnl");
    // A child widget does not paint its background by itself; without this the black of the
    // palette would not show and the scopes beneath would be seen through the gaps.
    spectrum_->setAutoFillBackground(true);
    QPalette black = spectrum_->palette();
    black.setColor(QPalette::Window, Qt::black);
    spectrum_->setPalette(black);
    // Placed by hand, as the main panel has no layout. The numbers are pixels of the unscaled
    // layout, and the panel keeps its place and size when the window grows.
    spectrum_->setGeometry(scaledPx(*this, 45), scaledPx(*this, 28), scaledPx(*this, 330),
                           scaledPx(*this, 130));
    auto* row = new QHBoxLayout(spectrum_);
    const int edge = scaledPx(*this, 3);
    row->setContentsMargins(edge, edge, edge, edge);
    row->setSpacing(scaledPx(*this, 2));
    platform::audio::SampleTap& tap = recorder_.displayTap();
    // Milliseconds a buffer lasts. The multiplication comes before the integer division, which
    // would otherwise give 0: 1024 frames at 44100 a second make 1024000 / 44100 = 23. The meters
    // and the spectrum all read the recorder's one display tap at this pace.
    const int refreshMs =
        platform::audio::BufferSettings{}.framesPerBuffer() * 1000 / platform::audio::kOutputRate;
    for (int c = 0; c < 2; ++c) {
        auto* level = new platform::LevelDisplay(tap, timers, c, 10, 5, spectrum_);
        level->setObjectName(QString("MMLevel%1").arg(c + 1));
        level->setFixedWidth(scaledPx(*this, 10));
        level->setRefreshMs(refreshMs);
        row->addWidget(level);
    }
    platform::SpectrumSettings settings;
    settings.fftLength = 256;
    settings.window = platform::audio::FftWindow::Hann;
    settings.logarithmic = true;
    auto* spectrum = new platform::SpectrumDisplay(tap, timers, settings, spectrum_);
    spectrum->setObjectName("MMSpectrum1");
    spectrum->setRefreshMs(refreshMs);
    row->addWidget(spectrum, 1);
    spectrum_->hide();
}

// The editor's stereo() is asked only when a file is loaded; without one both pairs are laid out
// as for a mono file. Runs on a resize of either panel and when the editor reports a change
// through showStereo.
void HalvexWindow::layoutScopes() {
    const bool stereo = editor_.isLoaded() && editor_.stereo();
    common::layoutScopePair(*mainPanel_, *scopes_[0], *scopes_[1], stereo);
    common::layoutScopePair(*overviewPanel_, *scopes_[2], *scopes_[3], stereo);
}

// Watches widgets that have no signal for what is needed here. Each case does its work and the
// event still goes on to the base class, so the watched widgets handle it as usual.
bool HalvexWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == gaugeStrip_ && e->type() == QEvent::Resize)
        placeGauge();
    if (watched == peakLabel_ && e->type() == QEvent::MouseButtonPress)
        program_.levelCommands().showPeak();
    if ((watched == mainPanel_ || watched == overviewPanel_) && e->type() == QEvent::Resize) {
        // The scopes get their new size first, because setColumns reads the column counts from
        // them. One scope of each pair is enough: 0 speaks for the main view and 2 for the
        // overview.
        layoutScopes();
        // MMPanel1Resize: one view column per pixel, so the views are rebuilt at the new width.
        editor_.setColumns(scopes_[0]->columns(), scopes_[2]->columns());
    }
    return QMainWindow::eventFilter(watched, e);
}

// Recording and playback are stopped before the program closes, so neither is still running while
// it shuts down. The event is accepted in every case: nothing here asks the user or keeps the
// window open.
void HalvexWindow::closeEvent(QCloseEvent* e) {
    recorder_.stop();
    editor_.stop();
    program_.close();
    e->accept();
}

// Works everything out from the editor's present state, so it can be called at any time and as
// often as needed. The show methods for the views, the selection and playback end with it, and
// callers must have changed the editor's state before.
void HalvexWindow::updateButtons() {
    const bool loaded = editor_.isLoaded();
    const bool playing = editor_.isPlaying();
    for (auto* b : viewButtons_)
        b->setEnabled(loaded && !playing);
    play_->setEnabled(loaded && !playing);
    pause_->setEnabled(playing);
    stop_->setEnabled(playing);
    // The nudges need only a file and stay on during play, unlike the view buttons and the level
    // tools.
    for (auto* b : nudges_)
        b->setEnabled(loaded);
    // The level tools are also held back while one of them is at work, so a second run cannot be
    // started on the same file.
    const bool tools = loaded && !playing && !editor_.levelToolBusy();
    trim_->setEnabled(tools);
    normal_->setEnabled(tools);
    filenameData_->setNormalizeEnabled(tools);
    const auto& v = editor_.view();
    scroll_->setEnabled(v.scrollEnabled() && !playing);
    if (v.scrollEnabled()) {
        // Writing the range and the value would send valueChanged, and the editor would be told to
        // scroll to the place it has just reported. The blocker ends with this scope.
        const QSignalBlocker block(scroll_);
        // The maximum goes in before the value, because a scroll bar clamps its value to the
        // range: with an old maximum of 100, a position of 300 set first would end up at 100.
        scroll_->setMaximum(v.scrollMax());
        scroll_->setSingleStep(v.scrollSmallStep());
        scroll_->setPageStep(v.scrollLargeStep());
        scroll_->setValue(v.scrollPosition());
    }
}

void HalvexWindow::showStatus(const StatusTexts& s) {
    const std::string* texts[6] = {&s.file, &s.mode, &s.time, &s.rate, &s.size, &s.sample};
    for (int i = 0; i < 6; ++i)
        status_[i]->setText(QString::fromStdString(*texts[i]));
}

// The argument is not used: layoutScopes asks the editor itself, which must therefore know the
// file's channels before it makes this call.
void HalvexWindow::showStereo(bool) {
    layoutScopes();
}

void HalvexWindow::showOverview() {
    // The sample width is read from the status text. The space before the 8 keeps a number that
    // merely ends in 8, such as "18 bits", from matching. Whoever changes the wording of that text
    // has to change the search here and in showMainView.
    const bool eight = editor_.status().mode.find(" 8 bits") != std::string::npos;
    scopes_[2]->setValues(editor_.overviewColumns(0), eight);
    scopes_[3]->setValues(editor_.overviewColumns(1), eight);
    updateButtons();
}

void HalvexWindow::showMainView() {
    const bool eight = editor_.status().mode.find(" 8 bits") != std::string::npos;
    scopes_[0]->setValues(editor_.mainColumns(0), eight);
    scopes_[1]->setValues(editor_.mainColumns(1), eight);
    updateButtons();
}

void HalvexWindow::showSelection() {
    const auto& v = editor_.view();
    // Without a file there is no sample to turn into a column, so all four scopes get an empty
    // selection and markers at -1.
    if (!v.isLoaded()) {
        for (auto* s : scopes_) {
            s->setSelection(0, 0);
            s->setMarkers(-1, -1);
        }
        return;
    }
    // The two views have different scales. The main pair maps samples by the part of the file in
    // view and draws the left and right marks as markers; the overview pair maps by its own scale
    // and puts its markers on the ends of the selection.
    for (int i = 0; i < 2; ++i) {
        scopes_[i]->setSelection(v.sampleToColumn(v.selStart()), v.sampleToColumn(v.selEnd()));
        scopes_[i]->setMarkers(v.sampleToColumn(v.leftMark()), v.sampleToColumn(v.rightMark()));
    }
    for (int i = 2; i < 4; ++i) {
        scopes_[i]->setSelection(v.overviewColumn(v.selStart()), v.overviewColumn(v.selEnd()));
        scopes_[i]->setMarkers(v.overviewColumn(v.selStart()), v.overviewColumn(v.selEnd()));
    }
    updateButtons();
}

void HalvexWindow::showPlayCursor(common::Frames frame) {
    const auto& v = editor_.view();
    // A negative frame stands for no play position and becomes column -1 in both views. Otherwise
    // the one frame gives two columns, one for each scale.
    const int main = frame < 0 ? -1 : v.sampleToColumn(frame);
    const int over = frame < 0 ? -1 : v.overviewColumn(frame);
    scopes_[0]->setCursorColumn(main);
    scopes_[1]->setCursorColumn(main);
    scopes_[2]->setCursorColumn(over);
    scopes_[3]->setCursorColumn(over);
}

void HalvexWindow::showGauge(int percent, int left, int width) {
    // Percentages outside 0 to 100 are pulled to the nearer end. The place is stored as well as
    // used, since placeGauge runs again when the strip is resized.
    gauge_->setValue(std::clamp(percent, 0, 100));
    gaugeLeft_ = left;
    gaugeWidth_ = width;
    placeGauge();
}

void HalvexWindow::placeGauge() {
    // The overview draws one column a pixel from its left edge, as the strip does; -1 stretches
    // the gauge over the whole strip.
    const int full = gaugeStrip_->width();
    if (gaugeWidth_ < 0) {
        gauge_->setGeometry(0, 0, full, gaugeStrip_->height());
        return;
    }
    // Keeps the gauge inside the strip and at least one pixel wide. In a strip of 800, left 750
    // and width 100 give 750 and 50, and left 900 gives 799 and width 1. The inner std::max calls
    // hold the upper bound at or above the lower one, which std::clamp requires; a strip of width
    // 0 gives left 0 and width 1.
    const int left = std::clamp(gaugeLeft_, 0, std::max(0, full - 1));
    const int width = std::clamp(gaugeWidth_, 1, std::max(1, full - left));
    gauge_->setGeometry(left, 0, width, gaugeStrip_->height());
}

void HalvexWindow::showBusy(bool busy, const std::string& text) {
    busy_->setText(QString::fromStdString(text));
    busy_->setVisible(busy);
    if (busy)
        busy_->raise();
}

// The argument is not used: updateButtons asks the editor whether it plays, so the editor's state
// has to change before this call.
void HalvexWindow::showPlaying(bool) {
    updateButtons();
}

void HalvexWindow::showMarkerTimes(const MarkerTimes& t) {
    panel1_->setText(QString::fromStdString(t.left));
    panel5_->setText(QString::fromStdString(t.right));
    panel7_->setText(QString::fromStdString(t.length));
    filenameData_->showMarkerTimes(panel1_->text(), panel5_->text(), panel7_->text());
    // An empty runtime leaves the box as it is, so a typed one is kept. An equal text is not set
    // again, because setText would move the cursor and drop the selection while the user is in the
    // box.
    if (e10_->text() != QString::fromStdString(t.runtime) && !t.runtime.empty())
        e10_->setText(QString::fromStdString(t.runtime));
    // The only place where the window writes this label, so a changed library path appears with
    // the next marker update.
    library_->setText("Audio Library path: " +
                      QString::fromStdString(program_.frame().paths().library.string()));
}

void HalvexWindow::showEncodeProgress(bool shown, const std::string& seconds,
                                      const std::string& percent) {
    encode_->setVisible(shown);
    encodeSeconds_->setText(QString::fromStdString(seconds));
    encodePercent_->setText(QString::fromStdString(percent));
}

void HalvexWindow::showSourceFile(const std::string& text) {
    source_->setText(QString::fromStdString(text));
}

void HalvexWindow::showPeak(const std::string& text) {
    peak_->setText(QString::fromStdString(text));
}

void HalvexWindow::showRecordTime(const std::string& text) {
    recordTime_->setText(QString::fromStdString(text));
    // The recorder's row and the panel shown while recording display the same time; the second is
    // filled even while it is hidden and so is right when it appears.
    recordTimer_->setText(recordTime_->text());
}

void HalvexWindow::showRecordingPanels(bool shown) {
    spectrum_->setVisible(shown);
    if (shown)
        spectrum_->raise(); // "in front": over the main view's scopes
    recordTimer_->setVisible(shown);
}

// Writes the same label as showSourceFile, so of the two calls the later one is what the user
// sees.
void HalvexWindow::showFileLabel(const std::string& text) {
    source_->setText(QString::fromStdString(text));
}

void HalvexWindow::openFile() {
    const QString file = QFileDialog::getOpenFileName(
        this, "Open File", QString::fromStdString(program_.frame().paths().library.string()),
        "All Audio Files (*.wav *.mp2 *.mp3 *.atx);;Wave Files (*.wav);;MPEG Audio Files (*.mp2 "
        "*.mp3);;Antex MPEG Files (*.atx)");
    // A cancelled dialog returns an empty name, and the file already open stays as it is.
    if (!file.isEmpty())
        editor_.displaySelectedFile(file.toStdString());
}

void HalvexWindow::selectRecordFormat() {
    if (recorder_.selectRecordFormat())
        comment_->setText("Record format: " +
                          QString::fromStdString(common::formatText(recorder_.recordFormat())));
}

// With no file open the text becomes empty, which clears the layout of an earlier file. Both the
// "Right Marker" caption and the label itself lead here.
void HalvexWindow::showWaveFormat() {
    waveFormat_->setText(QString::fromStdString(
        editor_.currentFile().empty() ? std::string() : waveFormatText(editor_.currentFile())));
}

void HalvexWindow::about() {
    QMessageBox::information(this, "About Halvex-pro",
                             " HALVEX-PRO\n\nVersion:  2.5.0\nRev date: 10-31-2011\n\nVelmora\n\n"
                             "This software is licensed for use with Kestrane-Ombrix stations.");
}

void HalvexWindow::saveFile() {
    CartBoxes boxes = filenameData_->boxes();
    boxes.runtime = e10_->text().toStdString();
    program_.saveFile(boxes);
    // The save took the stored format again; the label shows what it saves in.
    showSaveFormatName();
}

// Used by the "Filename Data" label, by the panel's own "Mix", by the Edit mode and by the mix
// panel. The label passes on isHidden(), so each click turns the panel's state round.
void HalvexWindow::showFilenameData(bool shown) {
    filenameData_->setVisible(shown);
    if (shown)
        filenameData_->raise();
}

void HalvexWindow::changeLibraryPath() {
    if (program_.frame().browseForLibraryPath())
        editor_.setLibraryFolder(program_.frame().paths().library);
}

void HalvexWindow::toggleLibrary() {
    // The panel is made at the first use and kept. It is created and connected before toggle()
    // below, so the boxesShown handler is in place from the first time the library opens.
    if (!libraryPanel_) {
        libraryPanel_ = new LibraryPanel(program_.library(), program_.frame(), centralWidget());
        libraryPanel_->setRuntimeSource([this] { return e10_->text().toStdString(); });
        libraryPanel_->keepClearOf(filenameData_);
        connect(libraryPanel_, &LibraryPanel::boxesShown, this,
                [this](const CartBoxes& boxes, bool cartEnabled) {
                    // Boxes from the library are spread over two places: the panel takes the coded
                    // name's parts and the editor's own field takes the runtime, the reverse of
                    // what saveFile collects.
                    filenameData_->setBoxes(boxes);
                    filenameData_->setCartEnabled(cartEnabled);
                    e10_->setText(QString::fromStdString(boxes.runtime));
                });
        display_->watchHints(*libraryPanel_);
        scaleLayouts(*libraryPanel_);
    }
    program_.library().toggle();
}

// A false result means that no format was chosen, and the label keeps the name it has.
void HalvexWindow::selectSaveFormat() {
    if (editor_.cartSave().selectFormat())
        showSaveFormatName();
}

void HalvexWindow::showSaveFormatName() {
    // The label names the format; its hint gives the details (rate, channels, bit rate).
    filenameData_->showSaveFormat(
        QString::fromStdString(common::formatTagName(editor_.cartSave().format())));
}

void HalvexWindow::toggleMassConvert() {
    if (!massPanel_) {
        massPanel_ = new MassConvertPanel(program_.massConversion(), program_.conversionLog(),
                                          centralWidget());
        massPanel_->hide();
        scaleLayouts(*massPanel_);
        display_->watchHints(*massPanel_);
        // The format can be chosen from here too, so both displays of it are renewed:
        // selectSaveFormat sees to the Filename Data label, showFormat to this panel.
        connect(massPanel_, &MassConvertPanel::formatRequested, this, [this] {
            selectSaveFormat();
            massPanel_->showFormat();
        });
        connect(massPanel_, &MassConvertPanel::closeRequested, this,
                [this] { togglePopUp(*massPanel_); });
    }
    // Done only when the panel is about to open. Its format text is renewed then as well, since
    // the save format may have been changed elsewhere while it was hidden.
    if (!massPanel_->isVisible()) {
        // Sized to the window, which it lies centred in.
        QWidget* over = centralWidget();
        // Each side is the larger of the fixed measure and the panel's wish, cut to the room there
        // is. Unscaled, with a wish of 700 by 500 in an area of 1000 by 600, the result is 760 by
        // 500; in an area 640 wide the width is 640.
        massPanel_->resize(
            std::min(std::max(scaledPx(*this, 760), massPanel_->sizeHint().width()), over->width()),
            std::min(std::max(scaledPx(*this, 460), massPanel_->sizeHint().height()),
                     over->height()));
        massPanel_->showFormat();
    }
    togglePopUp(*massPanel_);
}

// TogglePanel: a pop-up panel shown centred in the editor panel, or hidden when it shows; at
// most one shows at a time. It lies under the menu bar, which stays the way to everything else.
void HalvexWindow::togglePopUp(QWidget& panel) {
    // One shadow is shared by all pop-ups and made with the first of them. It ignores the mouse,
    // so clicks on it reach what lies underneath.
    if (!shadow_) {
        // The shadow `schadowpnl` lies under the pop-up, 10 pixels right of and below it.
        shadow_ = new QWidget(centralWidget());
        shadow_->setObjectName("schadowpnl");
        shadow_->setAttribute(Qt::WA_StyledBackground);
        shadow_->setStyleSheet("#schadowpnl { background: rgb(64,64,64) }");
        shadow_->setAttribute(Qt::WA_TransparentForMouseEvents);
        shadow_->hide();
    }
    // Closing leaves popUp_ pointing at the panel, which is why other code has to test isVisible()
    // as well as the pointer.
    if (panel.isVisible()) {
        panel.hide();
        shadow_->hide();
        return;
    }
    if (popUp_ && popUp_ != &panel)
        popUp_->hide();
    popUp_ = &panel;
    // The panel is moved before the shadow is placed, because the shadow copies its geometry: a
    // panel at 120, 70 with an offset of 10 gets a shadow of the same size at 130, 80.
    panel.move(platform::centredOver(panel, *centralWidget()));
    const int offset = scaledPx(*this, 10);
    shadow_->setGeometry(panel.geometry().translated(offset, offset));
    // The order of the two raise calls makes the stack: the shadow goes over the window's widgets,
    // then the panel over the shadow. The other way round the shadow would cover the panel.
    shadow_->raise();
    shadow_->show();
    panel.raise();
    panel.show();
}

// The list area of the Splice and Mix modes: the mode's panel takes the place of the overview
// in the window's column, so that the wave view above it (where the blocks are chosen), the
// Filename Data boxes and "Save File" below it (which glue and save the list) and the recorder
// (whose takes become blocks) all stay in reach. The wave view gives up its room to it.
void HalvexWindow::showModePanel(QWidget* panel) {
    // Either pointer is null until its mode is first used. The wanted panel is skipped, so
    // choosing the same mode twice does not hide and show it again.
    for (QWidget* p : {static_cast<QWidget*>(splicePanel_), static_cast<QWidget*>(mixPanel_)})
        if (p && p != panel)
            p->hide();
    overviewPanel_->setVisible(panel == nullptr);
    mainPanel_->setMinimumHeight(scaledPx(*this, panel ? kModeWaveViewHeight : kWaveViewHeight));
    if (panel)
        panel->show();
    // The panels that lie over the window stay over the mode's panel.
    for (const char* name : {"flashpnl", "helppnl"})
        if (auto* over = centralWidget()->findChild<QWidget*>(name); over && over->isVisible())
            over->raise();
    // Showing the overview or a mode's panel must not bury an open pop-up, so shadow and panel are
    // raised again, in the same order as in togglePopUp.
    if (popUp_ && popUp_->isVisible()) {
        if (shadow_)
            shadow_->raise();
        popUp_->raise();
    }
}

// Puts the panel directly behind the overview, whose place it takes when showModePanel hides that
// one. Looking the index up keeps this right if widgets are added above. The panel stays hidden
// until showModePanel shows it.
void HalvexWindow::addModePanel(QWidget& panel) {
    auto* column = static_cast<QVBoxLayout*>(centralWidget()->layout());
    column->insertWidget(column->indexOf(overviewPanel_) + 1, &panel);
    panel.hide();
}

// Reads the caption from the splice object, so it must follow the call that selects the mode;
// before that it would name the mode being left.
void HalvexWindow::showModeCaption() {
    setWindowTitle(QString::fromStdString(program_.splice().modeCaption()));
}

void HalvexWindow::showSplicePanel() {
    if (!splicePanel_) {
        splicePanel_ = new SplicePanel(program_.splice(), centralWidget());
        // The panel has its own play and stop, which drive the same editor as the buttons under
        // the wave view. These connections are made once, with the panel, so a later visit to the
        // mode does not double them.
        connect(splicePanel_, &SplicePanel::fileLayoutAsked, this,
                [this] { editor_.cartSave().showFileLayout(program_.frame().paths().library); });
        connect(splicePanel_, &SplicePanel::playRequested, this, [this] { editor_.play(); });
        connect(splicePanel_, &SplicePanel::stopRequested, this, [this] { editor_.stop(); });
        display_->watchHints(*splicePanel_);
        scaleLayouts(*splicePanel_);
        addModePanel(*splicePanel_);
    }
    program_.splice().selectSpliceMode();
    showModeCaption();
    showModePanel(splicePanel_);
}

void HalvexWindow::showMixPanel() {
    // The mode is selected before the panel is made, so at its first creation the panel already
    // finds the mix mode set.
    program_.splice().selectMixMode();
    showModeCaption();
    if (!mixPanel_) {
        mixPanel_ =
            new MixPanel(program_.mix(), program_.levelCommands(), timers_, centralWidget());
        // The mix panel decides whether the Filename Data boxes show while it is in use; the
        // window carries that out through the same method as its own label.
        connect(mixPanel_, &MixPanel::editPanelShown, this,
                [this](bool shown) { showFilenameData(shown); });
        display_->watchHints(*mixPanel_);
        scaleLayouts(*mixPanel_);
        addModePanel(*mixPanel_);
    }
    showModePanel(mixPanel_);
}

} // namespace halvex
