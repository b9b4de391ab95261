#pragma once

// The random-play template panel `templatepnl` over the main window: the template (type letters
// and category figures, "JMMM" by default) in its box `MaskEdit14`, "Save" (`Button131`) and the
// close picture `Image169`. The options' "Random List Play" box and the RANDOM label open it
// through the template editor, which it shows.

#include "main/automation/RandomTemplateEditor.h"
#include "main/automation/windows/FloatingPanel.h"

class QLineEdit;

namespace kestrane::automation {

class RandomTemplatePanel final : public FloatingPanel, public RandomTemplateView {
public:
    RandomTemplatePanel(RandomTemplateEditor& editor, double scale, QWidget* parent);
    ~RandomTemplatePanel() override;

    // The RANDOM label: the panel opened as from the options box.
    void open(bool fromOptionsBox) { editor_.open(fromOptionsBox); }
    // The close picture and Escape (`Image169Click`).
    void closePanel() override { editor_.close(); }

    void showTemplatePanel(const std::string& templateText) override;
    void hideTemplatePanel() override;
    void showTemplateText(const std::string& templateText) override;

private:
    RandomTemplateEditor& editor_;
    QLineEdit* template_ = nullptr;
};

} // namespace kestrane::automation
