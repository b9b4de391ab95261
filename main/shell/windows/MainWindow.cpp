#include "main/shell/windows/MainWindow.h"

#include "main/shell/SetupScreen.h"

#include "main/library/SearchKeyboard.h"
#include "main/library/windows/SearchPanel.h"
#include "main/links/EventLog.h"
#include "main/recording/windows/RecorderWindow.h"
#include "main/shell/PlayerColours.h"
#include "main/shell/windows/AboutWindow.h"
#include "main/shell/windows/MainWindowParts.h"
#include "main/shell/windows/PcToolsPanel.h"
#include "main/shell/windows/TaggedTextWindow.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "platform/widgets/LedDigit.h"
#include "platform/widgets/RichTextBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>

namespace kestrane::shell {

namespace {

// Colours of the frame (Windows colour values 0x00BBGGRR).
constexpr ColourValue kWindowColour = 0x572D28;
constexpr ColourValue kToolColour = 0xFFFFFF;
constexpr ColourValue kShadowGrey = 4144959;
constexpr ColourValue kCartInk = 0xFFD9D9;
constexpr ColourValue kTitleInk = 0xFFC6C6;
constexpr ColourValue kTextInk = 0xFFB3B3;
constexpr ColourValue kIntroInk = 0xFF9F9F;
constexpr ColourValue kStatusLed = 0xFF8000;
constexpr ColourValue kModeGrey = 0x979797;

// Design geometry of the left column (the player stack) and the right-hand list.
constexpr int kStackWidth = 409;
constexpr int kWorkHeight = 536;
constexpr int kPlayerTop = 96;
constexpr int kPlayerStep = 62;
constexpr int kPlayerHeight = 60;

// The floating panels and the display parent each is shown over (`ChangeParents`).
struct DisplayParent {
    const char* panel;
    const char* parent; // "pnlcenter", "pnlLogDisplay" or "" for the window itself
};
constexpr DisplayParent kDisplayParents[] = {
    {"pcpnl", "pnlcenter"},
    {"otherschedpnl", "pnlcenter"},
    {"customerpnl", "pnlcenter"},
    {"Panel173", "pnlcenter"},
    {"waitingtostopautomationpnl", "pnlcenter"},
    {"MAINMENUPNL", "pnlcenter"},
    {"codecsilencepnl", "pnlcenter"},
    {"Panel168", "pnlcenter"},
    {"mymessagepnl", "pnlcenter"},
    {"comcommandpnl", "pnlcenter"},
    {"fakeheightpnl", "pnlcenter"},
    {"rightmenupnl", "pnlcenter"},
    {"corvexstatuspnl", "pnlcenter"},
    {"helppnl", "pnlcenter"},
    {"searchpnl", "pnlcenter"},
    {"passwordpnl", "pnlcenter"},
    {"kn3exportpnl", "pnlcenter"},
    {"soundcardparameterspnl", "pnlcenter"},
    {"selectsourcepnl", "pnlcenter"},
    {"customcompnl", "pnlcenter"},
    {"neweventpnl", "pnlcenter"},
    {"ballgamepnl", "pnlcenter"},
    {"muteplaylistpnl", "pnlcenter"},
    {"Panel39", "pnlcenter"},
    {"customeventpnl", "pnlcenter"},
    {"testcomportpnl", "pnlcenter"},
    {"faderpnl", "pnlcenter"},
    {"rightpnl5", "pnlcenter"},
    {"pnlOptionsSelect", "pnlcenter"},
    {"specialeventpnl", "pnlcenter"},
    {"demopointer", "pnlcenter"},
    {"pnlschadow", "pnlcenter"},
    {"editorparentpnl", "pnlcenter"},
    {"aboutpnl", "pnlcenter"},
    {"genpnl", "pnlcenter"},
    {"eventlistbox", "pnlLogDisplay"},
    {"songlistbox", "pnlLogDisplay"},
    {"triggerlistbox", "pnlLogDisplay"},
    {"sourcelistbox", "pnlLogDisplay"},
    {"satpnl", "pnlLogDisplay"},
    {"airschedpnl", "pnlLogDisplay"},
    {"myeventpnl", "pnlLogDisplay"},
    {"scheduleballgamespnl", "pnlLogDisplay"},
    {"pnlOptions", ""},
};

// The main menu's buttons in their order, with their captions.
constexpr std::pair<const char*, const char*> kMenu[] = {
    {"playlistpnlbtn", "PLAY LIST"},
    {"cartmachinepnlbtn", "CART MACHINES"},
    {"savelistpnlbtn", "SAVE LIST"},
    {"loadlistpnlbtn", "LOAD LIST"},
    {"clearlistpnlbtn", "CLEAR LIST"},
    {"airpnlbtn", "ON AIR"},
    {"schedpnlbtn", "SCHEDULER"},
    {"recordpnlbtn", "RECORDER"},
    {"logpnlbtn", "LOG"},
    {"aboutpnlbtn", "ABOUT  OMBRIX"},
    {"setuppnlbtn", "SETUP"},
    {"helppnlbtn", "HELP"},
    {"exitpnlbtn", "LIBRARY"},
};
// The menu buttons whose screens or windows are not part of the frame yet: shown, disabled.
constexpr const char* kMenuNotBuilt[] = {"savelistpnlbtn", "loadlistpnlbtn", "setuppnlbtn",
                                         "helppnlbtn", "exitpnlbtn"};

// White text on dark colours, black on light ones.
ColourValue inkFor(ColourValue background) {
    const ColourValue c = colourToRgb(background);
    const int luma = 299 * redOf(c) + 587 * greenOf(c) + 114 * blueOf(c);
    return luma > 150000 ? kBlack : kWhite;
}

// The text a Windows-style message box line break ("\n\r") leaves on a label.
QString labelText(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace("\n\r", "\n");
    return t;
}

template <std::size_t N> QString trimmedText(const common::FixedText<N>& t) {
    return QString::fromStdString(platform::trim(t.str()));
}

} // namespace

// The frame's look as the screens of other subsystems take it: the same tones, bevels and
// fonts from the window's one style sheet, which is built again when a screen uses a new colour.
class MainWindow::FrameLook final : public schedules::PanelLook {
public:
    explicit FrameLook(MainWindow& window) : w_(window) {}
    void paint(QWidget& widget, std::optional<std::uint32_t> background,
               std::optional<std::uint32_t> ink, schedules::Edge edge, int fontPx,
               bool bold) override {
        w_.look_.apply(widget, background, ink, bevel(edge), fontPx, "plain", bold);
        refresh();
    }
    void setBackground(QWidget& widget, std::uint32_t colour) override {
        w_.look_.setBackground(widget, colour);
        refresh();
    }
    void setInk(QWidget& widget, std::uint32_t colour) override {
        w_.look_.setInk(widget, colour);
        refresh();
    }
    void setEdge(QWidget& widget, schedules::Edge edge) override {
        w_.look_.setBevel(widget, bevel(edge));
    }

private:
    static Bevel bevel(schedules::Edge edge) {
        return edge == schedules::Edge::Raised    ? Bevel::Raised
               : edge == schedules::Edge::Lowered ? Bevel::Lowered
                                                  : Bevel::None;
    }
    // While the window is being built its last step applies the sheet once.
    void refresh() {
        if (w_.centralWidget() && w_.look_.changed() && !w_.styleSheet().isEmpty())
            w_.applyLook();
    }
    MainWindow& w_;
};

// =============================================================================================
// Construction: every control of the frame at its design place (800 x 600 units).
// =============================================================================================

MainWindow::MainWindow(QSize screen, QWidget* parent) : QMainWindow(parent) {
    if (screen.isEmpty()) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        screen = primary ? primary->size() : QSize(1024, 768);
    }
    screen_ = screen;
    frameLook_ = std::make_unique<FrameLook>(*this);
    setObjectName("TfrmKestrane");
    setWindowTitle("Kestrane-Ombrix");
    central_ = new QWidget(this);
    central_->setObjectName("pnlMain");
    setCentralWidget(central_);

    // Controls of the setup screen that the creation steps fill; the setup screen is laid out
    // later, they exist from the start.
    cbports_ = new QComboBox(central_);
    cbports_->setObjectName("cbports");
    cbports_->hide();
    Label662_ = new QLabel(central_);
    Label662_->setObjectName("Label662");
    Label662_->hide();
    Label597_ = new QLabel(central_);
    Label597_->setObjectName("Label597");
    Label597_->hide();

    pnlleft_ = make(central_, "pnlleft", {0, 0, kDesignWidth, kDesignHeight});
    picture(pnlleft_, "mainbackgroundimage", Texture::Background);
    pnlcenter_ = make(central_, "pnlcenter", {0, 0, kDesignWidth, kDesignHeight});
    look_.apply(*pnlcenter_, kBlack, std::nullopt, Bevel::None);

    pnlStack_ = make(pnlcenter_, "pnlStack", {0, 0, kStackWidth, kWorkHeight});
    look_.apply(*pnlStack_, kDarkBlue, std::nullopt, Bevel::None);
    buildClockStrip(pnlStack_);
    buildPlayers(pnlStack_);
    buildTools(pnlStack_);
    buildList();
    buildBottomStrip();
    buildLogDisplay();
    buildFloatingPanels();
    buildAirControls();
    buildWallControls();
    buildLeds();

    // Every control reports the mouse to the hint line, and the window previews every key: the
    // application's events pass the window's filter first.
    central_->setAttribute(Qt::WA_StyledBackground);
    qApp->installEventFilter(this);
    applyLook();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
}

QLabel* MainWindow::make(QWidget* parent, const char* name, ScreenRect d, const QString& caption) {
    auto* w = new QLabel(caption, parent);
    w->setObjectName(name);
    w->setAlignment(Qt::AlignCenter);
    w->setProperty("design", QRect(d.left, d.top, d.width, d.height));
    w->setGeometry(d.left, d.top, d.width, d.height);
    return w;
}

namespace {
// A text box or grid at its design place.
template <typename W> W* placed(W* w, const char* name, QRect design) {
    w->setObjectName(name);
    w->setProperty("design", design);
    w->setGeometry(design);
    return w;
}
} // namespace

QLabel* MainWindow::picture(QWidget* parent, const char* name, Texture texture) {
    auto* p = new QLabel(parent);
    p->setObjectName(name);
    p->setPixmap(MainLook::texture(texture));
    p->setScaledContents(true);
    p->setGeometry(parent->rect());
    p->setProperty("fillsParent", true);
    p->lower();
    return p;
}

QWidget* MainWindow::named(const char* name) const {
    QPointer<QWidget>& known = namedChildren_[name];
    if (!known || known->objectName() != QLatin1String(name))
        known = findChild<QWidget*>(name);
    return known;
}

