#pragma once

#include "main/library/SearchKeyboard.h"

#include <QFrame>

#include <array>

class QLabel;

namespace kestrane::library {

// The search screen's on-screen keyboard in the main window's bottom strip: at the strip's
// right the letter/number switch, the space key and the search text `pnlSearch` (a press is
// the backspace; in the sort "Time" it holds the four run-time figures), and along the strip's
// foot the row of letter or number keys. The 30 list lines it positions are the main window's
// right-hand list, and the sort is chosen in the list's sort menu. Clicks go to the keyboard's
// operations; the panel shows its state after each, and the search text in the floating display
// `pnlSearchDisplay` over the list. Shown and hidden as one.
class SearchPanel final : public QFrame {
    Q_OBJECT
public:
    // `strip`: the bottom strip it lies on; `host`: the window's area the floating search
    // display lies on; `scale`: the window's scale from design units.
    SearchPanel(SearchKeyboard& keyboard, SearchViews& views, double scale, QWidget* strip,
                QWidget* host);

    // Shows the keyboard's state (the keys of the sort, the texts, the next figure).
    void refresh();
    // The panel and its key row.
    void setVisible(bool visible) override;
    QWidget& keyRow() { return *keyRow_; }
    // The floating search display `pnlSearchDisplay` with the search text typed.
    QWidget& searchDisplay() { return *display_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Hidden with the strip or screen it lies on: the search display goes with it.
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* make(QWidget* parent, const char* name, int x, int y, int w, int h,
                 const QString& text);
    int s(int units) const;

    SearchKeyboard& keyboard_;
    SearchViews& views_;
    double scale_;
    // The search text over the list, centred at 77 % of the window's width.
    void showSearchDisplay(const QString& text);

    QFrame* keyRow_ = nullptr;
    QWidget* strip_ = nullptr;
    QFrame* display_ = nullptr;
    QLabel* displayLabel_ = nullptr;
    QLabel* pnlSearch_ = nullptr;
    QLabel* switch_ = nullptr;
    QLabel* space_ = nullptr;
    QLabel* colon_ = nullptr;
    std::array<QLabel*, 26> letters_{};
    std::array<QLabel*, 10> numbers_{};
    std::array<QLabel*, 4> figures_{};
};

} // namespace kestrane::library
