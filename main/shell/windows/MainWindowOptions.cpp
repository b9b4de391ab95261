// The main window's OPTIONS side of the stack: the OPTIONS/STACK button beside the automation
// button, the option menu `pnlOptionsSelect` of 14 buttons down the column's left edge and the
// on-air options `pnlStackOptions` beside it. The rules are the on-air options' own; this shows
// them and forwards the clicks.

#include "main/shell/windows/MainWindowParts.h"

#include "main/shell/OnAirOptions.h"
#include "main/shell/SetupScreen.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

namespace kestrane::shell {

using namespace frame;

namespace {

// The option menu's design: at the column's left edge just below the clock strip, its buttons
// stacked from the top with a bevel between the groups. It meets the on-air options at their
// left edge and reaches as far down: the play list under them shows nowhere between or below.
constexpr ScreenRect kStackOptions{113, 34, 294, 432};
constexpr int kSelectLeft = 2;
constexpr int kSelectTop = kStackOptions.top;
constexpr int kSelectWidth = kStackOptions.left - kSelectLeft;
constexpr int kButtonHeight = 26;
constexpr int kBevelHeight = 4;

// The buttons' own colours (greys of the design; the four the sort buttons borrow among them).
constexpr std::array<ColourValue, kOptionButtons> kOptionColours{
    0x737373, 0x8A8A8A, 0x8A8A8A, 0x8A8A8A, 9605778,  0x929292, 0x929292,
    10658466, 0xA8A8A8, 11382189, 8487297,  0x818181, 0x818181, 0x737373};

// "P 1,2,3" in manual mode (clBlue).
constexpr ColourValue kBlueInk = 0xFF0000;

// An option's box takes a click anywhere on its row, not only on its square and caption: the
// row is the size of a finger on a touch screen.
class OptionBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& at) const override { return rect().contains(at); }
};

} // namespace

// =============================================================================================
// The controls at their design places.
// =============================================================================================

void MainWindow::buildOptionsControls() {
    // OPTIONS/STACK: the button, its picture (red in manual mode, blue in automation) and its
    // caption.
    auto* button = make(pnlStack_, "pnlStackButton", {187, 503, 58, 31});
    look_.apply(*button, kButtonOff, kWhite, Bevel::Raised);
    auto* image = picture(button, "imgStack", Texture::Red);
    image->show();
    auto* caption = make(button, "lblStack", {0, 0, 58, 31}, "OPTIONS");
    look_.apply(*caption, std::nullopt, kWhite, Bevel::None, 10, "plain", true);

    // The option menu: as high as the on-air options beside it; its buttons and bevels take
    // less, with a unit of edge above.
    constexpr int kSelectHeight = kStackOptions.height;
    static_assert(1 + kOptionButtons * kButtonHeight +
                      static_cast<int>(kOptionBevelsAfter.size()) * kBevelHeight + 1 <=
                  kSelectHeight);
    auto* select = make(pnlcenter_, "pnlOptionsSelect",
                        {kSelectLeft, kSelectTop, kSelectWidth, kSelectHeight});
    look_.apply(*select, kBlack, std::nullopt, Bevel::Raised);
    int top = 1;
    int bevel = 0;
    for (int i = 0; i < kOptionButtons; ++i) {
        const auto index = static_cast<std::size_t>(i);
        auto* b = make(select, kOptionButtonInfo[index].control,
                       {1, top, kSelectWidth - 2, kButtonHeight}, kOptionButtonInfo[index].caption);
        look_.apply(*b, kOptionColours[index], kBlack, Bevel::Raised, 9, "plain", true);
        optionButtons_[index] = b;
        top += kButtonHeight;
        if (std::find(kOptionBevelsAfter.begin(), kOptionBevelsAfter.end(), i + 1) !=
            kOptionBevelsAfter.end()) {
            auto* line = make(select, ("bvlOptions" + std::to_string(++bevel)).c_str(),
                              {1, top, kSelectWidth - 2, kBevelHeight});
            look_.apply(*line, kBlack, std::nullopt, Bevel::Lowered);
            top += kBevelHeight;
        }
    }
    select->hide();

    // The on-air options.
    auto* options = make(pnlcenter_, "pnlStackOptions", kStackOptions);
    // Dark captions on light grey: a box's tick takes the caption's colour.
    look_.apply(*options, kSilver, std::nullopt, Bevel::Raised);
    auto* heading = make(options, "Label409", {8, 4, kStackOptions.width - 16, 22}, "Options");
    look_.apply(*heading, std::nullopt, kBlack, Bevel::None, 14, "plain", true);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int o = 0; o < kOnAirOptions; ++o) {
        const auto index = static_cast<std::size_t>(o);
        auto* box = placed(new OptionBox(kOnAirOptionInfo[index].caption, options),
                           kOnAirOptionInfo[index].control,
                           QRect(12, 32 + 30 * o, kStackOptions.width - 24, 26));
        look_.apply(*box, std::nullopt, kBlack, Bevel::None, 12, "plain", true);
        optionChecks_[index] = box;
        connect(box, &QCheckBox::clicked, this, [this, o] {
            if (station_)
                station_->onAirOptions.toggle(static_cast<OnAirOption>(o));
            optionsChanged(); // the box shows the option as it now stands
            // The two search options start the search again: the search controls, their
            // texts and the PC-keyboard field show it.
            const auto option = static_cast<OnAirOption>(o);
            if (option == OnAirOption::KeyboardSearch || option == OnAirOption::UpperCaseSearch)
                searchOptionsChanged();
        });
    }
    // "Music": the music scheduling panel, under the boxes.
    auto* music = make(options, "Label554", {12, 32 + 30 * kOnAirOptions + 8, 120, 26}, "Music");
    look_.apply(*music, kButtonOff, kWhite, Bevel::Raised, 12, "plain", true);
    options->hide();
}