void MainWindow::buildClockStrip(QWidget* stack) {
    auto* strip = make(stack, "pnlDateTime", {0, 0, kStackWidth, 32});
    look_.apply(*strip, kBlack, std::nullopt, Bevel::None);
    ledPanels_[kLedClockRow] = make(strip, "pnlClock", {4, 0, 130, 32});
    look_.apply(*ledPanels_[kLedClockRow], kBlack, std::nullopt, Bevel::None);
    ledPanels_[kLedScheduleRow] = make(strip, "pnlScheduleTime", {138, 0, 150, 32});
    look_.apply(*ledPanels_[kLedScheduleRow], kBlack, std::nullopt, Bevel::None);
    auto* date = make(strip, "pnlDate", {138, 4, 118, 24});
    look_.apply(*date, kBlack, kAqua, Bevel::None, 14, "plain", true);
    auto* pl5 = make(strip, "PL5", {262, 9, 14, 14});
    look_.apply(*pl5, kButtonOff, std::nullopt, Bevel::Lowered);
    // The sound-card LED: a click searches for the unit's codecs again. The contemporary look
    // hides it with the other status LEDs (the Sound Cards panel's "Auto-assign" stays).
    auto* soundLed = make(strip, "soundcardled", {262, 9, 14, 14});
    look_.apply(*soundLed, kButtonOff, std::nullopt, Bevel::Lowered);
    // Panel92, the narrow strip beside PL5: a click minimises and restores the program.
    auto* panel92 = make(strip, "Panel92", {277, 2, 4, 28});
    look_.apply(*panel92, kBlack, std::nullopt, Bevel::None);
    auto* pg = make(strip, "pgpnl", {282, 5, 36, 22}, "00");
    look_.apply(*pg, kBlack, kSilver, Bevel::Lowered, 12, "plain", true);
    auto* time = make(strip, "newlooktimepnl", {322, 4, 84, 24});
    look_.apply(*time, kBlack, kAqua, Bevel::None, 13, "plain", true);
    time->hide();

    auto* meter = make(stack, "newmeterpnl", {0, 32, kStackWidth, 62});
    look_.apply(*meter, kDarkBlue, std::nullopt, Bevel::None);
    const char* indicators[] = {"pnlPlayOneInd", "pnlPlayTwoInd", "pnlPlayThreeInd"};
    for (int p = 0; p < 3; ++p) {
        ledPanels_[kLedPlayer1Ind + p] = make(meter, indicators[p], {4 + 60 * p, 3, 56, 56});
        look_.apply(*ledPanels_[kLedPlayer1Ind + p], kBlack, std::nullopt, Bevel::Lowered);
    }
    auto* next = make(meter, "nexttimelbl", {186, 6, 122, 22}, "Automation off...");
    look_.apply(*next, std::nullopt, kAqua, Bevel::None, 12, "plain", true);
    next->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* nextTime = make(meter, "newtimelbl", {186, 30, 120, 26}, "00:00.0");
    look_.apply(*nextTime, std::nullopt, kWhite, Bevel::None, 20, "plain", true);
    nextTime->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* call = make(meter, "calllbl", {310, 6, 94, 24});
    look_.apply(*call, std::nullopt, kWhite, Bevel::None, 18, "plain", true);
    call->hide();
    auto* random = make(meter, "randomlbl", {310, 34, 94, 20}, "RANDOM");
    look_.apply(*random, kYellow, kBlack, Bevel::Raised, 11, "plain", true);
    random->hide();
}

void MainWindow::buildPlayers(QWidget* stack) {
    for (int n = 1; n <= 6; ++n) {
        const int top = kPlayerTop + (n - 1) * kPlayerStep;
        const QString i = QString::number(n);
        auto name = [&](const char* base, const char* suffix = "") {
            return (QString(base) + i + suffix).toStdString();
        };
        playerIndPanels_[n] =
            make(stack, name("pnlPlay", "Ind").c_str(), {2, top, 5, kPlayerHeight});
        look_.paintOwnBackground(*playerIndPanels_[n]); // the animation runs over them
        playerPanels_[n] = make(stack, name("pnlPlay").c_str(), {9, top, 78, kPlayerHeight});
        look_.apply(*playerPanels_[n], std::nullopt, kWhite, Bevel::Raised, 12, "plain", true);
        playerPanels_[n]->setWordWrap(true);
        auto* info = make(stack, name("pnlPlay", "Info").c_str(), {89, top, 318, kPlayerHeight});
        playerInfoPanels_[n] = info;
        look_.apply(*info, kInfoIdle, std::nullopt, Bevel::Raised);
        auto label = [&](const char* base, ScreenRect d, ColourValue ink, int px,
                         const char* face = "plain") {
            auto* l = make(info, name(base).c_str(), d);
            look_.apply(*l, std::nullopt, ink, Bevel::None, px, face);
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            return l;
        };
        playerCartLabels_[n] = label("lblCart", {4, 2, 80, 18}, kCartInk, 13, "lucida");
        playerTitleLabels_[n] = label("lblTitle", {88, 2, 226, 18}, kTitleInk, 13);
        playerTitleLabels_[n]->setProperty("bold", "true");
        playerTextLabels_[n] = label("lblText", {88, 21, 226, 18}, kTextInk, 12);
        playerTimeLabels_[n] = label("lblTime", {20, 21, 64, 18}, kTimeInk, 12, "lucida");
        playerIntroExtroLabels_[n] = label("lblIntroExtro", {20, 40, 66, 18}, kIntroInk, 10);
        listNumberPanels_[n] = make(info, name("pnlListNumber").c_str(), {88, 40, 36, 18});
        look_.apply(*listNumberPanels_[n], std::nullopt, kIntroInk, Bevel::None, 10);
        playerTagLabels_[n] = label("lblTagText", {128, 40, 64, 18}, kYellow, 10);
        playerTagLabels_[n]->setText("TAGGED");
        playerTagLabels_[n]->hide();
        playerTimedLabels_[n] = label("tlbl", {196, 21, 40, 18}, kYellow, 10);
        playerTimedLabels_[n]->setText("Timed");
        playerTimedLabels_[n]->hide();
        auto* type = make(info, name("imgCart_Type").c_str(), {296, 40, 18, 18});
        look_.apply(*type, std::nullopt, kWhite, Bevel::None, 11, "plain", true);
        type->lower();
        auto* rotation = label("lblCartRot", {196, 40, 96, 18}, kTitleInk, 10);
        rotation->setText("ROTATION");
        rotation->hide();
    }
}

void MainWindow::buildTools(QWidget* stack) {
    const std::pair<const char*, const char*> tools[] = {
        {"pnl1", "TOP\n1"},    {"pnlBack", "UP"},      {"pnlForward", "DOWN"},
        {"pnl500", "END"},     {"pnlCut", "CUT"},      {"pnlClear", "CLEAR"},
        {"pnlPause", "PAUSE"}, {"pnlPreview", "<CUE"}, {"pnlPreviewLast", "CUE>"},
    };
    int left = 4;
    for (const auto& [name, caption] : tools) {
        auto* b = make(stack, name, {left, 468, 43, 32}, caption);
        look_.apply(*b, kButtonOff, kWhite, Bevel::Raised, 10, "plain", true);
        left += 45;
    }
    // The automation button leaves room for the paging step panels at its right.
    auto* automation = make(stack, "pnlAutomation", {4, 503, 305, 31});
    look_.apply(*automation, kMaroon, kWhite, Bevel::Raised, 16, "plain", true);
    look_.paintOwnBackground(*automation); // the animation colours it ten times a second
}

void MainWindow::buildList() {
    pnlList_ = make(pnlcenter_, "pnlList", {kListLeft, 0, kListWidth, kWorkHeight});
    Panel30_ = make(pnlList_, "Panel30", {0, 0, kListWidth, kWorkHeight});
    look_.apply(*pnlList_, kBlack, std::nullopt, Bevel::None);
    look_.apply(*Panel30_, kBlack, std::nullopt, Bevel::None);
    picture(Panel30_, "rightBGimage", Texture::Background);

    auto* buttons = make(Panel30_, "optionbtnpnl", {0, 0, kListWidth, 26});
    look_.apply(*buttons, kBlack, std::nullopt, Bevel::None);
    // The view buttons in the order of their views: Games, Directory, Jingles, Phoners, Logs.
    const std::pair<const char*, const char*> selectors[] = {{"eventsbtnpnl", "GAMES"},
                                                             {"D1PNLBTN", "DIRECTORY"},
                                                             {"D2PNLBTN", "JINGLES"},
                                                             {"d5pnlbtn", "PHONERS"},
                                                             {"d6pnlbtn", "LOGS"}};
    for (int i = 0; i < 5; ++i) {
        auto* b = make(buttons, selectors[i].first, {2 + 78 * i, 0, 76, 25}, selectors[i].second);
        look_.apply(*b, kButtonOff, kWhite, Bevel::Raised, 10, "plain", true);
    }

    auto* dir = make(Panel30_, "pnlDirectoryPanel", {0, 27, kListWidth, 42});
    look_.apply(*dir, kBlack, std::nullopt, Bevel::None);
    picture(dir, "imgDirectory", Texture::Blue);
    auto* play = make(dir, "pnlPlayDirectory", {2, 3, 56, 36}, "PLAY");
    look_.apply(*play, kButtonOff, kWhite, Bevel::Raised, 12, "plain", true);
    auto* display = make(dir, "pnlDirectory", {60, 3, 268, 36});
    look_.apply(*display, kWhite, std::nullopt, Bevel::Lowered);
    const std::pair<const char*, ScreenRect> fields[] = {{"lblCartDirectory", {4, 1, 70, 17}},
                                                         {"lblTitleDirectory", {78, 1, 186, 17}},
                                                         {"lblTimeDirectory", {4, 18, 70, 17}},
                                                         {"lblTextDirectory", {78, 18, 186, 17}}};
    for (const auto& [name, d] : fields) {
        auto* l = make(display, name, d);
        look_.apply(*l, std::nullopt, kBlack, Bevel::None, 11, "plain", name[3] == 'T');
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    auto* mark = make(display, "lblDirectoryStartKillDate", {140, 18, 124, 17});
    look_.apply(*mark, kRed, kWhite, Bevel::None, 9, "plain", true);
    mark->hide();
    // Back and Forward page the cart display through the library (and repeat while held); the
    // step label below them shows how far one page goes and a press takes the next step. The
    // step's own panel stays hidden under its label.
    const struct {
        const char* name;
        ScreenRect d;
        const char* caption;
    } pagers[] = {{"pnlBackDirectory", {330, 3, 28, 17}, "<"},
                  {"pnlForwardDirectory", {360, 3, 28, 17}, ">"}};
    for (const auto& [name, d, caption] : pagers) {
        auto* b = make(dir, name, d, caption);
        look_.apply(*b, kButtonOff, kWhite, Bevel::Raised, 10, "plain", true);
    }
    auto* shiftPanel = make(dir, "pnlDirectoryShift", {330, 22, 58, 17});
    look_.apply(*shiftPanel, kButtonOff, kWhite, Bevel::Lowered);
    shiftPanel->hide();
    auto* shift = make(dir, "lblDirectoryShift", {330, 22, 58, 17}, "1");
    look_.apply(*shift, kButtonOff, kWhite, Bevel::Raised, 9, "plain", true);

    for (int r = 1; r <= 30; ++r) {
        const int top = kRowTop + (r - 1) * kRowHeight;
        auto* row = make(Panel30_, ("pnl" + std::to_string(r) + "List").c_str(),
                         {0, top, kListWidth, kRowHeight});
        listRowPanels_[r] = row;
        look_.apply(*row, kWhite, std::nullopt, Bevel::None);
        // Columns: cart number, title, runtime, text, and the date mark.
        const struct {
            int first; // the label number of row 1
            ScreenRect d;
        } columns[] = {{1, {2, 0, 60, kRowHeight}},
                       {61, {64, 0, 170, kRowHeight}},
                       {31, {236, 0, 48, kRowHeight}},
                       {91, {286, 0, 102, kRowHeight}},
                       {262, {236, 0, 150, kRowHeight}}};
        for (int c = 0; c < 5; ++c) {
            auto* l = make(row, ("Label" + std::to_string(columns[c].first + r - 1)).c_str(),
                           columns[c].d);
            look_.apply(*l, std::nullopt, kBlack, Bevel::None, 10, "plain", c == 1);
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            listColumnLabels_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = l;
        }
        listColumnLabels_[4][static_cast<std::size_t>(r)]->hide();
    }
    const int below = kRowTop + 30 * kRowHeight + 2;
    auto* back = make(Panel30_, "pnlBackJingles", {0, below, 120, 24});
    auto* bank = make(Panel30_, "pnlJinglesInd", {122, below, 146, 24}, "JINGLES   1");
    auto* forward = make(Panel30_, "pnlForwardJingles", {270, below, 120, 24});
    look_.apply(*bank, kButtonOff, kWhite, Bevel::Raised, 11, "plain", true);
    for (auto* b : {back, forward}) {
        look_.apply(*b, kButtonOff, kWhite, Bevel::Raised, 11, "plain", true);
        picture(b, b == back ? "imgBackJinglesBlue" : "imgForwardJinglesBlue", Texture::Blue);
    }
    auto* lblBack = make(back, "lblBack", {0, 0, 120, 24}, "BACK");
    auto* lblForward = make(forward, "lblForward", {0, 0, 120, 24}, "FORWARD");
    for (auto* l : {lblBack, lblForward})
        look_.apply(*l, std::nullopt, kWhite, Bevel::None, 11, "plain", true);
    auto* error = make(Panel30_, "lblerror", {0, below + 26, kListWidth - 34, 10});
    look_.apply(*error, std::nullopt, kRed, Bevel::None, 8);
    // The signal generator's image (`OpenGenPnl`).
    auto* generator = make(Panel30_, "siggenimage", {kListWidth - 32, below + 26, 32, 10}, "GEN");
    look_.apply(*generator, kButtonOff, kWhite, Bevel::Raised, 7, "plain", true);
}

void MainWindow::buildBottomStrip() {
    auto* strip = make(pnlcenter_, "pnlBottomStrip", {0, kWorkHeight, 801, 64});
    look_.apply(*strip, kBlack, std::nullopt, Bevel::None);
    picture(strip, "Image165", Texture::Background);
    auto* menu = make(strip, "Label297", {6, 8, 90, 30}, "MENU");
    look_.apply(*menu, kButtonOff, kWhite, Bevel::Raised, 14, "plain", true);
    auto* faders = make(strip, "Panel193", {102, 8, 100, 30}, "Slide Faders");
    look_.apply(*faders, kButtonOff, kWhite, Bevel::Raised, 11, "plain", true);
    auto* about = make(strip, "Label650", {208, 8, 110, 30}, "About Ombrix");
    look_.apply(*about, std::nullopt, kWhite, Bevel::None, 11, "plain", true);
    auto* frame = make(strip, "Bevel77", {206, 6, 114, 34});
    look_.apply(*frame, std::nullopt, std::nullopt, Bevel::Lowered);
    frame->hide();
    frame->lower();
    auto* fade = make(strip, "Panel188", {326, 8, 60, 30}, "Fade");
    look_.apply(*fade, kButtonOff, kWhite, Bevel::Raised, 12, "plain", true);
    auto* check = make(strip, "lblCheckSchedule", {390, 8, 86, 30}, "Check Schedule");
    look_.apply(*check, kButtonOff, kWhite, Bevel::Raised, 9, "plain", true);
    check->setWordWrap(true);
    auto* station = make(strip, "lblStationName", {480, 8, 134, 30});
    look_.apply(*station, std::nullopt, kAqua, Bevel::None, 16, "plain", true);
    auto* search = make(pnlcenter_, "pnlSearch", {670, kWorkHeight + 8, 126, 30});
    look_.apply(*search, kWhite, kBlack, Bevel::Lowered, 13, "plain", true);
    auto* space = make(pnlcenter_, "lblSpace", {620, kWorkHeight + 8, 46, 30}, "SPACE");
    look_.apply(*space, kButtonOff, kWhite, Bevel::Raised, 9, "plain", true);
    auto* keyboard = make(pnlcenter_, "pnlKeyboard", {613, kWorkHeight, 208, 45});
    look_.apply(*keyboard, kDarkBlue, std::nullopt, Bevel::None);
    keyboard->hide();
    // Every change of its text, typed or emptied by a sort choice, searches (Edit29Change).
    edit29_ = placed(new QLineEdit(pnlcenter_), "edit29", QRect(620, kWorkHeight + 42, 176, 19));
    connect(edit29_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (searchKeyboard_)
            searchKeyboard_->searchFieldTyped(text.toStdString());
    });
}

