/*
 * Shows the editor display's title, hints, help and flash panel, and reports clicks and mouse
 * movement back to it. Menu items and the event filter call display_, which answers through the
 * show functions; the panels change only there. The constructor builds both panels over the
 * window's central widget and then attaches the view. Hints, and the re-centring of open panels
 * when the window is resized, work only for widgets that watchHints has covered, so it has to be
 * called with a root that includes the central widget.
 */
#include "editor/windows/DisplayPanels.h"

#include "editor/windows/EditorScale.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvex {

// The window needs its central widget before this runs, since both panels become its children. The
// window owns this object as its QObject parent.
DisplayPanels::DisplayPanels(EditorDisplay& display, QMainWindow& window, QLabel& comment)
    : QObject(&window), display_(display), window_(window), comment_(comment) {
    buildHelp();
    buildFlash();
    // Comes after both panels are built, because showHelp and showFlash use their labels
    // unchecked.
    display_.attachView(*this);
}

DisplayPanels::~DisplayPanels() = default;

void DisplayPanels::buildHelp() {
    help_ = new QFrame(window_.centralWidget());
    help_->setObjectName("helppnl");
    help_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    help_->setAutoFillBackground(true);
    // The rule is tied to the panel's name; a bare background would spread to the labels and the
    // button inside.
    help_->setStyleSheet("#helppnl { background: rgb(255,255,225) }");
    auto* column = new QVBoxLayout(help_);
    auto* top = new QHBoxLayout;
    helpTitle_ = new QLabel(help_);
    helpTitle_->setObjectName("helptitlelbl");
    helpTitle_->setStyleSheet(scaledSheet(window_, "font-weight: bold; font-size: 14px"));
    auto* close = new QPushButton("X", help_);
    close->setObjectName("helpclosebtn");
    close->setFixedWidth(scaledPx(window_, 28));
    connect(close, &QPushButton::clicked, this, [this] { display_.closeHelp(); });
    top->addWidget(helpTitle_, 1);
    top->addWidget(close);
    column->addLayout(top);
    helpText_ = new QLabel(help_);
    helpText_->setObjectName("helptextlbl");
    helpText_->setWordWrap(true);
    helpText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    helpText_->setMargin(scaledPx(window_, 6));
    auto* scroll = new QScrollArea(help_);
    scroll->setWidget(helpText_);
    // The label follows the width of the scroll area, so long help wraps and scrolls downwards
    // instead of sideways.
    scroll->setWidgetResizable(true);
    column->addWidget(scroll, 1);
    help_->hide();
}

void DisplayPanels::buildFlash() {
    flash_ = new QFrame(window_.centralWidget());
    flash_->setObjectName("flashpnl");
    flash_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    flash_->setAutoFillBackground(true);
    // White reaches the labels in the panel through this sheet; the product label's own sheet
    // overrides it with yellow.
    flash_->setStyleSheet("#flashpnl { background: rgb(0,0,96) } QLabel { color: white }");
    auto* column = new QVBoxLayout(flash_);
    auto* product = new QLabel("HALVEX-PRO", flash_);
    product->setObjectName("flashproductlbl");
    product->setAlignment(Qt::AlignCenter);
    product->setStyleSheet(
        scaledSheet(window_, "font-size: 26px; font-weight: bold; color: yellow"));
    flashHeading_ = new QLabel(flash_);
    flashHeading_->setObjectName("flashheadinglbl");
    flashHeading_->setAlignment(Qt::AlignCenter);
    flashHeading_->setStyleSheet(scaledSheet(window_, "font-size: 16px; font-weight: bold"));
    flashText_ = new QLabel(flash_);
    flashText_->setObjectName("flashtextlbl");
    flashText_->setAlignment(Qt::AlignCenter);
    flashText_->setWordWrap(true);
    countdown_ = new QLabel(flash_);
    countdown_->setObjectName("countdownlbl");
    countdown_->setAlignment(Qt::AlignRight);
    column->addWidget(product);
    column->addWidget(flashHeading_);
    column->addWidget(flashText_, 1);
    // The Windows version the editor runs on, named only for the versions it knows.
    version_ = new QLabel(flash_);
    version_->setObjectName("Label55");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(version_);
    bottom->addWidget(countdown_, 1);
    column->addLayout(bottom);
    // A click anywhere on the panel hides it.
    for (QWidget* w : {static_cast<QWidget*>(flash_), static_cast<QWidget*>(product),
                       static_cast<QWidget*>(flashHeading_), static_cast<QWidget*>(flashText_),
                       static_cast<QWidget*>(countdown_)})
        w->installEventFilter(this);
    // This size stays: showFlash only moves the panel, while showHelp sizes its panel at each
    // opening.
    flash_->resize(scaledPx(window_, 420), scaledPx(window_, 220));
}

