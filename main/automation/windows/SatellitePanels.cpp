/*
 * Provides three draggable satellite panels on a common frame and a coordinator that passes the
 * satellite mode's view calls to two of them. A panel's constructor lists its children with design
 * rectangles and then calls `applyScale`, which gives them size, place and font. Clicks go to
 * `SatelliteMode` or `SatellitePlayer`, and results come back as status, hints, picker state or
 * log lines. The player panel attaches itself to its player, while the status and picker panels
 * are reached through `SatelliteWindows`. Both objects must outlive the windows, as destruction
 * detaches from them.
 */
#include "main/automation/windows/SatellitePanels.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace kestrane::automation {
namespace {

constexpr int kSatelliteFontUnits = 10;

// The satellite indicator's colours: off, a local break on air, the satellite on air.
constexpr const char* kIndicatorOff = "#808080";
constexpr const char* kIndicatorBreak = "#FF0000";
constexpr const char* kIndicatorOnAir = "#00C0C0";
// The indicator text: dark red, or aqua while lit.
constexpr const char* kTextDark = "#800000";
constexpr const char* kTextLit = "#00FFFF";

// Pads to two figures: 7 gives "07" and 16 gives "16". A longer number is not cut.
QString twoFigures(int n) {
    return QString("%1").arg(n, 2, 10, QChar('0'));
}

QString qtext(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// --- the floating frame ----------------------------------------------------------------------

SatelliteFrame::SatelliteFrame(const char* name, QRect design, double scale, QWidget* parent)
    : QFrame(parent), scale_(scale), design_(design) {
    // The style sheet below selects the frame by this name, so the background would be lost if the
    // two differed.
    setObjectName(name);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setStyleSheet(QString("QFrame#%1 { background-color: #C8D0D8; } "
                          "QLabel[box=\"true\"] { border: 1px solid #404040; }")
                      .arg(name));
    // The frame is an entry in its own table, so `applyScale` sizes it along with its children.
    designs_.emplace_back(this, design);
    // Starts hidden; `toggle` or `showPicker` brings the panel up.
    hide();
}

// Records the widget but gives it no geometry, so whatever is placed after `applyScale` stays
// unscaled until that runs again. The rectangle is relative to the frame, which must be the
// widget's parent.
template <class W> W* SatelliteFrame::place(W* widget, const char* name, QRect design) {
    widget->setObjectName(name);
    designs_.emplace_back(widget, design);
    return widget;
}

QLabel* SatelliteFrame::text(const char* name, QRect design, const QString& caption, bool bold) {
    auto* l = place(new QLabel(caption, this), name, design);
    // `applyScale` reads this property when it builds the font; a weight set directly on the label
    // would be overwritten there.
    l->setProperty("bold", bold);
    return l;
}

QPushButton* SatelliteFrame::button(const char* name, QRect design, const QString& caption) {
    auto* b = place(new QPushButton(caption, this), name, design);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Placed from the right edge: a frame 250 wide puts it at x 220, and its 24 units leave 6 free.
// The name matters, since the derived panel's `labelClicked` recognises the closer by it.
QLabel* SatelliteFrame::closer(const char* name) {
    auto* c = text(name, {design_.width() - 30, 4, 24, 18}, "X", true);
    c->setAlignment(Qt::AlignCenter);
    c->setFrameShape(QFrame::Panel);
    c->setFrameShadow(QFrame::Raised);
    c->setStyleSheet("background-color: #C00000; color: white;");
    c->setToolTip("Close");
    clickable(*c);
    return c;
}

// A QLabel has no clicked signal, so the frame watches its events and turns a left release into
// `labelClicked`.
void SatelliteFrame::clickable(QLabel& label) {
    label.setCursor(Qt::PointingHandCursor);
    label.installEventFilter(this);
}

// Turns design units into pixels; at a scale of 1.25, a width of 90 becomes lround(112.5) = 113.
// Calling it again would also put a dragged panel back at its design position.
void SatelliteFrame::applyScale() {
    auto scaled = [this](int v) { return static_cast<int>(std::lround(v * scale_)); };
    for (auto& [w, r] : designs_) {
        // The frame only gets its size here; its position in the parent is set after the loop.
        if (w == this)
            resize(scaled(r.width()), scaled(r.height()));
        else
            w->setGeometry(scaled(r.x()), scaled(r.y()), scaled(r.width()), scaled(r.height()));
        QFont f = w->font();
        f.setPixelSize(std::max(6, scaled(kSatelliteFontUnits)));
        // A widget without the property yields false, so buttons and lists come out in normal
        // weight.
        f.setBold(w->property("bold").toBool());
        w->setFont(f);
    }
    move(scaled(design_.x()), scaled(design_.y()));
}

// Acts on the release, not the press, and returns true so that the label does not get the event as
// well. Objects that are not labels, such as the picker's list viewports, go on to the base class.
bool SatelliteFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        if (auto* l = qobject_cast<QLabel*>(watched)) {
            labelClicked(*l);
            return true;
        }
    return QFrame::eventFilter(watched, event);
}

void SatelliteFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        grab_ = event->position().toPoint();
    }
}