void MainWindow::attachMusicPanels(automation::RandomTemplatePanel* randomTemplate,
                                   automation::MusicSchedulingPanel* musicScheduling) {
    randomTemplate_ = randomTemplate;
    musicScheduling_ = musicScheduling;
}

// =============================================================================================
// The options' view.
// =============================================================================================

void MainWindow::optionsChanged() {
    if (!station_)
        return;
    const OnAirOptions& options = station_->onAirOptions;
    const bool shown = options.shown();
    for (const char* name : {"pnlOptionsSelect", "pnlStackOptions"}) {
        QWidget* panel = named(name);
        panel->setVisible(shown);
        if (shown)
            panel->raise();
    }
    static_cast<QLabel*>(named("lblStack"))->setText(shown ? "STACK" : "OPTIONS");
    // The boxes stand one below the other; one the PC has no use for (a PC without the
    // interface unit hides three) leaves no gap. Their squares grow with the window's scale.
    if (optionSlots_[0].isNull()) {
        for (std::size_t o = 0; o < optionChecks_.size(); ++o)
            optionSlots_[o] = optionChecks_[o]->geometry();
        named("pnlStackOptions")
            ->setStyleSheet(QString("QCheckBox::indicator { width: %1px; height: %1px; }")
                                .arg(scaledLength(14, permille_)));
    }
    std::size_t slot = 0;
    for (int o = 0; o < kOnAirOptions; ++o) {
        QCheckBox* box = optionChecks_[static_cast<std::size_t>(o)];
        const QSignalBlocker quiet(box);
        box->setChecked(options.checked(static_cast<OnAirOption>(o)));
        // A locked option ("Keyboard search", "Uppercase Search") shows it: greyed caption.
        const bool enabled = options.enabled(static_cast<OnAirOption>(o));
        box->setEnabled(enabled);
        ColourValue ink = enabled ? kBlack : kGray;
        // "P 1,2,3" is greyed while automation runs and blue in manual mode.
        if (static_cast<OnAirOption>(o) == OnAirOption::PlayMarkers && automationControls_)
            ink = *automationControls_ ? kGray : kBlueInk;
        look_.setInk(*box, ink);
        if (!box->isHidden())
            box->setGeometry(optionSlots_[slot++]);
    }
    // The play-mode button names the mode a click switches to; RANDOM PLAY shows red while on.
    if (setupScreen_)
        optionButtons_[0]->setText(QString::fromStdString(setupScreen_->playModeCaption()));
    restOptionButtons();
    showFrontRandom();
}

// `AutomationDisable` and `ManualEnable` on the options: while automation runs the play mode
// stays as it is, and "P 1,2,3" is greyed.
void MainWindow::automationControls() {
    automationControls_ = true;
    optionButtons_[static_cast<std::size_t>(OptionButton::PlayList)]->setEnabled(false);
    optionsChanged();
}

