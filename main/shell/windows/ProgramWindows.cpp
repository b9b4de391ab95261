#include "main/shell/windows/ProgramWindows.h"

#include "common/SupportAccount.h"
#include "main/library/windows/MassRenamePanel.h"
#include "main/library/windows/SearchPanel.h"
#include "main/links/BackupArchives.h"
#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "platform/CurlFtpUpload.h"
#include "platform/CurlHttpClient.h"

#include "main/links/windows/CommandPanels.h"
#include "main/shell/windows/AudioParametersPanel.h"
#include "main/shell/windows/LinkWindows.h"
#include "main/shell/windows/SetupPanel.h"
#include "main/shell/windows/SoundWindows.h"
#include "platform/Files.h"
#include "platform/widgets/SavingPanel.h"
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

namespace kestrane::shell {

// The library's one view: the load screen shows a scan's progress, the main window its opening
// panel, its panel lock, its messages, the import LED and the search lines. A click on the
// import LED brings the next library update check forward.
class ProgramWindows::LibraryScreens final : public QObject, public library::LibraryView {
public:
    LibraryScreens(library::LoadScreenWindow& loadScreen, MainWindow& mainWindow,
                   StationProgram& program)
        : loadScreen_(loadScreen), mainWindow_(mainWindow), program_(program) {
        if (auto* led = mainWindow.findChild<QWidget*>("PL5"))
            led->installEventFilter(this);
        // The schedule path's label lists the library folder in test mode, in ListBox39 above
        // it.
        if (auto* path = mainWindow.findChild<QLabel*>("Label597")) {
            path->installEventFilter(this);
            folderList_ = new QListWidget(path->parentWidget());
            folderList_->setObjectName("ListBox39");
            folderList_->hide();
        }
    }