void MainWindow::buildLogDisplay() {
    pnlLogDisplayShadow_ =
        make(pnlcenter_, "pnlLogDisplayShadow", {0, 0, kStackWidth, kWorkHeight});
    look_.apply(*pnlLogDisplayShadow_, kBlack, std::nullopt, Bevel::None);
    pnlLogDisplayShadow_->hide();
    pnlLogDisplay_ = make(pnlcenter_, "pnlLogDisplay", {0, 0, kStackWidth, kWorkHeight});
    look_.apply(*pnlLogDisplay_, kDarkBlue, std::nullopt, Bevel::None);
    pnlLogDisplay_->hide();
    auto* image8 = make(pnlLogDisplay_, "Image8", {0, 0, kStackWidth, 96});
    image8->setPixmap(MainLook::texture(Texture::Blue));
    image8->setScaledContents(true);
    // The left column holds MENU and the three screen selectors; the right part the screen's
    // heading, over which the scheduler's event manager `myeventpnl` (110, 8) lies.
    auto* menu = make(pnlLogDisplay_, "Label495", {6, 6, 98, 22}, "MENU");
    look_.apply(*menu, kButtonOff, kWhite, Bevel::Raised, 12, "plain", true);
    const std::pair<const char*, const char*> selectors[] = {{"pnlLogSelect", "PLAY LOG"},
                                                             {"pnlRecorderSelect", "RECORDER"},
                                                             {"pnlKN4SchedSelect", "SCHEDULER"}};
    for (int i = 0; i < 3; ++i) {
        auto* s =
            make(pnlLogDisplay_, selectors[i].first, {6, 31 + 21 * i, 98, 19}, selectors[i].second);
        look_.apply(*s, kButtonOff, kWhite, Bevel::Raised, 10, "plain", true);
    }
    auto* heading = make(pnlLogDisplay_, "Label539", {110, 8, 296, 84});
    look_.apply(*heading, 0xFF0000, kWhite, Bevel::None, 16, "plain", true);

    // The log screen.
    auto* log = make(pnlLogDisplay_, "logpnl", {0, 96, kStackWidth, 440});
    look_.apply(*log, kSilver, std::nullopt, Bevel::None);
    picture(log, "Image167", Texture::Grey);
    auto* logHeading = make(log, "Label762", {8, 4, 200, 24}, "Play Logs");
    look_.apply(*logHeading, std::nullopt, kBlack, Bevel::None, 14, "plain", true);
    logHeading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* logHelp = make(log, "loghelpbtn", {370, 4, 30, 24}, "?");
    look_.apply(*logHelp, kButtonOff, kWhite, Bevel::Raised, 13, "plain", true);
    // The log screen's own controls (the links' window).
    logScreen_ = new links::LogScreenWindow(*log, *pnlLogDisplay_, *frameLook_);

    // The scheduler screen (the schedules' own), its event manager, the air-schedule screen and
    // the week-selection panel.
    auto* sched = make(pnlLogDisplay_, "schedulepnl", {0, 96, kStackWidth, 440});
    look_.apply(*sched, kSilver, std::nullopt, Bevel::None);
    picture(sched, "schedulepnlmainimage", Texture::Grey);
    scheduler_ = new schedules::SchedulerScreen(*sched, *pnlLogDisplay_, *frameLook_);
    strKN4Sched_ = &scheduler_->gridTable();
    airSchedulePanel_ = new schedules::AirSchedulePanel(*pnlLogDisplay_, *frameLook_);
    weekPanel_ = new schedules::WeekSelectionPanel(*pnlLogDisplay_, *Label597_,
                                                   scheduler_->weekLabel(), *frameLook_);
    reportsPanel_ = new schedules::ScheduleReportsPanel(*pnlLogDisplay_, *frameLook_);
    scheduler_->openAirSchedule = [this] { airSchedulePanel_->toggle(); };
    scheduler_->openWeekSelection = [this] { weekPanel_->toggle(); };
    scheduler_->showHintLine = [this](const std::string& text) {
        if (station_)
            station_->screen.hints().setHint(text);
    };

    // The recorder screen.
    auto* rec = make(pnlLogDisplay_, "recorderpnl", {0, 96, kStackWidth, 440});
    look_.apply(*rec, kSilver, std::nullopt, Bevel::None);
    picture(rec, "Image26", Texture::Grey);
    auto* recHeading = make(rec, "Label368", {8, 4, 300, 24}, "Recorder");
    look_.apply(*recHeading, std::nullopt, kBlack, Bevel::None, 14, "plain", true);
    recHeading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* record = make(rec, "pnlRecorderRecord", {8, 40, 100, 30}, "RECORD");
    look_.apply(*record, kButtonOff, kWhite, Bevel::Raised, 12, "plain", true);
    record->setEnabled(false); // the recorder is not part of the frame yet
    auto* recHelp = make(rec, "recorderhelpbtn", {370, 4, 30, 24}, "?");
    look_.apply(*recHelp, kButtonOff, kWhite, Bevel::Raised, 13, "plain", true);
    log->raise();
}

