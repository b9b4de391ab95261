#pragma once

#include <QFont>
#include <QWidget>

namespace platform {

// A level meter: a column of lit segments from the bottom, green to 70 %, yellow to 90 %, red
// above, on a dark background, with its caption under it.
class LevelBar final : public QWidget {
    Q_OBJECT
public:
    explicit LevelBar(const QString& caption, QWidget* parent = nullptr);

    // 0..100 (outside values are held to the range).
    void setLevel(int percent);
    int level() const { return level_; }
    const QString& caption() const { return caption_; }
    // The caption's type size (the meter's scale); 0 keeps the widget's font.
    void setCaptionPointSize(int points);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont captionFont() const;
    // The caption wrapped to `width` (or to its widest word when that is wider).
    QRect captionBounds(int width) const;

    QString caption_;
    int level_ = 0;
    int captionPoints_ = 0;
};

} // namespace platform
