// Controls an operator reaches in the built program, clicked through the main window's
// hit-testing: the stack's play-list files and the SCHEDULER screen's "Play List", the LOG
// screen's test log, the reports' scheduled music, the remote program mute, the options' music
// scheduling panel and random play's template panel. Each checks what the control does (the
// file written, the message, the panel shown, the chain closed); the panels are pictured under
// build/screens/.

#include "tests/main/shell/windows/MainWindowFrame.h"

#include "main/automation/RandomPlay.h"
#include "main/shell/OptionStore.h"
#include "main/shell/Shutdown.h"
#include "platform/Files.h"
#include "tests/support/TestApplication.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace kestrane;
namespace fs = std::filesystem;
using testsupport::MainWindowFrame;

namespace {

class OperatorPanelsTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

// A PC with three library carts (0101, 0102, 0103), and `extra` carts besides, started and
// shown at 1024 x 768; `markers` made in the setup folder before the start.
struct OperatorStation : MainWindowFrame {
    explicit OperatorStation(const std::vector<kestrane::demo::ToneCart>& extra = {},
                             const std::vector<std::string>& markers = {})
        : MainWindowFrame(QSize(1024, 768), false, {}, markers) {
        for (const auto& cart : extra)
            EXPECT_FALSE(kestrane::demo::writeToneCart(temp.dataRoot() / "Library", cart).empty());
        startUp();
        testsupport::showAtScreenSize(*window);
        if (!find("pnlHelp")->isHidden())
            click(find("lblHelp"));
        dialogs.shown.clear();
    }
    ~OperatorStation() { window->hide(); }
    bool shown(const char* name) const { return find(name)->isVisible(); }
    fs::path setupDir() const { return temp.dataRoot() / "KestraneSetup"; }
    int dirOf(const char* cart) const { return program->checker->FindDirectory(cart); }
    // The play list's carts in slot order, a rotation slot marked with "=".
    std::vector<std::string> listCarts() const {
        auto& list = program->station->playList;
        list.FindScheduleNumber();
        std::vector<std::string> out;
        for (int k = 1; k <= list.Schedulenumber(); ++k) {
            const auto& slot = list.Schedule(k);
            out.push_back(platform::trim(list.cartNumberOf(slot.DirNumber)) +
                          (slot.Rota == 1 ? "=" : ""));
        }
        return out;
    }
    void type(const char* box, const QString& text) {
        auto* edit = find<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

// "Save Playlist" writes the play list as a list of carts, one a line, a rotation slot as its
// cart in eight characters and "="; "Load Playlist" appends such a list to the play list.
// "Play List" of the SCHEDULER screen saves the hour shown, and says so when it is empty.
TEST_F(OperatorPanelsTest, PlayListScheduleFilesAreSavedAndLoadedFromTheirButtons) {
    OperatorStation s;
    auto& p = *s.program;
    auto& list = p.station->playList;
    s.dialogs.answers = {true};
    p.onAir->clearPlayList();
    ASSERT_GT(s.dirOf("0101"), 0);
    list.appendEvent(playback::NewEvent::owned(s.dirOf("0101")), s.dialogs, *p.eventLog);
    list.appendEvent(playback::NewEvent::owned(s.dirOf("0102"), 1), s.dialogs, *p.eventLog);
    list.LoadStack();
    ASSERT_EQ(s.listCarts(), (std::vector<std::string>{"0101", "0102="}));

    const fs::path folder = s.temp.dataRoot() / "Playlist Schedules";
    s.dialogs.saveFiles = {(folder / "Morning").string()};
    s.click(s.find("Panel183"));
    EXPECT_EQ(platform::readFile(folder / "Morning.txt"), "0101\r\n0102    =\r\n");
    EXPECT_FALSE(fs::exists(s.temp.dataRoot() / "KestraneSchdl" / "Morning.txt"));

    // Appended after what the list holds: the same two carts again, the rotation kept.
    s.dialogs.files = {(folder / "Morning.txt").string()};
    s.click(s.find("Panel184"));
    EXPECT_EQ(s.listCarts(), (std::vector<std::string>{"0101", "0102=", "0101", "0102="}));

    // A list naming a cart the library does not hold: the others load, the warning counts it.
    platform::writeTextLines(folder / "Gaps.txt", {"0103", "9999", "0101"});
    s.dialogs.answers = {true};
    p.onAir->clearPlayList();
    s.dialogs.shown.clear();
    s.dialogs.files = {(folder / "Gaps.txt").string()};
    s.click(s.find("Panel184"));
    EXPECT_EQ(s.listCarts(), (std::vector<std::string>{"0103", "0101"}));
    EXPECT_EQ(s.dialogs.texts(),
              (std::vector<std::string>{
                  "", "WARNING: 1 file(s) did NOT exist and could not be loaded to play !"}));
    s.saveScreen("TfrmKestrane-playlist-schedule-files");

    // The SCHEDULER screen's "Play List": the empty hour is refused, a filled one saved.
    testsupport::chooseFromMainMenu(*s.window, "schedpnlbtn");
    auto& grid = *p.scheduleGrid;
    ASSERT_TRUE(s.shown("Panel194"));
    ASSERT_TRUE(s.find("Panel194")->isEnabled());
    s.dialogs.shown.clear();
    s.click(s.find("Panel194"));
    EXPECT_EQ(s.dialogs.texts(),
              std::vector<std::string>{"Message:  the Schedule is empty and can not be saved !"});
    grid.week()[grid.FindKN4SchedMark()].cartNo = "0102";
    grid.week()[grid.FindKN4SchedMark() + 1].cartNo = "BREAK";
    grid.KN4SchedRefresh();
    s.dialogs.saveFiles = {(folder / "Hour.TXT").string()};
    s.click(s.find("Panel194"));
    const auto hour = platform::readTextLines(folder / "Hour.TXT");
    ASSERT_TRUE(hour.has_value());
    ASSERT_EQ(hour->size(), 2u);
    EXPECT_EQ(platform::trim((*hour)[0]), "0102");
    EXPECT_EQ(platform::trim((*hour)[1]), "BREAK");
    s.saveScreen("TfrmKestrane-scheduler-playlist-button");
}

// "Create Test Log" fills PCLog.kst with the count in its box and says so; a count that is no
// number is refused with the box's message.
TEST_F(OperatorPanelsTest, CreateTestLogFillsThePlayLogWithTheCountInItsBox) {
    OperatorStation s;
    testsupport::chooseFromMainMenu(*s.window, "logpnlbtn");
    ASSERT_EQ(s.window->currentScreen(), "Log");
    EXPECT_EQ(s.find<QLineEdit>("Edit22")->text(), "18995");
    s.saveScreen("TfrmKestrane-log-test-log");

    // The tool replaces the log of what played: answered No, nothing changes.
    const fs::path playLog = s.program->eventLog->logFolder() / "PCLog.kst";
    const auto before = platform::readFile(playLog);
    s.type("Edit22", "25");
    s.dialogs.answers = {false};
    s.click(s.find("Button87"));
    EXPECT_EQ(s.dialogs.texts(),
              std::vector<std::string>{links::EventLogService::kTestLogQuestion});
    EXPECT_EQ(platform::readFile(playLog), before);

    s.dialogs.shown.clear();
    s.dialogs.answers = {true};
    s.click(s.find("Button87"));
    EXPECT_EQ(s.dialogs.texts(),
              (std::vector<std::string>{links::EventLogService::kTestLogQuestion,
                                        "PCLog.kst file has been created with 25 records"}));
    const auto lines = platform::readTextLines(playLog);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->size(), 25u);

    s.dialogs.shown.clear();
    s.type("Edit22", "12x");
    s.click(s.find("Button87"));
    EXPECT_EQ(s.dialogs.texts(),
              std::vector<std::string>{"Error: please enter a number in the edit box!"});
}

// "Scheduled Music" shows the songs picked while schedules were filled over the report, and
// hides them again; while they show, "Save Report to File" saves them; a report button hides
// them.
TEST_F(OperatorPanelsTest, ScheduledMusicButtonShowsHidesAndSavesItsList) {
    OperatorStation s;
    auto& log = s.program->musicHistory->scheduledSeparationLog;
    log[0] = "03/15/26 09:58:00,         SONG-B, Cat= 2,  40 songs,";
    log[1] = "03/15/26 09:57:00,         SONG-A, Cat= 1,  12 songs,";
    testsupport::chooseFromMainMenu(*s.window, "schedpnlbtn");
    s.click(s.find("reportsbtn"));
    ASSERT_TRUE(s.shown("reportspnl"));
    EXPECT_FALSE(s.shown("musicschedlistbox"));

    s.click(s.find("scheduledmusicbtn"));
    ASSERT_TRUE(s.shown("musicschedlistbox"));
    auto* music = s.find<QListWidget>("musicschedlistbox");
    ASSERT_EQ(music->count(), 2);
    EXPECT_EQ(music->item(0)->text().toStdString(), log[0]);
    s.saveScreen("TfrmKestrane-scheduled-music");

    const fs::path chosen = s.temp.path() / "picks";
    s.dialogs.saveFiles = {chosen.string()};
    s.click(s.find("Button66"));
    EXPECT_EQ(platform::readTextLines(fs::path(chosen.string() + ".txt")),
              (std::vector<std::string>{log[0], log[1]}));

    s.click(s.find("scheduledmusicbtn"));
    EXPECT_FALSE(s.shown("musicschedlistbox"));
    s.click(s.find("scheduledmusicbtn"));
    ASSERT_TRUE(s.shown("musicschedlistbox"));
    s.click(s.find("Button80"));
    EXPECT_FALSE(s.shown("musicschedlistbox"));
    EXPECT_TRUE(s.shown("ListBox19"));
}

// The mute closure silences the game chain's two players with the program and shows the mute
// panel; a click on the panel un-mutes.
TEST_F(OperatorPanelsTest, MuteClosureClosesTheGameChainAndThePanelUnmutes) {
    OperatorStation s;
    auto& p = *s.program;
    auto& mixer = p.gameChain->mixer();
    mixer.openInput(0);
    mixer.openInput(1);
    p.closures->RespondToClosures("76");
    EXPECT_TRUE(p.levels->programMuted());
    EXPECT_FALSE(mixer.inputOpen(0));
    EXPECT_FALSE(mixer.inputOpen(1));
    ASSERT_TRUE(s.shown("muteplaylistpnl"));
    s.saveScreen("TfrmKestrane-program-muted");

    s.click(s.find("muteplaylistpnl"));
    EXPECT_FALSE(p.levels->programMuted());
    EXPECT_FALSE(s.shown("muteplaylistpnl"));
}

// The options' "Music" opens the music scheduling panel: the Back to Back memo keeps six lines
// and its "Save " takes six numbers into the separations and the file; "Save Song List" writes
// the songs by category; closing saves the names memo.
TEST_F(OperatorPanelsTest, MusicSchedulingPanelSavesItsMemosAndTheSongList) {
    OperatorStation s;
    auto& p = *s.program;
    s.click(s.find("pnlStackButton"));
    ASSERT_TRUE(s.shown("pnlStackOptions"));
    s.click(s.find("Label554"));
    ASSERT_TRUE(s.shown("musicschedpnl"));
    s.saveScreen("TfrmKestrane-music-scheduling");

    auto* memo = s.find<QPlainTextEdit>("Memo9");
    memo->setPlainText("50\n4\n3\n3\n3\n3\n9");
    EXPECT_EQ(memo->toPlainText(), "50\n4\n3\n3\n3\n3") << "a seventh line is cut off";
    s.click(s.find("Button121"));
    EXPECT_EQ(p.separations.titlesSeparation, 50);
    EXPECT_EQ(p.separations.artistSeparation, 4);
    EXPECT_EQ(platform::readTextLines(s.setupDir() / "Back to Back.txt"),
              (std::vector<std::string>{"50", "4", "3", "3", "3", "3"}));

    memo->setPlainText("50\n4\n3");
    s.click(s.find("Button121"));
    EXPECT_TRUE(s.dialogs.sawText("Error: all 6 numbers must be entered !!!"));
    EXPECT_EQ(p.separations.artistSeparation, 4);

    auto* names = s.find<QPlainTextEdit>("musicmemo");
    names->setPlainText("D\nE\nF\nG\nH\nGold\nRecurrent");
    const fs::path songs = s.temp.path() / "songs";
    s.dialogs.saveFiles = {songs.string()};
    s.click(s.find("savesonglistbtn"));
    const auto list = platform::readTextLines(fs::path(songs.string() + ".txt"));
    ASSERT_TRUE(list.has_value());
    ASSERT_FALSE(list->empty());
    EXPECT_EQ(list->front(), "LIST OF MUSIC (TYPE M) BY CATEGORY");
    EXPECT_NE(std::find(list->begin(), list->end(), "CATEGORY: 0  GOLD"), list->end());

    s.click(s.find("musicschedclose"));
    EXPECT_FALSE(s.shown("musicschedpnl"));
    EXPECT_EQ(platform::readTextLines(s.setupDir() / "MusicNames.txt"),
              (std::vector<std::string>{"D", "E", "F", "G", "H", "Gold", "Recurrent"}));
    EXPECT_EQ(p.powerUp->values.musicNames.size(), 7u);

    // Escape closes it too.
    s.click(s.find("Label554"));
    ASSERT_TRUE(s.shown("musicschedpnl"));
    testsupport::typeKey(s.find("Memo9"), Qt::Key_Escape);
    EXPECT_FALSE(s.shown("musicschedpnl"));
}

// A special event of the play list, reached by automation, tells what it did along the bottom
// strip for a moment.
TEST_F(OperatorPanelsTest, ASpecialEventTellsWhatItDidAlongTheBottomStrip) {
    OperatorStation s;
    auto& p = *s.program;
    auto& list = p.station->playList;
    s.dialogs.answers = {true};
    p.onAir->clearPlayList();
    list.appendEvent(playback::NewEvent::owned(s.dirOf("0101")), s.dialogs, *p.eventLog);
    library::DirectoryInfo source;
    source.Cart = "SOURCE 5";
    source.Title = "Network news";
    source.Runtime = "00:10.0";
    source.Type = "6";
    list.appendEvent(playback::NewEvent::nonLibrary(source, true), s.dialogs, *p.eventLog);
    list.appendEvent(playback::NewEvent::owned(s.dirOf("0102")), s.dialogs, *p.eventLog);
    list.LoadStack();
    s.click(s.find("pnlAutomation"));
    ASSERT_TRUE(p.engine->automationOn());
    auto* notice = s.find("specialeventpnl");
    ASSERT_TRUE(s.runUntil([&] { return notice->isVisible(); }, 5000));
    EXPECT_EQ(s.text("specialeventlbl"), "Started switcher source 05");
    s.saveScreen("TfrmKestrane-special-event-notice");
    EXPECT_TRUE(testsupport::reachable(notice)) << "in front";
    EXPECT_TRUE(s.runUntil([&] { return !notice->isVisible(); }, 4000)) << "it goes by itself";
}

// The music scheduling panel lists every music cart's categories under their heading, and
// "View Categories" tells the songs of each category. "Back to Back" opens the category
// separation panel over it: the song counts beside the names and the separation memo, whose
// close picture refuses a line that is no number and otherwise saves the memo.
TEST_F(OperatorPanelsTest, MusicSchedulingPanelShowsTheCategoriesAndKeepsTheirSeparations) {
    std::vector<kestrane::demo::ToneCart> songs(2);
    songs[0].cart = "0201";
    songs[0].title = "Gold one";
    songs[0].artist = "Band [05]";
    songs[1].cart = "0202";
    songs[1].title = "Gold two";
    songs[1].artist = "Other [0I]";
    for (auto& song : songs) {
        song.seconds = 2;
        song.sampleRate = 8000;
    }
    OperatorStation s(songs);
    s.click(s.find("pnlStackButton"));
    s.click(s.find("Label554"));
    ASSERT_TRUE(s.shown("musicschedpnl"));

    EXPECT_EQ(s.text("musiccatheadinglbl").toStdString(),
              "  0-1-2-3-4-5-6-7-8-9-I-J-K-----N-O-P-Q-R---T-U-V-W-X-Y-Z  SONG FILENAMES" +
                  std::string(26, ' '));
    auto* list = s.find<QListWidget>("musiccatlistbox");
    ASSERT_EQ(list->count(), 5) << "a line for each music cart";
    std::string gold;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().contains("0201+"))
            gold = list->item(row)->text().toStdString();
    EXPECT_EQ(gold.substr(0, 14), " (1-0-0-0-0-1-") << gold;
    // The flags and a file name of 40 characters show in the list's width; a longer name runs
    // on beyond it.
    const QFontMetrics metrics(list->font());
    EXPECT_LE(metrics.horizontalAdvance(list->item(0)->text().left(97)), list->viewport()->width());
    s.saveScreen("TfrmKestrane-music-scheduling-categories");

