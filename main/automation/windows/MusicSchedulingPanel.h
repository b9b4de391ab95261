#pragma once

// The music scheduling panel over the main window's centre, opened by "Music" (`Label554`) of
// the options: the category names memo (`musicmemo`), the Back to Back memo (`Memo9`) with its
// "Save " (`Button121`) and its heading "Back to Back" (`Label739`), which opens the category
// separation panel; "Save Song List", "View Categories", the category list of every music cart
// under its heading, and the close button, which saves the names memo.

#include "main/automation/MusicScheduling.h"
#include "main/automation/windows/FloatingPanel.h"
#include "platform/widgets/SavingPanel.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace kestrane::automation {

// The category separation panel, centred over the music scheduling panel: the song count of
// each category, a copy of the category names memo and the separation memo; its close picture
// `Image131` saves the separations, or refuses a line that is no number and stays.
class CategorySeparationPanel final : public FloatingPanel {
public:
    CategorySeparationPanel(MusicScheduling& music, double scale, QWidget* parent);

    // `Label739Click`: shown over the music scheduling panel with the counts, the names as
    // edited there and the separations as their file holds them.
    void open(const std::vector<std::string>& names);
    void closePanel() override; // Image131Click
    // The program closes: the separations saved when they are all numbers, no box shown.
    void closeForProgramClose();

private:
    MusicScheduling& music_;
    QListWidget* counts_ = nullptr;
    QPlainTextEdit* names_ = nullptr;
    QPlainTextEdit* separations_ = nullptr;
};

class MusicSchedulingPanel final : public FloatingPanel, public platform::SavingPanel {
public:
    MusicSchedulingPanel(MusicScheduling& music, double scale, QWidget* parent);

    // Shown centred over its parent with both memos as the station holds them and the category
    // list as the category directory stands.
    void open();
    // The close button: open separations saved, the names memo saved, the panel hidden.
    void closePanel() override;
    // Escape: the panel in front closed, the separations over this one first.
    void closeFrontPanel();

    // --- the program's close ----------------------------------------------------------------
    bool panelOpen() const override { return isVisible(); }
    void closeForProgramClose() override;

private:
    void backToBackChanged(); // Memo9Change
    // The list's font: fixed pitch, as large as lets a whole line show in the list's width.
    void fitListFont();

    MusicScheduling& music_;
    QPlainTextEdit* names_ = nullptr;
    QPlainTextEdit* backToBack_ = nullptr;
    QWidget* save_ = nullptr;
    QLabel* heading_ = nullptr;
    QListWidget* categories_ = nullptr;
    CategorySeparationPanel* separations_ = nullptr;
};

} // namespace kestrane::automation
