#pragma once

#include "editor/CartSave.h"
#include "editor/SpliceBlocks.h"
#include "platform/Clock.h"

#include <cstdint>
#include <string>

// What the display timer keeps up on Halvex's window besides the block list: the window title
// with the current hint, the help panel of the current mode, and the flash panel with its
// countdown and its pages of features.
namespace halvex {

// The help panel's page for a mode: its title and the text under it.
struct HelpPage {
    std::string title;
    std::string text;
};
HelpPage helpPage(EditMode mode);
// The about text of the mass-conversion panel.
const std::string& massConvertHelpText();

// Where a control's hint is written: the comment label of the editor window, the instruction
// label of the library panel or the comment label of the mass-conversion panel.
enum class HintTarget { Editor, Library, MassConvert };
struct FixedHint {
    const char* text = nullptr; // null when the control has no fixed hint
    HintTarget target = HintTarget::Editor;
};
// The fixed hint of the control named `control` (its object name).
FixedHint fixedHint(const std::string& control);
// The computed hints of the cart box and the format label (the port lamp's is the cue
// switcher's own).
std::string cartBoxHint(bool cartBoxEnabled);
std::string formatLabelHint(const std::string& formatDetails);

// The flash panel's pages: a heading and the lines under it.
inline constexpr int kFlashPages = 5;
struct FlashPage {
    std::string heading;
    std::string text;
};
FlashPage flashPage(int page);

struct FlashState {
    bool shown = true;
    bool pinned = false;
    bool countdownShown = true;
    std::string countdown; // "17 seconds" .. "1 seconds"
    int page = 0;
    friend bool operator==(const FlashState&, const FlashState&) = default;
};

class DisplayView {
public:
    virtual ~DisplayView() = default;
    virtual void showTitle(const std::string& title) {}
    virtual void showHint(HintTarget target, const std::string& hint) {}
    virtual void showHelp(bool shown, const HelpPage& page) {}
    virtual void showFlash(const FlashState& flash) {}
};

class EditorDisplay {
public:
    static constexpr int kFlashPeriodMs = 17000;
    static constexpr int kTicksPerPage = 30;

    // `save` gives the save format the format label's hint describes.
    EditorDisplay(const platform::Clock& clock, SpliceBlocks& modes, const CartSave& save);
    void attachView(DisplayView& view);

    // The mouse over a control: its hint goes to the target label; the editor's comment label
    // is what the window title repeats.
    void hover(HintTarget target, const std::string& hint);
    const std::string& hint() const { return hint_; }
    // " " + the mode caption + "...   Help: " + the hint.
    std::string title() const;
    // The format label's hint, worked out when the mouse enters it: the details of the format
    // a save uses now (the mix folders' PCM format after "Selection", for one).
    std::string formatHint() const;

    // Help1Click: the page of the current mode, then the panel shown or hidden.
    void toggleHelp();
    // InstallHelp1Click: the installation's page in front, the panel shown.
    void installHelp();
    void closeHelp();
    bool helpShown() const { return helpShown_; }

    // ShowFlashscreen1Click: shown and kept shown past the countdown.
    void pinFlash();
    // A click on the flash panel hides it.
    void hideFlash();
    const FlashState& flash() const { return flash_; }

    // The display timer's step (Timer4, every 100 ms).
    void tick();

private:
    void showFlash();

    const platform::Clock& clock_;
    SpliceBlocks& modes_;
    const CartSave& save_;
    DisplayView defaultView_;
    DisplayView* view_ = &defaultView_;
    std::string hint_;
    bool helpShown_ = false;
    FlashState flash_;
    bool started_ = false;
    std::int64_t periodStartMs_ = 0;
    int ticksInPeriod_ = 0;
};

} // namespace halvex
