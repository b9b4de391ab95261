/*
 * Builds the frame, its title and the close button once, at their final pixel sizes, and sends
 * both the button and Escape through the virtual closePanel(), so a derived panel that overrides
 * it catches either way of closing.
 */
#include "main/automation/windows/FloatingPanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace kestrane::automation {

// A scale of zero or less counts as 1.0; it is set before the body because place() already uses
// it.
FloatingPanel::FloatingPanel(QWidget* parent, double scale, QSize size, Names names,
                             const QString& title)
    : QFrame(parent), scale_(scale > 0 ? scale : 1.0) {
    place(this, names.panel, QRect(QPoint(0, 0), size));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // The selector names this one frame, so frames nested inside it do not take the blue
    // background.
    setStyleSheet(
        QString("QFrame#%1 { background: #00006A; } QLabel { color: white; }").arg(names.panel));
    auto* heading = place(new QLabel(title, this), names.title, {8, 4, size.width() - 40, 20});
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    closeButton_ = place(new QPushButton("X", this), names.close, {size.width() - 26, 4, 20, 20});
    connect(closeButton_, &QPushButton::clicked, this, [this] { closePanel(); });
    hide();
}

// Fractions are cut off, not rounded: 26 units at 1.25 give 32.
QRect FloatingPanel::scaled(QRect design) const {
    return {static_cast<int>(design.x() * scale_), static_cast<int>(design.y() * scale_),
            static_cast<int>(design.width() * scale_), static_cast<int>(design.height() * scale_)};
}

void FloatingPanel::showCentred() {
    if (QWidget* host = parentWidget())
        move((host->width() - width()) / 2, (host->height() - height()) / 2);
    show();
    raise();
}

void FloatingPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closePanel();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace kestrane::automation
