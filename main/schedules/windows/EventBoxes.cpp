/*
 * Moves an event's fields between EventFields and a panel's line edits, through the role paired
 * with each box. show() writes the fields out and sets which boxes can be edited; typed() takes
 * one edited box back into its field. Both reach the field through fieldOf(), so a new role needs
 * a case there and in editableOf().
 */
#include "main/schedules/windows/EventBoxes.h"

#include <QLineEdit>

namespace kestrane::schedules {

namespace {

std::string& fieldOf(EventFields& f, EventBox box) {
    switch (box) {
    case EventBox::Cart:
        return f.cart;
    case EventBox::Title:
        return f.title;
    case EventBox::Text:
        return f.text;
    case EventBox::Length:
        return f.length;
    case EventBox::Type:
        return f.type;
    case EventBox::In:
        return f.in;
    case EventBox::Out:
        return f.out;
    case EventBox::TimedStart:
        break;
    }
    return f.timedStart;
}

bool editableOf(const EventEditable& e, EventBox box) {
    switch (box) {
    case EventBox::Cart:
        return e.cart;
    case EventBox::Title:
        return e.title;
    case EventBox::Text:
        return e.text;
    case EventBox::Length:
        return e.length;
    case EventBox::Type:
        return e.type;
    case EventBox::In:
        return e.in;
    case EventBox::Out:
        return e.out;
    case EventBox::TimedStart:
        break;
    }
    return true;
}

} // namespace

void EventBoxes::show(const EventFields& fields, const EventEditable& editable) {
    // fieldOf() hands out a writable reference, so the const fields are read through a copy.
    EventFields shown = fields;
    for (const auto& [b, box] : boxes_) {
        const QString value = QString::fromStdString(fieldOf(shown, box));
        // Only a changed text is set: setText() moves the cursor to the end, which would disturb
        // typing in the middle of a box.
        if (b->text() != value)
            b->setText(value);
        if (box == EventBox::TimedStart)
            continue;
        const bool canEdit = editableOf(editable, box);
        b->setReadOnly(!canEdit);
        look_.setBackground(*b, canEdit ? screencolour::kWhite : screencolour::kSilver);
    }
}

bool EventBoxes::typed(QLineEdit& b, EventFields& fields) const {
    for (const auto& [edit, box] : boxes_)
        if (edit == &b) {
            fieldOf(fields, box) = boxText(b);
            return true;
        }
    return false;
}

} // namespace kestrane::schedules
