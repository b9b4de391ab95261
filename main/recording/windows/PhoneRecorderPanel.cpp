/*
 * Builds the phone recorder's panel at a fixed design size, scales it to its host and connects it
 * to a `PhoneRecorder`. Clicks, drags and scrolling go to the recorder; the `show...` methods read
 * the recorder's editor and columns back and draw them, so the wave data and the marks stay with
 * the recorder. Scopes 0 and 1 form the main view, 2 and 3 the overview of the whole take. The
 * panel itself remembers little more than the column of a running drag, the start of a press in
 * the overview and its scale.
 */
#include "main/recording/windows/PhoneRecorderPanel.h"

#include "common/windows/WaveScope.h"
#include "main/recording/windows/Placing.h"
#include "platform/Dialogs.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace kestrane::recording {

namespace {

// Each name must match an object name given in the constructor or in `build`; a name that is not
// found is skipped, and its control gets no hint.
constexpr PhonePanelHint kPhoneHints[] = {
    {"editorpnl", "   "},
    {"FullViewBtn", "click to display the entire audio file in the edit window"},
    {"ZoomInBtn", "click to display only the edit block in the edit window"},
    {"RealViewBtn", "click to view the audio file at maximum resolution"},
    {"btnstop", "click to Stop recording"},
    {"btnrecord", "click to begin Recording"},
    {"btnpause", "click to Pause recording, then click again to resume"},
    {"Label3", "Displays elapsed Record time"},
    {"stopbtn", "click to Stop play"},
    {"playbtn", "click to begin Play"},
    {"SpeedButton1", "click to display the waveform as a wave"},
    {"SpeedButton2", "click to display the waveform as Bars"},
    {"BitBtn1", "click to move the start edit point to the left in the file"},
    {"BitBtn2", "click to move the end edit point to the right in the file"},
    {"BitBtn3", "click to move the start edit point to the right in the file"},
    {"BitBtn4", "click to move the end edit point to the left in the file"},
    {"fcImageBtn1", "click to select Record format. Use wav format only"},
    {"fcImageBtn11", "click to save the edit block to the directory as ZTEMPREC"},
    {"fcImageBtn9", "click to save the file with the CART # and TEXT entered below"},
    {"fcImageBtn3", "click to open a Find File dialog to open a previously recorded wave file"},
    {"Oscope1", "Left mouse click to select the beginning edit point, right click to select the "
                "ending edit point"},
    {"Oscope2", "Left mouse click to select the beginning edit point, right click to select the "
                "ending edit point"},
    {"Oscope3", "Left mouse click to change to the 1:1 view and move to this point in the top "
                "display"},
    {"Oscope4", "Left mouse click to change to the 1:1 view and move to this point in the top "
                "display"},
};

QPushButton* button(QWidget* parent, const char* text, const char* name, QRect place) {
    return placed(new QPushButton(text, parent), name, place);
}

} // namespace

PhoneRecorderPanel::PhoneRecorderPanel(PhoneRecorder& recorder, SessionFormatPicker& format,
                                       platform::Dialogs& dialogs, PanelHints& hints, QWidget* host)
    : QFrame(host), recorder_(recorder), dialogs_(dialogs), hints_(hints) {
    setObjectName("editorpnl");
    setAutoFillBackground(true);
    setStyleSheet("QFrame#editorpnl { background: #101830; } QLabel { color: white; }"
                  "QLineEdit { background: white; color: black; }");
    // While a drag is held beyond an edge, this repeats the scroll every 50 ms with the last
    // column seen, until the recorder's tick returns false or the button is released.
    dragScroll_ = new QTimer(this);
    dragScroll_->setInterval(50);
    connect(dragScroll_, &QTimer::timeout, this, [this] {
        if (!recorder_.dragScrollTick(dragColumn_))
            dragScroll_->stop();
    });
    // `build` places the controls in design coordinates and `scaleToHost` multiplies those in
    // place, so the order is fixed and a second scaling would resize the controls again.
    build(format);
    scaleToHost(host);
    // `findChild` searches only below this panel, so the panel's own entry is matched by name
    // first.
    for (const PhonePanelHint& hint : kPhoneHints)
        if (QWidget* control =
                objectName() == hint.control ? this : findChild<QWidget*>(hint.control)) {
            control->setToolTip(hint.text);
            control->installEventFilter(this);
        }
    // The recorder may already be recording or hold a take, so its state is read here. Attaching
    // last means no view call arrives before the controls exist and are scaled.
    showRecording(recorder_.recording());
    showLoadedFile(recorder_.loadedFile());
    recorder_.attachView(*this);
}

