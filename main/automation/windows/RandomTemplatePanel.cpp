#include "main/automation/windows/RandomTemplatePanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrane::automation {

RandomTemplatePanel::RandomTemplatePanel(RandomPlay& randomPlay, double scale, QWidget* parent)
    : FloatingPanel(parent, scale, {260, 132},
                    {"randomtemplatepnl", "randomtemplatetitle", "randomtemplateclose"},
                    "Random Play Template"),
      randomPlay_(randomPlay) {
    auto* hint = place(new QLabel("A letter plays a cart of that type (J jingle, M music, S spot); "
                                  "a figure 0-9 a song of that music category.",
                                  this),
                       "randomtemplatehint", {8, 26, 244, 40});
    hint->setWordWrap(true);
    template_ = place(new QLineEdit(this), "randomtemplatebox", {8, 70, 244, 24});
    auto* saveButton = place(new QPushButton("Save", this), "Button131", {172, 100, 80, 26});
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
}

void RandomTemplatePanel::open(bool fromOptionsBox) {
    fromOptionsBox_ = fromOptionsBox;
    template_->setText(QString::fromStdString(randomPlay_.templateText()));
    showCentred();
    template_->setFocus();
}

void RandomTemplatePanel::save() {
    randomPlay_.saveTemplateFromPanel(template_->text().toStdString(), fromOptionsBox_);
    template_->setText(QString::fromStdString(randomPlay_.templateText()));
}

} // namespace kestrane::automation
