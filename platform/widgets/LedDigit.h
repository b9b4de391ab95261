#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

namespace platform {

// One seven-segment LED figure, or the colon or point between figures, as the read-outs of the
// programs show times. A figure fills the widget with its background; unlit segments are drawn
// in their own colour, which a read-out sets to its background to hide them. A separator draws
// only its dots over whatever lies behind it.
class LedDigit final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Figure, Colon, Point };

    explicit LedDigit(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    int value() const { return value_; }
    // The figure 0..9 (other values show 0).
    void setValue(int value);
    void setColours(const QColor& lit, const QColor& unlit, const QColor& background);
    // A figure with a click of its own takes the mouse; the others let it through to the
    // read-out's panel under them, which then gets their clicks and hints.
    void setClickable(bool clickable);
    const QColor& litColour() const { return lit_; }
    const QColor& backgroundColour() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void markOpaque();
    Kind kind_;
    int value_ = 0;
    QColor lit_{0, 255, 255};
    QColor unlit_{32, 32, 32};
    QColor background_{0, 0, 0};
    // The picture cache's key for this look and size, less the figure.
    QString keyLook_;
    QSize keySize_;
    qreal keyDpr_ = 0;
};

} // namespace platform
