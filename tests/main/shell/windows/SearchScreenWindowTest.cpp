// The library search screen on the main window over a station scenario: the keyboard panel's
// backspace and the cart display's Back, Forward and step buttons, pressed and held as an
// operator holds them while the main clock runs.

#include "common/CartFileName.h"
#include "main/library/ImportFolder.h"
#include "main/library/LibraryChanges.h"
#include "main/library/SearchKeyboard.h"
#include "main/schedules/EventManager.h"
#include "main/shell/windows/MainLook.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace kestrane;
using testsupport::StationScenario;

namespace {

class SearchWindow : public testsupport::WindowsOnScenario {
public:
    // Carts 101 to 140, titled "Song <cart>" unless `titles` names one.
    explicit SearchWindow(const std::map<int, std::string>& titles = {}) {
        for (int c = 101; c <= 140; ++c) {
            testsupport::CartSpec cart(std::to_string(c), 5.0);
            const auto title = titles.find(c);
            cart.title = title != titles.end() ? title->second : "Song " + std::to_string(c);
            s.addCart(cart);
        }
        s.scanLibrary();
        hangWindows();
        // The on-screen keys, which serve when "Keyboard search" is off.
        s.program->cartWall->settings.keyboardSearch = false;
    }

    library::SearchKeyboard& keyboard() { return *s.program->searchKeyboard; }
    QWidget* panel() const { return testsupport::findNamed(*window, "pnlKeyboardSearch"); }
    // A control of the on-screen keyboard: the search box or a key of its key row.
    QWidget* key(const char* name) const { return testsupport::findNamed(*window, name); }
    // A sort button of the sort menu.
    QWidget* sortButton(const char* name) const {
        return testsupport::findNamed(*control("rightmenupnl"), name);
    }
    QWidget* control(const char* name) const { return testsupport::findNamed(*window, name); }
    QString text(QWidget* w) const { return static_cast<QLabel*>(w)->text(); }

    // The sort menu opened with the bank indicator, as the operator opens it, and a sort
    // button of it clicked.
    void chooseSort(const char* button) {
        if (control("rightmenupnl")->isHidden())
            testsupport::click(control("pnlJinglesInd"));
        testsupport::click(sortButton(button));
    }

    // The mouse pressed on `w` and held (the clock may run meanwhile), then released: through
    // the top-level window, which gives the press to the widget its hit-testing finds there.
    static void press(QWidget* w) {
        ASSERT_TRUE(testsupport::reachable(w))
            << testsupport::whyUnreachable(w, w->rect().center());
        testsupport::mouseOnWindow(w, QEvent::MouseButtonPress, Qt::LeftButton, w->rect().center());
    }
    static void release(QWidget* w) {
        testsupport::mouseOnWindow(w, QEvent::MouseButtonRelease, Qt::LeftButton,
                                   w->rect().center());
    }

    // Runs the station in main-clock ticks for `ms`, noting every change of `read()`.
    template <typename F> std::vector<std::string> watch(F read, int ms) {
        std::vector<std::string> seen{read()};
        for (int t = 0; t < ms; t += 100) {
            s.advance(100);
            if (const std::string now = read(); now != seen.back())
                seen.push_back(now);
        }
        return seen;
    }