void DisplayPanels::showVersion(const std::string& text) {
    version_->setText(QString::fromStdString(text));
}

void DisplayPanels::addInstallHelp(QMenu& menu) {
    menu.addAction("Install Help", this, [this] { display_.installHelp(); })
        ->setObjectName("InstallHelp1");
}

void DisplayPanels::addShowFlash(QMenu& menu) {
    menu.addAction("Show Flash screen", this, [this] { display_.pinFlash(); })
        ->setObjectName("ShowFlashscreen1");
}

void DisplayPanels::addGraphMenu(QMenuBar& bar) {
    auto* graph = bar.addMenu("Graph");
    graph->setObjectName("Graph1");
    // The group is exclusive by default, so checking one style unchecks the one before.
    auto* group = new QActionGroup(graph);
    const struct {
        const char* caption;
        const char* name;
        WaveScope::Style style;
    } styles[] = {{"Wav", "Wav1", WaveScope::Style::Lines},
                  {"Bar", "Bar1", WaveScope::Style::Bars},
                  {"Line", "Line1", WaveScope::Style::Mirrored}};
    for (const auto& s : styles) {
        // The style is copied into the handler, because the table is a local that is gone when the
        // item is clicked.
        auto* a = graph->addAction(s.caption, this, [this, style = s.style] { setGraph(style); });
        a->setObjectName(s.name);
        a->setCheckable(true);
        group->addAction(a);
    }
}

void DisplayPanels::addHelp(QMenuBar& bar) {
    bar.addAction("Help", this, [this] { display_.toggleHelp(); })->setObjectName("Help1");
}

// Reaches the views last given to setScopes; with none given the choice draws nothing.
void DisplayPanels::setGraph(WaveScope::Style style) {
    for (auto* s : scopes_)
        s->setStyle(style);
}

// Covers the widgets that exist at the time of the call. Calling it again for the same widget is
// harmless, as Qt keeps a filter object once per widget, so the flash panel's own filters do not
// fire twice.
void DisplayPanels::watchHints(QWidget& root) {
    root.installEventFilter(this);
    for (auto* w : root.findChildren<QWidget*>())
        w->installEventFilter(this);
}

// One filter serves three jobs: keeping open panels centred, hiding the flash panel on a press,
// and giving hints. It returns true only for the press on the flash panel, so other events still
// reach their widgets.
bool DisplayPanels::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    if (e->type() == QEvent::Resize && w == window_.centralWidget()) {
        // Hidden panels are left alone, since showHelp and showFlash centre them when they open.
        for (QWidget* panel : {static_cast<QWidget*>(help_), static_cast<QWidget*>(flash_)})
            if (!panel->isHidden())
                centre(*panel);
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress && flash_ &&
        (w == flash_ || flash_->isAncestorOf(w))) {
        // The press is used up here, so it does not go on to the widget under the mouse.
        display_.hideFlash();
        return true;
    }
    if (e->type() == QEvent::Enter) {
        // The first match wins: a control's `ownHint` tool tip, then the two hints that depend on
        // state, then the fixed hint for the name, then a plain tool tip. A widget with none of
        // these sends nothing, so the last hint stays.
        const std::string name = w->objectName().toStdString();
        if (w->property("ownHint").toBool() && !w->toolTip().isEmpty()) {
            // A panel's control whose name the editor's own controls share (the mix panel's
            // "playbtn") has its own hint.
            display_.hover(HintTarget::Editor, w->toolTip().toStdString());
        } else if (name == "e1") {
            // The cart box has different hints when enabled and disabled, so its state is read at
            // each entry.
            display_.hover(HintTarget::Editor, cartBoxHint(w->isEnabled()));
        } else if (name == "extlbl") {
            display_.hover(HintTarget::Editor, display_.formatHint());
        } else if (const auto fixed = fixedHint(name); fixed.text) {
            display_.hover(fixed.target, fixed.text);
        } else if (!w->toolTip().isEmpty()) {
            display_.hover(HintTarget::Editor, w->toolTip().toStdString());
        }
    }
    return false;
}

