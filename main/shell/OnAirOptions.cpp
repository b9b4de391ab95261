#include "main/shell/OnAirOptions.h"

namespace kestrane::shell {

OnAirOptions::OnAirOptions(SetupOptions& setup, SetupFile& file, OptionStore& store,
                           OnAirOptionEffects& effects, platform::Dialogs& dialogs)
    : setup_(setup), file_(file), store_(store), effects_(effects), dialogs_(dialogs) {}

void OnAirOptions::toggleShown() {
    shown_ = !shown_;
    view_->optionsChanged();
}

void OnAirOptions::showStack() {
    if (!shown_)
        return;
    shown_ = false;
    view_->optionsChanged();
}

void OnAirOptions::toggleRandomPlay() {
    effects_.setRandomPlay(!effects_.randomPlay());
    view_->optionsChanged();
}

void OnAirOptions::setFrontRandomShown(bool shown) {
    frontRandomShown_ = shown;
    view_->optionsChanged();
}

void OnAirOptions::tickRandomListPlay() {
    effects_.setRandomListPlay(true);
    view_->optionsChanged();
}

bool* OnAirOptions::setupField(OnAirOption option) const {
    switch (option) {
    case OnAirOption::StartKillDate:
        return &setup_.chkStartKillDate;
    case OnAirOption::CartRotation:
        return &setup_.chkCartRotation;
    case OnAirOption::RandomRotation:
        return &setup_.chkRandomCartRot;
    case OnAirOption::KeyboardSearch:
        return &setup_.chkKeyboard;
    case OnAirOption::UpperCaseSearch:
        return &setup_.chkUpperCase;
    case OnAirOption::PlayMarkers:
        return &setup_.chkP123;
    case OnAirOption::ClearOnceDone:
        return &setup_.chkClearPlayInfo;
    case OnAirOption::ColourShift:
        return &setup_.chkColorShift;
    case OnAirOption::RandomColours:
        return &setup_.chkRandomColor;
    case OnAirOption::RandomListPlay:
    case OnAirOption::TimeAdjust:
        break;
    }
    return nullptr;
}

bool OnAirOptions::checked(OnAirOption option) const {
    if (option == OnAirOption::RandomListPlay)
        return effects_.randomListPlay();
    if (option == OnAirOption::TimeAdjust)
        return effects_.timeAdjust();
    return *setupField(option);
}

bool OnAirOptions::enabled(OnAirOption) const {
    // "Keyboard search" and "Uppercase Search" are checked again at every setup load, but the
    // operator may turn them off for the run: the on-screen keys are reached so.
    return true;
}

bool OnAirOptions::toggle(OnAirOption option) {
    if (!enabled(option))
        return false;
    bool stored = true;
    switch (option) {
    case OnAirOption::RandomListPlay:
        // `randomplaycheckboxClick`: ticked, random play is switched off and the marker goes;
        // unticked, the marker is written and the template panel opens (closing it switches
        // random play on; so does the next scan). Unticking opens no panel: its close would
        // switch random play on again against the untick.
        if (effects_.randomListPlay()) {
            effects_.setRandomPlay(false);
            if (!store_.remove(OptionFile::RandomEnabled)) {
                dialogs_.message(kRandomNotSaved);
                stored = false;
                break;
            }
            effects_.setRandomListPlay(false);
        } else {
            if (!store_.setMarker(OptionFile::RandomEnabled, true)) {
                dialogs_.message(kRandomNotSaved);
                stored = false;
                break;
            }
            effects_.setRandomListPlay(true);
            effects_.openRandomTemplate();
        }
        break;
    case OnAirOption::TimeAdjust:
        effects_.setTimeAdjust(!effects_.timeAdjust());
        break;
    default: {
        bool& field = *setupField(option);
        field = !field;
        if (option == OnAirOption::PlayMarkers)
            effects_.showPlayMarkers(field);
        effects_.setupOptionsChanged();
        if (option == OnAirOption::KeyboardSearch)
            field = effects_.keyboardSearchClicked(field);
        else if (option == OnAirOption::UpperCaseSearch)
            effects_.upperCaseSearchClicked();
        // Kept at once: the setup file is written again. A failure is told by the save; the
        // option still holds for this run.
        stored = file_.SaveSetupInfo(SetupFile::Caller::Operator);
        break;
    }
    }
    view_->optionsChanged();
    return stored;
}

} // namespace kestrane::shell
