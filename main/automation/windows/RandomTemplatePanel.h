#pragma once

// The random-play template panel over the main window: the template (type letters and category
// figures, "JMMM" by default) in a box, "Save" (`Button131`) and a close button. The RANDOM
// label of the on-air screen opens it; Save hands the text to random play.

#include "main/automation/RandomPlay.h"
#include "main/automation/windows/FloatingPanel.h"

class QLineEdit;

namespace kestrane::automation {

class RandomTemplatePanel final : public FloatingPanel {
public:
    RandomTemplatePanel(RandomPlay& randomPlay, double scale, QWidget* parent);

    // Shown centred over its parent with the template as random play holds it.
    // `fromOptionsBox`: opened from the options' "Random List Play" box or its RANDOM label, so
    // that saving leaves random play as it is.
    void open(bool fromOptionsBox);

private:
    void save(); // Button131Click

    RandomPlay& randomPlay_;
    QLineEdit* template_ = nullptr;
    bool fromOptionsBox_ = true;
};

} // namespace kestrane::automation