void MainWindow::manualControls() {
    automationControls_ = false;
    optionButtons_[static_cast<std::size_t>(OptionButton::PlayList)]->setEnabled(true);
    optionsChanged();
}

void MainWindow::showFrontRandom() {
    if (!station_)
        return;
    QWidget& button = *named("frontrandombtn");
    button.setVisible(station_->onAirOptions.frontRandomShown());
    if (button.isHidden())
        return;
    // Yellow while random play is on (the clocks tell every switch through the options).
    const ColourValue colour = station_->onAirOptions.randomPlayOn() ? kYellow : kSilver;
    if (button.property("randomColour").toUInt() == colour &&
        button.property("randomColour").isValid())
        return;
    button.setProperty("randomColour", colour);
    look_.setBackground(button, colour);
    applyLook();
}

void MainWindow::restOptionButtons() {
    for (std::size_t i = 0; i < optionButtons_.size(); ++i)
        look_.setBackground(*optionButtons_[i], kOptionColours[i]);
    if (station_ && station_->onAirOptions.randomPlayOn())
        look_.setBackground(*optionButtons_[1], kRed);
    applyLook();
}

void MainWindow::optionsHovered(QWidget& control) {
    if (!station_ || !station_->onAirOptions.shown())
        return;
    // Over OPTIONS/STACK the menu's buttons take their own colours back; over one of them it
    // turns aqua and the others take theirs.
    const QString name = control.objectName();
    if (name == "pnlStackButton" || name == "imgStack" || name == "lblStack") {
        restOptionButtons();
        return;
    }
    for (std::size_t i = 0; i < optionButtons_.size(); ++i)
        if (optionButtons_[i] == &control) {
            restOptionButtons();
            look_.setBackground(control, kAqua);
            applyLook();
            return;
        }
}

bool MainWindow::optionsClicked(QWidget& control) {
    if (!station_)
        return false;
    OnAirOptions& options = station_->onAirOptions;
    const QString name = control.objectName();
    if (name == "pnlStackButton" || name == "imgStack" || name == "lblStack") {
        options.toggleShown();
        return true;
    }
    if (name == "frontrandombtn") { // frontrandombtnMouseUp
        options.toggleRandomPlay();
        return true;
    }
    int button = -1;
    for (std::size_t i = 0; i < optionButtons_.size(); ++i)
        if (optionButtons_[i] == &control)
            button = static_cast<int>(i);
    if (button < 0)
        return false;
    switch (static_cast<OptionButton>(button)) {
    case OptionButton::PlayList: // pnlOptionsPlayListClick
        if (setupScreen_)
            setupScreen_->togglePlayMode();
        optionsChanged();
        return true;
    case OptionButton::Rename: // pnlOptionsRenameClick
        options.toggleRandomPlay();
        return true;
    case OptionButton::Visualization: // pnlOptionsVisualizationClick
        station_->screen.toggleEngineWindow();
        return true;
    case OptionButton::LoadDirectory: // pnlOptionsLoadDirectoryClick
        options.rescanLibrary();
        return true;
    default:
        break;
    }
    // The others lead away from the options: the stack comes back first.
    options.showStack();
    switch (static_cast<OptionButton>(button)) {
    case OptionButton::Phoner:
        station_->cartWall.chooseView(playback::RightView::Phoners);
        break;
    case OptionButton::Scheduler:
        chooseScreen("Schedule");
        break;
    case OptionButton::Recorder:
        chooseScreen("Recorder");
        break;
    case OptionButton::Log:
        chooseScreen("Log");
        break;
    case OptionButton::ClearPlayList:
        station_->onAir.clearPlayList();
        break;
    case OptionButton::LoadSchedule:
        station_->playListFiles.loadButton(station_->onAir.playListMode());
        break;
    case OptionButton::SaveSchedule:
        station_->playListFiles.saveButton(station_->onAir.playListMode());
        break;
    case OptionButton::Help:
        if (setupScreen_)
            setupScreen_->offerHelp();
        break;
    case OptionButton::Setup:
        if (setupScreen_)
            setupScreen_->setupButtonPressed();
        break;
    case OptionButton::Exit:
        if (setupScreen_)
            setupScreen_->openLibrary();
        break;
    default:
        break;
    }
    return true;
}

} // namespace kestrane::shell
