#pragma once

#include <QLabel>
#include <QMouseEvent>

#include <functional>
#include <utility>

namespace halvex {

// A caption or read-out that does something when clicked with the left button.
class ClickLabel final : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

} // namespace halvex
