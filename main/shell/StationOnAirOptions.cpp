// The OPTIONS side of the on-air stack in the station builder: the on-air options act on the
// library, the cart wall, the on-air screen, the event manager, random play and automation.

#include "main/shell/StationProgram.h"

namespace kestrane::shell {
namespace {

// Carries the on-air options out to the station and news of random play back to them. A changed
// option is copied into the settings of the parts that use it, while questions about random play
// and time adjust are answered from the station's current state. The same object listens for
// random play being switched and passes that on to the options. It reaches everything through the
// program at the time of the call.
class OnAirOptionEffectsLink final : public OnAirOptionEffects,
                                     public automation::RandomPlayListener {
public:
    explicit OnAirOptionEffectsLink(StationProgram& p) : p_(p) {}

    void setupOptionsChanged() override {
        p_.applyLibrarySettings();
        p_.applyCartWallSettings();
        auto& onAir = p_.onAir->settings;
        onAir.cartRotation = p_.setupOptions.chkCartRotation;
        onAir.clearOnceDone = p_.setupOptions.chkClearPlayInfo;
        onAir.playMarkers = p_.setupOptions.chkP123;
        auto& events = p_.eventManager->settings;
        // The on-air screen and the event manager each hold their own cart rotation flag, so both
        // are set here to stay in step.
        events.cartRotation = p_.setupOptions.chkCartRotation;
        events.startKillDate = p_.setupOptions.chkStartKillDate;
        // chkStartKillDateClick: the list's and the cart display's date marks follow.
        p_.searchKeyboard->applyDateMarks();
    }
    void showPlayMarkers(bool on) override { p_.onAir->setPlayMarkers(on); }
    bool randomListPlay() const override { return p_.randomListPlayTicked; }
    void setRandomListPlay(bool ticked) override { p_.randomListPlayTicked = ticked; }
    bool randomPlay() const override { return p_.randomPlayer->on(); }
    void setRandomPlay(bool on) override { p_.randomPlayer->setOn(on); }
    void openRandomTemplate() override {
        // A request made while the directory is loading is dropped, not kept for later.
        if (!p_.scan->directoryLoadRunning())
            p_.randomTemplate->open(true);
    }
    void rescanLibrary() override { p_.scan->LoadDirectory(false); }
    bool keyboardSearchClicked(bool keyboard) override {
        return p_.cartWall->keyboardSearchClicked(keyboard);
    }
    void upperCaseSearchClicked() override { p_.searchKeyboard->upperCaseOptionClicked(); }
    void randomPlaySwitched(bool) override {
        if (p_.onAirOptions)
            p_.onAirOptions->randomPlayChanged();
    }
    bool timeAdjust() const override { return p_.engine->settings.timeSS; }
    // The flag is held twice and timeAdjust() reads only the engine's, so both are set together,
    // before LoadStack runs.
    void setTimeAdjust(bool on) override {
        p_.engine->settings.timeSS = on;
        p_.onAir->settings.timeAdjust = on;
        p_.onAir->LoadStack();
    }

private:
    StationProgram& p_;
};

// The template panel ticks the options' box.
class RandomListPlayTick final : public automation::RandomListPlayBox {
public:
    explicit RandomListPlayTick(StationProgram& p) : p_(p) {}
    void tickRandomListPlay() override { p_.onAirOptions->tickRandomListPlay(); }

private:
    StationProgram& p_;
};

} // namespace

// The set-up file, options, random player and clock timers are dereferenced here, so they must be
// built first.
void StationProgram::buildOnAirOptions() {
    auto effects = std::make_shared<OnAirOptionEffectsLink>(*this);
    // The member keeps the effects object alive after this function returns; the listener
    // registration below passes only a reference.
    onAirOptionEffects_ = effects;
    onAirOptions = std::make_unique<OnAirOptions>(setupOptions, *setupFile, *options, *effects,
                                                  services.dialogs);
    auto box = std::make_shared<RandomListPlayTick>(*this);
    randomListPlayBox_ = box;
    randomTemplate = std::make_unique<automation::RandomTemplateEditor>(*randomPlayer, *box);
    clockTimers->addRandomPlayListener(*effects);
}

} // namespace kestrane::shell
