/*
 * Shows the sound card settings as six rows of three buttons, with two delay boxes below. The
 * panel decides nothing itself: a click or a key goes to the audio parameters or the mode
 * switches, and the panel is then redrawn from what they report. The audio parameters also hold
 * the panel as their view, from the end of its constructor until its destructor, so they must
 * outlive it.
 */
#include "main/shell/windows/AudioParametersPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace kestrane::shell {

namespace {

// One row of the panel. The captions are only text: the value a button sends comes from its place
// in the row, so a changed caption changes no setting.
struct Group {
    const char* title;
    const char* name; // object names: <name><value>
    std::array<const char*, 3> captions;
};

// The rows must stand in the order of AudioParameter, because the constructor turns the row's
// index into the group.
const std::array<Group, 6> kGroups = {{
    {"Output priority", "prioritybtn", {"Higher", "Highest", "Time Critical"}},
    {"Output mode", "modebtn", {"Window", "Callback", "Thread"}},
    {"Output buffer size", "sizebtn", {"4096", "8192", "12288"}},
    {"Output buffers", "buffersbtn", {"5", "10", "25"}},
    {"Ring buffer size", "ringsizebtn", {"4096", "8192", "12288"}},
    {"Ring buffers", "ringbuffersbtn", {"10", "25", "50"}},
}};

} // namespace

AudioParametersPanel::AudioParametersPanel(AudioParameters& parameters, ModeSwitches& modes,
                                           QWidget* parent)
    : QFrame(parent), parameters_(parameters), modes_(modes) {
    setObjectName("soundcardparameterspnl");
    setStyleSheet("QFrame#soundcardparameterspnl { background: #C0C0C0; border: 2px solid "
                  "#404040; }"
                  "QLabel#parameterstitle { background: #000080; color: white; font-weight: "
                  "bold; padding: 3px; }"
                  "QPushButton:checked { background: #000080; color: white; }");

    auto* title = new QLabel("Program Sound Card Setup", this);
    title->setObjectName("parameterstitle");
    close_ = new QToolButton(this);
    close_->setObjectName("soundcardparametersclose");
    close_->setText("x");
    // Only asks the parameters to close; the handler does not hide the panel itself.
    connect(close_, &QToolButton::clicked, this, [this] { parameters_.closePanel(); });

    auto* grid = new QGridLayout;
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        const auto group = static_cast<AudioParameter>(g);
        // The values of a row run on from its first one: if that is 4, the buttons send 4, 5 and
        // 6, and their object names end in those numbers.
        const int first = firstValueOf(group);
        auto* label = new QLabel(kGroups[g].title, this);
        label->setStyleSheet("font-weight: bold;");
        grid->addWidget(label, static_cast<int>(g), 0);
        for (int i = 0; i < 3; ++i) {
            const int value = first + i;
            auto* b = new QPushButton(kGroups[g].captions[static_cast<std::size_t>(i)], this);
            b->setObjectName(QString(kGroups[g].name) + QString::number(value));
            b->setCheckable(true);
            // The button shows the state; the click asks the parameters, which may refuse.
            connect(b, &QPushButton::clicked, this, [this, group, value] {
                parameters_.pressButton(group, value);
                // Qt has already toggled the clicked button, and the buttons do not exclude one
                // another. This call puts the row right both ways: an accepted press releases the
                // old button, and a refused one releases the button just clicked.
                parametersChanged();
            });
            buttons_[g][static_cast<std::size_t>(i)] = b;
            grid->addWidget(b, static_cast<int>(g), i + 1);
        }
    }
    // The callback mode is not offered.
    buttons_[static_cast<std::size_t>(AudioParameter::Mode)][1]->hide();

    restore_ = new QPushButton("Restore Defaults", this);
    restore_->setObjectName("restoredefaultsbtn");
    connect(restore_, &QPushButton::clicked, this, [this] {
        parameters_.restoreDefaults();
        // The restored values come from the parameters, so every row is read again.
        parametersChanged();
    });

    // The play-list delays: each key limits the box (playshortboxKeyUp, playstopboxKeyUp); the
    // close image saves them. The labels show the values in use (Label731Click, Label733Click).
    auto* delays = new QGridLayout;
    struct Delay {
        const char* label;
        const char* labelName;
        const char* box;
        const char* range;
        const char* hint;
    };
    // Play short must stay first and play stop second: the loop below assigns the labels and boxes
    // to their members by row number.
    const Delay rows[] = {
        {"Play Short Delay", "Label731", "playshortbox", "10- default, 0- min, 1000- max",
         "play list length delay... enter a number 0-1000 in milliseconds"},
        {"Play Stop Delay", "Label733", "playstopbox", "0- default, 0- min, 10- max",
         "play list stop delay... enter a number 0-10 in tenths of seconds"},
    };
    for (int r = 0; r < 2; ++r) {
        auto* label = new QLabel(rows[r].label, this);
        label->setObjectName(rows[r].labelName);
        label->setStyleSheet("font-weight: bold;");
        // A QLabel has no click signal, so eventFilter() watches for the mouse release on it.
        label->installEventFilter(this);
        auto* box = new QLineEdit(this);
        box->setObjectName(rows[r].box);
        box->setToolTip(rows[r].hint);
        box->setMaximumWidth(80);
        delays->addWidget(label, r, 0);
        delays->addWidget(box, r, 1);
        delays->addWidget(new QLabel(rows[r].range, this), r, 2);
        (r == 0 ? playShortLabel_ : playStopLabel_) = label;
        (r == 0 ? playshortbox_ : playstopbox_) = box;
    }
    delays->setColumnStretch(2, 1);
    // textEdited is sent for the operator's typing only. The setText() in showDelays() does not
    // send it, so putting a limited value back cannot call this handler again.
    connect(playshortbox_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        modes_.typePlayShort(typed.toStdString());
        showDelays();
    });
    connect(playstopbox_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        modes_.typePlayStop(typed.toStdString());
        showDelays();
    });

    auto* head = new QHBoxLayout;
    head->addWidget(title, 1);
    head->addWidget(close_);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(restore_);
    auto* layout = new QVBoxLayout(this);
    // The panel takes the size its rows need in the fonts the window gives them, so no row
    // label is cut.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(head);
    layout->addLayout(grid, 1);
    layout->addLayout(delays);
    layout->addLayout(foot);

    // Hidden explicitly, so the panel does not appear together with its parent but waits for
    // showPanel().
    hide();
    // Attached only now because the view's calls use the buttons and boxes, which must all exist
    // by then.
    parameters_.attachView(*this);
    parametersChanged();
    showDelays();
}

