#include "main/library/windows/SearchPanel.h"

#include <QEvent>
#include <QLabel>

#include <cmath>

namespace kestrane::library {

namespace {
constexpr const char* kStyle =
    "QFrame#pnlKeyboardSearch, QFrame#pnlSearchKeys { background: transparent; border: none; }"
    "QLabel { color: white; background: #404040; border: 1px outset #909090; "
    "font-weight: bold; }"
    "QLabel[figure=\"next\"] { color: white; background: #000000; }"
    "QLabel[figure=\"done\"] { color: #800000; background: #000000; }"
    "QLabel#pnlSearch { background: black; color: yellow; font-size: %1px; }";
// The search text's size, scaled with the window as its other text is.
constexpr int kSearchTextPx = 18;

// Design places in the strip's units (800 wide, 64 high): the search box at the right, level
// with the strip's buttons; the key row along its foot, 25 units a letter and 64 a figure.
constexpr int kBoxLeft = 613;
constexpr int kBoxWidth = 187;
constexpr int kBoxHeight = 45;
constexpr int kKeyTop = 45;
// The working area stands 2 units low in the window, so the strip's last units are off
// screen: the keys end above them.
constexpr int kKeyHeight = 15;
} // namespace

SearchPanel::SearchPanel(SearchKeyboard& keyboard, SearchViews& views, double scale, QWidget* strip,
                         QWidget* host)
    : QFrame(strip), keyboard_(keyboard), views_(views), scale_(scale > 0 ? scale : 1.0),
      strip_(strip) {
    setObjectName("pnlKeyboardSearch");
    setStyleSheet(QString(kStyle).arg(s(kSearchTextPx)));
    setGeometry(s(kBoxLeft), 0, s(kBoxWidth), s(kBoxHeight));
    switch_ = make(this, "pnlLetterNumberSwitch", 3, 4, 26, 37, "N");
    // The space key stands 25 units left of the search text.
    space_ = make(this, "lblSpace", 32, 4, 24, 37, "SP");
    pnlSearch_ = make(this, "pnlSearch", 57, 0, kBoxWidth - 57, kBoxHeight, "");
    for (int i = 0; i < 4; ++i) {
        const std::string name = "lblRunTime" + std::to_string(i + 1);
        figures_[static_cast<std::size_t>(i)] =
            make(pnlSearch_, name.c_str(), 6 + 28 * i + (i >= 2 ? 12 : 0), 6, 26, 33, "0");
    }
    colon_ = make(pnlSearch_, "lblColan", 62, 6, 10, 33, ":");

    keyRow_ = new QFrame(strip);
    keyRow_->setObjectName("pnlSearchKeys");
    keyRow_->setStyleSheet(QString(kStyle).arg(s(kSearchTextPx)));
    keyRow_->setGeometry(0, s(kKeyTop), s(26 * 25), s(kKeyHeight));
    for (int i = 0; i < 26; ++i) {
        const std::string name = std::string("lbl") + static_cast<char>('A' + i);
        letters_[static_cast<std::size_t>(i)] =
            make(keyRow_, name.c_str(), 25 * i, 0, 24, kKeyHeight, QString(QChar('A' + i)));
    }
    for (int i = 0; i < 10; ++i) {
        const std::string name = "lbl" + std::to_string(i);
        numbers_[static_cast<std::size_t>(i)] =
            make(keyRow_, name.c_str(), 64 * i, 0, 62, kKeyHeight, QString::number(i));
    }
    display_ = new QFrame(host ? host : strip);
    display_->setObjectName("pnlSearchDisplay");
    display_->setStyleSheet(
        QString("QFrame#pnlSearchDisplay { background: black; border: 2px outset #909090; }"
                "QLabel#lblSearchDisplay { color: yellow; background: transparent; "
                "font-weight: bold; font-size: %1px; }")
            .arg(s(kSearchTextPx)));
    displayLabel_ = new QLabel(display_);
    displayLabel_->setObjectName("lblSearchDisplay");
    displayLabel_->setAlignment(Qt::AlignCenter);
    display_->hide();
    refresh();
    hide();
}

void SearchPanel::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (display_)
        display_->hide();
}