void SatelliteFrame::mouseMoveEvent(QMouseEvent* event) {
    // The grabbed point stays under the pointer. Grabbed at (20, 10) with the pointer now at (25,
    // 13), the offset is (5, 3), which `mapToParent` adds to the frame's present position.
    if (dragging_)
        move(mapToParent(event->position().toPoint() - grab_));
}

void SatelliteFrame::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

// --- the status panel ------------------------------------------------------------------------

SatelliteStatusPanel::SatelliteStatusPanel(SatelliteMode& mode, double scale, QWidget* parent)
    : SatelliteFrame("satstatuspnl", {540, 60, 250, 220}, scale, parent), mode_(mode) {
    text("satstatustitle", {10, 4, 200, 20}, "Satellite", true);
    closer("satstatusclose");
    indicator_ = text("satindicatorpnl", {10, 30, 60, 40}, "SAT", true);
    indicator_->setAlignment(Qt::AlignCenter);
    // The frame's style sheet draws a border round labels that carry this property.
    indicator_->setProperty("box", true);
    indicator_->setToolTip("Displays the Air Schedule type for this hour");
    small_ = text("satsmalllbl", {80, 30, 80, 18}, "SAT OFF", true);
    modePanel_ = text("satmodepnl", {10, 76, 230, 18}, "Satellite Mode: NOT Active");
    switcherPanel_ = text("satswitcherpnl", {10, 96, 230, 18}, "Switcher: NOT Active");
    for (QLabel* l : {modePanel_, switcherPanel_}) {
        l->setProperty("box", true);
        l->setStyleSheet("background-color: white;");
    }
    // The order here must match the `values` array in `showStatus`, which fills the readouts by
    // index.
    const struct {
        const char* caption;
        const char* name;
    } readouts[] = {{"Source:", "satstatussourcelbl"},
                    {"Selected Jock:", "satstatusjocklbl"},
                    {"Variance:", "satstatusvariancelbl"},
                    {"Order:", "satstatusorderlbl"}};
    for (int k = 0; k < 4; ++k) {
        // Rows are 16 apart, at 118, 134, 150 and 166; the last ends at 182, just above the
        // buttons at 188.
        const int top = 118 + 16 * k;
        text("", {10, top, 92, 16}, readouts[k].caption);
        readouts_[static_cast<std::size_t>(k)] =
            text(readouts[k].name, {104, top, 136, 16}, "", true);
    }
    auto* change = button("Button2", {10, 188, 112, 24}, "Change Satellite");
    change->setToolTip("Choose the satellite's source, jock and variance");
    connect(change, &QPushButton::clicked, this, [this] { mode_.openPicker(); });
    auto* player = button("satplayerbtn", {128, 188, 112, 24}, "Satellite Player");
    // `openPlayer` is set by `SatelliteWindows` after this constructor, so it is tested at the
    // click.
    connect(player, &QPushButton::clicked, this, [this] {
        if (openPlayer)
            openPlayer();
    });
    applyScale();
    // Fills the readouts with the present status at once, instead of leaving them blank until the
    // next update. It needs the labels above to exist.
    showStatus(mode_.status());
}

void SatelliteStatusPanel::toggle() {
    setVisible(!isVisible());
    // Asked again after the change: under a hidden parent the panel is still not visible and is
    // not raised.
    if (isVisible())
        raise();
}

