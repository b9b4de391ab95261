/*
 * Ties a one-line template box to `RandomTemplateEditor`, which decides when the panel appears,
 * what it holds and when it goes. "Save" and closing are passed to the editor, and the display
 * changes only when the editor calls back through the view methods. The editor must outlive the
 * panel, whose destructor detaches from it.
 */
#include "main/automation/windows/RandomTemplatePanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrane::automation {

RandomTemplatePanel::RandomTemplatePanel(RandomTemplateEditor& editor, double scale,
                                         QWidget* parent)
    : FloatingPanel(parent, scale, {260, 132}, {"templatepnl", "templatetitle", "Image169"},
                    "Random Play Template"),
      editor_(editor) {
    closeButton_->setToolTip("Close: random play is switched on");
    auto* hint = place(new QLabel("A letter plays a cart of that type (J jingle, M music, S spot); "
                                  "a figure 0-9 a song of that music category.",
                                  this),
                       "randomtemplatehint", {8, 26, 244, 40});
    hint->setWordWrap(true);
    template_ = place(new QLineEdit(this), "MaskEdit14", {8, 70, 244, 24});
    auto* saveButton = place(new QPushButton("Save", this), "Button131", {172, 100, 80, 26});
    // Sends the text as typed; a corrected template can come back through `showTemplateText`.
    connect(saveButton, &QPushButton::clicked, this,
            [this] { editor_.save(template_->text().toStdString()); });
    // Attached only once `template_` exists, because the view methods write to it.
    editor_.attachView(*this);
}

RandomTemplatePanel::~RandomTemplatePanel() {
    editor_.detachView();
}

void RandomTemplatePanel::showTemplatePanel(const std::string& templateText) {
    template_->setText(QString::fromStdString(templateText));
    showCentred();
    template_->setFocus();
}

void RandomTemplatePanel::hideTemplatePanel() {
    hide();
}

// Replaces the text without showing the panel or moving the focus, unlike `showTemplatePanel`.
void RandomTemplatePanel::showTemplateText(const std::string& templateText) {
    template_->setText(QString::fromStdString(templateText));
}

} // namespace kestrane::automation