void MainWindow::buildFloatingPanels() {
    // The drop shadow of the floating panels; Openpanel lays it behind the panel it shows.
    pnlschadow_ = make(pnlcenter_, "pnlschadow", {0, 0, 10, 10});
    look_.apply(*pnlschadow_, kShadowGrey, std::nullopt, Bevel::None);
    pnlschadow_->hide();

    // The program's own message panel and its shadow.
    pnlShadow_ = make(pnlcenter_, "pnlShadow", {0, 0, 10, 10});
    look_.apply(*pnlShadow_, kBlack, std::nullopt, Bevel::None);
    pnlShadow_->hide();
    pnlMessage_ = make(pnlcenter_, "pnlMessage", {268, 216, 265, 81});
    look_.apply(*pnlMessage_, kBlack, std::nullopt, Bevel::Raised);
    imgMessage_ = picture(pnlMessage_, "imgMessage", Texture::Red);
    lblMessage_ = make(pnlMessage_, "lblMessage", {8, 8, 249, 65});
    look_.apply(*lblMessage_, std::nullopt, kWhite, Bevel::None, 16, "script", true);
    lblMessage_->setWordWrap(true);
    pnlMessage_->hide();

    // The notice panel.
    mymessagepnl_ = make(pnlcenter_, "mymessagepnl", {0, 0, 420, 110});
    look_.apply(*mymessagepnl_, kDarkBlue, std::nullopt, Bevel::Raised);
    auto* noticeTitle = make(mymessagepnl_, "Label611", {8, 4, 300, 20}, "Message");
    look_.apply(*noticeTitle, std::nullopt, kWhite, Bevel::None, 12, "plain", true);
    noticeTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mymessagememo_ = placed(new QTextEdit(mymessagepnl_), "mymessagememo", QRect(8, 28, 404, 74));
    mymessagememo_->setReadOnly(true);
    auto* closeNotice = make(mymessagepnl_, "Image30", {392, 4, 20, 20}, "X");
    look_.apply(*closeNotice, kRed, kWhite, Bevel::Raised, 11, "plain", true);
    mymessagepnl_->hide();

    // The help topic panel.
    helppnl_ = make(pnlcenter_, "helppnl", {0, 0, 460, 440});
    look_.apply(*helppnl_, kDarkBlue, std::nullopt, Bevel::Raised);
    helplbl_ = make(helppnl_, "helplbl", {8, 4, 400, 22});
    look_.apply(*helplbl_, std::nullopt, kWhite, Bevel::None, 13, "plain", true);
    helplbl_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    RichEdit1_ = placed(new QTextEdit(helppnl_), "RichEdit1", QRect(8, 30, 444, 402));
    RichEdit1_->setReadOnly(true);
    auto* closeHelp = make(helppnl_, "Image44", {432, 4, 20, 20}, "X");
    look_.apply(*closeHelp, kRed, kWhite, Bevel::Raised, 11, "plain", true);
    helppnl_->hide();

    // The about panel of the contact strip.
    aboutpnl_ = make(pnlcenter_, "aboutpnl", {0, 0, 420, 300});
    look_.apply(*aboutpnl_, kDarkBlue, std::nullopt, Bevel::Raised);
    auto* aboutTitle = make(aboutpnl_, "Label649", {8, 4, 380, 22}, "About Kestrane-Ombrix");
    look_.apply(*aboutTitle, std::nullopt, kWhite, Bevel::None, 13, "plain", true);
    aboutTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    aboutrichedit_ = placed(new QTextEdit(aboutpnl_), "aboutrichedit", QRect(8, 30, 404, 262));
    aboutrichedit_->setReadOnly(true);
    auto* closeAbout = make(aboutpnl_, "Image104", {392, 4, 20, 20}, "X");
    look_.apply(*closeAbout, kRed, kWhite, Bevel::Raised, 11, "plain", true);
    aboutpnl_->hide();

    // The manual's help panel, shown while the help mode is grayed.
    pnlHelp_ = make(pnlcenter_, "pnlHelp", {436, 5, 365, 532});
    look_.apply(*pnlHelp_, kDarkBlue, std::nullopt, Bevel::Raised);
    auto* lblHelp = make(pnlHelp_, "lblHelp", {8, 4, 349, 24}, "Help");
    look_.apply(*lblHelp, kButtonOff, kWhite, Bevel::Raised, 14, "plain", true);
    rchHelp_ = placed(new QTextEdit(pnlHelp_), "rchHelp", QRect(8, 32, 349, 492));
    rchHelp_->setReadOnly(true);
    pnlHelp_->hide();

    // The opening panel: the start-up's progress until the sound set-up is done.
    openingpnl_ = make(pnlcenter_, "openingpnl", {430, 200, 350, 110});
    look_.apply(*openingpnl_, kBlack, std::nullopt, Bevel::Raised);
    picture(openingpnl_, "imgOpening", Texture::Blue);
    auto* openingTitle = make(openingpnl_, "Label640", {8, 10, 334, 34}, "Kestrane-Ombrix");
    look_.apply(*openingTitle, std::nullopt, kWhite, Bevel::None, 22, "script", true);
    openingFlash_ = make(openingpnl_, "flashlbl", {8, 56, 334, 40});
    look_.apply(*openingFlash_, std::nullopt, kAqua, Bevel::None, 13, "plain", true);
    openingpnl_->hide();

    // The main menu.
    MAINMENUPNL_ = make(pnlcenter_, "MAINMENUPNL", {3, 35, 164, 13 * 28 + 8});
    look_.apply(*MAINMENUPNL_, kBlack, std::nullopt, Bevel::Raised);
    picture(MAINMENUPNL_, "MAINMENUPICTURE3", Texture::Grey);
    for (int i = 0; i < 13; ++i) {
        auto* b = make(MAINMENUPNL_, kMenu[i].first, {4, 4 + 28 * i, 156, 26}, kMenu[i].second);
        menuColours_[static_cast<std::size_t>(i)] = i < 5 ? 0x800000 : (i < 9 ? kMaroon : 0x404040);
        look_.apply(*b, menuColours_[static_cast<std::size_t>(i)], kWhite, Bevel::Raised, 12,
                    "plain", true);
        menuButtons_[static_cast<std::size_t>(i)] = b;
        if (std::find_if(std::begin(kMenuNotBuilt), std::end(kMenuNotBuilt), [&](const char* n) {
                return std::string_view(n) == kMenu[i].first;
            }) != std::end(kMenuNotBuilt))
            b->setEnabled(false);
    }
    MAINMENUPNL_->hide();
    // The training demos, just below the menu's screens; shown and hidden with the menu.
    auto* training = make(pnlcenter_, "PlayaDemobtn", {7, 35 + 13 * 28 + 8, 156, 26}, "TRAINING");
    look_.apply(*training, 0x9F9F9F, kWhite, Bevel::Raised, 12, "plain", true);
    training->hide();

    // The demo's flashing pointer and the watchdog companion's lamp on the play-list panel.
    demopointer_ = make(pnlcenter_, "demopointer", {0, 0, 22, 22}, QString::fromUtf8("\u25E4"));
    look_.apply(*demopointer_, std::nullopt, 0xFF0000, Bevel::None, 16, "bold", true);
    demopointer_->hide();
    monitorLED_ = make(pnlStack_, "monitorLED", {394, 490, 9, 9});
    look_.apply(*monitorLED_, kAqua, std::nullopt, Bevel::None);
    monitorLED_->hide();
}

void MainWindow::buildLeds() {
    // Rows 4..6: each player's time panel; rows 10..12: the intro panels.
    for (int p = 1; p <= 3; ++p) {
        ledPanels_[kLedPlayer1Time + p - 1] =
            make(playerInfoPanels_[p], ("pnlLEDTime" + std::to_string(p)).c_str(), {4, 21, 80, 18});
        ledPanels_[kLedPlayer1Intro + p - 1] = make(
            playerInfoPanels_[p], ("pnlLEDIntro" + std::to_string(p)).c_str(), {20, 40, 44, 18});
    }
    ledPanel(ledPanels_[kLedClockRow], kLedClockRow,
             {{1, "LEDDigitClock1"},
              {2, "LEDDigitClock2"},
              {3, "LEDDigitClock3"},
              {4, "LEDDigitClock4"},
              {5, "LEDDigitClock5"},
              {6, "LEDDigitClock6"},
              {7, "LEDDigitClockColon1"},
              {8, "LEDDigitClockColon2"}});
    ledPanel(ledPanels_[kLedScheduleRow], kLedScheduleRow,
             {{1, "LEDDigitSchedTime1"},
              {2, "LEDDigitSchedTime2"},
              {3, "LEDDigitSchedTime3"},
              {4, "LEDDigitSchedTime4"},
              {5, "LEDDigitSchedTime5"},
              {6, "LEDDigitSchedTime6"},
              {7, "LEDDigitSchedTime7"},
              {8, "LEDDigitSchedTimeColon1"},
              {9, "LEDDigitSchedTimeColon2"},
              {10, "LEDDigitSchedTimePoint"}});
    const char* ind[] = {"One", "Two", "Three"};
    for (int p = 1; p <= 3; ++p) {
        const std::string t = "LEDDigit" + std::to_string(p) + "Time";
        const std::vector<std::string> timeNames{t + "1", t + "2",     t + "3",    t + "4",
                                                 t + "5", t + "Colon", t + "Point"};
        ledPanel(ledPanels_[kLedPlayer1Time + p - 1], kLedPlayer1Time + p - 1,
                 {{3, timeNames[0].c_str()},
                  {4, timeNames[1].c_str()},
                  {5, timeNames[2].c_str()},
                  {6, timeNames[3].c_str()},
                  {7, timeNames[4].c_str()},
                  {8, timeNames[5].c_str()},
                  {9, timeNames[6].c_str()}});
        const std::string n = std::string("LEDDigit") + ind[p - 1] + "Ind";
        const std::vector<std::string> indNames{n + "1", n + "2", n + "3", n + "4", n + "Colon"};
        ledPanel(ledPanels_[kLedPlayer1Ind + p - 1], kLedPlayer1Ind + p - 1,
                 {{3, indNames[0].c_str()},
                  {4, indNames[1].c_str()},
                  {5, indNames[2].c_str()},
                  {6, indNames[3].c_str()},
                  {7, indNames[4].c_str()}});
        const std::string i = "LEDDigit" + std::to_string(p + 3) + "Intro";
        const std::vector<std::string> introNames{i + "1", i + "2", i + "3", i + "Point"};
        ledPanel(ledPanels_[kLedPlayer1Intro + p - 1], kLedPlayer1Intro + p - 1,
                 {{5, introNames[0].c_str()},
                  {6, introNames[1].c_str()},
                  {7, introNames[2].c_str()},
                  {8, introNames[3].c_str()}});
    }
}

void MainWindow::ledPanel(QWidget* panel, int row,
                          const std::vector<std::pair<int, const char*>>& digits) {
    for (const auto& [position, name] : digits) {
        const LedKind kind = ledKindOf(row, position);
        auto* d =
            new platform::LedDigit(kind == LedKind::Colon   ? platform::LedDigit::Kind::Colon
                                   : kind == LedKind::Point ? platform::LedDigit::Kind::Point
                                                            : platform::LedDigit::Kind::Figure,
                                   panel);
        d->setObjectName(name);
        leds_[static_cast<std::size_t>(row)][static_cast<std::size_t>(position)] = d;
    }
}

// =============================================================================================
// The creation steps.
// =============================================================================================

void MainWindow::fillPortList(const std::vector<std::string>& names) {
    cbports_->clear();
    for (const auto& n : names)
        cbports_->addItem(QString::fromStdString(n));
    if (cbports_->count() > 0)
        cbports_->setCurrentIndex(0);
}

void MainWindow::showLibrarySize(const std::string& text) {
    Label662_->setText(QString::fromStdString(text));
}

void MainWindow::showRemoteRoot(const std::string& text) {
    Label597_->setText(QString::fromStdString(text));
    Label597_->show();
}

void MainWindow::hideRemoteRoot() {
    Label597_->hide();
}

void MainWindow::AssignArraysInFormCreate() {
    // The control tables are filled as the controls are made; here the fixed captions and
    // colours they start with.
    mainControlGroups_.clear();
    for (const char* name :
         {"pnlStack", "pnlList", "pnlStackOptions", "pnlDirectoryPanel", "pnlPlayOneInd",
          "pnlPlayTwoInd", "pnlPlayThreeInd", "pnlPause", "pnlClear", "pnlOptions", "pnlCut",
          "pnl1", "pnl500", "pnlJinglesCopy", "pnlKeyboard", "pnlSearch", "pnlLogDisplay"})
        if (QWidget* w = named(name))
            mainControlGroups_.push_back(w);
    auto* automation = named("pnlAutomation");
    static_cast<QLabel*>(automation)->setText("START AUTOMATION");
    look_.setBackground(*automation, kMaroon);
    for (int n = 1; n <= 6; ++n) {
        look_.setBackground(*playerIndPanels_[n],
                            kIndicatorColours[static_cast<std::size_t>(n - 1)]);
        playerPanels_[n]->setText(n <= 3 ? QString("PLAY   %1").arg(n) : QString());
    }
    for (int r = 1; r <= 30; ++r)
        for (int c = 0; c < 5; ++c)
            listColumnLabels_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]->clear();
    for (const char* name :
         {"lblCartDirectory", "lblTimeDirectory", "lblTextDirectory", "lblTitleDirectory"})
        static_cast<QLabel*>(named(name))->clear();
    look_.setBackground(*named("PL5"), kStatusLed);
}

void MainWindow::PositionObjectsInFormCreate() {
    for (const DesignPlace& p : fixedDesignPlaces()) {
        QWidget* w = named(p.control);
        if (!w)
            continue;
        QRect d = w->property("design").toRect();
        d.moveTo(p.left, p.top);
        if (p.width >= 0)
            d.setWidth(p.width);
        if (p.height >= 0)
            d.setHeight(p.height);
        w->setProperty("design", d);
        w->setGeometry(d);
    }
    // The message shadow follows the message panel.
    const QRect m = pnlMessage_->property("design").toRect();
    pnlShadow_->setProperty("design", m.translated(kMessageShadowOffset.x, kMessageShadowOffset.y));
    pnlMessage_->raise();
    static_cast<QLabel*>(named("pnlDate"))->setText("");
}

// Setting the sheet restyles every control of the window, a good part of a second on a slow PC:
// steps that paint many controls (each perhaps in a tone new to the sheet) apply it once, at
// their end. Nothing draws in between.
class MainWindow::LookBatch {
public:
    explicit LookBatch(MainWindow& window) : window_(window) { ++window_.lookBatches_; }
    ~LookBatch() {
        if (--window_.lookBatches_ == 0)
            window_.applyLook();
    }
    LookBatch(const LookBatch&) = delete;
    LookBatch& operator=(const LookBatch&) = delete;

private:
    MainWindow& window_;
};

