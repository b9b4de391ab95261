/*
 * Keeps one hand-composed event in the boxes of an event manager and passes it to the on-air play
 * list through NewEventTargets. Opening copies the shared settings into the boxes and sets them
 * up, choosing a kind sets them up again, and both load calls read the boxes at that moment, so no
 * second copy of the event can go stale. The shown state lives in the panel, not in the view, so a
 * view can attach or leave at any time.
 */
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

// The index in this table is the line number that kindChosen and lineOfKind use, and the captions
// are listed in the same order. Being static, the table outlives every reference handed out.
const std::vector<NewEventKind>& newEventKinds() {
    static const std::vector<NewEventKind> kinds = {
        {"Audio Event (not produced)", kNewAudio},
        {"Source Switcher Event", "Source Switcher Event"},
        {"Serial Command Event", "Serial Command Event"},
        {"Start Satellite Mode", "Start Satellite Mode"},
        {"Stop Satellite Mode", "Stop Satellite Mode"},
        {"Floating Break", "Floating Break"},
        {"Manual Break", "Manual Break"},
        {"Timed Break", "Timed Break"},
        {"Note", "Note"}};
    return kinds;
}

namespace {

std::vector<std::string> kindCaptions() {
    std::vector<std::string> captions;
    for (const NewEventKind& k : newEventKinds())
        captions.emplace_back(k.caption);
    return captions;
}

} // namespace

// Until a window attaches itself the panel shows nothing.
class NewEventPanel::NoView final : public NewEventPanelView {
public:
    void showPanel(bool) override {}
    void showKinds(const std::vector<std::string>&) override {}
};

// `noView_` is declared before `view_`, so it already exists when its pointer is taken; `view_` is
// therefore never null and no call has to test it.
NewEventPanel::NewEventPanel(EventManager& boxes, const EventManagerSettings& settings,
                             NewEventTargets& targets)
    : boxes_(boxes), settings_(settings), targets_(targets), noView_(std::make_unique<NoView>()),
      view_(noView_.get()), captions_(kindCaptions()) {}

NewEventPanel::~NewEventPanel() = default;

// Replays the captions and the present shown state, so a view attached after open() still appears.
// The view is only borrowed: it must be detached before it is destroyed.
void NewEventPanel::attachView(NewEventPanelView& view) {
    view_ = &view;
    view_->showKinds(captions_);
    view_->showPanel(shown_);
}

void NewEventPanel::detachView() {
    view_ = noView_.get();
}

void NewEventPanel::open() {
    // The boxes follow the options of the scheduler's event manager (source names, rotation
    // question, long-form kind), which the setup may have changed since the panel last showed.
    boxes_.settings = settings_;
    boxes_.SetupEventManager(boxes_.kind());
    // The targets hear only of a change; opening an open panel refreshes the boxes without
    // announcing it again.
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
    const auto& kinds = newEventKinds();
    // The negative test comes before the cast, which would turn -1 into a huge index. A line
    // outside the table leaves the boxes as they were.
    if (line < 0 || static_cast<std::size_t>(line) >= kinds.size())
        return;
    boxes_.SetupEventManager(kinds[static_cast<std::size_t>(line)].kind);
}

int NewEventPanel::lineOfKind(const std::string& kind) const {
    const auto& kinds = newEventKinds();
    const auto at = std::find_if(kinds.begin(), kinds.end(),
                                 [&](const NewEventKind& k) { return kind == k.kind; });
    return at == kinds.end() ? -1 : static_cast<int>(at - kinds.begin());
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
