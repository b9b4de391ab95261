#pragma once

#include <QLineEdit>
#include <QString>

#include <string>

// Small helpers the link windows (HTTP and FTP clients) build their forms with.
namespace kestrane::links::formtext {

// Names a widget for tests and screenshots and hands it back, so a form reads as one line each.
template <typename W> W* named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}

inline std::string s(const QString& q) {
    return q.toStdString();
}

// Sets a text edit's text only when it differs, so the caret of a box being typed in stays.
inline void setText(QLineEdit* e, const std::string& text) {
    if (e->text() != q(text))
        e->setText(q(text));
}

} // namespace kestrane::links::formtext