PhoneRecorderPanel::~PhoneRecorderPanel() {
    // Done in the destructor body, while the child controls still exist; afterwards the recorder
    // no longer draws on this panel.
    recorder_.detachView();
}

void PhoneRecorderPanel::build(SessionFormatPicker& format) {
    resize(kDesignWidth, kDesignHeight);
    placed(new QLabel("Recorder", this), "Label4", {6, 4, 200, 20});
    auto* record = button(this, "RECORD", "btnrecord", {6, 26, 70, 26});
    auto* stop = button(this, "STOP", "btnstop", {80, 26, 70, 26});
    auto* pause = button(this, "PAUSE", "btnpause", {154, 26, 70, 26});
    lamp_ = placed(new QLabel(this), "recordlamp", {230, 31, 16, 16});
    time_ = placed(new QLabel("00:00.000", this), "Label3", {252, 26, 132, 26});
    QFont big = time_->font();
    big.setPixelSize(18);
    big.setBold(true);
    time_->setFont(big);

    // How the wave is drawn and how much of it the main view shows.
    auto* wave = button(this, "Wave", "SpeedButton1", {6, 56, 52, 22});
    auto* bars = button(this, "Bars", "SpeedButton2", {60, 56, 52, 22});
    auto* full = button(this, "Full", "FullViewBtn", {226, 56, 52, 22});
    auto* zoom = button(this, "Zoom", "ZoomInBtn", {280, 56, 52, 22});
    auto* real = button(this, "Real", "RealViewBtn", {334, 56, 50, 22});
    for (QPushButton* b : {wave, bars}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    wave->setChecked(true);
    connect(wave, &QPushButton::clicked, this, [this] {
        // Only the main view changes style; the overview stays mirrored.
        for (int k : {0, 1})
            scopes_[static_cast<std::size_t>(k)]->setStyle(common::WaveScope::Style::Lines);
    });
    connect(bars, &QPushButton::clicked, this, [this] {
        for (int k : {0, 1})
            scopes_[static_cast<std::size_t>(k)]->setStyle(common::WaveScope::Style::Bars);
    });
    connect(full, &QPushButton::clicked, this, [this] { recorder_.fullView(); });
    connect(zoom, &QPushButton::clicked, this, [this] { recorder_.zoomToSelection(); });
    connect(real, &QPushButton::clicked, this, [this] { recorder_.realView(); });

    // The main view over its scroll bar, then the overview of the whole take.
    mainPanel_ = placed(new QWidget(this), "MMPanel1", {6, 82, 378, 148});
    scroll_ = placed(new QScrollBar(Qt::Horizontal, this), "ScrollBar1", {6, 232, 378, 16});
    overviewPanel_ = placed(new QWidget(this), "MMPanel2", {6, 252, 378, 62});
    const char* names[4] = {"Oscope1", "Oscope2", "Oscope3", "Oscope4"};
    for (std::size_t i = 0; i < scopes_.size(); ++i) {
        const bool overview = i >= 2;
        scopes_[i] = new common::WaveScope(
            overview ? common::WaveScope::Style::Mirrored : common::WaveScope::Style::Lines,
            overview ? (i == 2 ? QColor(80, 120, 255) : QColor(255, 80, 80)) : QColor(0, 255, 0),
            overview ? overviewPanel_ : mainPanel_);
        scopes_[i]->setObjectName(names[i]);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        common::WaveScope* scope = scopes_[i];
        connect(scope, &common::WaveScope::pressed, this, [this](int x, bool left) {
            if (left)
                recorder_.leftPress(x);
            else
                recorder_.rightPress(x);
        });
        connect(scope, &common::WaveScope::moved, this, [this, scope](int x) {
            scope->setCursor(recorder_.editor().isLoaded() && recorder_.editor().nearMarker(x)
                                 ? Qt::SizeHorCursor
                                 : Qt::ArrowCursor);
            if (!recorder_.editor().isDragging())
                return;
            // Stored before the early return below, because the running timer passes this column
            // to `dragScrollTick`.
            dragColumn_ = x;
            // While the pointer is beyond an edge, the drag scroll moves the mark.
            if (dragScroll_->isActive())
                return;
            // `dragTo` sets the flag when the column calls for scrolling; from then on the timer
            // does the moving, and later moves only update the column until the timer stops.
            bool wantScroll = false;
            recorder_.dragTo(x, &wantScroll);
            if (wantScroll)
                dragScroll_->start();
        });
        connect(scope, &common::WaveScope::released, this, [this](int) {
            // Stopped first so that no tick moves the mark after the drag has ended.
            dragScroll_->stop();
            recorder_.release();
        });
    }
    for (std::size_t i = 2; i < 4; ++i) {
        connect(scopes_[i], &common::WaveScope::pressed, this, [this](int x, bool left) {
            // Column 0 is a valid start, so -1 stands for no press under way. A press with the
            // right button, without a take or during play leaves it at -1, and the release then
            // does nothing.
            if (left && recorder_.editor().isLoaded() && !recorder_.playing())
                bandStart_ = x;
        });
        connect(scopes_[i], &common::WaveScope::released, this, [this](int x) {
            if (bandStart_ >= 0)
                recorder_.overviewRelease(bandStart_, x);
            bandStart_ = -1;
        });
    }
    // This also fires when the value is changed from code, which is why `showViewControls` blocks
    // the signals.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) { recorder_.scrollTo(v); });

    // The nudges of the start mark, the audition, the nudges of the end mark.
    struct Nudge {
        const char* name;
        const char* caption;
        int which;
        QRect place;
    };
    // The buttons are listed in screen order, while `which` follows the figure in the name: 1 and
    // 3 move the start mark left and right, 4 and 2 the end mark left and right.
    for (const Nudge& n : {Nudge{"BitBtn1", "<<|", 1, {6, 318, 44, 24}},
                           Nudge{"BitBtn3", ">>|", 3, {52, 318, 44, 24}},
                           Nudge{"BitBtn4", "|<<", 4, {294, 318, 44, 24}},
                           Nudge{"BitBtn2", "|>>", 2, {340, 318, 44, 24}}}) {
        auto* b = button(this, n.caption, n.name, n.place);
        connect(b, &QPushButton::clicked, this,
                [this, which = n.which] { recorder_.nudge(which); });
    }
    auto* play = button(this, "PLAY", "playbtn", {118, 318, 76, 24});
    auto* stopPlay = button(this, "STOP", "stopbtn", {198, 318, 76, 24});
    connect(play, &QPushButton::clicked, this, [this] { recorder_.playSelection(); });
    connect(stopPlay, &QPushButton::clicked, this, [this] { recorder_.stopPlay(); });

    // The marks' times and the selection's length.
    markTimes_[0] = readout(this, "Panel1", {6, 346, 120, 20}, "0:00.000");
    markTimes_[1] = readout(this, "Panel5", {264, 346, 120, 20}, "0:00.000");
    markTimes_[2] = readout(this, "Panel7", {135, 346, 120, 20}, "0:00.000");
    selection_ = placed(new QLabel(this), "selectionlbl", {6, 368, 378, 20});
    file_ = placed(new QLabel(this), "filelbl", {6, 388, 378, 20});

    placed(new QLabel("Cart #:", this), "cartlbl", {6, 410, 50, 22});
    cart_ = placed(new QLineEdit(this), "cartedit", {58, 410, 90, 22});
    cart_->setMaxLength(8);
    placed(new QLabel("Title:", this), "textlbl", {154, 410, 40, 22});
    text_ = placed(new QLineEdit(this), "textedit", {196, 410, 188, 22});
    auto* open = button(this, " Open", "fcImageBtn3", {6, 438, 90, 28});
    auto* save = button(this, "  Save", "fcImageBtn11", {100, 438, 90, 28});
    auto* saveAs = button(this, " Save as", "fcImageBtn9", {194, 438, 90, 28});
    auto* setup = button(this, "Setup", "fcImageBtn1", {294, 438, 90, 28});

    connect(record, &QPushButton::clicked, this, [this] { recorder_.record(); });
    connect(stop, &QPushButton::clicked, this, [this] { recorder_.stop(); });
    connect(pause, &QPushButton::clicked, this,
            [this] { dialogs_.message("Pause is not active in this mode"); });
    connect(open, &QPushButton::clicked, this, [this] {
        if (const auto file =
                dialogs_.chooseFileOfType("Open Wave File", "*.wav", "Wave-Files(*.wav)|*.wav"))
            recorder_.openWaveFile(*file);
    });
    connect(save, &QPushButton::clicked, this, [this] { recorder_.SaveTempRecordCart(true); });
    // The handler keeps a reference to the picker passed to the constructor, so the picker must
    // outlive this panel.
    connect(setup, &QPushButton::clicked, this, [&format] { format.choose(); });
    connect(saveAs, &QPushButton::clicked, this,
            [this] { recorder_.saveAs(cart_->text().toStdString(), text_->text().toStdString()); });
}

void PhoneRecorderPanel::scaleToHost(QWidget* host) {
    if (host) {
        // On a landscape screen by the heights, otherwise by the widths.
        const QWidget* screen = host->window();
        // `screen` is the host's top-level window, so its shape, not the monitor's, decides.
        // Without a host the scale keeps its initial value.
        const bool landscape = screen->height() < screen->width();
        scale_ = landscape ? static_cast<double>(host->height()) / kDesignHeight
                           : static_cast<double>(host->width()) / kDesignWidth;
        // A host that has no size yet would give 0 and collapse the controls, so they keep their
        // design size.
        if (scale_ <= 0)
            scale_ = 1.0;
    }
    const auto scaled = [this](int v) { return static_cast<int>(std::lround(v * scale_)); };
    // At scale 1.5 a control at 6, 26 sized 70 by 26 goes to 9, 39 sized 105 by 39. Only direct
    // children are taken: the scopes inside the two wave panels are left to `layoutScopes`.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = w->geometry();
        w->setGeometry(scaled(g.x()), scaled(g.y()), scaled(g.width()), scaled(g.height()));
        // A pixel size set on a control does not follow the panel's font, so it is scaled here, as
        // for the large time readout. Inherited fonts change with the panel's font below and must
        // not be scaled twice.
        if (w->testAttribute(Qt::WA_SetFont) && w->font().pixelSize() > 0) {
            QFont f = w->font();
            f.setPixelSize(scaled(f.pixelSize()));
            w->setFont(f);
        }
    }
    QFont f = font();
    if (f.pointSizeF() > 0) {
        f.setPointSizeF(f.pointSizeF() * scale_);
        setFont(f);
    }
    if (host)
        setGeometry(0, 0, host->width(), host->height());
    else
        resize(scaled(kDesignWidth), scaled(kDesignHeight));
    layoutScopes();
}

