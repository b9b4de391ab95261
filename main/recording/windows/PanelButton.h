#pragma once

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

namespace kestrane::recording {

// A panel that acts as a button: its bevel is lowered while a mouse button is down on it and
// raised again when the button is released; a release over it is a click of that button (the
// list's "Delete" acts on the right button too).
class PanelButton final : public QLabel {
    Q_OBJECT
public:
    PanelButton(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
        setLineWidth(2);
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
    }

signals:
    void clicked(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override {
        setFrameShadow(QFrame::Sunken);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        setFrameShadow(QFrame::Raised);
        event->accept();
        if (rect().contains(event->position().toPoint()))
            emit clicked(event->button());
    }
};

} // namespace kestrane::recording