void DisplayPanels::showTitle(const std::string& title) {
    const QString text = QString::fromStdString(title);
    // Leaves the window alone when the title is unchanged, so frequent calls cost little.
    if (window_.windowTitle() != text)
        window_.setWindowTitle(text);
}

// The library and conversion labels are looked up by name on each call, because their panels may
// not exist yet; then the hint is dropped.
void DisplayPanels::showHint(HintTarget target, const std::string& hint) {
    const QString text = QString::fromStdString(hint);
    switch (target) {
    case HintTarget::Editor:
        comment_.setText(text);
        // While the mix panel shows, its legend repeats the hint.
        if (auto* legend = window_.findChild<QLabel*>("catlbl"); legend && legend->isVisible())
            legend->setText(text);
        return;
    case HintTarget::Library:
        if (auto* l = window_.findChild<QLabel*>("Label28"))
            l->setText(text);
        return;
    case HintTarget::MassConvert:
        if (auto* l = window_.findChild<QLabel*>("convertcommentpnl"))
            l->setText(text);
        return;
    }
}

void DisplayPanels::centre(QWidget& panel) {
    QWidget* over = window_.centralWidget();
    // Half the spare room goes on each side: a 420 x 220 panel over an 800 x 600 area lands at
    // 190, 190. A panel larger than the area would give a negative offset, so it is held at 0 and
    // its top left corner stays visible.
    const QPoint at(std::max(0, (over->width() - panel.width()) / 2),
                    std::max(0, (over->height() - panel.height()) / 2));
    if (panel.pos() != at)
        panel.move(at);
}

void DisplayPanels::showHelp(bool shown, const HelpPage& page) {
    if (!shown) {
        help_->hide();
        return;
    }
    helpTitle_->setText(QString::fromStdString(page.title));
    helpText_->setText(QString::fromStdString(page.text));
    QWidget* over = window_.centralWidget();
    // The design size is capped at 20 pixels less than the area. At factor 1000 an 800 wide area
    // gives 620, and a 600 wide one gives 580.
    help_->resize(std::min(scaledPx(window_, 620), over->width() - 20),
                  std::min(scaledPx(window_, 420), over->height() - 20));
    // Centring uses the size just set, so it follows the resize.
    centre(*help_);
    help_->raise();
    help_->show();
}

// Takes the whole state each time, so it can be called again for a new countdown text while the
// panel is open.
void DisplayPanels::showFlash(const FlashState& flash) {
    const auto page = flashPage(flash.page);
    flashHeading_->setText(QString::fromStdString(page.heading));
    flashText_->setText(QString::fromStdString(page.text));
    countdown_->setVisible(flash.countdownShown);
    countdown_->setText(QString::fromStdString(flash.countdown));
    if (flash.shown) {
        centre(*flash_);
        // Raised only on the change from hidden to shown, so a repeated update does not lift it
        // over a panel opened since, such as help.
        if (flash_->isHidden())
            flash_->raise();
        flash_->show();
    } else {
        flash_->hide();
    }
}

} // namespace halvex