void MainWindow::ScaleForm() {
    const LookBatch batch(*this);
    // 1.-3. The design size; the flat look; the highlight colour is white.
    resize(kDesignWidth, kDesignHeight);
    SetUpForContemporaryScreenDisplay();
    // 4.-5. One factor for the whole window.
    screenScale_ = screenScaleFor(screen_.width(), screen_.height());
    permille_ = scalePermille(screenScale_);
    look_.setPermille(permille_);
    scaleWindow();
    // 7.-10. The full-screen frame.
    fullScreenFrame(false);
    placeLedPanels();
}

void MainWindow::scaleWindow() {
    for (QWidget* w : central_->findChildren<QWidget*>()) {
        const QVariant design = w->property("design");
        if (design.isValid()) {
            const QRect d = design.toRect();
            const ScreenRect r = scaledRect({d.x(), d.y(), d.width(), d.height()}, permille_);
            w->setGeometry(r.left, r.top, r.width, r.height);
        }
    }
    // Pictures fill their parents.
    for (QWidget* w : central_->findChildren<QWidget*>())
        if (w->property("fillsParent").toBool() && w->parentWidget())
            w->setGeometry(w->parentWidget()->rect());
    applyLook();
}

void MainWindow::fullScreenFrame(bool fullHeight) {
    const int sw = screen_.width();
    const int sh = screen_.height();
    look_.setBackground(*pnlcenter_, kBlack);
    look_.setBackground(*Panel30_, kBlack);
    look_.setBackground(*pnlList_, kBlack);
    central_->setProperty("tone", look_.tone(kWindowColour));
    setGeometry(0, 0, sw, fullHeight ? sh : sh - 1);
    resize(sw, fullHeight ? sh : sh - 1);
    central_->resize(size());
    // 8. The working area: centred, never left of the screen.
    const int width = pnlList_->x() + Panel30_->x() + Panel30_->width();
    pnlcenter_->setGeometry(centredLeft(sw, width), 2, width, height());
    // 9.-10. The black panel behind everything, with the background picture.
    pnlleft_->setGeometry(0, 0, sw, sh);
    pnlleft_->lower();
    pnlleft_->show();
    look_.setBackground(*pnlleft_, kBlack);
    for (QLabel* p : {static_cast<QLabel*>(named("mainbackgroundimage")),
                      static_cast<QLabel*>(named("rightBGimage"))})
        if (p)
            p->setGeometry(p->parentWidget()->rect());
    applyLook();
}

void MainWindow::placeLedPanels() {
    // The player time and intro panels stand over the time and intro labels of players 1..3.
    for (int p = 1; p <= 3; ++p) {
        const QRect t = playerTimeLabels_[p]->geometry();
        ledPanels_[kLedPlayer1Time + p - 1]->setGeometry(t.x() - t.width() / 4, t.y(),
                                                         t.width() * 5 / 4, t.height());
        // ss.t needs two thirds of the label.
        const QRect i = playerIntroExtroLabels_[p]->geometry();
        ledPanels_[kLedPlayer1Intro + p - 1]->setGeometry(i.x(), i.y(), i.width() * 2 / 3,
                                                          i.height());
    }
    for (int row = kLedClockRow; row <= kLedRows; ++row)
        layoutLeds(row);
}

void MainWindow::layoutLeds(int row) {
    QLabel* panel = ledPanels_[static_cast<std::size_t>(row)];
    if (!panel)
        return;
    int first = 1, last = 10;
    if (row == kLedClockRow)
        last = 8;
    else if (row >= kLedPlayer1Time && row < kLedPlayer1Ind)
        first = 3, last = 9;
    else if (row >= kLedPlayer1Ind && row < kLedPlayer1Intro)
        first = 3, last = 7;
    else if (row >= kLedPlayer1Intro)
        first = 5, last = 8;
    const LedPlacement place = LEDSizes(panel->width(), panel->height(), row, first, last);
    const int w = kLedSizeWidths[static_cast<std::size_t>(place.size)];
    const int h = kLedSizeHeights[static_cast<std::size_t>(place.size)];
    for (int p = first; p <= last; ++p) {
        platform::LedDigit* d = leds_[static_cast<std::size_t>(row)][static_cast<std::size_t>(p)];
        if (!d)
            continue;
        const int left = place.left[static_cast<std::size_t>(p)].value_or(0);
        const bool figure = d->kind() == platform::LedDigit::Kind::Figure;
        d->setGeometry(left, place.top, figure ? w : std::max(2, 3 * place.digitWidth / 4), h);
    }
    ledRowChanged(row);
}

void MainWindow::PositionObjectsInFormCreateAfterScaleby() {
    // The week grid's columns as fractions of its width, the titles over them.
    const auto columns = scheduleGridColumns(strKN4Sched_->width());
    for (int c = 0; c < 8; ++c)
        strKN4Sched_->setColumnWidth(c, columns[static_cast<std::size_t>(c)]);
    const auto lefts = scheduleGridTitleLefts(strKN4Sched_->x(), columns);
    for (int t = 0; t < 8; ++t)
        if (QWidget* title = named(("ttl" + std::to_string(t + 1)).c_str()))
            title->move(lefts[static_cast<std::size_t>(t)], title->y());
    strKN4Sched_->verticalHeader()->setDefaultSectionSize(scaledLength(16, permille_));
    for (const char* name : {"myeventpnl", "MAINMENUPNL"})
        if (QWidget* w = named(name))
            homePositions_[name] = {w->x(), w->y()};
}

void MainWindow::applySchedulingLayout() {
    if (QWidget* back = named("returntoombrixbtn"))
        back->show();
    fullScreenFrame(true);
}

void MainWindow::CompileasSchedule() {
    // 1.-2. The air controls go; the scheduler screen shows.
    MAINMENUPNL_->hide();
    for (const char* name :
         {"eventlistbox", "sourcelistbox", "triggerlistbox", "neweventpnl", "biglittlebtn"})
        if (QWidget* w = named(name))
            w->hide();
    named("schedulepnl")->raise();
    named("schedulepnl")->show();
    // 3.-4. The selectors, the menu label "LOGS", the disabled "Air" button without caption.
    look_.setBevel(*named("pnlLogSelect"), Bevel::Raised);
    look_.setBevel(*named("pnlRecorderSelect"), Bevel::Raised);
    look_.setBevel(*named("pnlKN4SchedSelect"), Bevel::Lowered);
    pnlLogDisplay_->raise();
    pnlLogDisplay_->show();
    static_cast<QLabel*>(named("Label495"))->setText("LOGS");
    static_cast<QLabel*>(named("Label539"))->setText("SCHEDULER");
    auto* air = static_cast<QLabel*>(named("pnlKN4SchedOpen"));
    air->setEnabled(false);
    air->setText("");
    look_.setBevel(*air, Bevel::Lowered);
    // 5.-6. The scheduling frame with the grey background; the display at the working area's
    // left; the opening panel on the display.
    fullScreenFrame(true);
    static_cast<QLabel*>(named("mainbackgroundimage"))->setPixmap(MainLook::texture(Texture::Grey));
    static_cast<QLabel*>(named("Image8"))->setPixmap(MainLook::texture(Texture::Grey));
    currentScreen_ = "Schedule";
    scheduler_->showEventManager(true);
    pnlLogDisplay_->move(0, pnlLogDisplay_->y());
    openingpnl_->setParent(pnlLogDisplay_);
    openingpnl_->move((pnlLogDisplay_->width() - openingpnl_->width()) / 2,
                      (pnlLogDisplay_->height() - openingpnl_->height()) / 2);
    openingpnl_->raise();
}

void MainWindow::ChangeParents() {
    for (const DisplayParent& d : kDisplayParents) {
        QWidget* panel = named(d.panel);
        if (!panel)
            continue; // a panel of a screen not built yet
        QWidget* parent = std::string_view(d.parent).empty() ? central_ : named(d.parent);
        if (parent && panel->parentWidget() != parent) {
            const bool hidden = panel->isHidden();
            panel->setParent(parent);
            panel->setVisible(!hidden);
        }
    }
}

void MainWindow::useHighlightColorOnEditPanels() {
    for (const char* name : {"pnlClear", "pnlPause", "pnlCut", "pnlPreview", "pnlPreviewLast"}) {
        look_.setBackground(*named(name), kToolColour);
        look_.setInk(*named(name), kBlack);
    }
}

void MainWindow::SetUpForContemporaryScreenDisplay() {
    if (flatLookApplied_)
        return;
    flatLookApplied_ = true;
    // 1. The schedule time goes; the clock strip and the stack are flat.
    ledPanels_[kLedScheduleRow]->hide();
    for (const char* name : {"pnlStack", "newmeterpnl"})
        look_.apply(*named(name), kDarkBlue, std::nullopt, Bevel::None);
    for (const char* name : {"Panel30", "pnlList", "optionbtnpnl", "pnlDateTime"})
        look_.apply(*named(name), kBlack, std::nullopt, Bevel::None);
    // 3. Flat buttons with a raised edge; the edit tools white.
    for (const char* name : {"Label297", "pnl1", "pnlBack", "pnlForward", "pnl500", "pnlAutomation",
                             "pnlJinglesInd", "pnlBackJingles", "pnlForwardJingles"})
        look_.setBevel(*named(name), Bevel::Raised);
    for (int n = 1; n <= 6; ++n) {
        look_.setBevel(*playerPanels_[n], Bevel::Raised);
        look_.setBevel(*playerInfoPanels_[n], Bevel::Raised);
        look_.setBevel(*playerIndPanels_[n], Bevel::None);
    }
    useHighlightColorOnEditPanels();
    // 6. The directory-update LED into the clock strip; the sound-card LED hidden.
    named("PL5")->show();
    named("soundcardled")->hide();
    // 9. The log's heading on blue.
    look_.setBackground(*named("Label539"), 0xFF0000);
    look_.setInk(*named("Label539"), kWhite);
    look_.setBackground(*named("pnlForward"), kButtonOff);
}

// =============================================================================================
// Looks.
// =============================================================================================

void MainWindow::applyLook() {
    if (lookBatches_ > 0)
        return;
    // Every tone the window can take is known before the sheet is built.
    for (int c = 1; c <= 36; ++c)
        look_.tone(automation::animationColour(c));
    if (look_.changed() || styleSheet().isEmpty())
        setStyleSheet(look_.styleSheet());
}

void MainWindow::showPlayerPanelColours(const std::array<ColourValue, 7>& colours) {
    for (int n = 1; n <= 6; ++n)
        playerPanelColours_[static_cast<std::size_t>(n)] = colours[static_cast<std::size_t>(n - 1)];
    playerPanelColours_[7] = colours[6];
    for (int n = 1; n <= 6; ++n)
        look_.tone(colours[static_cast<std::size_t>(n - 1)]);
    look_.tone(colours[6]);
    applyLook();
    refreshPlayers();
    look_.setBackground(*named("pnlPlayDirectory"), colours[6]);
}

void MainWindow::showCartWallColours(const std::array<ColourValue, 30>& colours) {
    // The rows take these colours while they show the cart wall; the directory's rows, which
    // the list shows after a scan, are white.
    for (int r = 1; r <= 30; ++r) {
        rowColours_[static_cast<std::size_t>(r)] = colours[static_cast<std::size_t>(r - 1)];
        look_.tone(colours[static_cast<std::size_t>(r - 1)]);
    }
    applyLook();
}

void MainWindow::showListRowColours(const std::array<ColourValue, 30>& colours) {
    for (const ColourValue c : colours)
        look_.tone(c);
    applyLook();
    for (int r = 1; r <= 30; ++r)
        look_.setBackground(*listRowPanels_[r], colours[static_cast<std::size_t>(r - 1)]);
}