AudioParametersPanel::~AudioParametersPanel() {
    // Without this the parameters would go on calling a panel that is gone.
    parameters_.detachView();
}

// The index is the place in the row, from 0 to 2, and not the value: index 1 of the mode row is
// the hidden callback button. It is not checked against the range.
QPushButton* AudioParametersPanel::button(AudioParameter group, int index) const {
    return buttons_[static_cast<std::size_t>(group)][static_cast<std::size_t>(index)];
}

// Checks the one button in each row whose value is applied and clears the others; a value outside
// the row's three leaves them all up. setChecked() does not send clicked, so the redraw presses
// nothing.
void AudioParametersPanel::parametersChanged() {
    const AudioParameterCodes& applied = parameters_.applied();
    for (std::size_t g = 0; g < buttons_.size(); ++g) {
        const int first = firstValueOf(static_cast<AudioParameter>(g));
        for (int i = 0; i < 3; ++i)
            buttons_[g][static_cast<std::size_t>(i)]->setChecked(applied[g] == first + i);
    }
}

void AudioParametersPanel::showPanel(bool shown) {
    // Opened, the boxes show the delays in use; closed, the values they were saved as.
    showDelays();
    // The boxes were filled just before, so the panel never appears with old delays; raise() then
    // puts it above its sibling widgets.
    setVisible(shown);
    if (shown)
        raise();
}

// Compares both boxes with the texts the mode switches hold. If 5000 was typed and they hold 1000,
// the box is set to 1000; if the texts agree, it is left alone.
void AudioParametersPanel::showDelays() {
    // Only a box whose text differs is set, so the caret stays where the operator types.
    for (auto [box, text] : {std::pair{playshortbox_, modes_.playShortBox()},
                             std::pair{playstopbox_, modes_.playStopBox()}}) {
        const QString shown = QString::fromStdString(text);
        if (box->text() != shown)
            box->setText(shown);
    }
}

// Sees the events of the two delay labels before they do. The release of any mouse button counts
// as the click and goes no further, while every other event takes the normal way through QFrame.
bool AudioParametersPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == playShortLabel_) {
            modes_.showPlayShortValue();
            return true;
        }
        if (watched == playStopLabel_) {
            modes_.showPlayStopValue();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace kestrane::shell
