#pragma once

// The recorder windows' small helpers: a text for Qt, and a widget named and placed.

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

} // namespace kestrane::recording