    void saveScreen(const char* name) {
        // The manual's help panel a new station opens with is closed first.
        if (control("pnlHelp")->isVisibleTo(window.get()))
            testsupport::click(control("lblHelp"));
        testsupport::saveWindowOnScreen(*window, window->screenSize(), name);
    }
};

class SearchScreenWindowTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

// The backspace clears the search on its press and, held, hands back the text it cleared one
// character shorter per repeat until nothing is left; the release ends the repeat.
TEST_F(SearchScreenWindowTest, HeldBackspaceShortensTheSearchUntilReleased) {
    SearchWindow w;
    w.chooseSort("pnlCartSearch");
    for (const char* k : {"lbl1", "lbl3", "lbl2"})
        testsupport::click(w.key(k));
    ASSERT_EQ(w.keyboard().searchText(), "132");
    QWidget* backspace = w.key("pnlSearch");

    SearchWindow::press(backspace);
    EXPECT_EQ(w.text(backspace), "");
    const auto shown = w.watch([&] { return w.text(backspace).toStdString(); }, 4000);
    EXPECT_EQ(shown, (std::vector<std::string>{"", "13", "1", ""}));
    SearchWindow::release(backspace);

    // Held again and let go after the first repeat: the text stays where the release left it.
    for (const char* k : {"lbl1", "lbl3", "lbl2"})
        testsupport::click(w.key(k));
    SearchWindow::press(backspace);
    for (int waited = 0; waited < 5000 && w.keyboard().searchText() != "13"; waited += 100)
        w.s.advance(100);
    ASSERT_EQ(w.keyboard().searchText(), "13");
    SearchWindow::release(backspace);
    w.s.advance(3000);
    EXPECT_EQ(w.keyboard().searchText(), "13");
    EXPECT_EQ(w.text(backspace), "13");
}

// The sort menu's four buttons show the directory's sort down: the chosen one red, the other
// three up. The on-screen keyboard the first choice opens in the bottom strip stays open for the
// next, its search emptied and its keys those of the sort.
TEST_F(SearchScreenWindowTest, TheSortButtonsShownDownFollowTheDirectorysSort) {
    SearchWindow w;
    QWidget* menu = w.control("rightmenupnl");
    const char* buttons[] = {"pnlCartSearch", "pnlTitleSearch", "pnlTextSearch", "pnlTimeSearch"};
    struct Case {
        const char* button;
        playback::DirSort sort;
    };
    const Case cases[] = {
        {"pnlTitleSearch", playback::DirSort::Title}, {"pnlTextSearch", playback::DirSort::Text},
        {"pnlTimeSearch", playback::DirSort::Time},   {"pnlCartSearch", playback::DirSort::Cart},
        {"pnlTextSearch", playback::DirSort::Text},   {"pnlCartSearch", playback::DirSort::Cart},
        {"pnlTitleSearch", playback::DirSort::Title}};
    const QString red = shell::MainLook::toneName(255);
    bool first = true;
    for (const Case& c : cases) {
        // A search typed in the sort before.
        if (!first) {
            testsupport::click(w.key(w.key("lbl1")->isHidden() ? "lblS" : "lbl1"));
            ASSERT_FALSE(w.keyboard().searchText().empty() &&
                         w.s.program->views->searchMode != "Time")
                << c.button;
        }
        first = false;
        w.chooseSort(c.button);
        ASSERT_EQ(w.s.program->cartWall->dirSort(), c.sort) << c.button;
        EXPECT_FALSE(w.panel()->isHidden()) << c.button;
        EXPECT_FALSE(w.key("pnlSearchKeys")->isHidden()) << c.button;
        EXPECT_TRUE(w.control("pnlKeyboard")->isHidden()) << c.button;
        EXPECT_EQ(w.keyboard().searchText(), "") << c.button;
        // The list shows the sort from its first entry again (the typed search was cleared).
        EXPECT_EQ(w.s.program->views->searchStart, 1) << c.button;
        EXPECT_FALSE(w.text(w.control("Label1")).trimmed().isEmpty()) << c.button;
        const bool letters =
            c.sort == playback::DirSort::Title || c.sort == playback::DirSort::Text;
        const bool time = c.sort == playback::DirSort::Time;
        EXPECT_EQ(w.key("lblA")->isHidden(), !letters) << c.button;
        EXPECT_EQ(w.key("lbl1")->isHidden(), letters) << c.button;
        EXPECT_EQ(w.key("lblRunTime1")->isHidden(), !time) << c.button;
        EXPECT_EQ(w.key("pnlLetterNumberSwitch")->isHidden(), time) << c.button;
        if (!time) {
            EXPECT_EQ(w.text(w.key("pnlLetterNumberSwitch")), letters ? "A" : "N") << c.button;
        }
        for (const char* b : buttons) {
            const bool down = std::string(b) == c.button;
            EXPECT_EQ(testsupport::findNamed(*menu, b)->property("tone").toString() == red, down)
                << c.button << ": " << b;
        }
    }
    w.saveScreen("search-panel-title-sort");
}

// With the mode file (every start's root search sets it) a sort choice hands the search to the
// bottom bar's field: emptied and focused, it takes a run time "mm:ss" through its mask in the
// sort TIME and free text in the others, and the keys typed into it position the list.
TEST_F(SearchScreenWindowTest, ASortChoiceHandsTheSearchToTheBottomBarsField) {
    SearchWindow w({{117, "Night Drive"}});
    ASSERT_TRUE(w.s.program->cartWall->settings.modeFileFound);
    // "Keyboard search", as every setup load leaves it: the field is the keyboard search
    // panel's, in the bottom strip.
    w.s.program->cartWall->settings.keyboardSearch = true;
    testsupport::showAtScreenSize(*w.window);
    auto* field = testsupport::findNamed<QLineEdit>(*w.window, "edit29");
    const auto type = [field](const std::string& keys) {
        for (const char k : keys)
            testsupport::typeKey(field, k >= 'a' && k <= 'z' ? Qt::Key_A + (k - 'a') : k,
                                 Qt::NoModifier, QString(QChar(k)));
    };
    struct Case {
        const char* button;
        const char* mask;
        const char* typed;
        const char* firstCart; // row 1 of the list afterwards
    };
    const Case cases[] = {
        {"pnlTitleSearch", "", "night", "117"},        {"pnlCartSearch", "", "13", "130"},
        {"pnlTimeSearch", "00:00;_", "0004", nullptr}, {"pnlTextSearch", "", "artist 12", "120"},
        {"pnlTimeSearch", "00:00;_", "0005", nullptr}, {"pnlCartSearch", "", "102", "102"}};
    for (const Case& c : cases) {
        type("9"); // something left in the field from before
        w.chooseSort(c.button);
        EXPECT_TRUE(field->isVisible()) << c.button;
        EXPECT_TRUE(w.panel()->isHidden()) << "no on-screen keys with the keyboard search";
        EXPECT_EQ(field->inputMask(), c.mask) << c.button;
        EXPECT_EQ(w.window->focusWidget(), field) << c.button;
        EXPECT_TRUE(QString(field->text()).remove(':').isEmpty()) << c.button;
        // The list shows the new sort from its first entry before anything is typed.
        const std::string first = w.text(w.control("Label1")).trimmed().toStdString();
        EXPECT_FALSE(first.empty()) << c.button;
        if (std::string(c.button) == "pnlCartSearch") {
            EXPECT_EQ(first, "101");
        }
        type(c.typed);
        if (c.firstCart)
            EXPECT_EQ(w.text(w.control("Label1")).trimmed().toStdString(), c.firstCart)
                << c.button << " " << c.typed;
        else
            EXPECT_EQ(w.s.program->views->mskTime.substr(0, 5),
                      std::string(c.typed).substr(0, 2) + ":" + std::string(c.typed).substr(2))
                << c.typed;
    }
    w.saveScreen("search-field-cart-sort");
}

// A cart that reaches the library while the lines show the library's sort is on them at once,
// in its place of the sort; the lines below move down one.
TEST_F(SearchScreenWindowTest, ANewCartShowsInTheSearchLinesAtOnce) {
    SearchWindow w;
    w.chooseSort("pnlCartSearch");
    ASSERT_EQ(w.text(w.control("Label1")).trimmed(), "101");
    const auto path = w.s.addCart(testsupport::CartSpec("100", 5.0));
    auto entry = common::GetFilenameData(path, {});
    entry.Path = path.string();
    ASSERT_TRUE(
        w.s.program->changes->ZarviksUpdateDirectory(library::ChangeKind::New, true, entry));
    EXPECT_EQ(w.text(w.control("Label1")).trimmed(), "100");
    EXPECT_EQ(w.text(w.control("Label2")).trimmed(), "101");
}

// A click on the import LED in the clock strip brings the next library update check to ten
// main-clock ticks away.
TEST_F(SearchScreenWindowTest, TheImportLedBringsTheLibraryCheckForward) {
    SearchWindow w;
    auto& import = *w.s.program->importFolder;
    import.importIdleCount = 0;
    testsupport::click(w.control("PL5"));
    EXPECT_EQ(import.importIdleCount, import.importIdleThreshold - 10);
}

// Back and Forward page the cart display once per press and again while held; the step label
// takes the next step on each press and goes back to 1 when held.
TEST_F(SearchScreenWindowTest, CartDisplayBackForwardAndStepButtons) {
    SearchWindow w;
    auto& k = w.keyboard();
    const int last = w.s.directory.DirectoryCount;
    QWidget* back = w.control("pnlBackDirectory");
    QWidget* forward = w.control("pnlForwardDirectory");
    QWidget* step = w.control("lblDirectoryShift");

    testsupport::click(back);
    EXPECT_EQ(k.dirViewTop(), last) << "Back from entry 1 shows the last entry";
    testsupport::click(forward);
    EXPECT_EQ(k.dirViewTop(), 1) << "Forward from the last shows entry 1";
    testsupport::click(forward);
    EXPECT_EQ(k.dirViewTop(), 2);
    EXPECT_EQ(w.text(w.control("lblCartDirectory")).toStdString(), w.s.directory[2].Cart.str());

    // Held Forward keeps paging; the release stops it.
    SearchWindow::press(forward);
    EXPECT_EQ(k.dirViewTop(), 3);
    for (int waited = 0; waited < 5000 && k.dirViewTop() < 8; waited += 100)
        w.s.advance(100);
    ASSERT_GE(k.dirViewTop(), 8);
    SearchWindow::release(forward);
    const int stopped = k.dirViewTop();
    w.s.advance(2000);
    EXPECT_EQ(k.dirViewTop(), stopped);

    std::vector<QString> steps;
    for (int i = 0; i < 2; ++i) {
        testsupport::click(step);
        steps.push_back(w.text(step));
    }
    EXPECT_EQ(steps, (std::vector<QString>{"15", "50"}));
    testsupport::click(forward);
    EXPECT_EQ(k.dirViewTop(), stopped + 50 > last ? 1 : stopped + 50);

    // Held, the step button takes one step on the press and then returns to 1.
    SearchWindow::press(step);
    EXPECT_EQ(k.dirPageStep(), 150);
    for (int waited = 0; waited < 5000 && k.dirPageStep() != 1; waited += 100)
        w.s.advance(100);
    SearchWindow::release(step);
    EXPECT_EQ(k.dirPageStep(), 1);
    EXPECT_EQ(w.text(step), "1");
    w.saveScreen("cart-display-paging");
}

// The event manager's audio-event list on the scheduler screen: sorted by title, typing the
// beginning of a title selects the first line whose title starts with it and the event
// manager's boxes take that cart; a click on a line takes its cart too.
TEST_F(SearchScreenWindowTest, AudioEventListSearchAndClickFillTheEventManager) {
    SearchWindow w({{117, "Night Drive"}, {125, "Night Bus"}, {130, "Morning Light"}});
    testsupport::showAtScreenSize(*w.window);
    testsupport::chooseFromMainMenu(*w.window, "schedpnlbtn");
    QWidget* panel = w.control("existingsongspnl");
    ASSERT_FALSE(panel->isHidden());
    auto* list = testsupport::findNamed<QListWidget>(*panel, "existingsongslistbox");
    EXPECT_EQ(list->count(), w.s.directory.DirectoryCount) << "a line per entry, BREAK too";
    EXPECT_TRUE(testsupport::findNamed<QPushButton>(*panel, "SpeedButton2")->isChecked());
    // The lines' columns line up in a fixed-pitch face, and a whole line, its run time
    // included, shows across the list.
    EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
    const QFontMetrics fm(list->font());
    for (int row = 0; row < list->count(); ++row)
        EXPECT_LE(fm.horizontalAdvance(list->item(row)->text()), list->viewport()->width())
            << list->item(row)->text().toStdString();

    testsupport::click(testsupport::findNamed<QPushButton>(*panel, "SpeedButton3"));
    auto* search = testsupport::findNamed<QLineEdit>(*panel, "searchbox");
    testsupport::typeInto(search, "night d");
    EXPECT_EQ(search->text(), "NIGHT D") << "the box takes capitals";
    auto& events = *w.s.program->eventManager;
    EXPECT_EQ(events.kind(), schedules::kExistingAudio);
    EXPECT_EQ(events.fields.cart, "117     ");
    EXPECT_EQ(events.fields.title.substr(0, 11), "Night Drive");
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text().mid(2, 11), "Night Drive");
    // The line found is the list's top line, as far as the list scrolls.
    if (list->verticalScrollBar()->value() < list->verticalScrollBar()->maximum()) {
        EXPECT_EQ(list->indexAt(QPoint(4, 4)).row(), list->currentRow());
    } else {
        EXPECT_LE(list->indexAt(QPoint(4, 4)).row(), list->currentRow());
    }
    EXPECT_EQ(testsupport::findNamed<QLineEdit>(*w.window, "X1")->text().trimmed(), "117");