    s.click(s.find("viewcategoriesbtn"));
    ASSERT_FALSE(s.dialogs.texts().empty());
    const std::string counts = s.dialogs.texts().back();
    EXPECT_EQ(counts.rfind("SONGS IN CATEGORIES\n\r\n\r", 0), 0u) << counts;
    for (const char* line : {"Cat 0 = 2\n\r", "Cat 5 = 1\n\r", "Cat I = 1\n\r", "Cat 1 = 0\n\r"})
        EXPECT_NE(counts.find(line), std::string::npos) << line;

    s.click(s.find("Label739"));
    ASSERT_TRUE(s.shown("categoryseparationpnl"));
    auto* songCounts = s.find<QListWidget>("catsongcountlistbox");
    ASSERT_EQ(songCounts->count(), 25);
    EXPECT_EQ(songCounts->item(0)->text(), "0   2");
    EXPECT_EQ(songCounts->item(5)->text(), "5   1");
    EXPECT_EQ(songCounts->item(10)->text(), "I   1");
    s.saveScreen("TfrmKestrane-category-separations");

    auto* memo = s.find<QPlainTextEdit>("catseparationmemo");
    memo->setPlainText("3\nfour");
    s.dialogs.shown.clear();
    s.click(s.find("Image131"));
    EXPECT_EQ(s.dialogs.texts(),
              std::vector<std::string>{
                  "Error: please enter numbers only into the Separation Box! Please try again"});
    EXPECT_TRUE(s.shown("categoryseparationpnl"));
    EXPECT_FALSE(fs::exists(s.setupDir() / "Category Separations.txt"));

