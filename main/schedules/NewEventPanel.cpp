#include "main/schedules/NewEventPanel.h"

#include <algorithm>

namespace kestrane::schedules {

playback::EventTexts eventTexts(const EventFields& f) {
    playback::EventTexts event;
    event.cart = f.cart;
    event.title = f.title;
    event.text = f.text;
    event.runtime = f.length;
    event.type = f.type;
    event.intro = f.in;
    event.extro = f.out;
    event.trigger = f.trigger;
    event.timedStart = f.timedStart;
    return event;
}

std::vector<std::string> newEventKinds(bool longForm) {
    std::vector<std::string> kinds = LoadEventListBox(longForm);
    std::erase(kinds, std::string(kExistingAudio));
    return kinds;
}

// Until a window attaches itself the panel shows nothing.
class NewEventPanel::NoView final : public NewEventPanelView {
public:
    void showPanel(bool) override {}
    void showKinds(const std::vector<std::string>&) override {}
};

NewEventPanel::NewEventPanel(EventManager& boxes, const EventManagerSettings& settings,
                             NewEventTargets& targets)
    : boxes_(boxes), settings_(settings), targets_(targets), noView_(std::make_unique<NoView>()),
      view_(noView_.get()) {}

NewEventPanel::~NewEventPanel() = default;

void NewEventPanel::attachView(NewEventPanelView& view) {
    view_ = &view;
    view_->showKinds(kinds_);
    view_->showPanel(shown_);
}

void NewEventPanel::detachView() {
    view_ = noView_.get();
}

void NewEventPanel::open() {
    // The boxes follow the options of the scheduler's event manager (source names, rotation
    // question, long-form kind), which the setup may have changed since the panel last showed.
    boxes_.settings = settings_;
    kinds_ = newEventKinds(settings_.longForm);
    view_->showKinds(kinds_);
    boxes_.SetupEventManager(boxes_.kind());
    if (!shown_) {
        shown_ = true;
        targets_.panelShown(true);
    }
    view_->showPanel(true);
}

void NewEventPanel::close() {
    if (!shown_)
        return;
    shown_ = false;
    view_->showPanel(false);
    targets_.panelShown(false);
}

void NewEventPanel::kindChosen(int line) {
    if (line < 0 || static_cast<std::size_t>(line) >= kinds_.size())
        return;
    boxes_.SetupEventManager(kinds_[static_cast<std::size_t>(line)]);
}

bool NewEventPanel::loadEventToPlayList() {
    return targets_.loadEventToList(event());
}

bool NewEventPanel::listDoubleClicked() {
    return targets_.loadEventAtLastLine(event());
}

void NewEventPanel::specialListEvents() {
    targets_.showSpecialListEvents();
}

} // namespace kestrane::schedules
