#pragma once

// The music scheduling panel over the main window's centre, opened by "Music" (`Label554`) of
// the options: the category names memo (`musicmemo`), the Back to Back memo (`Memo9`) with its
// "Save " (`Button121`), "Save Song List" and the close button, which saves the names memo.

#include "main/automation/MusicScheduling.h"
#include "main/automation/windows/FloatingPanel.h"

class QPlainTextEdit;

namespace kestrane::automation {

class MusicSchedulingPanel final : public FloatingPanel {
public:
    MusicSchedulingPanel(MusicScheduling& music, double scale, QWidget* parent);

    // Shown centred over its parent with both memos as the station holds them.
    void open();
    // The close button: the names memo saved, the panel hidden.
    void closePanel() override;

private:
    void backToBackChanged(); // Memo9Change

    MusicScheduling& music_;
    QPlainTextEdit* names_ = nullptr;
    QPlainTextEdit* backToBack_ = nullptr;
    QWidget* save_ = nullptr;
};

} // namespace kestrane::automation
