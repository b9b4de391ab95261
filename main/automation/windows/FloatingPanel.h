#pragma once

// A panel floating over the main window's centre: a raised dark-blue frame with its bold title
// and a close button "X" at the top right, laid out in design units of the 800 x 600 frame and
// scaled once with the window. The close button or Escape closes it.

#include <QFrame>
#include <QRect>
#include <QString>

class QPushButton;

namespace kestrane::automation {

class FloatingPanel : public QFrame {
public:
    struct Names {
        const char* panel;
        const char* title;
        const char* close;
    };
    // `scale`: the main window's screen scale; `size` in design units.
    FloatingPanel(QWidget* parent, double scale, QSize size, Names names, const QString& title);

    // Shown centred over its parent, in front.
    void showCentred();
    // The close button and Escape.
    virtual void closePanel() { hide(); }

protected:
    template <class W> W* place(W* widget, const char* name, QRect design) {
        widget->setObjectName(name);
        widget->setGeometry(scaled(design));
        return widget;
    }
    QRect scaled(QRect design) const;
    double scale() const { return scale_; }
    void keyPressEvent(QKeyEvent* event) override;

    QPushButton* closeButton_ = nullptr;

private:
    double scale_;
};

} // namespace kestrane::automation