void SearchPanel::showSearchDisplay(const QString& text) {
    // Only while the keys it belongs to are on the screen.
    if (text.isEmpty() || !isVisible()) {
        display_->hide();
        return;
    }
    displayLabel_->setText(text);
    const int labelWidth = displayLabel_->fontMetrics().horizontalAdvance(text) + s(8);
    const int height = s(kBoxHeight) - s(10);
    displayLabel_->setGeometry(s(20), 0, labelWidth, height);
    // As wide as its label and 40 more, its middle at 77 % of the window's width; just above
    // the list's foot.
    const int width = labelWidth + 40;
    const QWidget* host = display_->parentWidget();
    const int left = static_cast<int>(std::lround(host->width() * 0.77 - width / 2.0));
    const int top = strip_->mapTo(host, QPoint(0, 0)).y() - height - s(40);
    display_->setGeometry(left, top, width, height);
    displayLabel_->move((width - labelWidth) / 2, 0);
    display_->show();
    display_->raise();
}

int SearchPanel::s(int units) const {
    return static_cast<int>(std::lround(units * scale_));
}

QLabel* SearchPanel::make(QWidget* parent, const char* name, int x, int y, int w, int h,
                          const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(s(x), s(y), s(w), s(h));
    l->installEventFilter(this);
    return l;
}

void SearchPanel::setVisible(bool visible) {
    QFrame::setVisible(visible);
    if (display_ && !visible)
        display_->hide();
    if (keyRow_) {
        keyRow_->setVisible(visible);
        if (visible)
            keyRow_->raise();
    }
}

void SearchPanel::refresh() {
    const std::string& mode = views_.searchMode;
    const bool time = mode == "Time";
    const std::string sw = keyboard_.keySwitch();
    const bool numbers = time || sw == "N";
    for (std::size_t i = 0; i < letters_.size(); ++i) {
        letters_[i]->setVisible(!numbers);
        letters_[i]->setText(QString(QChar((sw == "a" ? 'a' : 'A') + static_cast<int>(i))));
    }
    for (QLabel* n : numbers_)
        n->setVisible(numbers);
    // In the sort "Time" the search text makes room for the four figures; the switch goes.
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        figures_[i]->setVisible(time);
        figures_[i]->setText(QString::fromStdString(views_.runTimeFigures[i]));
        // The style follows the property only when repolished: done when it changed.
        const QString figure =
            static_cast<int>(i) + 1 == views_.selectedRunTimeFigure ? "next" : "done";
        if (figures_[i]->property("figure").toString() != figure) {
            figures_[i]->setProperty("figure", figure);
            figures_[i]->setStyleSheet({});
        }
    }
    colon_->setVisible(time);
    switch_->setVisible(!time);
    space_->setVisible(!time && !numbers);
    const QString searchText = time ? QString() : QString::fromStdString(keyboard_.searchText());
    pnlSearch_->setText(searchText);
    switch_->setText(QString::fromStdString(sw));
    showSearchDisplay(searchText.trimmed().isEmpty() ? QString() : searchText);
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const QString name = watched->objectName();
    // The backspace pnlSearch acts on its press and repeats while held: the main window, which
    // runs the held buttons with its clock, takes it.
    if (name == "pnlLetterNumberSwitch")
        keyboard_.switchKeys();
    else if (name == "lblSpace")
        keyboard_.pressSpace();
    else if (name.startsWith("lblRunTime") && name.size() == 11)
        views_.lblRunTime1Click(name.back().digitValue());
    else if (name.startsWith("lbl") && name.size() == 4)
        keyboard_.pressKey(static_cast<QLabel*>(watched)->text().toStdString()); // lbl8Click
    refresh();
    return true;
}

} // namespace kestrane::library