    void showLoadProgress(const library::LoadProgress& progress) override {
        loadScreen_.showLoadProgress(progress);
        if (!progress.flashlbl.empty())
            mainWindow_.showOpeningProgress(progress.flashlbl);
    }
    void showOpeningPanel() override { mainWindow_.showOpeningPanel(); }
    void showLibraryFolder(const std::string&) override {
        program_.setupScreen->showLibraryFolder();
    }
    void showLoadTime(const std::string& text) override {
        if (auto* label = mainWindow_.findChild<QLabel*>("Label608"))
            label->setText(QString::fromStdString(text));
    }
    void showPanelsEnabled(bool enabled) override { mainWindow_.libraryLocksPanels(!enabled); }
    void showMessagePanel(const std::string& text, int style) override {
        program_.mainScreen->Shadow(text, style);
    }
    // The hourglass over the whole program while a scan works; the import holds back while
    // any part of the program shows it.
    void showBusyCursor() override {
        if (!busy_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        busy_ = true;
    }
    bool cursorBusy() const override {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    }
    void restoreCursor() override {
        if (busy_)
            QApplication::restoreOverrideCursor();
        busy_ = false;
    }
    // The old recorder panel of the recorder screen takes no click while a change run works.
    void showRecorderPanelEnabled(bool enabled) override {
        if (auto* panel = mainWindow_.findChild<QWidget*>("recorderpnl"))
            panel->setEnabled(enabled);
    }
    void showImportColour(std::uint32_t colour) override { mainWindow_.statusLed("PL5", colour); }
    void showImportIdleTicksLeft(int ticksLeft) override {
        program_.mainScreen->setLibraryCheckTicksLeft(ticksLeft);
    }
    // The search lines fill the list's rows of the on-air screen; the cart display is its
    // directory line.
    // While the rows show a jingle bank the search leaves them alone.
    void showSearchLine(int dirNumber, int line) override {
        if (!program_.cartWall->rowsShowBank())
            program_.onAir->setRow(line, program_.station->playList.entryOf(dirNumber));
    }
    void blankSearchLine(int line) override {
        if (!program_.cartWall->rowsShowBank())
            program_.onAir->setRow(line, nullptr);
    }
    // The rows hold carts played from them (cart-machine mode) or show a jingle bank.
    bool searchLinesInUse() const override {
        return cartMachineLinesPlaying() != 0 || program_.cartWall->rowsShowBank();
    }
    int cartMachineLinesPlaying() const override { return program_.onAir->heldRows(); }
    // The search reset presses the on-screen keyboard's keys as the operator would.
    void pressKeyboardKey(const std::string& key) override {
        program_.searchKeyboard->pressKey(key);
    }
    void deselectCartDisplay() override { program_.onAir->deselectCartDisplay(); }
    std::string cartDisplayCart() const override {
        return program_.onAir->line(playback::OnAirScreen::kDirectory).cart;
    }
    void showCartDisplayAt(int dirViewTop) override { program_.onAir->showCartDisplay(dirViewTop); }
    void showCartDisplayDateMark(const std::string& mark) override {
        program_.onAir->setCartDisplayDateMark(mark);
    }
    void showSearchLineDateMark(int line, const std::string& mark) override {
        if (!program_.cartWall->rowsShowBank())
            program_.onAir->setRowDateMark(line, mark);
    }
    // A library change: the play list's lines and start times drawn again from the directory.
    void redrawPlayList() override { program_.station->playList.LoadStack(); }
    // A directory change: the search lines drawn again from where they start, while the rows
    // show the library (the jingles and the game carts stay as they are).
    void redrawSearchLines() override {
        if (program_.cartWall->rightPanelView() == playback::RightView::Directory)
            program_.searchKeyboard->MoveSearch("update");
    }

protected:
    // `PL5Click`: the library update check comes after ten more idle ticks. `Label597Click`:
    // the folder listing of the test mode.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (watched->objectName() == "Label597")
                folderListingClicked(*static_cast<QWidget*>(watched));
            else
                program_.importFolder->importSoon();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void folderListingClicked(QWidget& path) {
        auto& listing = *program_.folderListing;
        listing.clicked(program_.modes->values().testOn, program_.setupOptions.libraryDir);
        if (!listing.shown()) {
            folderList_->hide();
            return;
        }
        folderList_->clear();
        for (const auto& name : listing.names())
            folderList_->addItem(QString::fromStdString(name));
        // Over the panel above the label, which stays clear to hide the list again.
        const int top = std::max(0, path.y() - 8 * path.height());
        folderList_->setGeometry(path.x(), top, path.width(), path.y() - top - 4);
        folderList_->show();
        folderList_->raise();
    }

public:
private:
    library::LoadScreenWindow& loadScreen_;
    MainWindow& mainWindow_;
    StationProgram& program_;
    bool busy_ = false;
    QListWidget* folderList_ = nullptr;
};

// The recorder screen's ways out: the main window's screens and its screen picture, and the
// record switcher on the unit's link.
class ProgramWindows::RecorderLinks final : public recording::RecorderScreens {
public:
    RecorderLinks(MainWindow& mainWindow, SetupScreen& setupScreen, const ModeSwitches& modes,
                  links::InterfaceUnitLink& link, SoundWindows& sound)
        : mainWindow_(mainWindow), setupScreen_(setupScreen), modes_(modes), sound_(sound),
          switcher(link) {}
    void showMainScreen(const std::string& screen) override { mainWindow_.showOnScreen(screen); }
    void showLibrary() override { setupScreen_.openLibrary(); }
    bool inTestMode() const override { return modes_.values().testOn; }
    void saveScreenPicture() override { mainWindow_.SaveScreenToJpeg(); }
    void openSignalGenerator(QWidget& host) override { sound_.OpenGenPnlIn(host); }

private:
    MainWindow& mainWindow_;
    SetupScreen& setupScreen_;
    const ModeSwitches& modes_;
    SoundWindows& sound_;

public:
    LinkRecordSwitcher switcher;
};

// The phone recorder's panel says what its controls do in the main window's hint line.
class ProgramWindows::PhoneHints final : public recording::PanelHints {
public:
    explicit PhoneHints(MainScreen& screen) : screen_(screen) {}
    void showHint(const std::string& text) override { screen_.hints().setHint(text); }

private:
    MainScreen& screen_;
};

// Key releases of the program's other windows reach the main window's screen demo.
class ProgramWindows::DemoKeys final : public platform::DemoKeyReleases {
public:
    explicit DemoKeys(MainWindow& window) : window_(window) {}
    void keyReleased(int key, Qt::KeyboardModifiers modifiers) override {
        window_.demoKeyReleased(key, modifiers);
    }

private:
    MainWindow& window_;
};

// The library picker's lines as both of its lists show them: the picker window and the event
// manager's audio-event list.
class ProgramWindows::PickerLists final : public QObject, public librarymanager::LibraryPickerView {
public:
    PickerLists(librarymanager::LibraryPicker& picker, librarymanager::LibraryPickerWindow& window,
                librarymanager::AudioEventList& list)
        : picker_(picker), window_(window), list_(list) {
        window_.installEventFilter(this);
        list_.installEventFilter(this);
    }
    ~PickerLists() override {
        window_.removeEventFilter(this);
        list_.removeEventFilter(this);
    }
    bool shown() const override { return window_.isVisible() || list_.isVisible(); }
    void showLines(const std::vector<std::string>& lines) override {
        window_.showLines(lines);
        list_.showLines(lines);
    }
    void showFoundLine(std::size_t row) override {
        window_.showFoundLine(row);
        list_.showFoundLine(row);
    }
    void showSizeLabel(const std::string& text) override { window_.showSizeLabel(text); }
    void showPicker() override { window_.showPicker(); }
    void hidePicker() override { window_.hidePicker(); }

private:
    // Either list coming on screen (however it is shown) brings the lines up to date.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            picker_.viewShown();
        return false;
    }

