#pragma once

// The music scheduling panel over the main window's centre, opened by "Music" (`Label554`) of
// the options: the category names memo (`musicmemo`), the Back to Back memo (`Memo9`) with its
// "Save " (`Button121`), "Save Song List" and the close button, which saves the names memo.

#include "main/automation/MusicScheduling.h"

#include <QFrame>
#include <QRect>

class QPlainTextEdit;

namespace kestrane::automation {

class MusicSchedulingPanel final : public QFrame {
public:
    // `scale`: the main window's screen scale; design units are those of the 800 x 600 frame.
    MusicSchedulingPanel(MusicScheduling& music, double scale, QWidget* parent);

    // Shown centred over its parent with both memos as the station holds them.
    void open();
    // The close button: the names memo saved, the panel hidden.
    void closePanel();

protected:
    void keyPressEvent(QKeyEvent* event) override; // Escape closes the panel

private:
    template <class W> W* place(W* widget, const char* name, QRect design);
    void backToBackChanged(); // Memo9Change

    MusicScheduling& music_;
    double scale_;
    QPlainTextEdit* names_ = nullptr;
    QPlainTextEdit* backToBack_ = nullptr;
    QWidget* save_ = nullptr;
};

} // namespace kestrane::automation
