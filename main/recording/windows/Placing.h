#pragma once

// The recorder windows' small helpers: a text for Qt, a widget named and placed, and a read-out.

#include <QFrame>
#include <QLabel>
#include <QRect>
#include <QString>

#include <string>

namespace kestrane::recording {

inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}

template <typename W> W* placed(W* widget, const char* name, QRect where) {
    widget->setObjectName(name);
    widget->setGeometry(where);
    return widget;
}

// A sunken panel showing a time or a count, its text centred.
inline QLabel* readout(QWidget* parent, const char* name, QRect place, const char* text = "") {
    auto* label = placed(new QLabel(text, parent), name, place);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace kestrane::recording
