#include "main/automation/windows/RandomTemplatePanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrane::automation {

namespace {
constexpr QRect kTemplatePanel{0, 0, 260, 132};
} // namespace

template <class W> W* RandomTemplatePanel::place(W* widget, const char* name, QRect design) {
    widget->setObjectName(name);
    widget->setGeometry(
        static_cast<int>(design.x() * scale_), static_cast<int>(design.y() * scale_),
        static_cast<int>(design.width() * scale_), static_cast<int>(design.height() * scale_));
    return widget;
}

RandomTemplatePanel::RandomTemplatePanel(RandomPlay& randomPlay, double scale, QWidget* parent)
    : QFrame(parent), randomPlay_(randomPlay), scale_(scale > 0 ? scale : 1.0) {
    place(this, "randomtemplatepnl", kTemplatePanel);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setStyleSheet("QFrame#randomtemplatepnl { background: #00006A; } QLabel { color: white; }");
    auto* title =
        place(new QLabel("Random Play Template", this), "randomtemplatetitle", {8, 4, 220, 20});
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* close = place(new QPushButton("X", this), "randomtemplateclose", {234, 4, 20, 20});
    connect(close, &QPushButton::clicked, this, [this] { closePanel(); });
    auto* hint = place(new QLabel("A letter plays a cart of that type (J jingle, M music, S spot); "
                                  "a figure 0-9 a song of that music category.",
                                  this),
                       "randomtemplatehint", {8, 26, 244, 40});
    hint->setWordWrap(true);
    template_ = place(new QLineEdit(this), "randomtemplatebox", {8, 70, 244, 24});
    auto* saveButton = place(new QPushButton("Save", this), "Button131", {172, 100, 80, 26});
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    hide();
}

void RandomTemplatePanel::open(bool fromOptionsBox) {
    fromOptionsBox_ = fromOptionsBox;
    template_->setText(QString::fromStdString(randomPlay_.templateText()));
    if (QWidget* host = parentWidget())
        move((host->width() - width()) / 2, (host->height() - height()) / 2);
    show();
    raise();
    template_->setFocus();
}

void RandomTemplatePanel::closePanel() {
    hide();
}

void RandomTemplatePanel::save() {
    randomPlay_.saveTemplateFromPanel(template_->text().toStdString(), fromOptionsBox_);
    template_->setText(QString::fromStdString(randomPlay_.templateText()));
}

void RandomTemplatePanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closePanel();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace kestrane::automation