void MainWindow::showPlayerColours(const std::array<ColourValue, 3>& colours) {
    for (int p = 1; p <= 3; ++p) {
        playerColours_[static_cast<std::size_t>(p)] = colours[static_cast<std::size_t>(p - 1)];
        look_.tone(colours[static_cast<std::size_t>(p - 1)]);
    }
    applyLook();
    refreshPlayers();
}

void MainWindow::showTextures(bool shown) {
    for (const char* name :
         {"imgList", "imgStackBackground", "imgStackButtons", "imgStackOptions", "imgDirectory"})
        if (QWidget* w = named(name))
            w->setVisible(shown);
}

// =============================================================================================
// The display glue's view.
// =============================================================================================

void MainWindow::showMainControlsEnabled(bool enabled) {
    for (QWidget* w : mainControlGroups_)
        w->setEnabled(enabled);
    for (const char* name : {"pnlClock", "pnlScheduleTime", "pnlDate"})
        named(name)->setEnabled(enabled);
    if (enabled)
        for (const char* name : {"pnlPreview", "pnlPreviewLast"})
            named(name)->setEnabled(true);
}

void MainWindow::showMessagePanel(const std::string& text, int style) {
    lblMessage_->setText(labelText(text));
    if (style >= 1 && style <= 4) {
        imgMessage_->setPixmap(
            MainLook::texture(style == 1 || style == 3 ? Texture::Red : Texture::Blue));
        const bool script = style >= 3;
        lblMessage_->setProperty("face", script ? "script" : "plain");
        lblMessage_->setProperty("fontpx", script ? "16" : "12");
        lblMessage_->style()->unpolish(lblMessage_);
        lblMessage_->style()->polish(lblMessage_);
    }
    const QRect m = pnlMessage_->geometry();
    const int offset = scaledLength(kMessageShadowOffset.x, permille_);
    pnlShadow_->setGeometry(m.translated(offset, offset));
    pnlShadow_->show();
    pnlShadow_->raise();
    pnlMessage_->show();
    pnlMessage_->raise();
}

// The display glue hides the message when it closes; the main clock asks the same of its view
// when the message has shown its time, and then the display glue closes it.
void MainWindow::hideMessagePanel() {
    pnlMessage_->hide();
    pnlShadow_->hide();
    if (!station_)
        return;
    station_->clock.messageClosed();
    if (station_->screen.messageShown())
        station_->screen.closeMessageAfterItsTime();
}

void MainWindow::showNotice(const std::string& text) {
    mymessagememo_->setPlainText(labelText(text));
    const ScreenPoint at =
        centredPanel(width(), height(), mymessagepnl_->width(), mymessagepnl_->height());
    mymessagepnl_->move(at.x, at.y);
    mymessagepnl_->raise();
    mymessagepnl_->show();
}

void MainWindow::showCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void MainWindow::showHelpPanel(bool shown) {
    pnlHelp_->setVisible(shown);
    if (shown)
        pnlHelp_->raise();
}

void MainWindow::focusMainPanel() {
    pnlcenter_->setFocus();
}

void MainWindow::ledRowChanged(int row) {
    if (!station_ || row < 1 || row > kLedRows)
        return;
    const LedReadouts& leds = station_->screen.leds();
    for (int p = 1; p <= kLedPositions; ++p) {
        platform::LedDigit* d = leds_[static_cast<std::size_t>(row)][static_cast<std::size_t>(p)];
        if (!d)
            continue;
        const LedDigit& state = leds.digit(row, p);
        d->setValue(state.value);
        d->setColours(MainLook::qcolour(state.lit), MainLook::qcolour(state.unlit),
                      MainLook::qcolour(state.background));
        d->setVisible(state.visible);
    }
    // An indicator's square takes the colour its figures stand on.
    if (row >= kLedPlayer1Ind && row < kLedPlayer1Intro)
        look_.setBackground(*ledPanels_[static_cast<std::size_t>(row)],
                            leds.digit(row, 3).background);
}

void MainWindow::showUnitStatus(const std::string& text, ColourValue colour) {
    auto* pg = static_cast<QLabel*>(named("pgpnl"));
    pg->setText(QString::fromStdString(text));
    if (text.empty()) {
        look_.setBackground(*pg, kBlack);
    } else {
        look_.setBackground(*pg, kBlack);
        look_.setInk(*pg, colour);
    }
}

void MainWindow::showTimePanel(const TimePanel& panel) {
    auto* time = static_cast<QLabel*>(named("newlooktimepnl"));
    time->setText(QString::fromStdString(panel.time));
    time->show();
    auto* call = static_cast<QLabel*>(named("calllbl"));
    call->setText(QString::fromStdString(panel.callLetters));
    call->setVisible(!panel.callLetters.empty());
    named("randomlbl")->setVisible(panel.randomShown);
}

void MainWindow::toggleEngineWindow() {
    // The engine keeps whether its window shows (the setup save writes it); the window follows.
    if (engineWindow_)
        engineWindow_->toggleShown();
}

bool MainWindow::engineWindowShown() const {
    return engineWindow_ && engineWindow_->isVisible();
}

void MainWindow::showHelpTopic(const std::string& caption,
                               const std::optional<std::string>& richText) {
    if (richText)
        platform::showRichText(*RichEdit1_, *richText);
    helplbl_->setText(QString::fromStdString(caption));
}

// =============================================================================================
// The clocks' view.
// =============================================================================================

void MainWindow::maximiseMainWindow() {
    setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::showClockLed(std::int32_t sysTenths) {
    if (station_)
        station_->screen.showClockTime(sysTenths);
}

void MainWindow::showDate(const std::string& dateText) {
    static_cast<QLabel*>(named("pnlDate"))->setText(QString::fromStdString(dateText));
}

void MainWindow::showNextEventLabels(const automation::NextEventLabels& labels) {
    auto* caption = static_cast<QLabel*>(named("nexttimelbl"));
    caption->setText(QString::fromStdString(labels.caption));
    look_.setInk(*caption, labels.captionColour);
    static_cast<QLabel*>(named("newtimelbl"))->setText(QString::fromStdString(labels.time));
}

void MainWindow::statusLed(const std::string& led, std::uint32_t colour) {
    if (led != "PL5")
        return;
    if (QWidget* w = named("PL5"))
        look_.setBackground(*w, colour == automation::clockcolour::kStatusBackground ? kStatusLed
                                                                                     : colour);
}

void MainWindow::animate(int pos, std::uint32_t colour) {
    if (pos >= 1 && pos <= 6)
        look_.setBackground(*playerIndPanels_[pos], colour);
    look_.setBackground(*named("pnlAutomation"), colour);
    look_.setInk(*named("pnlAutomation"), inkFor(colour));
}

void MainWindow::holdRepeatClick(int button) {
    if (searchKeyboard_) {
        switch (button) {
        case automation::kHoldSearch:
            searchKeyboard_->backspaceRepeat();
            searchPanel_->refresh();
            return;
        case automation::kHoldDirBack:
            searchKeyboard_->pageBack();
            return;
        case automation::kHoldDirForward:
            searchKeyboard_->pageForward();
            return;
        case automation::kHoldDirShift:
            // Holding the step button brings the step back to 1.
            searchKeyboard_->resetStep();
            showDirectoryStep();
            return;
        default:
            break;
        }
    }
    stepList(button);
}

void MainWindow::showDirectoryStep() {
    static_cast<QLabel*>(named("lblDirectoryShift"))
        ->setText(QString::number(searchKeyboard_ ? searchKeyboard_->dirPageStep() : 1));
}

bool MainWindow::aboutShown() const {
    return about_ && about_->isVisible();
}

bool MainWindow::openingPanelShown() const {
    return !openingpnl_->isHidden();
}

bool MainWindow::messagePanelShown() const {
    return station_ && station_->screen.messageShown();
}

bool MainWindow::messageLabelFont() const {
    return station_ && station_->screen.messageInScript();
}

// =============================================================================================
// Automation's and the play list's views: what is on air and what comes next.
// =============================================================================================

void MainWindow::lookChanged(const automation::AutomationLook& look) {
    auto* button = static_cast<QLabel*>(named("pnlAutomation"));
    button->setText(QString::fromStdString(look.caption));
    look_.setBackground(*button, look.colour);
    look_.setInk(*button, inkFor(look.colour));
    for (int n = 1; n <= 6; ++n)
        look_.setBackground(*playerIndPanels_[n],
                            look.playerIndicators[static_cast<std::size_t>(n - 1)]);
}

void MainWindow::playerIndicator(int, bool) {
    if (station_)
        paintTools();
}

void MainWindow::showPlayerTimes(int player, std::int32_t remainingTenths,
                                 std::int32_t introLeftTenths) {
    if (station_)
        station_->screen.showPlayerTimes(player, remainingTenths, introLeftTenths);
}

void MainWindow::lineChanged(int line) {
    if (!station_)
        return;
    // A playing line changes its time every player tick and nothing else: painting the whole
    // line again each time set every label, colour and LED of it to what they already were.
    if (line >= 1 && line <= 6) {
        const auto& painted = paintedLines_[static_cast<std::size_t>(line)];
        if (painted) {
            playback::ScreenLine now = station_->onAir.line(line);
            now.time = painted->time;
            if (now == *painted) {
                paintLineTime(line);
                return;
            }
        }
    }
    paintLine(line);
}

void MainWindow::rowChanged(int row) {
    if (station_)
        paintRow(row);
}

void MainWindow::toolsChanged() {
    if (station_)
        paintTools();
}

void MainWindow::refreshPlayers() {
    if (!station_)
        return;
    const LookBatch batch(*this);
    for (int line = 1; line <= 6; ++line)
        paintLine(line);
    paintLine(playback::OnAirScreen::kDirectory);
    for (int r = 1; r <= 30; ++r)
        paintRow(r);
    paintTools();
}

// =============================================================================================
// Power-up's and the start-up log's views.
// =============================================================================================

void MainWindow::showPowerupPosition(const std::string& text) {
    if (about_)
        about_->showPowerupPosition(text);
}

void MainWindow::showInitFilesPosition(const std::string& text) {
    if (about_)
        about_->showInitFilesPosition(text);
}

void MainWindow::arrangeScreen() {
    pnlschadow_->hide();
    if (QWidget* options = named("pnlOptionsSelect"))
        options->hide();
    // The event manager shows with the scheduler only (a scheduling PC opens on it).
    scheduler_->showEventManager(currentScreen_ == "Schedule");
    // The grid at Sunday 12 AM of the week power-up loaded.
    scheduler_->showFirstHourAsLoaded();
}

void MainWindow::showHelp(const std::string& rtf) {
    platform::showRichText(*rchHelp_, rtf);
}

void MainWindow::openingFinished() {
    soundSetupDone_ = true;
    openingpnl_->hide();
    // The first scan left the controls locked for the start-up: they work from here.
    if (libraryHold_)
        libraryHold_->set(false);
    if (about_)
        about_->hide();
}

bool MainWindow::messagePanelShowing() const {
    return !mymessagepnl_->isHidden();
}

void MainWindow::ShowMyMessage(const std::string& text) {
    if (station_)
        station_->screen.ShowMyMessage(text);
    else
        showNotice(text);
}

void MainWindow::showAboutProgress(const std::string& line) {
    if (about_)
        about_->showProgressLine(line);
}

void MainWindow::showOpeningProgress(const std::string& line) {
    openingFlash_->setText(QString::fromStdString(line));
}

void MainWindow::showOpeningPanel() {
    openingpnl_->show();
    openingpnl_->raise();
}

void MainWindow::hideOpeningPanel() {
    openingpnl_->hide();
}

void MainWindow::libraryLocksPanels(bool locked) {
    if (libraryHold_)
        libraryHold_->set(locked);
}

// =============================================================================================
// Attachment.
// =============================================================================================

void MainWindow::attachStation(const Station& station) {
    const LookBatch batch(*this);
    station_ = std::make_unique<Station>(station);
    libraryHold_ = std::make_unique<MainScreen::PanelsHold>(station.screen);
    for (int n = 1; n <= 6; ++n)
        playerPanelColours_[static_cast<std::size_t>(n)] =
            station.screen.playerPanelColours()[static_cast<std::size_t>(n - 1)];
    playerPanelColours_[7] = station.screen.playerPanelColours()[6];
    showCartWallColours(station.screen.cartWallColours());
    for (int row = kLedClockRow; row <= kLedRows; ++row)
        ledRowChanged(row);
    // The players' read-outs stand on no line until the screen puts them on one.
    for (int p = 1; p <= 3; ++p)
        placeLed(p, 0, false);
    refreshPlayers();
}

void MainWindow::detachStation() {
    libraryHold_.reset();
    openingLock_.reset();
    station_.reset();
}

void MainWindow::attachWindows(AboutWindow* about, TaggedTextWindow* taggedText,
                               playback::BriselWindow* engineWindow, QWidget* loadScreen) {
    about_ = about;
    taggedText_ = taggedText;
    engineWindow_ = engineWindow;
    loadScreen_ = loadScreen;
}

// =============================================================================================
// Floating panels and screens.
// =============================================================================================

void MainWindow::Openpanel(QWidget& panel) {
    if (!panel.isHidden()) {
        pnlschadow_->hide();
        panel.hide();
        return;
    }
    const ScreenPoint at = centredPanel(width(), height(), panel.width(), panel.height());
    panel.move(at.x, at.y);
    if (panel.parentWidget() == pnlschadow_->parentWidget()) {
        pnlschadow_->setGeometry(panel.x() + scaledLength(kPanelShadowOffset.x, permille_),
                                 panel.y() + scaledLength(kPanelShadowOffset.y, permille_),
                                 panel.width(), panel.height());
        // The original never shows the shadow it places; here it lies behind the panel.
        pnlschadow_->show();
        pnlschadow_->raise();
    }
    panel.raise();
    panel.show();
}

void MainWindow::showOnScreen(const std::string& screen) {
    chooseScreen(screen);
}

void MainWindow::chooseScreen(const std::string& screen) {
    arrangeFor(screen);
    showScreenWindow(screen == "Recorder" && recorderWindow_ ? ScreenWindow::Recorder
                                                             : ScreenWindow::Main);
}

void MainWindow::attachScreenWindows(recording::RecorderWindow* recorder, QWidget* library) {
    // The pointer goes home first: a window that is going away must not take it along.
    placePointerOn(*this);
    recorderWindow_ = recorder;
    libraryWindow_ = library;
}

void MainWindow::showLibraryScreen() {
    static_cast<QLabel*>(named("mainbackgroundimage"))->setPixmap(MainLook::texture(Texture::Grey));
    named("mainbackgroundimage")->show();
    openingpnl_->hide();
    MAINMENUPNL_->hide();
    if (libraryWindow_)
        showScreenWindow(ScreenWindow::Library);
}

void MainWindow::showScreenWindow(ScreenWindow shown) {
    QWidget* front = shown == ScreenWindow::Recorder  ? recorderWindow_.data()
                     : shown == ScreenWindow::Library ? libraryWindow_.data()
                                                      : this;
    if (!front)
        front = this;
    // The one in front shows before the others hide, so the desktop never shows none.
    if (front == recorderWindow_) {
        recorderWindow_->open();
    } else {
        front->show();
        front->raise();
        front->activateWindow();
    }
    for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(recorderWindow_),
                            libraryWindow_.data()})
        if (window && window != front)
            window->hide();
    placePointerOn(*front);
}

