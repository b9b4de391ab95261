#pragma once

#include "main/library/SearchKeyboard.h"

#include <QFrame>

#include <array>

class QLabel;

namespace kestrane::library {

// The search screen's keyboard panel: the four sort panels (CART #, TITLE, TEXT, TIME), the
// search text pnlSearch (a press is the backspace), the letter and number keys with their
// switch, the space key and the four run-time figures. The 30 list lines it positions are the
// main window's right-hand list. Clicks go to the keyboard's operations; the panel shows its
// state after each.
class SearchPanel final : public QFrame {
    Q_OBJECT
public:
    SearchPanel(SearchKeyboard& keyboard, SearchViews& views, double scale,
                QWidget* parent = nullptr);

    // Shows the keyboard's state (the keys of the sort, the texts, the next figure).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* make(const char* name, int x, int y, int w, int h, const QString& text);
    int s(int units) const;

    SearchKeyboard& keyboard_;
    SearchViews& views_;
    double scale_;
    QLabel* pnlSearch_ = nullptr;
    QLabel* switch_ = nullptr;
    std::array<QLabel*, 26> letters_{};
    std::array<QLabel*, 10> numbers_{};
    std::array<QLabel*, 4> figures_{};
    std::array<QLabel*, 4> sorts_{};
};

} // namespace kestrane::library