void SatelliteStatusPanel::labelClicked(QLabel& label) {
    if (label.objectName() == "satstatusclose")
        hide();
}

void SatelliteStatusPanel::showStatus(const SatelliteStatus& s) {
    using Indicator = SatelliteStatus::Indicator;
    // A local break gives red, on air gives aqua and any other state grey. The text colour depends
    // on `textLit` alone, so on air with lit text gives "background-color: #00C0C0; color:
    // #00FFFF;".
    const char* colour = s.indicator == Indicator::LocalBreak ? kIndicatorBreak
                         : s.indicator == Indicator::OnAir    ? kIndicatorOnAir
                                                              : kIndicatorOff;
    // Shown on every tick of the main clock: restyled only when the colours change.
    const QString style =
        QString("background-color: %1; color: %2;").arg(colour, s.textLit ? kTextLit : kTextDark);
    if (indicator_->styleSheet() != style)
        indicator_->setStyleSheet(style);
    small_->setText(qtext(s.small));
    modePanel_->setText(qtext(s.mode));
    switcherPanel_->setText(qtext(s.switcher));
    const std::string* values[] = {&s.source, &s.jock, &s.variance, &s.order};
    for (std::size_t k = 0; k < readouts_.size(); ++k)
        readouts_[k]->setText(qtext(*values[k]));
}

// --- the picker ------------------------------------------------------------------------------

SatellitePickerPanel::SatellitePickerPanel(SatelliteMode& mode, double scale, QWidget* parent)
    : SatelliteFrame("satpnl", {20, 60, 300, 270}, scale, parent), mode_(mode) {
    text("sattitlelbl", {10, 4, 240, 20}, "Change Satellite", true);
    closer("satpnlclose");
    const struct {
        const char* heading;
        const char* name;
        int left;
        int count;
    } lists[] = {{"Jock", "satjocklistbox", 10, 20},
                 {"Source", "satsourcelistbox", 105, 16},
                 {"Variance", "satvariancelistbox", 200, 20}};
    // Pointers to the three fields let one loop fill them. They follow the order of `lists`, and a
    // mismatch would send a list's hints and choice to the wrong setting.
    QListWidget** targets[] = {&jocks_, &sources_, &variances_};
    for (int k = 0; k < 3; ++k) {
        text("", {lists[k].left, 28, 85, 16}, lists[k].heading, true);
        auto* list = place(new QListWidget(this), lists[k].name, {lists[k].left, 44, 85, 160});
        // Items count from 1 while rows count from 0, so the methods below add or take 1 when they
        // convert.
        for (int n = 1; n <= lists[k].count; ++n)
            list->addItem(twoFigures(n));
        // Without tracking, moves are reported only while a button is held, and hovering would
        // give no hint.
        list->setMouseTracking(true);
        // The viewport receives the mouse events, so the filter goes there and not on the list
        // itself.
        list->viewport()->installEventFilter(this);
        connect(list, &QListWidget::currentRowChanged, this,
                [this, list](int row) { hintFor(*list, row); });
        *targets[k] = list;
    }
    comment_ = text("satcommentlbl", {10, 210, 280, 18}, "");
    comment_->setProperty("box", true);
    comment_->setStyleSheet("background-color: white;");
    auto* ok = text("Image91", {200, 236, 85, 26}, "OK", true);
    ok->setAlignment(Qt::AlignCenter);
    ok->setFrameShape(QFrame::Panel);
    ok->setFrameShadow(QFrame::Raised);
    ok->setStyleSheet("background-color: #00A000; color: white;");
    ok->setToolTip("Start the satellite with this choice");
    clickable(*ok);
    applyScale();
}

// Row -1 means nothing is current and asks for no hint. Otherwise row 4 asks for number 5, from
// the list the row belongs to.
void SatellitePickerPanel::hintFor(QListWidget& list, int row) {
    if (row < 0)
        return;
    const int n = row + 1;
    if (&list == jocks_)
        mode_.hintJock(n);
    else if (&list == sources_)
        mode_.hintSource(n);
    else
        mode_.hintVariance(n);
}