void MainWindow::arrangeFor(const std::string& screen) {
    // Leaving the scheduler, an unsaved change of the week is offered for saving; its panels
    // close.
    if (currentScreen_ == "Schedule" && screen != "Schedule") {
        scheduler_->leaving();
        scheduler_->showEventManager(false);
        airSchedulePanel_->close();
        if (weekPanel_->shown())
            weekPanel_->toggle();
    }
    currentScreen_ = screen;
    if (setupScreen_)
        setupScreen_->chooseScreen(screen);
    else if (station_)
        station_->screen.screenChosen(screen);
    MAINMENUPNL_->hide();
    const std::pair<const char*, const char*> selectors[] = {{"Log", "pnlLogSelect"},
                                                             {"Recorder", "pnlRecorderSelect"},
                                                             {"Schedule", "pnlKN4SchedSelect"}};
    for (const auto& [name, selector] : selectors)
        look_.setBevel(*named(selector), screen == name ? Bevel::Lowered : Bevel::Raised);
    if (screen == "Air") {
        pnlLogDisplay_->hide();
        pnlLogDisplayShadow_->hide();
        static_cast<QLabel*>(named("mainbackgroundimage"))
            ->setPixmap(MainLook::texture(Texture::Background));
        return;
    }
    static_cast<QLabel*>(named("mainbackgroundimage"))->setPixmap(MainLook::texture(Texture::Grey));
    QWidget* shown = named(screen == "Log"        ? "logpnl"
                           : screen == "Recorder" ? "recorderpnl"
                                                  : "schedulepnl");
    shown->raise();
    shown->show();
    if (screen == "Schedule") {
        if (const auto it = homePositions_.find("myeventpnl"); it != homePositions_.end())
            named("myeventpnl")->move(it->second.x, it->second.y);
        scheduler_->showEventManager(true);
    }
    if (screen == "Log")
        logScreen_->screenShown();
    static_cast<QLabel*>(named("Label539"))
        ->setText(screen == "Log"        ? "PLAY LOG"
                  : screen == "Recorder" ? "RECORDER"
                                         : "SCHEDULER");
    const ScreenPoint shadow =
        logDisplayShadow({pnlLogDisplay_->x() + pnlcenter_->x(), pnlLogDisplay_->y(),
                          pnlLogDisplay_->width(), pnlLogDisplay_->height()},
                         screen_.width(), screen_.height());
    pnlLogDisplayShadow_->setGeometry(shadow.x - pnlcenter_->x(), shadow.y, pnlLogDisplay_->width(),
                                      pnlLogDisplay_->height());
    pnlLogDisplayShadow_->show();
    pnlLogDisplayShadow_->raise();
    pnlLogDisplay_->raise();
    pnlLogDisplay_->show();
}

void MainWindow::hideMainMenu() {
    MAINMENUPNL_->hide();
}

void MainWindow::attachSetupScreen(SetupScreen* screen, library::SearchPanel* searchPanel,
                                   library::SearchKeyboard* keyboard) {
    setupScreen_ = screen;
    searchPanel_ = searchPanel;
    searchKeyboard_ = searchPanel ? keyboard : nullptr;
    showDirectoryStep();
    for (const char* name : {"setuppnlbtn", "helppnlbtn", "exitpnlbtn"})
        named(name)->setEnabled(screen != nullptr);
}

void MainWindow::toggleMainMenu() {
    if (aboutShown())
        return;
    if (!MAINMENUPNL_->isHidden()) {
        MAINMENUPNL_->hide();
        return;
    }
    if (const auto it = homePositions_.find("MAINMENUPNL"); it != homePositions_.end())
        MAINMENUPNL_->move(it->second.x, it->second.y);
    for (std::size_t i = 0; i < menuButtons_.size(); ++i)
        look_.setBackground(*menuButtons_[i], menuColours_[i]);
    // The mode buttons show the mode.
    const bool playList = !station_ || station_->onAir.playListMode();
    look_.setBackground(*menuButtons_[0], playList ? kRed : kModeGrey);
    look_.setBackground(*menuButtons_[1], playList ? kModeGrey : kRed);
    MAINMENUPNL_->raise();
    MAINMENUPNL_->show();
}

void MainWindow::openHelpTopic(HelpTopic topic) {
    if (station_)
        station_->screen.openHelpTopic(topic);
    Openpanel(*helppnl_);
}

void MainWindow::openAboutPanel() {
    aboutrichedit_->setPlainText("The About Ombrix Air.rtf file can not be found !");
    if (station_) {
        if (const auto text = station_->screen.aboutText()) {
            platform::showRichText(*aboutrichedit_, *text);
            static_cast<QLabel*>(named("Label649"))->setText("About Kestrane-Ombrix (Air mode)");
        }
    }
    Openpanel(*aboutpnl_);
}

void MainWindow::openTaggedTextOfPlayer(int row) {
    if (row < 1 || row > 6 || !taggedText_)
        return;
    const std::string& file = playerTagFiles_[static_cast<std::size_t>(row)];
    if (file.empty())
        return;
    taggedText_->open(playerCartLabels_[row]->text().toStdString(),
                      playerTitleLabels_[row]->text().toStdString(), file);
}

void MainWindow::stepList(int button) {
    if (!station_)
        return;
    if (button == automation::kHoldListUp)
        station_->onAir.scrollUp();
    else if (button == automation::kHoldListDown)
        station_->onAir.scrollDown();
    // The cart wall's paging buttons repeat with the main clock's repeat flag set.
    else if (button == automation::kHoldWallBack)
        station_->cartWall.pageBack(playback::PageButtons::Main, true);
    else if (button == automation::kHoldWallForward)
        station_->cartWall.pageForward(playback::PageButtons::Main, true);
    else if (button == automation::kHoldWall2Back)
        station_->cartWall.pageBack(playback::PageButtons::Copy, true);
    else if (button == automation::kHoldWall2Forward)
        station_->cartWall.pageForward(playback::PageButtons::Copy, true);
}

// =============================================================================================
// Events: hints, presses, clicks and keys.
// =============================================================================================

HintScreen MainWindow::hintScreen() const {
    HintScreen s;
    for (int n = 1; n <= 6; ++n) {
        PlayerFace& face = s.players[static_cast<std::size_t>(n - 1)];
        face.caption = playerPanels_[n]->text().toStdString();
        face.cartShown = !playerCartLabels_[n]->text().isEmpty();
        face.infoNavy =
            playerInfoPanels_[n]->property("tone").toString() == MainLook::toneName(kNavy);
        face.colourOf = n <= 3 && face.infoNavy ? n : 0;
        face.slotType = static_cast<QLabel*>(named(("imgCart_Type" + std::to_string(n)).c_str()))
                            ->text()
                            .toStdString();
    }
    for (int r = 1; r <= 30; ++r)
        s.rowHasCart[static_cast<std::size_t>(r - 1)] =
            !listColumnLabels_[0][static_cast<std::size_t>(r)]->text().isEmpty();
    s.playDirectoryCaption = static_cast<QLabel*>(named("pnlPlayDirectory"))->text().toStdString();
    s.automationOn = station_ && station_->engine.automationOn();
    s.menuLabelCaption = static_cast<QLabel*>(named("Label495"))->text().toStdString();
    s.schedulingPc = currentScreen_ == "Schedule" && !named("pnlKN4SchedOpen")->isEnabled();
    return s;
}

void MainWindow::mouseOverControl(QWidget& control) {
    if (!station_)
        return;
    // The hint of a figure of a read-out is the read-out's.
    QWidget* target = &control;
    if (qobject_cast<platform::LedDigit*>(target) && target->parentWidget())
        target = target->parentWidget();
    station_->screen.mouseOver(target->objectName().toStdString(), hintScreen());
    wallHovered(*target);
    // The hovered menu button turns aqua, the others take their own colours back.
    for (std::size_t i = 0; i < menuButtons_.size(); ++i)
        if (menuButtons_[i] == target) {
            for (std::size_t j = 0; j < menuButtons_.size(); ++j)
                look_.setBackground(*menuButtons_[j], j == i ? kAqua : menuColours_[j]);
        }
    // The "About Ombrix" label: aqua with its frame while the mouse is over it.
    auto* aboutLabel = named("Label650");
    if (target == aboutLabel) {
        look_.setBackground(*aboutLabel, kAqua);
        look_.setInk(*aboutLabel, kBlack);
        named("Bevel77")->show();
    } else if (target == named("pnlBottomStrip") || target == named("Image165")) {
        aboutLabel->setProperty("tone", QVariant());
        look_.setInk(*aboutLabel, kWhite);
        named("Bevel77")->hide();
    }
}

