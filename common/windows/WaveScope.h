#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

namespace common {

// One channel of a wave view of the editors (Halvex's and the phone recorder's): a value per
// column (one column per pixel), drawn as connected lines (the main view), as spikes from the
// mid line, or mirrored around the mid line (the overview), with the selection highlighted, two
// marker lines and the play cursor. Mouse events go out as columns.
class WaveScope final : public QWidget {
    Q_OBJECT
public:
    enum class Style { Lines, Bars, Mirrored };
    WaveScope(Style style, QColor colour, QWidget* parent = nullptr);

    void setStyle(Style style);
    Style style() const { return style_; }
    void setValues(const std::vector<std::int32_t>& values, bool eightBit);
    void setSelection(int fromColumn, int toColumn);
    void setMarkers(int left, int right);
    void setCursorColumn(int column);
    int columns() const { return std::max(4, width()); }
    // What it draws, for the readers of a window.
    const std::vector<std::int32_t>& values() const { return values_; }
    std::pair<int, int> selection() const { return {selFrom_, selTo_}; }
    std::pair<int, int> markers() const { return {left_, right_}; }

signals:
    void pressed(int column, bool left);
    void moved(int column);
    void released(int column);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Style style_;
    QColor colour_;
    std::vector<std::int32_t> values_;
    bool eightBit_ = false;
    int selFrom_ = 0;
    int selTo_ = 0;
    int left_ = -1;
    int right_ = -1;
    int cursor_ = -1;
};

// The two channels of a view in their panel: one above the other for a stereo file, the left
// one filling the panel (the right one hidden) for a mono file.
void layoutScopePair(const QWidget& holder, WaveScope& upper, WaveScope& lower, bool stereo);

} // namespace common