void PhoneRecorderPanel::layoutScopes() {
    // Asked anew for each loaded take, because the stereo flag may differ from the take before.
    // The recorder is told the widths only after the scopes are laid out, and the first scope of a
    // pair speaks for both.
    const bool stereo = recorder_.stereo();
    common::layoutScopePair(*mainPanel_, *scopes_[0], *scopes_[1], stereo);
    common::layoutScopePair(*overviewPanel_, *scopes_[2], *scopes_[3], stereo);
    // One view column a pixel.
    recorder_.setColumns(scopes_[0]->columns(), scopes_[2]->columns());
}

bool PhoneRecorderPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        if (auto* control = qobject_cast<QWidget*>(watched);
            control && !control->toolTip().isEmpty())
            hints_.showHint(control->toolTip().toStdString());
    return QFrame::eventFilter(watched, event);
}

void PhoneRecorderPanel::showRecordTime(const std::string& text) {
    time_->setText(q(text));
}

void PhoneRecorderPanel::showLoadedFile(const std::filesystem::path& file) {
    file_->setText(file.empty() ? QString("No take loaded")
                                : "Loaded: " + QString::fromStdString(file.filename().string()));
    // The layout comes first because it sets the recorder's column counts; the columns read
    // afterwards then fit the scopes.
    layoutScopes();
    const bool eight = recorder_.eightBit();
    scopes_[2]->setValues(recorder_.overviewColumns()[0], eight);
    scopes_[3]->setValues(recorder_.overviewColumns()[1], eight);
    showMainView();
    showSelection();
}