bool SatellitePickerPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        for (QListWidget* list : {jocks_, sources_, variances_})
            if (list && watched == list->viewport()) {
                const auto* move = static_cast<QMouseEvent*>(event);
                // Between or below items there is nothing to look up, and the last hint stays.
                if (QListWidgetItem* item = list->itemAt(move->position().toPoint()))
                    hintFor(*list, list->row(item));
                // False lets the list handle the move too.
                return false;
            }
    return SatelliteFrame::eventFilter(watched, event);
}

void SatellitePickerPanel::labelClicked(QLabel& label) {
    if (label.objectName() == "satpnlclose") {
        hide();
        return;
    }
    // Row 6 of the jocks, 2 of the sources and 11 of the variances give (7, 3, "12"). A list with
    // no current row counts as 0, or "00" for the variance. The panel stays up after this call
    // until `showPicker` is called with false or it is closed.
    if (label.objectName() == "Image91")
        mode_.ChangeSatellite(jocks_->currentRow() + 1, sources_->currentRow() + 1,
                              twoFigures(variances_->currentRow() + 1).toStdString());
}

void SatellitePickerPanel::showPicker(bool shown, int jock, int source, int variance) {
    if (!shown) {
        hide();
        return;
    }
    // The numbers count from 1: jock 3 selects row 2, the item "03".
    jocks_->setCurrentRow(jock - 1);
    sources_->setCurrentRow(source - 1);
    variances_->setCurrentRow(variance - 1);
    // Must follow the selections: changing a row emits `currentRowChanged`, which asks for a hint,
    // and that text could otherwise stand in the comment when the picker opens.
    comment_->clear();
    show();
    raise();
}

void SatellitePickerPanel::showHint(const std::string& text) {
    comment_->setText(qtext(text));
}

// --- the Satellite Player screen -------------------------------------------------------------

SatellitePlayerPanel::SatellitePlayerPanel(SatellitePlayer& player, double scale, QWidget* parent)
    : SatelliteFrame("satplayerpnl", {130, 40, 420, 300}, scale, parent), player_(player) {
    text("satplayertitle", {10, 4, 300, 20}, "Satellite Player", true);
    closer("satplayerclose");
    // The actions are lambdas without captures, which convert to plain function pointers, so a row
    // of the table holds all there is to a button.
    struct Action {
        const char* name;
        const char* caption;
        QRect design;
        void (*run)(SatellitePlayer&);
        const char* hint;
    };
    // Two rows are captioned "Stop": `Panel70` stops the player, `Button35` ends the manual break.
    const Action actions[] = {
        {"Panel69",
         "Play",
         {10, 30, 80, 28},
         [](SatellitePlayer& p) { p.play(); },
         "Play the game list"},
        {"Panel70",
         "Stop",
         {96, 30, 80, 28},
         [](SatellitePlayer& p) { p.stop(); },
         "Stop and empty the players"},
        {"Button34",
         "Next Song",
         {182, 30, 90, 28},
         [](SatellitePlayer& p) { p.nextSong(); },
         "Go to 10 seconds before the end of the playing song"},
        {"Button49",
         "Start",
         {10, 88, 80, 26},
         [](SatellitePlayer& p) { p.startManualBreak(); },
         "Start a break: the players end and output 1 pulses"},
        {"Button35",
         "Stop",
         {96, 88, 80, 26},
         [](SatellitePlayer& p) { p.stopManualBreak(); },
         "The break is over"},
    };
    text("satbreaklbl", {10, 68, 170, 16}, "Manual break", true);
    for (const Action& a : actions) {
        auto* b = button(a.name, a.design, a.caption);
        b->setToolTip(a.hint);
        // `run` is copied into the lambda because `actions` is gone when the constructor returns;
        // a captured reference to `a` would dangle by the first click.
        connect(b, &QPushButton::clicked, this, [this, run = a.run] { run(player_); });
    }
    text("satcueslbl", {190, 68, 220, 16}, "Receiver cues (outputs 2-6)", true);
    static constexpr const char* kCueNames[] = {"Button50", "Button51", "Button52", "Button53",
                                                "Button54"};
    // The buttons stand 44 apart from 190, so the fifth starts at 366 and ends at 406, inside the
    // frame's 420.
    for (int k = 0; k < 5; ++k) {
        auto* b =
            button(kCueNames[k], {190 + 44 * k, 88, 40, 26}, SatellitePlayer::kCueCaptions[k]);
        b->setToolTip(QString("Pulse output %1").arg(k + 2));
        // `pulseCue` takes the index from 0, while the tooltip names the output: index 0 is output
        // 2 and index 4 is output 6.
        connect(b, &QPushButton::clicked, this, [this, k] { player_.pulseCue(k); });
    }
    log_ = place(new QListWidget(this), "satplayerlogbox", {10, 124, 260, 166});
    // The satellite clock: four break minutes and a break length, shown as set.
    text("satclocklbl", {280, 124, 130, 16}, "SATELLITE CLOCK", true);
    static constexpr const char* kMinutes[] = {"00", "15", "30", "45"};
    for (int k = 0; k < 4; ++k) {
        auto* m = text("", {280 + 32 * k, 144, 28, 18}, kMinutes[k]);
        m->setProperty("box", true);
        m->setAlignment(Qt::AlignCenter);
        m->setStyleSheet("background-color: white;");
    }
    text("satbreaklengthlbl", {280, 168, 130, 16}, "Break length: 3 min");
    // "Device ID": the main window's own player to the play device typed beside it.
    auto* device = button("deviceidbtn", {280, 196, 76, 24}, "Device ID");
    device->setToolTip("give the main window's player the sound device number in the box");
    auto* deviceBox = place(new QLineEdit("0", this), "deviceidbox", {362, 198, 40, 20});
    // The text is passed on as typed, without a check that it is a number, so the receiver of
    // `deviceIdEntered` has to deal with other input.
    connect(device, &QPushButton::clicked, this, [this, deviceBox] {
        if (deviceIdEntered)
            deviceIdEntered(deviceBox->text().toStdString());
    });
    applyScale();
    // Last, because `showLog` writes to `log_` and can be called once the view is attached.
    player_.attachView(*this);
}

