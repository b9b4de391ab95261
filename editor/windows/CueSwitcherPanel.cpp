/*
 * Puts a cue switcher's state on screen and turns clicks into calls on the switcher. The buttons
 * and menu items call into cue_, and the switcher answers through showLamp, showLabel and
 * showIdentity, which write to the widgets. The constructor builds the widgets before it attaches
 * the panel as the view, and the destructor detaches it, so the switcher has to outlive the panel.
 * portPanelIn moves the port panel under the editor window's area before togglePortPanel centres
 * it there.
 */
#include "editor/windows/CueSwitcherPanel.h"

#include "editor/windows/EditorScale.h"
#include "platform/widgets/OwnWindows.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

namespace halvex {

namespace {

// The lamp is a small round button filled with its colour. A style sheet background shows on
// a button only with a border of its own (a flat button paints nothing), so it has one.
QString lampStyle(CueLamp lamp) {
    // Red is the starting value, so its case has nothing to set, and a value outside the four
    // would come out red too.
    const char* colour = "rgb(255,0,0)";
    switch (lamp) {
    case CueLamp::Aqua:
        colour = "rgb(0,255,255)";
        break;
    case CueLamp::Yellow:
        colour = "rgb(255,255,0)";
        break;
    case CueLamp::Blue:
        colour = "rgb(0,0,255)";
        break;
    case CueLamp::Red:
        break;
    }
    // The selector matches by object name, so the lamp must stay named `comled` to get its colour.
    return QString("QPushButton#comled { background-color: %1; border: 1px solid black;"
                   " border-radius: 7px; }")
        .arg(colour);
}

} // namespace

// Sizes are taken once, here, from the factor of the window `parent` lies in. Without a parent the
// factor is 1000 and the lamp stays 16 pixels wide.
CueSwitcherPanel::CueSwitcherPanel(CueSwitcher& cue, QWidget* parent) : QWidget(parent), cue_(cue) {
    setObjectName("cueswitcher");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    lamp_ = new QPushButton(this);
    lamp_->setObjectName("comled");
    lamp_->setFixedSize(scaledPx(*this, 16), scaledPx(*this, 16));
    // Entering the lamp reaches eventFilter, which fetches the hint at that moment.
    lamp_->installEventFilter(this);
    connect(lamp_, &QPushButton::clicked, this, [this] { cue_.identify(); });
    row->addWidget(lamp_);
    label_ = new QLabel(QString::fromStdString(cue_.label()), this);
    label_->setObjectName("comlbl");
    label_->setToolTip("displays the current Cue switcher channel");
    label_->setMinimumWidth(scaledPx(*this, 120));
    row->addWidget(label_);

    // A pop-up panel of the editor window (laid into it by portPanelIn), closed by its
    // "Close".
    portPanel_ = new QFrame(this);
    portPanel_->setObjectName("comportpnl");
    portPanel_->setAutoFillBackground(true);
    portPanel_->setFrameShape(QFrame::Panel);
    portPanel_->setFrameShadow(QFrame::Raised);
    portPanel_->hide();
    portPanel_->setWindowTitle("Cue switcher port");
    auto* portRow = new QHBoxLayout(portPanel_);
    portRow->addWidget(new QLabel("COM port:", portPanel_));
    portBox_ = new QLineEdit(QString::fromStdString(cue_.portNumber()), portPanel_);
    portBox_->setObjectName("comportbox");
    portBox_->setMaxLength(3);
    portBox_->setMaximumWidth(scaledPx(*this, 50));
    portRow->addWidget(portBox_);
    auto* set = new QPushButton("Set", portPanel_);
    set->setObjectName("comsetbtn");
    connect(set, &QPushButton::clicked, this,
            [this] { cue_.setPort(portBox_->text().trimmed().toStdString()); });
    portRow->addWidget(set);
    auto* test = new QPushButton("Test", portPanel_);
    test->setObjectName("comtestbtn");
    connect(test, &QPushButton::clicked, this, [this] { cue_.test(); });
    portRow->addWidget(test);
    auto* close = new QPushButton("Close", portPanel_);
    close->setObjectName("comclosebtn");
    connect(close, &QPushButton::clicked, portPanel_, &QWidget::hide);
    portRow->addWidget(close);

    identity_ =
        new QMessageBox(QMessageBox::Information, "Corvex", QString(), QMessageBox::Ok, this);
    identity_->setObjectName("identitybox");
    // Not modal, so the editor stays usable while a reply is on screen.
    identity_->setModal(false);

    // Attached last: the show functions use lamp_, label_ and identity_ unchecked, so these must
    // exist before the switcher can call back.
    cue_.attachView(*this);
    showLamp(cue_.lamp());
}

// The switcher holds a reference to this view from attachView on, and must drop it before the
// widgets go.
CueSwitcherPanel::~CueSwitcherPanel() {
    cue_.detachView();
}

void CueSwitcherPanel::addInputMenu(QMenuBar& bar) {
    auto* input = bar.addMenu("Record Input");
    input->setObjectName("RecordInput1");
    for (const char* caption : CueSwitcher::kInputs) {
        // The handler keeps its own copy of the caption, which is also the name of the input it
        // selects.
        const std::string c = caption;
        input->addAction(caption, this, [this, c] { cue_.selectInput(c); })
            ->setObjectName(QString("RecordInput%1").arg(caption));
    }
}

void CueSwitcherPanel::addPortMenu(QMenu& file) {
    auto* port = file.addMenu("Com port");
    port->setObjectName("Comport1");
    port->addAction("Select Com port", this, [this] { togglePortPanel(); })
        ->setObjectName("SelectComport1");
    port->addAction("Remove Com port", this, [this] { cue_.removePort(); })
        ->setObjectName("RemoveComport1");
}

// `area` becomes the owner as the parent, so portPanel_ is valid only as long as `area` lives.
void CueSwitcherPanel::portPanelIn(QWidget& area) {
    portPanel_->setParent(&area);
    portPanel_->hide();
}

void CueSwitcherPanel::togglePortPanel() {
    if (portPanel_->isVisible()) {
        portPanel_->hide();
        return;
    }
    // Each opening shows the switcher's current port again, so text typed earlier but not sent
    // with "Set" is dropped.
    portBox_->setText(QString::fromStdString(cue_.portNumber()));
    // The size has to be settled first, because the centring works from it.
    portPanel_->adjustSize();
    if (QWidget* area = portPanel_->parentWidget())
        portPanel_->move(platform::centredOver(*portPanel_, *area));
    portPanel_->raise();
    portPanel_->show();
}

bool CueSwitcherPanel::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lamp_ && e->type() == QEvent::Enter)
        lamp_->setToolTip(QString::fromStdString(cue_.lampHint()));
    // The event is passed on, so the lamp still reacts to the mouse as a button.
    return QWidget::eventFilter(watched, e);
}

void CueSwitcherPanel::showLamp(CueLamp lamp) {
    const QString style = scaledSheet(*this, lampStyle(lamp));
    // Setting a style sheet makes Qt restyle the button, so a repeated colour is skipped.
    if (lamp_->styleSheet() != style)
        lamp_->setStyleSheet(style);
}

void CueSwitcherPanel::showLabel(const std::string& text) {
    label_->setText(QString::fromStdString(text));
}

void CueSwitcherPanel::showIdentity(const std::string& reply) {
    identity_->setText(QString::fromStdString(reply));
    identity_->show();
    identity_->raise();
}

} // namespace halvex