void PhoneRecorderPanel::showMainView() {
    const bool eight = recorder_.eightBit();
    scopes_[0]->setValues(recorder_.mainColumns()[0], eight);
    scopes_[1]->setValues(recorder_.mainColumns()[1], eight);
    showViewControls();
}

void PhoneRecorderPanel::showViewControls() {
    const common::WaveView& v = recorder_.editor();
    const bool loaded = v.isLoaded();
    // These are names from `build`. The result is used without a null check, so a button renamed
    // there must be renamed here too.
    for (const char* name : {"FullViewBtn", "ZoomInBtn", "RealViewBtn", "BitBtn1", "BitBtn2",
                             "BitBtn3", "BitBtn4", "playbtn"})
        findChild<QWidget*>(name)->setEnabled(loaded);
    scroll_->setEnabled(loaded && v.scrollEnabled());
    if (loaded && v.scrollEnabled()) {
        // Without the blocker, setting the range or value could emit `valueChanged` and send a
        // scroll back to the recorder. The maximum is set before the value because the scroll bar
        // clamps a value to its current range.
        const QSignalBlocker quiet(scroll_);
        scroll_->setMaximum(v.scrollMax());
        scroll_->setSingleStep(v.scrollSmallStep());
        scroll_->setPageStep(v.scrollLargeStep());
        scroll_->setValue(v.scrollPosition());
    }
}

