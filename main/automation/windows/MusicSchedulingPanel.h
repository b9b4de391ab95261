#pragma once

// The music scheduling panel over the main window's centre, opened by "Music" (`Label554`) of
// the options: the category names memo (`musicmemo`), the Back to Back memo (`Memo9`) with its
// "Save " (`Button121`), "Save Song List" and the close button, which saves the names memo.

#include "main/automation/MusicScheduling.h"
#include "main/automation/windows/FloatingPanel.h"
#include "platform/widgets/SavingPanel.h"

class QPlainTextEdit;

namespace kestrane::automation {

class MusicSchedulingPanel final : public FloatingPanel, public platform::SavingPanel {
public:
    MusicSchedulingPanel(MusicScheduling& music, double scale, QWidget* parent);

    // Shown centred over its parent with both memos as the station holds them.
    void open();
    // The close button: the names memo saved, the panel hidden.
    void closePanel() override;

    // --- the program's close ----------------------------------------------------------------
    bool panelOpen() const override { return isVisible(); }
    void closeForProgramClose() override { closePanel(); }

private:
    void backToBackChanged(); // Memo9Change

    MusicScheduling& music_;
    QPlainTextEdit* names_ = nullptr;
    QPlainTextEdit* backToBack_ = nullptr;
    QWidget* save_ = nullptr;
};

} // namespace kestrane::automation
