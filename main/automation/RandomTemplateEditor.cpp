/*
 * Passes the template panel's actions to random play; the origin noted by open() decides in save()
 * whether the box is ticked.
 */
#include "main/automation/RandomTemplateEditor.h"

namespace kestrane::automation {

RandomTemplateEditor::RandomTemplateEditor(RandomPlay& randomPlay, RandomListPlayBox& box)
    : randomPlay_(randomPlay), box_(box) {}

void RandomTemplateEditor::open(bool fromOptionsBox) {
    fromOptionsBox_ = fromOptionsBox;
    shown_ = true;
    view_->showTemplatePanel(randomPlay_.templateText());
}

bool RandomTemplateEditor::save(const std::string& text) {
    const bool saved = randomPlay_.saveTemplateFromPanel(text, fromOptionsBox_);
    // Random play, switched on by the save, shows in the box too.
    if (!fromOptionsBox_)
        box_.tickRandomListPlay();
    // Read back, as the text is trimmed and a blank one gives JMMM after Yes, the old template
    // after No.
    view_->showTemplateText(randomPlay_.templateText());
    return saved;
}

void RandomTemplateEditor::close() {
    shown_ = false;
    view_->hideTemplatePanel();
    // Done for either origin, unlike in save().
    randomPlay_.setOn(true);
    box_.tickRandomListPlay();
    fromOptionsBox_ = false;
}

} // namespace kestrane::automation
