/*
 * Holds the edit boxes for a cart's data, the marker read-outs and the save and normalize
 * controls. It does no file work: clicks go out as signals, and the owner answers through
 * setBoxes, showIntro, showMarkerTimes and the other setters. boxes and setBoxes carry the whole
 * set of fields between the widgets and a CartBoxes. The type box governs the categories box
 * through applyTypeRule, which runs after typing in the type box and after setBoxes.
 */
#include "editor/windows/FilenameDataPanel.h"

#include "editor/windows/ClickLabel.h"
#include "editor/windows/EditorScale.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>

namespace halvex {

namespace {

// With a mask the length follows from the mask and `maxLength` is not used; without one it limits
// the typing.
QLineEdit* box(QWidget* parent, const char* name, int maxLength, const QString& mask = {}) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (!mask.isEmpty())
        e->setInputMask(mask);
    else
        e->setMaxLength(maxLength);
    return e;
}

} // namespace

FilenameDataPanel::FilenameDataPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("editpnl2");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(4, 2, 4, 2);
    // Object names matter outside this class: DisplayPanels picks its hints by names such as "e1"
    // and "extlbl".
    cart_ = box(this, "e1", 8);
    title_ = box(this, "e2", 25);
    text_ = box(this, "e3", 25);
    // In a mask 9 is a digit that must be there and 0 one that may be left out, so this takes up
    // to two digits, a point and one decimal, such as "12.5".
    intro_ = box(this, "e4", 4, "90.0;_");
    extro_ = box(this, "e5", 4, "90.0;_");
    type_ = box(this, "e6", 1);
    startDate_ = box(this, "e7", 10, "99/99/0000;_");
    killDate_ = box(this, "e8", 10, "99/99/0000;_");
    categories_ = box(this, "e11", 8);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Cart #", cart_},    {"Title", title_},          {"Text", text_},
        {"Cat", categories_}, {"Intro", intro_},          {"Extro", extro_},
        {"Type", type_},      {"Start date", startDate_}, {"Kill date", killDate_},
    };
    int at = 0;
    for (const auto& [caption, edit] : rows) {
        // Three caption and box pairs go on a row, each taking two columns. "Extro" is number 5,
        // so it lands in row 1 with its caption in column 4 and its box in column 5. The nine
        // pairs fill rows 0 to 2, which leaves row 3 for the markers.
        const int row = at / 3;
        const int column = (at % 3) * 2;
        // "Intro" and "Extro" read the open file's start and end of sound into their boxes.
        QLabel* label = nullptr;
        if (edit == intro_) {
            label = new ClickLabel(caption, this, [this] { emit introRequested(); });
            label->setObjectName("introlbl");
        } else if (edit == extro_) {
            label = new ClickLabel(caption, this, [this] { emit extroRequested(); });
            label->setObjectName("extrolbl");
        } else {
            label = new QLabel(caption, this);
        }
        if (edit == intro_ || edit == extro_)
            label->setCursor(Qt::PointingHandCursor);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        ++at;
    }
    // The marker read-outs' twins; their captions show the stored formats when clicked.
    const struct {
        // Each entry carries the signal its caption sends and the member that keeps its read-out,
        // both as member pointers, so one loop can wire the three.
        const char* caption;
        const char* name;
        void (FilenameDataPanel::*asked)();
        QLabel* FilenameDataPanel::*readout;
        const char* readoutName;
    } markers[] = {
        {"Left Marker", "Label44", &FilenameDataPanel::recordFormatAsked, &FilenameDataPanel::left_,
         "panel1b"},
        {"Right Marker", "Label46", &FilenameDataPanel::formatResetAsked,
         &FilenameDataPanel::right_, "panel5b"},
        {"Selection", "Label45", &FilenameDataPanel::mixFormatAsked, &FilenameDataPanel::length_,
         "panel7b"},
    };
    at = 0;
    for (const auto& m : markers) {
        auto* caption =
            new ClickLabel(m.caption, this, [this, asked = m.asked] { (this->*asked)(); });
        caption->setObjectName(m.name);
        auto* readout = new QLabel("00:00:00", this);
        readout->setObjectName(m.readoutName);
        readout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        readout->setAlignment(Qt::AlignCenter);
        // Fills left_, right_ or length_, which showMarkerTimes needs later.
        this->*m.readout = readout;
        grid->addWidget(caption, 3, at * 2);
        grid->addWidget(readout, 3, at * 2 + 1);
        ++at;
    }
    auto* saveAs = new ClickLabel("Save as", this, [this] { emit pcmFormatAsked(); });
    saveAs->setObjectName("Label34");
    format_ = new ClickLabel("", this, [this] { emit formatRequested(); });
    format_->setObjectName("extlbl");
    format_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    save_ = new QPushButton("  Save File", this);
    save_->setObjectName("fcImageBtn12");
    // The level in dB below full scale the open file is normalized to ("0": full scale).
    norm_ = box(this, "MaskEdit2", 4);
    norm_->setText("0");
    norm_->setMaximumWidth(scaledPx(*this, 48));
    normal_ = new QPushButton("Normal", this);
    normal_->setObjectName("Button8");
    auto* mix = new QPushButton("Mix", this);
    mix->setObjectName("Panel13");
    // Only asks to be hidden; the panel does not hide itself.
    connect(mix, &QPushButton::clicked, this, [this] { emit hideRequested(); });
    auto* level = new QHBoxLayout;
    level->addWidget(norm_);
    level->addWidget(normal_);
    const struct {
        // The number, not the place in the row, tells the receiver which button was pressed: from
        // left to right they send 1, 3, 4 and 2.
        const char* name;
        const char* caption;
        int which;
    } nudges[] = {
        {"BitBtn5", "<<|", 1}, {"BitBtn6", ">>|", 3}, {"BitBtn7", "|<<", 4}, {"BitBtn8", "|>>", 2}};
    for (const auto& n : nudges) {
        auto* b = new QPushButton(n.caption, this);
        b->setObjectName(n.name);
        connect(b, &QPushButton::clicked, this,
                [this, which = n.which] { emit nudgeRequested(which); });
        nudges_.push_back(b);
        level->addWidget(b);
    }
    level->addWidget(mix);
    level->addWidget(save_, 1);
    // The row's controls share the three right-hand columns, so that none of them widens a
    // column of the boxes above.
    grid->addWidget(saveAs, 4, 0);
    grid->addWidget(format_, 4, 1);
    grid->addWidget(new QLabel("Norm:", this), 4, 2);
    grid->addLayout(level, 4, 3, 1, 3);
    connect(save_, &QPushButton::clicked, this, [this] { emit saveRequested(); });
    connect(normal_, &QPushButton::clicked, this,
            [this] { emit normalizeRequested(norm_->text()); });
    // Return in the box sends the same request as the button, with the text as typed; reading it
    // as a number is left to the receiver.
    connect(norm_, &QLineEdit::returnPressed, this,
            [this] { emit normalizeRequested(norm_->text()); });
    connect(norm_, &QLineEdit::textChanged, this, &FilenameDataPanel::normTextChanged);
    // textEdited comes only from typing, not from setText, so correcting the text here does not
    // call the handler again.
    connect(type_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper())
            type_->setText(text.toUpper());
        // Runs after the upper-casing, because the rule compares with a capital "M": a typed "m"
        // has to become "M" first.
        applyTypeRule();
    });
    connect(categories_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper())
            categories_->setText(text.toUpper());
    });
    // Runs the type rule once at the start, so the categories box has a matching state and colour
    // before anything is typed.
    setBoxes(CartBoxes{});
}

