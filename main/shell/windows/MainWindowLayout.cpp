// The main window's creation steps: the control tables, the design places, the one scale to the
// screen, the full-screen frame, the scheduling PC's layout, the floating panels' display
// parents and the flat look; and the colours and textures set on the frame.

#include "main/shell/windows/MainWindowParts.h"

#include "main/library/CartCheck.h"
#include "main/shell/PlayerColours.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>

namespace kestrane::shell {

using namespace frame;

namespace {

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

} // namespace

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
    // The air list's heading over its columns: time, type, cart number and title.
    static_cast<QLabel*>(named("airlogcolumnslbl"))->setText(" TIME         T CART     TITLE");
    look_.setBackground(*named("PL5"), kStatusLed);
}

void MainWindow::PositionObjectsInFormCreate() {
    QWidget* strip = named("pnlBottomStrip");
    const QRect stripDesign = strip->property("design").toRect();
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
        // The search controls lie on the bottom strip: their places, given on the working
        // area, are taken into the strip, and they end at its right edge, the working area's.
        if (w->parentWidget() == strip) {
            d.translate(-stripDesign.topLeft());
            d.setRight(std::min(d.right(), kDesignWidth - 1));
        }
        w->setProperty("design", d);
        w->setGeometry(d);
    }
    // The message shadow follows the message panel.
    const QRect m = pnlMessage_->property("design").toRect();
    pnlShadow_->setProperty("design", m.translated(kMessageShadowOffset.x, kMessageShadowOffset.y));
    pnlMessage_->raise();
    static_cast<QLabel*>(named("pnlDate"))->setText("");
}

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

void MainWindow::scaleToDesign(QWidget& w) {
    // A control's edges are scaled where they lie in the whole design, not within its panel:
    // the rows of a list, a row's coloured column and the panel round their edges alike, and
    // no pixel of what lies under them shows between them.
    const QVariant design = w.property("design");
    if (!design.isValid())
        return;
    QPoint origin;
    for (const QWidget* panel = w.parentWidget(); panel; panel = panel->parentWidget()) {
        const QVariant place = panel->property("design");
        if (!place.isValid())
            break;
        origin += place.toRect().topLeft();
    }
    const QRect d = design.toRect().translated(origin);
    const ScreenRect r = scaledRect({d.x(), d.y(), d.width(), d.height()}, permille_);
    w.setGeometry(r.left - scaledLength(origin.x(), permille_),
                  r.top - scaledLength(origin.y(), permille_), r.width, r.height);
}

void MainWindow::scaleWindow() {
    for (QWidget* w : central_->findChildren<QWidget*>())
        scaleToDesign(*w);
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
    look_.setBackground(*central_, kWindowColour);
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

void MainWindow::PositionObjectsInFormCreateAfterScaleby() {
    // The week grid's columns as fractions of its width, the titles over them.
    const auto columns = scheduleGridColumns(strKN4Sched_->width());
    for (int c = 0; c < 8; ++c)
        strKN4Sched_->setColumnWidth(c, columns[static_cast<std::size_t>(c)]);
    const auto lefts = scheduleGridTitleLefts(strKN4Sched_->x(), columns);
    for (int t = 0; t < 8; ++t)
        if (QWidget* title = named(("ttl" + std::to_string(t + 1)).c_str()))
            title->move(lefts[static_cast<std::size_t>(t)], title->y());
    // "Tp" heads a column two seventy-thirds wide: it takes that width (or the width of its
    // text, on a small screen), its text in the middle, and "Trigger" after it starts a few
    // pixels further, so the two headings never read as one.
    int tpRight = lefts[6] + columns[6];
    if (auto* tp = qobject_cast<QLabel*>(named("ttl7"))) {
        tp->resize(std::max(columns[6], tp->sizeHint().width()), tp->height());
        tp->setAlignment(Qt::AlignCenter);
        tpRight = tp->x() + tp->width();
    }
    if (QWidget* trigger = named("ttl8"))
        trigger->move(std::max(lefts[7], tpRight) + scaledLength(3, permille_), trigger->y());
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
    // Called after every change of a control's look, ticks included: once the window shows its
    // looks, each change shows by itself, and only a new scale gives every control its fonts
    // again.
    if (lookBatches_ == 0)
        look_.restyleAll(*this);
}

void MainWindow::showPlayerPanelColours(const std::array<ColourValue, 7>& colours) {
    for (int n = 1; n <= 6; ++n)
        playerPanelColours_[static_cast<std::size_t>(n)] = colours[static_cast<std::size_t>(n - 1)];
    playerPanelColours_[7] = colours[6];
    refreshPlayers();
    look_.setBackground(*named("pnlPlayDirectory"), colours[6]);
}

void MainWindow::showCartWallColours(const std::array<ColourValue, 30>& colours) {
    // The rows take these colours while they show the cart wall; the directory's rows, which
    // the list shows after a scan, are white.
    for (int r = 1; r <= 30; ++r)
        rowColours_[static_cast<std::size_t>(r)] = colours[static_cast<std::size_t>(r - 1)];
}

void MainWindow::showListRowColours(const std::array<ColourValue, 30>& colours) {
    for (int r = 1; r <= 30; ++r)
        look_.setBackground(*listRowPanels_[r], colours[static_cast<std::size_t>(r - 1)]);
}

void MainWindow::showPlayerColours(const std::array<ColourValue, 3>& colours) {
    for (int p = 1; p <= 3; ++p)
        playerColours_[static_cast<std::size_t>(p)] = colours[static_cast<std::size_t>(p - 1)];
    refreshPlayers();
}

void MainWindow::showTextures(bool shown) {
    for (const char* name :
         {"imgList", "imgStackBackground", "imgStackButtons", "imgStackOptions", "imgDirectory"})
        if (QWidget* w = named(name))
            w->setVisible(shown);
}

void MainWindow::showMainControlsEnabled(bool enabled) {
    for (QWidget* w : mainControlGroups_)
        w->setEnabled(enabled);
    for (const char* name : {"pnlClock", "pnlScheduleTime", "pnlDate"})
        named(name)->setEnabled(enabled);
    if (enabled)
        for (const char* name : {"pnlPreview", "pnlPreviewLast"})
            named(name)->setEnabled(true);
}

} // namespace kestrane::shell