bool MainWindow::pressed(QWidget& control, Qt::MouseButton button) {
    const QString name = control.objectName();
    if (button == Qt::LeftButton && (wallPressed(control) || airPressed(control)))
        return true;
    auto lower = [&](const char* panel) { look_.setBevel(*named(panel), Bevel::Lowered); };
    if (name == "pnlBack" || name == "pnlForward") {
        lower(name.toLatin1().constData());
        const int hold = name == "pnlBack" ? automation::kHoldListUp : automation::kHoldListDown;
        stepList(hold);
        if (station_)
            station_->clock.setHold(hold, true);
        return true;
    }
    // The search screen's held buttons: one step on the press, then the main clock repeats it
    // until the release.
    if (searchKeyboard_ && button == Qt::LeftButton && libraryPressed(control))
        return true;
    if (name == "pnl1" || name == "pnl500" || name == "pnlClear" || name == "pnlCut" ||
        name == "pnlAutomation" || name == "pnlPlayDirectory" || name == "Label297" ||
        name == "Label495" || name.endsWith("Select") || name == "pnlKN4SchedOpen" ||
        name.endsWith("helpbtn") ||
        menuButtons_.end() != std::find(menuButtons_.begin(), menuButtons_.end(), &control)) {
        if (control.isEnabled())
            look_.setBevel(control, Bevel::Lowered);
        return false;
    }
    if (name == "pnlPause" || name == "pnlPreview") {
        look_.setBevel(control, Bevel::Raised);
        return false;
    }
    return false;
}

bool MainWindow::libraryPressed(QWidget& control) {
    const QString name = control.objectName();
    int hold = -1;
    if (name == "pnlBackDirectory" || name == "pnlForwardDirectory") {
        look_.setBevel(control, Bevel::Lowered);
        const bool back = name == "pnlBackDirectory";
        hold = back ? automation::kHoldDirBack : automation::kHoldDirForward;
        if (back)
            searchKeyboard_->pageBack(); // pnlBackDirectoryClick
        else
            searchKeyboard_->pageForward(); // pnlForwardDirectoryClick
    } else if (name == "lblDirectoryShift" || name == "pnlDirectoryShift") {
        searchKeyboard_->cycleStep(); // pnlDirectoryShiftClick
        showDirectoryStep();
        hold = automation::kHoldDirShift;
    } else if (name == "pnlSearch") {
        searchKeyboard_->backspacePressed(); // pnlSearchClick
        searchPanel_->refresh();
        hold = automation::kHoldSearch;
    } else {
        return false;
    }
    if (station_)
        station_->clock.setHold(hold, true);
    return true;
}

bool MainWindow::released(QWidget& control, Qt::MouseButton button) {
    const QString name = control.objectName();
    airReleased(control);
    if (station_) {
        for (int b = 0; b < automation::kHoldButtons; ++b)
            station_->clock.setHold(b, false);
        for (const auto buttons : {playback::PageButtons::Main, playback::PageButtons::Copy})
            for (const bool back : {true, false})
                station_->cartWall.holdPaging(buttons, back, false);
    }
    if (name == "pnlPause" || name == "pnlPreview") {
        look_.setBevel(control, Bevel::Lowered);
        return false;
    }
    if (MainLook::bevelOf(control) == Bevel::Lowered && name != "pnlKN4SchedOpen")
        look_.setBevel(control, Bevel::Raised);
    else if (name == "pnlKN4SchedOpen" && control.isEnabled())
        look_.setBevel(control, Bevel::Raised);
    // A right-click release on CLEAR clears the whole on-air play list after a question.
    if (name == "pnlClear" && button == Qt::RightButton && station_) {
        station_->playList.ClearOnAirPlayList(station_->dialogs, station_->log);
        return true;
    }
    return false;
}

bool MainWindow::clicked(QWidget& control) {
    const QString name = control.objectName();
    if (!control.isEnabled())
        return false;
    if (name == "pnlMessage" || name == "lblMessage" || name == "imgMessage") {
        if (station_)
            station_->screen.closeMessage();
        return false;
    }
    if (name == "Image30") {
        mymessagepnl_->hide();
        return false;
    }
    if (name == "Image44") {
        Openpanel(*helppnl_);
        return false;
    }
    if (name == "Image104") {
        Openpanel(*aboutpnl_);
        return false;
    }
    if (name == "lblHelp") {
        if (station_)
            station_->screen.closeHelpPanel();
        else
            pnlHelp_->hide();
        return false;
    }
    if (name == "Label297") {
        toggleMainMenu();
        return false;
    }
    if (name == "PlayaDemobtn") { // PlayaDemobtnClick
        MAINMENUPNL_->hide();
        look_.setBackground(control, 0x9F9F9F);
        look_.setInk(control, kWhite);
        if (demo_)
            demo_->PlayADemo("Start");
        return false;
    }
    if (name == "demopointer") {
        if (demo_)
            demo_->PlayADemo("Stop");
        return false;
    }
    if (name == "Label495") {
        if (currentScreen_ == "Schedule" && !named("pnlKN4SchedOpen")->isEnabled()) {
            // A scheduling PC toggles between the logs and the schedule.
            auto* label = static_cast<QLabel*>(named("Label495"));
            const bool toLogs = label->text() == "LOGS";
            label->setText(toLogs ? "SCHEDULE" : "LOGS");
            named(toLogs ? "logpnl" : "schedulepnl")->raise();
            return false;
        }
        toggleMainMenu();
        return false;
    }
    if (name == "Label650") {
        openAboutPanel();
        return false;
    }
    if (name == "LEDDigitClock1") { // LEDDigitClock1Click: the HTTP client window
        if (httpWindow_) {
            httpWindow_->show();
            httpWindow_->raise();
        }
        // In the test mode the clock-shift panel too.
        if (pcTools_)
            pcTools_->clockClicked();
        return false;
    }
    if (name == "LEDDigitClock2") { // LEDDigitClock2Click: the FTP window
        if (ftpWindow_) {
            ftpWindow_->show();
            ftpWindow_->raise();
        }
        return false;
    }
    if (name == "Panel92") {
        if (pcTools_)
            pcTools_->minMaxClicked();
        return false;
    }
    if (name == "newlooktimepnl") {
        if (station_)
            station_->screen.toggleClockMode();
        return false;
    }
    if (name == "airpnlbtn") {
        chooseScreen("Air");
        return false;
    }
    if (name == "schedpnlbtn" || name == "pnlKN4SchedSelect") {
        chooseScreen("Schedule");
        return false;
    }
    if (name == "logpnlbtn" || name == "pnlLogSelect") {
        chooseScreen("Log");
        return false;
    }
    if (name == "recordpnlbtn" || name == "pnlRecorderSelect") {
        chooseScreen("Recorder");
        return false;
    }
    if (setupScreen_ && (name == "setuppnlbtn" || name == "helppnlbtn" || name == "exitpnlbtn" ||
                         name == "aboutpnlbtn")) {
        MAINMENUPNL_->hide();
        if (name == "setuppnlbtn")
            setupScreen_->setupButtonPressed();
        else if (name == "helppnlbtn")
            setupScreen_->offerHelp();
        else if (name == "exitpnlbtn")
            setupScreen_->openLibrary();
        else
            setupScreen_->showAbout();
        return false;
    }
    if (name == "aboutpnlbtn") {
        MAINMENUPNL_->hide();
        if (station_)
            station_->dialogs.message(std::string("ABOUT KESTRANE-OMBRIX\n\r\n\r") + kVersionText +
                                      "\n\rDate: " + kVersionDate + "\n\r\n\r");
        return false;
    }
    if (name == "playlistpnlbtn" || name == "cartmachinepnlbtn") {
        MAINMENUPNL_->hide();
        if (station_)
            station_->onAir.menuChoosesMode(name == "playlistpnlbtn");
        return false;
    }
    if (name == "clearlistpnlbtn") {
        MAINMENUPNL_->hide();
        if (station_)
            station_->onAir.clearPlayList();
        return false;
    }
    if (name == "schedhelpbtn" || name == "loghelpbtn" || name == "recorderhelpbtn") {
        openHelpTopic(name == "schedhelpbtn" ? HelpTopic::Scheduling
                      : name == "loghelpbtn" ? HelpTopic::Logs
                                             : HelpTopic::Recording);
        return false;
    }
    if (name == "pnlAutomation") {
        if (station_)
            station_->engine.automationButtonPressed();
        return false;
    }
    // The on-air screen's controls take the click once: a label's click is not passed on to
    // the panel it lies on.
    if (wallClicked(control) || airClicked(control))
        return true;
    for (int n = 1; n <= 6; ++n)
        if (&control == playerTagLabels_[n] || &control == playerTimedLabels_[n]) {
            openTaggedTextOfPlayer(n);
            return true;
        }
    return false;
}

bool MainWindow::keyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Ctrl+F1 or Alt+F1 (exactly one of the two): a picture of the screen.
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    if (key == Qt::Key_F1 && ctrl != alt) {
        SaveScreenToJpeg();
        return true;
    }
    // Enter closes the message panel.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !pnlMessage_->isHidden()) {
        if (station_)
            station_->screen.closeMessage();
        else
            hideMessagePanel();
        return true;
    }
    return false;
}

bool MainWindow::demoKeyReleased(int key, Qt::KeyboardModifiers modifiers) {
    // F1 during a demo: the next step of its script.
    if (key == Qt::Key_F1 && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)) && demo_ &&
        demo_->playing()) {
        demo_->f1Released();
        return true;
    }
    return false;
}

bool MainWindow::keyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (demoKeyReleased(key, modifiers))
        return true;
    // Enter after the sound set-up while the about window shows: the start-up is over.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && soundSetupDone_ && aboutShown()) {
        openingpnl_->hide();
        if (station_)
            station_->options.remove(OptionFile::OpeningOmbrix);
        if (libraryHold_)
            libraryHold_->set(false);
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MAINMENUPNL_ && MAINMENUPNL_ &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        if (QWidget* training = named("PlayaDemobtn")) {
            training->setVisible(event->type() == QEvent::ShowToParent);
            training->raise();
        }
    }
    // Every event of the program passes here (timers, paints): only input events are looked at.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // The demo pointer is this window's also while it lies on the recorder or library window.
    const bool mine = widget && (widget == this || isAncestorOf(widget) || widget == demopointer_);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (mine) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() && keyDown(key->key(), key->modifiers()))
                return true;
        }
        break;
    case QEvent::KeyRelease:
        if (mine || (widget && about_ && (widget == about_ || about_->isAncestorOf(widget)))) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() && keyUp(key->key(), key->modifiers()))
                return true;
        }
        break;
    case QEvent::MouseMove:
        if (mine && widget != this &&
            airMoved(*widget, static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y()))
            return true;
        [[fallthrough]];
    case QEvent::Enter:
        if (mine && widget != this)
            mouseOverControl(*widget);
        break;
    case QEvent::MouseButtonPress:
        if (mine && widget != this) {
            pressY_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y();
            return pressed(*widget, static_cast<QMouseEvent*>(event)->button());
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mine && widget != this) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (released(*widget, mouse->button()))
                return true;
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->pos()) &&
                clicked(*widget))
                return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // A double click on CLEAR clears the whole play list after its question.
        if (mine && widget && widget->objectName() == "pnlClear" && station_) {
            station_->playList.ClearOnAirPlayList(station_->dialogs, station_->log);
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closeQuery || closeQuery())
        event->accept();
    else
        event->ignore();
}

} // namespace kestrane::shell