    // A click on the line of another cart takes that one.
    const QList<QListWidgetItem*> morning = list->findItems("Morning Light", Qt::MatchContains);
    ASSERT_EQ(morning.size(), 1);
    testsupport::clickLine(list, list->row(morning[0])); // scrolled to the line first
    EXPECT_EQ(events.fields.cart, "130     ");
    w.saveScreen("audio-event-list");

    // Leaving the scheduler hides the list with the event manager.
    testsupport::chooseFromMainMenu(*w.window, "airpnlbtn");
    EXPECT_TRUE(panel->isHidden());
    w.window->hide();
}

// In test mode the schedule path's label lists the library folder's entries in ListBox39 above
// it and says how long that took; a second click hides them; outside test mode a click lists
// nothing.
TEST_F(SearchScreenWindowTest, TestModeListsTheLibraryFolderAboveTheSchedulePath) {
    SearchWindow w;
    testsupport::showAtScreenSize(*w.window);
    testsupport::chooseFromMainMenu(*w.window, "schedpnlbtn");
    testsupport::click(w.control("weekselectbtn"));
    QWidget* path = w.control("Label597");
    ASSERT_TRUE(testsupport::reachable(path));
    auto* list = testsupport::findNamed<QListWidget>(*w.window, "ListBox39");
    testsupport::click(path);
    EXPECT_FALSE(list->isVisible()) << "only in test mode";

    w.s.program->modes->confirmTestMode = false;
    w.s.program->modes->testModeClicked(true);
    w.s.dialogs.shown.clear();
    testsupport::click(path);
    ASSERT_TRUE(list->isVisible());
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(w.s.libraryFolder())) {
        ++files;
        EXPECT_EQ(list->findItems(QString::fromStdString(entry.path().filename().string()),
                                  Qt::MatchExactly)
                      .size(),
                  1);
    }
    EXPECT_EQ(static_cast<std::size_t>(list->count()), files);
    EXPECT_TRUE(w.s.dialogs.sawText("Elasped time = 0 millisecs"));
    EXPECT_TRUE(testsupport::reachable(path)) << "the label stays clear to hide the list";
    w.saveScreen("folder-listing-test");
    testsupport::click(path);
    EXPECT_FALSE(list->isVisible());
}

} // namespace

