#pragma once

#include "main/schedules/EventManager.h"
#include "main/schedules/windows/PanelLook.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;

namespace kestrane::schedules {

// The roles of an event's text boxes (the trigger is a button of its own).
enum class EventBox { Cart, Title, Text, Length, Type, In, Out, TimedStart };

// The text boxes of an event's fields on a panel (the event manager's X1 .. x9, the new-event
// panel's b1 .. b9): shown from the fields, read back as the operator types.
class EventBoxes {
public:
    EventBoxes(PanelLook& look, std::initializer_list<std::pair<QLineEdit*, EventBox>> boxes)
        : look_(look), boxes_(boxes) {}

    // The boxes show the fields; those the kind leaves to the operator are white, the others
    // silver and read-only (the timed start is always the operator's).
    void show(const EventFields& fields, const EventEditable& editable);
    // The text of `box` typed into its field; false when `box` is none of these.
    bool typed(QLineEdit& box, EventFields& fields) const;

private:
    PanelLook& look_;
    std::vector<std::pair<QLineEdit*, EventBox>> boxes_;
};

} // namespace kestrane::schedules