    librarymanager::LibraryPicker& picker_;
    librarymanager::LibraryPickerWindow& window_;
    librarymanager::AudioEventList& list_;
};

// A window of the program that shows (the about window, the audio engine's, the Library
// Manager...) has read-outs the main clock's tasks fill: its showing wakes an idle main clock
// that rests until the next second, so they are filled on its next tick.
class ProgramWindows::WindowShowWake final : public QObject {
public:
    explicit WindowShowWake(automation::ClockTimers& clock) : clock_(clock) {
        qApp->installEventFilter(this);
    }
    ~WindowShowWake() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            clock_.wakeMainClock();
        return QObject::eventFilter(watched, event);
    }

private:
    automation::ClockTimers& clock_;
};

// What the station's close asks of the windows: the about box, which refuses the close while it
// shows, and the panels whose own close saves what the operator typed on them, each closed so.
class ProgramWindows::CloseLinks final : public ShutdownView {
public:
    explicit CloseLinks(AboutWindow& about) : about_(about) {}
    bool aboutBoxShowing() const override { return about_.isVisible(); }
    void closeAboutBox() override { about_.hide(); }
    void closePanelsThatSave() override { platform::closeOpenPanels(panels); }

    // The panels whose close saves, set once they are all made.
    std::vector<platform::SavingPanel*> panels;

private:
    AboutWindow& about_;
};

