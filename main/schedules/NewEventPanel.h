#pragma once

#include "main/playback/PlayList.h"
#include "main/schedules/EventManager.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrane::schedules {

// The event an event manager's boxes describe, as the on-air play list takes it: cart, title,
// text, run time, type, intro, extro, trigger and timed start.
playback::EventTexts eventTexts(const EventFields& fields);

// A line of the new-event panel's kind list (`SPECIALLISTBOX`): its caption and the event
// manager's kind it sets up, whose name the stored events keep.
struct NewEventKind {
    const char* caption;
    const char* kind;
};
// The nine kinds an operator composes by hand; a library cart comes from the panel's audio list
// instead, and the music, drop, spot and game kinds belong to the week schedule.
const std::vector<NewEventKind>& newEventKinds();

// Where the new-event panel's events go, and what it opens.
class NewEventTargets {
public:
    virtual ~NewEventTargets() = default;
    // "Load Event to Play List": the event at the play list's selected line; false when
    // nothing was placed (the operator is told when no line is selected).
    virtual bool loadEventToList(const playback::EventTexts& event) = 0;
    // A double click in the panel's audio list: the event at the line selected last, the line
    // then stepping on by one, so that repeated double clicks fill consecutive slots.
    virtual bool loadEventAtLastLine(const playback::EventTexts& event) = 0;
    // "Special List Events": the ball-game lists' panel in front.
    virtual void showSpecialListEvents() = 0;
    // The panel shows or closes: while it shows, a cart picked in the library's lists fills
    // its boxes.
    virtual void panelShown(bool shown) = 0;
};

// What the panel shows.
class NewEventPanelView {
public:
    virtual ~NewEventPanelView() = default;
    virtual void showPanel(bool shown) = 0;
    // The kinds' captions listed; the line of the boxes' kind (lineOfKind) is marked.
    virtual void showKinds(const std::vector<std::string>& captions) = 0;
};

// The directory's new-event panel `neweventpnl`: an operator composes one event in the boxes
// `b1` .. `b9` (the event manager's kind set-up, in the roles of its boxes X1 .. x9) and puts it
// into the on-air play list: a note, a break, a switcher source, a serial command, satellite
// start and stop, a cart not yet produced, or a library cart picked in the panel's audio list.
class NewEventPanel {
public:
    // `boxes`: an event manager of the panel's own; `settings`: the scheduler's event-manager
    // options, which the panel's boxes follow each time it opens.
    NewEventPanel(EventManager& boxes, const EventManagerSettings& settings,
                  NewEventTargets& targets);
    ~NewEventPanel();
    NewEventPanel(const NewEventPanel&) = delete;
    NewEventPanel& operator=(const NewEventPanel&) = delete;

    void attachView(NewEventPanelView& view);
    void detachView();

    EventManager& boxes() { return boxes_; }
    const EventManager& boxes() const { return boxes_; }
    bool shown() const { return shown_; }
    // The captions of the kind list.
    const std::vector<std::string>& kinds() const { return captions_; }
    // The line of the kind list that sets up the event manager's `kind`; -1 for none (a cart
    // picked in the audio list).
    int lineOfKind(const std::string& kind) const;

    // The directory menu's NEW EVENT: the panel opens over the cart rows.
    void open();
    // Its close button `closeeventpnlbtn`, Escape, or another screen chosen.
    void close();

    // `SPECIALLISTBOXClick`: the boxes set up for the kind of that line.
    void kindChosen(int line);
    // `Label464Click` "Load Event to Play List".
    bool loadEventToPlayList();
    // `existingsongslistboxDblClick`.
    bool listDoubleClicked();
    // `Label386Click` "Special List Events".
    void specialListEvents();

    // The event the boxes describe.
    playback::EventTexts event() const { return eventTexts(boxes_.fields); }

private:
    EventManager& boxes_;
    const EventManagerSettings& settings_;
    NewEventTargets& targets_;
    class NoView;
    std::unique_ptr<NewEventPanelView> noView_;
    NewEventPanelView* view_;
    std::vector<std::string> captions_;
    bool shown_ = false;
};

} // namespace kestrane::schedules