void PhoneRecorderPanel::showSelection() {
    const common::WaveView& v = recorder_.editor();
    // With no take there are no samples to convert, so the scopes, marks and times return to their
    // empty state and the conversions below are skipped.
    if (!v.isLoaded()) {
        for (common::WaveScope* scope : scopes_) {
            scope->setSelection(0, 0);
            scope->setMarkers(-1, -1);
        }
        selection_->clear();
        for (QLabel* t : markTimes_)
            t->setText("0:00.000");
        return;
    }
    // In the main view the markers sit at the two marks, which are read separately from the
    // selection; the overview draws its markers at the selection's ends.
    for (std::size_t i = 0; i < 2; ++i) {
        scopes_[i]->setSelection(v.sampleToColumn(v.selStart()), v.sampleToColumn(v.selEnd()));
        scopes_[i]->setMarkers(v.sampleToColumn(v.leftMark()), v.sampleToColumn(v.rightMark()));
    }
    for (std::size_t i = 2; i < 4; ++i) {
        scopes_[i]->setSelection(v.overviewColumn(v.selStart()), v.overviewColumn(v.selEnd()));
        scopes_[i]->setMarkers(v.overviewColumn(v.selStart()), v.overviewColumn(v.selEnd()));
    }
    showTimes();
}

void PhoneRecorderPanel::showTimes() {
    const common::WaveView& v = recorder_.editor();
    const int rate = v.sampleRate();
    // Times come from sample positions and the sample rate: at 8000 a second, marks at 4000 and
    // 12000 stand for half a second and one and a half, and the middle readout for one second.
    markTimes_[0]->setText(q(common::sampleToTimeText(v.leftMark(), rate)));
    markTimes_[1]->setText(q(common::sampleToTimeText(v.rightMark(), rate)));
    markTimes_[2]->setText(q(common::sampleToTimeText(v.rightMark() - v.leftMark(), rate)));
    selection_->setText(q("Selection: " + common::sampleToTimeText(v.selStart(), rate) + " - " +
                          common::sampleToTimeText(v.selEnd(), rate)));
}

// Only the lamp changes here; RECORD and STOP stay enabled, so the recorder itself has to deal
// with a press that does not fit its state.
void PhoneRecorderPanel::showRecording(bool on) {
    lamp_->setStyleSheet(on ? "background: red; border-radius: 8px"
                            : "background: #363A5C; border-radius: 8px");
}

} // namespace kestrane::recording