    memo->setPlainText("3\n\n4");
    s.click(s.find("Image131"));
    EXPECT_FALSE(s.shown("categoryseparationpnl"));
    EXPECT_EQ(platform::readTextLines(s.setupDir() / "Category Separations.txt"),
              (std::vector<std::string>{"3", "", "4"}));
    s.click(s.find("Label739"));
    EXPECT_EQ(memo->toPlainText(), "3\n\n4");
    testsupport::typeKey(memo, Qt::Key_Escape);
    EXPECT_FALSE(s.shown("categoryseparationpnl"));
    EXPECT_TRUE(s.shown("musicschedpnl"));
}

// The RANDOM label (shown while random play is on) opens the template panel; "Save" makes the
// template random play's and writes its file; a blank template, with Yes, deletes the file and
// brings back JMMM.
TEST_F(OperatorPanelsTest, RandomLabelOpensTheTemplatePanelWhoseSaveKeepsTheTemplate) {
    OperatorStation s;
    auto& p = *s.program;
    EXPECT_FALSE(s.shown("randomlbl"));
    p.clockTimers->setRandomPlay(true);
    s.clock.advance(1000);
    ASSERT_TRUE(s.shown("randomlbl"));
    s.click(s.find("randomlbl"));
    ASSERT_TRUE(s.shown("templatepnl"));
    EXPECT_EQ(s.find<QLineEdit>("MaskEdit14")->text(), "JMMM");
    s.saveScreen("TfrmKestrane-random-template");

    s.type("MaskEdit14", "JM5M");
    s.click(s.find("Button131"));
    EXPECT_EQ(p.randomPlayer->templateText(), "JM5M");
    EXPECT_EQ(p.randomPlayer->templatePos(), 0);
    const fs::path file = s.setupDir() / "Random Play Template.txt";
    EXPECT_EQ(platform::readTextLines(file), std::vector<std::string>{"JM5M"});

    s.type("MaskEdit14", "  ");
    s.dialogs.answers = {true};
    s.click(s.find("Button131"));
    EXPECT_TRUE(s.dialogs.sawText(automation::RandomPlay::kEmptyTemplateQuestion));
    EXPECT_EQ(p.randomPlayer->templateText(), "JMMM");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(p.clockTimers->randomPlayOn());

    s.click(s.find("Image169"));
    EXPECT_FALSE(s.shown("templatepnl"));
    s.click(s.find("randomlbl"));
    ASSERT_TRUE(s.shown("templatepnl"));
    testsupport::typeKey(s.find("MaskEdit14"), Qt::Key_Escape);
    EXPECT_FALSE(s.shown("templatepnl"));
}

// Ticking "Random List Play" writes "Random Enabled.txt" with its explanatory line and opens
// the template panel; its "Save" keeps the template and leaves random play off; its close
// picture switches random play on with the box ticked. Unticking switches random play off,
// deletes the marker and opens no panel.
TEST_F(OperatorPanelsTest, RandomListPlayBoxOpensTheTemplateWhoseCloseSwitchesRandomPlayOn) {
    OperatorStation s;
    auto& p = *s.program;
    const fs::path marker = s.setupDir() / "Random Enabled.txt";
    ASSERT_FALSE(fs::exists(marker));
    ASSERT_FALSE(p.clockTimers->randomPlayOn());
    s.click(s.find("pnlStackButton"));
    auto* box = s.find<QCheckBox>("randomplaycheckbox");
    ASSERT_FALSE(box->isChecked());

    s.click(box);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(platform::readTextLines(marker),
              std::vector<std::string>{
                  "If this file exists, Ombrix will automatically load audio events into the cart "
                  "list for automation play. Ombrix will try to load three music events (type "
                  "M)followed by a jingle event (type J). If music and jingle events do not "
                  "exist, Ombrix will play randomly from the entire audio library"});
    ASSERT_TRUE(s.shown("templatepnl"));
    EXPECT_FALSE(p.clockTimers->randomPlayOn());
    s.saveScreen("TfrmKestrane-random-list-play-template");

    s.type("MaskEdit14", "JJM");
    s.click(s.find("Button131"));
    EXPECT_EQ(p.randomPlayer->templateText(), "JJM");
    EXPECT_FALSE(p.clockTimers->randomPlayOn()) << "opened from the box: the save switches nothing";
    EXPECT_TRUE(s.shown("templatepnl"));

    s.click(s.find("Image169"));
    EXPECT_FALSE(s.shown("templatepnl"));
    EXPECT_TRUE(p.clockTimers->randomPlayOn());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(p.randomListPlayTicked);

    s.click(box);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(p.clockTimers->randomPlayOn());
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(s.shown("templatepnl"));
    EXPECT_FALSE(s.shown("frontrandombtn")) << "the front R button is the console's";
}

// In console mode the set-up shows the front "R" button with the "Random List Play" box; a click
// switches random play on (the button yellow) and the next off again.
TEST_F(OperatorPanelsTest, FrontRandomButtonOfTheConsoleSwitchesRandomPlay) {
    OperatorStation s({}, {"Zevra console mode.txt", "Random Enabled.txt"});
    auto& p = *s.program;
    ASSERT_TRUE(p.modes->consoleMode());
    ASSERT_TRUE(s.shown("frontrandombtn"));
    EXPECT_FALSE(p.clockTimers->randomPlayOn()) << "the console's set-up leaves it off";
    auto* front = s.find("frontrandombtn");
    s.click(front);
    EXPECT_TRUE(p.clockTimers->randomPlayOn());
    EXPECT_EQ(front->property("tone").toString(), shell::MainLook::toneName(shell::kYellow));
    s.saveScreen("TfrmKestrane-front-random-button");
    s.click(front);
    EXPECT_FALSE(p.clockTimers->randomPlayOn());
    EXPECT_EQ(front->property("tone").toString(), shell::MainLook::toneName(shell::kSilver));
}

// The program's close with a panel open whose own close control saves what was typed on it:
// the termination request from the system and the EXIT question answered Yes both save it as
// that control would, and the panel is closed. One panel a case, each typed on as an operator
// types, then the program closed one way or the other.
TEST_F(OperatorPanelsTest, TheProgramsCloseSavesWhatWasTypedOnOpenPanels) {
    struct Case {
        const char* panel;
        std::vector<std::string> markers;
        std::function<void(OperatorStation&)> openAndType;
        std::function<void(OperatorStation&)> expectSaved;
    };
    const Case cases[] = {
        {"musicschedpnl",
         {},
         [](OperatorStation& s) {
             s.click(s.find("pnlStackButton"));
             s.click(s.find("Label554"));
             auto* names = s.find<QPlainTextEdit>("musicmemo");
             s.click(names);
             names->selectAll();
             testsupport::typeThrough(names, "Gold");
         },
         [](OperatorStation& s) {
             EXPECT_EQ(platform::readTextLines(s.setupDir() / "MusicNames.txt"),
                       std::vector<std::string>{"Gold"});
         }},
        {"categoryseparationpnl",
         {},
         [](OperatorStation& s) {
             s.click(s.find("pnlStackButton"));
             s.click(s.find("Label554"));
             s.click(s.find("Label739"));
             auto* memo = s.find<QPlainTextEdit>("catseparationmemo");
             s.click(memo);
             memo->selectAll();
             testsupport::typeThrough(memo, "4");
         },
         [](OperatorStation& s) {
             EXPECT_EQ(platform::readTextLines(s.setupDir() / "Category Separations.txt"),
                       std::vector<std::string>{"4"});
             EXPECT_FALSE(s.shown("musicschedpnl"));
         }},
        {"customcompnl",
         {},
         [](OperatorStation& s) {
             testsupport::chooseFromMainMenu(*s.window, "schedpnlbtn");
             s.click(s.find("eventtypebox"));
             testsupport::clickLine(s.find<QListWidget>("eventlistbox"), 3);
             s.click(s.find("X1"));
             s.click(s.find("SpeedButton13"));
             testsupport::typeInto(s.find<QLineEdit>("Edit17"), "Sat Start");
             testsupport::typeInto(s.find<QLineEdit>("Edit18"), "GO");
             s.click(s.find("Button60"));
         },
         [](OperatorStation& s) {
             EXPECT_EQ(platform::readTextLines(s.setupDir() / "Custom Commands.txt"),
                       std::vector<std::string>{"Sat Start        GO"});
         }},
        {"pnlOptions",
         {},
         [](OperatorStation& s) {
             testsupport::chooseFromMainMenu(*s.window, "setuppnlbtn");
             testsupport::typeInto(s.find<QLineEdit>("enterpasswordbox"), "Studio7");
         },
         [](OperatorStation& s) {
             shell::OptionStore store(
                 {s.temp.dataRoot(), s.temp.dataRoot(), s.temp.systemDrive(), {}});
             EXPECT_TRUE(store.readSetupPassword().matches("STUDIO7"));
         }},
        {"soundcardparameterspnl",
         // Not the console's mode, where the setup screen has no "Set Sound".
         {"Defeat Zevra console mode.txt"},
         [](OperatorStation& s) {
             testsupport::chooseFromMainMenu(*s.window, "setuppnlbtn");
             s.click(s.find("setsoundbtn"));
             testsupport::typeInto(s.find<QLineEdit>("playstopbox"), "7");
         },
         [](OperatorStation& s) {
             EXPECT_EQ(platform::readTextLines(s.setupDir() / "PlayStopTime.txt"),
                       std::vector<std::string>{"7"});
         }},
        {"airschedpnl",
         {},
         [](OperatorStation& s) {
             testsupport::chooseFromMainMenu(*s.window, "schedpnlbtn");
             s.click(s.find("airschedlbl"));
             auto* grid = s.find<QTableWidget>("airschedstringgrid");
             grid->scrollToItem(grid->item(31, 3));
             testsupport::clickAt(grid->viewport(),
                                  grid->visualItemRect(grid->item(31, 3)).center());
             testsupport::keyThrough(grid, Qt::Key_B, "b");
             ASSERT_EQ(grid->item(31, 3)->text(), "B");
         },
         [](OperatorStation& s) {
             const auto types = platform::readTextLines(s.setupDir() / "AirSched.txt");
             ASSERT_TRUE(types && types->size() > 30);
             EXPECT_EQ((*types)[30], "B") << "the grid's row 31 is the week's hour 31";
         }},
    };
    bool byQuestion = false;
    for (const Case& c : cases) {
        byQuestion = !byQuestion;
        SCOPED_TRACE(std::string(c.panel) + (byQuestion ? ", EXIT question" : ", termination"));
        OperatorStation s({}, c.markers);
        c.openAndType(s);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(s.shown(c.panel));
        if (byQuestion) {
            s.dialogs.answers = {true};
            s.window->close();
            ASSERT_TRUE(s.dialogs.sawText(shell::shutdownTexts::kExitQuestion));
        } else {
            s.program->terminate();
        }
        EXPECT_TRUE(s.program->shutDown());
        EXPECT_FALSE(s.find(c.panel)->isVisibleTo(s.window.get()));
        c.expectSaved(s);
    }
}

} // namespace