// The masked boxes return their text with the blanks removed but the separators kept, so an empty
// date reads as "//" and an empty intro as ".".
CartBoxes FilenameDataPanel::boxes() const {
    CartBoxes b;
    b.cart = cart_->text().toStdString();
    b.title = title_->text().toStdString();
    b.text = text_->text().toStdString();
    b.categories = categories_->text().toStdString();
    b.intro = intro_->text().toStdString();
    b.extro = extro_->text().toStdString();
    b.type = type_->text().toStdString();
    b.startDate = startDate_->text().toStdString();
    b.killDate = killDate_->text().toStdString();
    return b;
}

void FilenameDataPanel::setBoxes(const CartBoxes& b) {
    cart_->setText(QString::fromStdString(b.cart));
    title_->setText(QString::fromStdString(b.title));
    text_->setText(QString::fromStdString(b.text));
    intro_->setText(QString::fromStdString(b.intro));
    extro_->setText(QString::fromStdString(b.extro));
    type_->setText(QString::fromStdString(b.type));
    startDate_->setText(QString::fromStdString(b.startDate));
    killDate_->setText(QString::fromStdString(b.killDate));
    categories_->setText(QString::fromStdString(b.categories));
    // setText does not send textEdited, so the rule has to be run by hand. It comes after the
    // categories are filled: a type "C" with categories "AB" ends with that box empty and
    // disabled.
    applyTypeRule();
}

void FilenameDataPanel::showSaveFormat(const QString& text) {
    format_->setText(text);
}

void FilenameDataPanel::setNormalizeEnabled(bool enabled) {
    normal_->setEnabled(enabled);
}

void FilenameDataPanel::showMarkerTimes(const QString& left, const QString& right,
                                        const QString& length) {
    left_->setText(left);
    right_->setText(right);
    length_->setText(length);
}

void FilenameDataPanel::showIntro(const QString& text) {
    intro_->setText(text);
}

void FilenameDataPanel::showExtro(const QString& text) {
    extro_->setText(text);
}

void FilenameDataPanel::setCartEnabled(bool enabled) {
    cart_->setEnabled(enabled);
}

// Only type "M" may have categories. Changing to another type erases them, and going back to "M"
// enables the box but does not bring the old text back.
void FilenameDataPanel::applyTypeRule() {
    const bool music = type_->text() == "M";
    if (!music)
        categories_->clear();
    categories_->setEnabled(music);
    // The colour is set for both cases, so the text is not left in the shade of the previous type.
    categories_->setStyleSheet(music ? "color: rgb(0,0,160)" : "color: rgb(62,63,98)");
}

} // namespace halvex
