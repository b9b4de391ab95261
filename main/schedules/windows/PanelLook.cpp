/*
 * Builds the labels, the buttons and the Escape handling that the schedule screens share.
 * ScreenControls places a control by its design rectangle, has the look paint it and, for a
 * button, installs itself as event filter; presses and releases then come back through
 * eventFilter(), which lowers and raises the edge and calls the screen's own clicked().
 * EscapeWatch filters the whole application's events while switched on and runs its close function
 * when Escape is pressed in the panel's window.
 */
#include "main/schedules/windows/PanelLook.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace kestrane::schedules {

// Red is in the lowest byte: kButton, 6044214 or 0x5C3A36, becomes red 54, green 58, blue 92.
QColor qcolourOf(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

std::string boxText(const QLineEdit& box) {
    return box.text().toStdString();
}

EscapeWatch::EscapeWatch(QWidget& panel, std::function<void()> close)
    : panel_(&panel), close_(std::move(close)) {}

EscapeWatch::~EscapeWatch() {
    watch(false);
}

void EscapeWatch::watch(bool on) {
    // A repeated call changes nothing, so the destructor can call watch(false) whether or not the
    // filter is installed.
    if (on == watching_)
        return;
    watching_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool EscapeWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !panel_ || panel_->isHidden())
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto* target = qobject_cast<const QWidget*>(watched);
    // The application filter sees keys sent to other windows too; these, keys with a modifier held
    // and receivers that are no widget pass through untouched.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !target ||
        target->window() != panel_->window())
        return false;
    close_();
    return true;
}

ScreenControls::ScreenControls(QWidget& owner, PanelLook& look) : QObject(&owner), look_(look) {}

QLabel* ScreenControls::label(QWidget* parent, const char* name, QRect design,
                              const QString& caption, std::optional<std::uint32_t> ink, int fontPx,
                              bool bold) {
    auto* l = designed(new QLabel(caption, parent), name, design);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    look_.paint(*l, std::nullopt, ink, Edge::Flat, fontPx, bold);
    return l;
}

QLabel* ScreenControls::button(QWidget* parent, const char* name, QRect design,
                               const QString& caption, int fontPx) {
    auto* b = designed(new QLabel(caption, parent), name, design);
    b->setAlignment(Qt::AlignCenter);
    look_.paint(*b, screencolour::kButton, screencolour::kWhite, Edge::Raised, fontPx, true);
    b->installEventFilter(this);
    return b;
}

QLabel* ScreenControls::placedButton(QWidget* parent, const char* name, QRect design,
                                     const QString& caption) {
    auto* b = button(parent, name, design, caption, 8);
    b->setEnabled(false);
    return b;
}

bool ScreenControls::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (control->isEnabled())
            look_.setEdge(*control, Edge::Lowered);
        break;
    case QEvent::MouseButtonRelease: {
        if (!control->isEnabled())
            break;
        look_.setEdge(*control, Edge::Raised);
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the control gives no click, so the operator can drag off a pressed
        // button to cancel it.
        if (control->rect().contains(mouse->position().toPoint()))
            clicked(*control, mouse->button());
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace kestrane::schedules
