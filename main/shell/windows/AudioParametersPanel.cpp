#include "main/shell/windows/AudioParametersPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrane::shell {

namespace {

struct Group {
    const char* title;
    const char* name; // object names: <name><value>
    std::array<const char*, 3> captions;
};

const std::array<Group, 6> kGroups = {{
    {"Output priority", "prioritybtn", {"Higher", "Highest", "Time Critical"}},
    {"Output mode", "modebtn", {"Window", "Callback", "Thread"}},
    {"Output buffer size", "sizebtn", {"4096", "8192", "12288"}},
    {"Output buffers", "buffersbtn", {"5", "10", "25"}},
    {"Ring buffer size", "ringsizebtn", {"4096", "8192", "12288"}},
    {"Ring buffers", "ringbuffersbtn", {"10", "25", "50"}},
}};

} // namespace

AudioParametersPanel::AudioParametersPanel(AudioParameters& parameters, QWidget* parent)
    : QFrame(parent), parameters_(parameters) {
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
    connect(close_, &QToolButton::clicked, this, [this] { parameters_.closePanel(); });

    auto* grid = new QGridLayout;
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        const auto group = static_cast<AudioParameter>(g);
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
        parametersChanged();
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
    layout->addLayout(foot);

    hide();
    parameters_.attachView(*this);
    parametersChanged();
}

AudioParametersPanel::~AudioParametersPanel() {
    parameters_.detachView();
}

QPushButton* AudioParametersPanel::button(AudioParameter group, int index) const {
    return buttons_[static_cast<std::size_t>(group)][static_cast<std::size_t>(index)];
}

void AudioParametersPanel::parametersChanged() {
    const AudioParameterCodes& applied = parameters_.applied();
    for (std::size_t g = 0; g < buttons_.size(); ++g) {
        const int first = firstValueOf(static_cast<AudioParameter>(g));
        for (int i = 0; i < 3; ++i)
            buttons_[g][static_cast<std::size_t>(i)]->setChecked(applied[g] == first + i);
    }
}

void AudioParametersPanel::showPanel(bool shown) {
    setVisible(shown);
    if (shown)
        raise();
}

} // namespace kestrane::shell
