#include "main/library/windows/SearchPanel.h"

#include <QEvent>
#include <QLabel>

#include <cmath>

namespace kestrane::library {

namespace {
constexpr const char* kSorts[4][2] = {{"pnlCartSearch", "CART #"},
                                      {"pnlTitleSearch", "TITLE"},
                                      {"pnlTextSearch", "TEXT"},
                                      {"pnlTimeSearch", "TIME"}};
constexpr const char* kModes[4] = {"Cart", "Title", "Text", "Time"};
constexpr const char* kStyle =
    "QFrame#pnlKeyboardSearch { background: #202020; border: 2px outset #808080; }"
    "QLabel { color: white; background: #404040; border: 1px outset #909090; "
    "font-weight: bold; }"
    "QLabel[sort=\"on\"] { background: #c00000; }"
    "QLabel[figure=\"next\"] { color: white; background: #000000; }"
    "QLabel[figure=\"done\"] { color: #800000; background: #000000; }"
    "QLabel#pnlSearch { background: black; color: yellow; font-size: 14pt; }";
} // namespace

SearchPanel::SearchPanel(SearchKeyboard& keyboard, SearchViews& views, double scale,
                         QWidget* parent)
    : QFrame(parent), keyboard_(keyboard), views_(views), scale_(scale > 0 ? scale : 1.0) {
    setObjectName("pnlKeyboardSearch");
    setStyleSheet(kStyle);
    setGeometry(0, 0, s(420), s(220));
    for (int i = 0; i < 4; ++i)
        sorts_[static_cast<std::size_t>(i)] =
            make(kSorts[i][0], 6 + 102 * i, 6, 98, 26, kSorts[i][1]);
    pnlSearch_ = make("pnlSearch", 6, 38, 330, 30, "");
    switch_ = make("pnlLetterNumberSwitch", 342, 38, 34, 30, "N");
    make("lblSpace", 380, 38, 34, 30, "SP");
    for (int i = 0; i < 26; ++i) {
        const std::string name = std::string("lbl") + static_cast<char>('A' + i);
        letters_[static_cast<std::size_t>(i)] = make(
            name.c_str(), 6 + 31 * (i % 13), 76 + 34 * (i / 13), 29, 30, QString(QChar('A' + i)));
    }
    for (int i = 0; i < 10; ++i) {
        const std::string name = "lbl" + std::to_string(i);
        numbers_[static_cast<std::size_t>(i)] =
            make(name.c_str(), 6 + 40 * i, 76, 38, 30, QString::number(i));
    }
    for (int i = 0; i < 4; ++i) {
        const std::string name = "lblRunTime" + std::to_string(i + 1);
        figures_[static_cast<std::size_t>(i)] =
            make(name.c_str(), 120 + 40 * i + (i >= 2 ? 20 : 0), 150, 36, 40, "0");
    }
    make("lblRunTimeColon", 200, 150, 20, 40, ":");
    refresh();
    hide();
}

int SearchPanel::s(int units) const {
    return static_cast<int>(std::lround(units * scale_));
}

QLabel* SearchPanel::make(const char* name, int x, int y, int w, int h, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(s(x), s(y), s(w), s(h));
    l->installEventFilter(this);
    return l;
}

void SearchPanel::refresh() {
    const std::string& mode = views_.searchMode;
    const bool time = mode == "Time";
    const std::string sw = keyboard_.keySwitch();
    const bool numbers = time || sw == "N";
    for (std::size_t i = 0; i < sorts_.size(); ++i) {
        sorts_[i]->setProperty("sort", mode == kModes[i] ? "on" : "off");
        sorts_[i]->setStyleSheet({});
    }
    for (std::size_t i = 0; i < letters_.size(); ++i) {
        letters_[i]->setVisible(!numbers);
        letters_[i]->setText(QString(QChar((sw == "a" ? 'a' : 'A') + static_cast<int>(i))));
    }
    for (QLabel* n : numbers_)
        n->setVisible(numbers);
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        figures_[i]->setVisible(time);
        figures_[i]->setText(QString::fromStdString(views_.runTimeFigures[i]));
        figures_[i]->setProperty(
            "figure", static_cast<int>(i) + 1 == views_.selectedRunTimeFigure ? "next" : "done");
        figures_[i]->setStyleSheet({});
    }
    findChild<QLabel*>("lblRunTimeColon")->setVisible(time);
    pnlSearch_->setText(QString::fromStdString(time ? "RUN TIME" : keyboard_.searchText()));
    switch_->setText(QString::fromStdString(sw));
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const QString name = watched->objectName();
    // The sort panels are the sort menu's buttons over again: the main window takes their
    // clicks to the directory's sort choice. The backspace pnlSearch acts on its press and
    // repeats while held: the main window, which runs the held buttons with its clock, takes it.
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