// The about window's processor-affinity label (`Label6Click`): the PC information window shown
// in front, over the middle of the main window (never over its menu strip), the about window
// hidden.
class ProgramWindows::AboutLinks final : public QObject {
public:
    AboutLinks(AboutWindow& about, common::PcInfoWindow& pcInfo, QWidget& mainWindow)
        : about_(about), pcInfo_(pcInfo), mainWindow_(mainWindow) {
        if (auto* label = about.findChild<QWidget*>("Label6"))
            label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            QRect place = pcInfo_.frameGeometry();
            place.moveCenter(mainWindow_.frameGeometry().center());
            pcInfo_.move(place.topLeft());
            pcInfo_.show();
            pcInfo_.raise();
            pcInfo_.activateWindow();
            about_.hide();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    AboutWindow& about_;
    common::PcInfoWindow& pcInfo_;
    QWidget& mainWindow_;
};

ProgramWindows::ProgramWindows(MainWindow& mainWindow, StationProgram& program)
    : mainWindow_(mainWindow), program_(program) {
    // In the main window's creation order: TfrmAbout, TfrmLoadScreen, TfrmBriselPC,
    // TfrmTaggedText; all hidden.
    loadScreen_ = std::make_unique<library::LoadScreenWindow>();
    about_ = std::make_unique<AboutWindow>(program.services.timers, loadScreen_.get(), &mainWindow);
    if (program.audioEngine)
        engineWindow_ = std::make_unique<playback::BriselWindow>(
            *program.audioEngine, program.services.timers, &mainWindow);
    taggedText_ = std::make_unique<TaggedTextWindow>(&mainWindow, mainWindow.screenSize());
    mainWindow.attachWindows(about_.get(), taggedText_.get(), engineWindow_.get(),
                             loadScreen_.get());
    if (!program.mainScreen || !program.engine || !program.scan)
        return; // no data root: the window stays idle, with no clock to wake
    attached_ = true;
    windowShowWake_ = std::make_unique<WindowShowWake>(*program.clockTimers);

    httpClient_ = std::make_unique<platform::CurlHttpClient>();
    httpForm_ = std::make_unique<links::HttpClientForm>(*httpClient_, *program.songService,
                                                        program.songService->account());
    httpWindow_ = std::make_unique<links::HttpClientWindow>(*httpForm_);
    mainWindow.attachHttpWindow(httpWindow_.get());

    ftpSession_ = std::make_unique<platform::CurlFtpSession>();
    ftpForm_ = std::make_unique<links::FtpClientForm>(
        *ftpSession_, program.services.clock, program.services.dialogs,
        links::FtpClientForm::Places{links::defaultFtpHostFile(),
                                     common::defaultSupportAccountFile(),
                                     program.paths.rootDir / links::archiveTexts::kBackupFolder /
                                         links::archiveTexts::kSupportName});
    ftpWindow_ = std::make_unique<links::FtpClientWindow>(*ftpForm_);
    mainWindow.attachFtpWindow(ftpWindow_.get());
    uploadStatus_ = new links::UploadStatusPanel(*program.supportFtp, mainWindow.centralArea());
    uploadStatus_->move(mainWindow.centralArea()->width() / 2 - uploadStatus_->width() / 2,
                        mainWindow.centralArea()->height() / 2 - uploadStatus_->height() / 2);

    mainWindow.attachStation({*program.mainScreen, program.services.dialogs,
                              program.station->playList, *program.engine, *program.clockTimers,
                              *program.onAir, *program.cartWall, *program.levels, *program.eventLog,
                              *program.options, *program.playListFiles, *program.playListSchedules,
                              *program.onAirOptions, program.paths.rootDir});
    program.mainScreen->attachView(mainWindow);
    program.clockTimers->attachView(mainWindow);
    program.engine->attachView(mainWindow);
    program.onAir->attachView(mainWindow);
    program.cartWall->attachView(mainWindow);
    program.onAirOptions->attachView(mainWindow);
    program.levels->attachView(mainWindow);
    program.powerUp->attachView(mainWindow);
    program.startUpLog->attachView(mainWindow);
    closeLinks_ = std::make_unique<CloseLinks>(*about_);
    program.shutdown_->attachView(*closeLinks_);
    program.specialEvents->attachView(mainWindow);
    program.aboutLabels->attachView(*about_);

    // The week schedule's screens.
    mainWindow.schedulerScreen().attach(*program.scheduleGrid, *program.eventManager);
    mainWindow.airSchedulePanel().attach(*program.airScheduleScreen);
    mainWindow.weekSelectionPanel().attach(*program.weekFiles, *program.weekStore,
                                           program.services.clock, program.paths.rootDir);
    // Tpcinfoform, created hidden; the PC tools panel; the demo player and the watchdog
    // companion show themselves on the main window.
    pcInfo_ = std::make_unique<common::PcInfoWindow>(*program.pcInformation, &mainWindow);
    aboutLinks_ = std::make_unique<AboutLinks>(*about_, *pcInfo_, mainWindow);
    pcTools_ = new PcToolsPanel(*program.upkeep, *program.pcInformation, program.services.dialogs,
                                &mainWindow);
    mainWindow.attachTools(program.demo.get(), pcTools_);
    program.demo->attachView(mainWindow);
    program.monitor->attachView(mainWindow);
    // The import window, hidden until the SCHEDULER screen's "Import" shows it (after the
    // grid's unsaved changes were offered for saving); "Merge" fills the grid's hour with music.
    demoKeys_ = std::make_unique<DemoKeys>(mainWindow);
    importWindow_ = std::make_unique<schedules::ImportWindow>(program.services.timers,
                                                              mainWindow.screenScale(), *demoKeys_);
    importWindow_->attach(*program.scheduleImport);
    // The report panel's ListBox20 lists the music merge's log.
    if (auto* mergeLog = importWindow_->findChild<QListWidget*>("ListBox1"))
        mainWindow.showMergeLogOf(*mergeLog);
    mainWindow.schedulerScreen().connectImport(
        [this] {
            program_.scheduleGrid->ScheduleChangedMessage();
            importWindow_->toggle(mainWindow_);
        },
        [this] { program_.scheduleImport->mergeGridHour(); });
    // The SCHEDULER screen's reports and missing-files checks; the LOG screen and its music
    // log report window.
    mainWindow.scheduleReportsPanel().attach(*program.scheduleReports);
    mainWindow.schedulerScreen().connectReports(program.scheduleReports.get());
    mainWindow.schedulerScreen().connectVoiceButton([this](bool right) {
        program_.voiceTracks->pressVoice(right, program_.services.clock.monotonicMs());
    });
    voiceTrackPanel_ = new recording::VoiceTrackPanel(
        *program.voiceTracks, program.services.clock,
        mainWindow.centralArea()->findChild<QWidget*>("schedulepnl"));
    phoneHints_ = std::make_unique<PhoneHints>(*program.mainScreen);
    phonePanel_ = new recording::PhoneRecorderPanel(
        *program.phoneRecorder, *program.phoneFormat, program.services.dialogs, *phoneHints_,
        mainWindow.centralArea()->findChild<QWidget*>("editorparentpnl"));
    mainWindow.schedulerScreen().connectTemplates(program.scheduleTemplates.get(),
                                                  program.scheduleExport.get());
    mainWindow.schedulerScreen().connectPlayListFiles(program.playListSchedules.get());
    // The page "KN3 Clock" over the centre, opened from the export panel.
    kn3Clock_ = new schedules::KN3ClockPage(mainWindow.findChild<QWidget*>("pnlcenter"));
    kn3Clock_->attach(*program.kn3Clock);
    mainWindow.schedulerScreen().exportPanel().openKN3Clock = [this] { kn3Clock_->open(); };
    mainWindow.logScreenWindow().attach(*program.logScreen);
    musicLog_ = std::make_unique<links::MusicLogWindow>(*program.musicReport);
    mainWindow.logScreenWindow().openMusicReport = [this] {
        program_.musicReport->resetDates();
        musicLog_->open();
    };

    testScreen_ = new automation::AutomationTestPanel(*program.testScreen, mainWindow.screenScale(),
                                                      mainWindow.centralArea());
    mainWindow.schedulerScreen().openTestScreen = [this] { testScreen_->toggle(); };
    // Random play's template panel and the options' music scheduling panel over the centre.
    randomTemplate_ = new automation::RandomTemplatePanel(
        *program.randomTemplate, mainWindow.screenScale(), mainWindow.centralArea());
    musicScheduling_ = new automation::MusicSchedulingPanel(
        *program.musicScheduling, mainWindow.screenScale(), mainWindow.centralArea());
    mainWindow.attachMusicPanels(randomTemplate_, musicScheduling_);
    satellite_ = std::make_unique<automation::SatelliteWindows>(
        *program.satelliteMode, *program.satellitePlayer, mainWindow.screenScale(),
        mainWindow.centralArea(), mainWindow.centralArea()->findChild<QWidget*>("pnlLogDisplay"));
    mainWindow.airSchedulePanel().openSatelliteStatus = [this] { satellite_->status().toggle(); };
    satellite_->player().deviceIdEntered = [&program](const std::string& text) {
        program.soundCards->setMainPlayerDeviceFromBox(text);
    };
    // The game panel fills the Games view, which a starting game brings forward; "Carts" shows
    // the library picker by cart number.
    gamePanel_ = new automation::GamePanel(
        *program.ballGames, mainWindow.centralArea()->findChild<QWidget*>("ballgamepnl"));
    gamePanel_->showGamesView = [&program](bool shown) {
        playback::CartWall& wall = *program.cartWall;
        const bool onGames = wall.rightPanelView() == playback::RightView::Games;
        if (shown && !onGames)
            wall.chooseView(playback::RightView::Games);
        else if (!shown && onGames)
            wall.chooseView(wall.lastWallView() == playback::RightView::Jingles
                                ? playback::RightView::Jingles
                                : playback::RightView::Directory);
    };
    gamePanel_->openCartPicker = [this] {
        program_.libraryPicker->sortBy(librarymanager::PickerSort::Cartno);
        libraryPicker_->open(mainWindow_);
    };
    // "Schedule" of the game panel: the SCHEDULER screen, whose library list "Add" takes the
    // carts from, with the "Schedule Games" panel over its display.
    scheduleGames_ = new automation::ScheduleGamesPanel(
        *program.scheduleGames, mainWindow.screenScale(),
        mainWindow.centralArea()->findChild<QWidget*>("pnlLogDisplay"));
    gamePanel_->openScheduleGames = [this] {
        gamePanel_->showGamesView(false); // the library list shows in its place
        mainWindow_.chooseScreen("Schedule");
        scheduleGames_->open();
    };

    library_ = std::make_unique<LibraryScreens>(*loadScreen_, mainWindow, program);
    program.scan->attachView(*library_);
    program.checker->attachView(*library_);
    program.views->attachView(*library_);
    program.changes->attachView(*library_);
    program.importFolder->attachView(*library_);
    // The setup screen and its password panel, the search keyboard and the library window's
    // mass rename.
    setupPanel_ = std::make_unique<SetupPanel>(mainWindow, *program.setupScreen, *program.modes);
    searchPanel_ = std::make_unique<library::SearchPanel>(
        *program.searchKeyboard, *program.views, mainWindow.screenScale(), mainWindow.bottomStrip(),
        mainWindow.centralArea());
    libraryManager_ = std::make_unique<librarymanager::LibraryManagerWindow>(
        librarymanager::LibraryManagerWindow::Parts{*program.libraryManager, *program.songCardPanel,
                                                    *program.categoryReports, *program.formatClocks,
                                                    *program.massRename, *demoKeys_},
        mainWindow.screenSize());
    // The mass rename's list takes its names from the Library Manager's lists.
    massRename_ = std::make_unique<library::MassRenamePanel>(
        *program.massRename,
        library::MassRenameSources{
            [&program] { return program.libraryManager->massRenameLibraryFiles(); },
            [&program] { return program.libraryManager->namingList(); },
            [this] { return libraryManager_->namingSelection(); },
            [&program] { program.libraryManager->massRenameEnded(); }});
    libraryPicker_ = std::make_unique<librarymanager::LibraryPickerWindow>(
        *program.libraryPicker, mainWindow.screenScale(), *demoKeys_);
    audioEvents_ = new librarymanager::AudioEventList(
        *program.libraryPicker, mainWindow.screenScale(),
        mainWindow.centralArea()->findChild<QWidget*>("pnlList"));
    pickerLists_ =
        std::make_unique<PickerLists>(*program.libraryPicker, *libraryPicker_, *audioEvents_);
    program.libraryPicker->attachView(*pickerLists_);
    audioEvents_->PlaceSearchpnl();
    // The directory's new-event panel: the directory menu's NEW EVENT opens it, and the
    // audio-event list hangs in its room while it shows.
    mainWindow.newEventWindow().attach(*program.newEventPanel);
    mainWindow.addRightMenuButton("neweventbtn", "NEW EVENT")
        ->setToolTip("Type an event (a note, a break, a source...) into the play list");
    mainWindow.openNewEventPanel = [&program] { program.newEventPanel->open(); };
    audioEvents_->lineDoubleClicked = [&program] {
        if (program.newEventPanel->shown())
            program.newEventPanel->listDoubleClicked();
    };
    {
        QWidget* home = audioEvents_->parentWidget();
        const QRect homePlace = audioEvents_->geometry();
        mainWindow.newEventWindow().shownChanged = [this, &mainWindow, home,
                                                    homePlace](bool shown) {
            QWidget& room = mainWindow.newEventWindow().listArea();
            if (shown) {
                // Over the rows as the logs and the games are: at its table place the rows and
                // the cart display's PLAY would show half covered beside it.
                mainWindow.placeOverRows(mainWindow.newEventWindow().panel());
                audioEvents_->hangIn(room, room.rect());
                audioEvents_->show();
                audioEvents_->raise();
                program_.libraryPicker->viewShown();
            } else {
                audioEvents_->hangIn(*home, homePlace);
                audioEvents_->setVisible(mainWindow.currentScreen() == "Schedule");
            }
        };
    }
    // The list shows with the event manager, which a picked cart then fills.
    mainWindow.schedulerScreen().eventManagerShown = [this, &program](bool shown) {
        audioEvents_->setVisible(shown);
        if (shown)
            audioEvents_->raise();
        program.libraryPicker->setEventManagerOpen(shown);
    };
    mainWindow.schedulerScreen().eventManagerShown(mainWindow.currentScreen() == "Schedule");
    // The scheduler's event manager opens the picker beside its panel.
    libraryPicker_->placeBeside(mainWindow.centralArea()->findChild<QWidget*>("myeventpnl"));
    libraryManager_->hangMassRenamePanel(*massRename_);
    libraryManager_->captionPrefix = program.mainScreen->modeTitle;
    libraryManager_->saveScreenPicture = [&mainWindow] { mainWindow.SaveScreenToJpeg(); };
    // The sound set-up's panels; the setup screen's "Sound Cards" and "Set Sound" open them.
    sound_ = std::make_unique<SoundWindows>(mainWindow, program);
    setupPanel_->soundCards = program.soundCards.get();
    setupPanel_->audioParameters = program.audioParameters.get();
    setupPanel_->archives = program.archives.get();
    setupPanel_->recordOptions = &program.setupOptions;
    setupPanel_->voiceTrackFormat = program.voiceTrackFormat.get();
    mainWindow.attachSetupScreen(program.setupScreen.get(), searchPanel_.get(),
                                 program.searchKeyboard.get());
    links_ = std::make_unique<LinkWindows>(mainWindow, *setupPanel_, program);
    recorderLinks_ = std::make_unique<RecorderLinks>(mainWindow, *program.setupScreen,
                                                     *program.modes, *program.unitLink, *sound_);
    recording::RecorderWindowSettings recorderSettings;
    recorderSettings.titles = program.setupOptions.sourceTitles;
    recorderSettings.scale = mainWindow.screenScale();
    recorderSettings.screen = mainWindow.screenSize();
    recorderSettings.captionPrefix =
        program.mainScreen->modeTitle + std::string(18, ' ') + "Help: ";
    recorder_ = std::make_unique<recording::RecorderWindow>(
        recording::RecorderWindow::Parts{*program.timedRecorder, *program.timedRecordList,
                                         *program.recorderSetup, *program.encodingChain,
                                         recorderLinks_->switcher, *recorderLinks_,
                                         program.services.dialogs, *demoKeys_},
        recorderSettings);
    mainWindow.attachScreenWindows(recorder_.get(), libraryManager_.get());
    // The windows the screen demo's click script works in besides the main window.
    mainWindow.attachDemoWindows({{demoWindows::kAudioList, libraryPicker_.get()},
                                  {demoWindows::kImport, importWindow_.get()},
                                  {demoWindows::kRecorder, recorder_.get()},
                                  {demoWindows::kLibrary, libraryManager_.get()}});
    QObject::connect(
        &links_->serialPanel(), &links::SerialTestPanel::recordSourceReported, recorder_.get(),
        [this](const QString& source) { recorder_->showRecordSource(source.toStdString()); });
    // "Affinity.txt" is applied as the about window is made; its status label tells how.
    setupPanel_->aboutWindow = about_.get();
    program.modes->SetProcessorAffinity();
    // The panels whose close saves what was typed on them: the program's close closes the open
    // ones the same way.
    closeLinks_->panels = std::vector<platform::SavingPanel*>{
        &links_->customCommands(), musicScheduling_.data(), setupPanel_.get(),
        &mainWindow.airSchedulePanel(), sound_->parametersPanel()};
    // The test mode, the PC's role and the console shown on every window made now; the
    // console's choice is shown as it is made, on the first scan.
    setupPanel_->libraryWindow = libraryManager_.get();
    program.consoleStartUp->attachView(*setupPanel_);
    setupPanel_->showModesOfStation(program.modes->airPc(), program.modes->values().modeConsole,
                                    program.randomListPlayTicked);
    // The list's test picture opens the automation test screen.
    mainWindow.openTestScreen = [this] { testScreen_->toggle(); };
    mainWindow.panelsAttached();
}

void ProgramWindows::showSplash() {
    if (attached_ && about_ && program_.powerUp && program_.paths.remotePathValid)
        about_->showSplash();
}

ProgramWindows::~ProgramWindows() {
    mainWindow_.attachWindows(nullptr, nullptr, nullptr, nullptr);
    mainWindow_.attachHttpWindow(nullptr);
    mainWindow_.attachFtpWindow(nullptr);
    delete uploadStatus_; // a child of the main window, showing the program's upload
    if (!attached_)
        return;
    auto& p = program_;
    // The close reaches the panels no more: they go below.
    p.shutdown_->detachView();
    closeLinks_.reset();
    mainWindow_.attachSetupScreen(nullptr, nullptr, nullptr);
    mainWindow_.openTestScreen = nullptr;
    p.consoleStartUp->detachView();
    mainWindow_.attachScreenWindows(nullptr, nullptr);
    mainWindow_.attachDemoWindows({});
    recorder_.reset();
    recorderLinks_.reset();
    links_.reset();
    mainWindow_.schedulerScreen().eventManagerShown = nullptr;
    mainWindow_.newEventWindow().shownChanged = nullptr;
    mainWindow_.newEventWindow().detach();
    mainWindow_.openNewEventPanel = nullptr;
    p.libraryPicker->detachView();
    pickerLists_.reset();
    delete audioEvents_; // a child of the right-hand list
    libraryPicker_.reset();
    massRename_.reset(); // its "Add Selection" reads the manager's naming list
    libraryManager_.reset();
    searchPanel_.reset();
    setupPanel_.reset();
    sound_.reset();
    p.scan->detachView();
    p.checker->detachView();
    p.views->detachView();
    p.changes->detachView();
    p.importFolder->detachView();
    mainWindow_.schedulerScreen().openTestScreen = {};
    mainWindow_.airSchedulePanel().openSatelliteStatus = {};
    satellite_.reset();
    delete gamePanel_.data();     // a child of the main window, showing the ball games
    delete scheduleGames_.data(); // it shows the scheduled game list, which outlives it
    delete testScreen_.data();    // it shows the test screen, which outlives it
    mainWindow_.attachMusicPanels(nullptr, nullptr);
    delete randomTemplate_.data();  // it works on random play, which outlives it
    delete musicScheduling_.data(); // it works on the music scheduling, which outlives it
    mainWindow_.schedulerScreen().connectImport({}, {});
    mainWindow_.schedulerScreen().connectVoiceButton({});
    delete voiceTrackPanel_.data(); // a child of the main window, showing the voice tracks
    delete phonePanel_.data();      // a child of the main window, showing the phone recorder
    mainWindow_.logScreenWindow().openMusicReport = nullptr;
    mainWindow_.logScreenWindow().detach();
    musicLog_.reset();
    mainWindow_.schedulerScreen().connectReports(nullptr);
    mainWindow_.schedulerScreen().connectTemplates(nullptr, nullptr);
    mainWindow_.schedulerScreen().connectPlayListFiles(nullptr);
    mainWindow_.schedulerScreen().exportPanel().openKN3Clock = nullptr;
    delete kn3Clock_.data(); // it shows the viewer, which outlives it
    mainWindow_.scheduleReportsPanel().detach();
    importWindow_.reset();
    mainWindow_.weekSelectionPanel().detach();
    mainWindow_.airSchedulePanel().detach();
    mainWindow_.schedulerScreen().detach();
    p.monitor->detachView();
    p.demo->detachView();
    mainWindow_.attachTools(nullptr, nullptr);
    delete pcTools_.data(); // it shows the upkeep tools, which outlive it
    aboutLinks_.reset();
    pcInfo_.reset();
    p.aboutLabels->detachView();
    p.startUpLog->detachView();
    p.specialEvents->detachView();
    p.powerUp->detachView();
    p.onAir->detachView();
    p.cartWall->detachView();
    p.onAirOptions->detachView();
    p.levels->detachView();
    p.engine->detachView();
    p.clockTimers->detachView();
    p.mainScreen->detachView();
    mainWindow_.detachStation();
    // The engine window detaches itself.
}

} // namespace kestrane::shell