// A cart renamed by another program's update command shows its new title on the directory's
// rows at once, in every sort, without the operator choosing the directory again.
TEST_F(SearchScreenWindowTest, UpdateCommandShowsTheRenamedCartOnTheRowsAtOnce) {
    SearchWindow w;
    // The title the row showing `cart` shows; "" when no row shows it.
    const auto titleOnRows = [&w](const std::string& cart) -> std::string {
        for (int r = 1; r <= 30; ++r)
            if (w.text(w.control(("Label" + std::to_string(r)).c_str())).trimmed().toStdString() ==
                cart)
                return w.text(w.control(("Label" + std::to_string(60 + r)).c_str()))
                    .trimmed()
                    .toStdString();
        return "";
    };
    int n = 0;
    for (const char* sort : {"pnlCartSearch", "pnlTitleSearch"}) {
        w.chooseSort(sort);
        const std::string cart = "101";
        ASSERT_FALSE(titleOnRows(cart).empty()) << sort;
        const std::filesystem::path oldFile = w.s.directory[w.s.dirOf(cart)].Path.str();
        // A title that keeps the cart on the first page in the title sort too.
        testsupport::CartSpec renamed(cart, 5.0);
        renamed.title = "A new take " + std::to_string(++n);
        const auto newFile = w.s.addCart(renamed);
        std::filesystem::remove(oldFile);
        testsupport::TempDataRoot::writeFile(
            w.s.dataRoot() / "UpdateCommands" / ("REN-" + newFile.filename().string()), "");
        w.s.program->updateCommands->CheckLibraryUpdateCommands();
        EXPECT_EQ(titleOnRows(cart), renamed.title) << sort;
    }
    w.saveScreen("directory-after-update-command");
}