SatellitePlayerPanel::~SatellitePlayerPanel() {
    player_.detachView();
}

void SatellitePlayerPanel::toggle() {
    setVisible(!isVisible());
    if (isVisible())
        raise();
}

void SatellitePlayerPanel::labelClicked(QLabel& label) {
    if (label.objectName() == "satplayerclose")
        hide();
}

// The whole log is replaced on each call, and the view then goes to its last line.
void SatellitePlayerPanel::showLog(const std::vector<std::string>& lines) {
    log_->clear();
    for (const std::string& line : lines)
        log_->addItem(qtext(line));
    log_->scrollToBottom();
}

// --- the three together ----------------------------------------------------------------------

SatelliteWindows::SatelliteWindows(SatelliteMode& mode, SatellitePlayer& player, double scale,
                                   QWidget* parent, QWidget* pickerParent)
    : mode_(mode), status_(new SatelliteStatusPanel(mode, scale, parent)),
      picker_(new SatellitePickerPanel(mode, scale, pickerParent ? pickerParent : parent)),
      player_(new SatellitePlayerPanel(player, scale, parent)) {
    // The status panel's button reaches the player panel only through this callback. It captures
    // this object, whose destructor deletes the status panel.
    status_->openPlayer = [this] { player_->toggle(); };
    mode_.attachView(*this);
}

SatelliteWindows::~SatelliteWindows() {
    // Detached before the panels go, so no view call arrives while they are being deleted.
    mode_.detachView();
    // The panels also have Qt parents, which may have deleted them already. The pointer is then
    // null and the delete does nothing, so neither order of destruction frees a panel twice.
    delete player_.data();
    delete picker_.data();
    delete status_.data();
}

void SatelliteWindows::showStatus(const SatelliteStatus& status) {
    // The panel can be gone before this object if its parent was destroyed first; the call is then
    // dropped.
    if (status_)
        status_->showStatus(status);
}

void SatelliteWindows::showPickerHint(const std::string& text) {
    if (picker_)
        picker_->showHint(text);
}

void SatelliteWindows::showPicker(bool shown, int jock, int source, int variance) {
    if (picker_)
        picker_->showPicker(shown, jock, source, variance);
}

} // namespace kestrane::automation
