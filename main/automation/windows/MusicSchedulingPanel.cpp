/*
 * Shows and edits the music categories' names, the Back to Back numbers and the separations, with
 * `MusicScheduling` holding the data and deciding what is accepted. Opening a panel copies its
 * values into memos; saving or closing turns the memo text back into lines and hands them over.
 * The separation panel belongs to the scheduling panel and receives the names as they stand in its
 * memo, saved or not. Closing works from the front backwards: the separations must be hidden
 * before the names are saved. Programmatic changes to the Back to Back memo are made with its
 * signals blocked, since its change handler rewrites the same memo.
 */
#include "main/automation/windows/MusicSchedulingPanel.h"

#include "platform/widgets/FixedPitchFont.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace kestrane::automation {

namespace {

// An empty memo gives no lines, not one blank line. Blank lines elsewhere are kept: "5\n7\n" gives
// "5", "7" and an empty third line, so a trailing newline counts as a line.
std::vector<std::string> memoLines(const QPlainTextEdit& memo) {
    std::vector<std::string> lines;
    const QString text = memo.toPlainText();
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

// Joins without a trailing newline, so that `memoLines` reads the same number of lines back.
// Replacing the text emits textChanged, so a caller filling a memo with a change handler must
// block its signals first.
void fillMemo(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
    QStringList text;
    for (const auto& line : lines)
        text << QString::fromStdString(line);
    memo.setPlainText(text.join('\n'));
}

// A heading the operator clicks, drawn as a label with a link's underline.
QPushButton* linkLabel(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet("QPushButton { color: white; text-align: left; border: none;"
                     " text-decoration: underline; background: transparent; }");
    return b;
}

// A list with a heading line over its lines, inside its frame: the heading scrolls sideways with
// the lines, so that its columns stand over theirs.
class HeadedList final : public QListWidget {
public:
    // The heading label sits in an area of its own, a child of the list and not of the viewport.
    // The area stays put and cuts off what the label pushes past its edges. `headingArea_` must
    // stay declared before `heading_`, whose initialiser uses it as parent.
    explicit HeadedList(const QString& heading, QWidget* parent)
        : QListWidget(parent), headingArea_(new QWidget(this)),
          heading_(new QLabel(heading, headingArea_)) {
        heading_->setObjectName("musiccatheadinglbl");
        heading_->setContentsMargins(0, 0, 0, 0);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeHeading(); });
        // The range changes when lines or the width change, which can happen without a new scroll
        // value, so both signals are followed.
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeHeading(); });
    }
    QLabel& heading() { return *heading_; }
    // The lines' font, said in sheets of the list's and the heading's own: the window's font
    // rule for the panels reaches them else.
    void setLineFont(const QFont& font) {
        // Reads the pixel size, so the font must have been sized with setPixelSize; a font sized
        // in points reports -1 here.
        const QString rule = QString("font-family: \"%1\"; font-size: %2px;")
                                 .arg(font.family())
                                 .arg(font.pixelSize());
        setStyleSheet("QListWidget { " + rule + " }");
        heading_->setStyleSheet("QLabel { " + rule +
                                " color: black; background: #E0E0E0; padding: 0px; margin: 0px; }");
        // The heading takes the font's height plus 4 pixels, and the viewport moves down by the
        // same amount: a font 14 high gives a strip of 18. Both values must change together, or
        // the heading covers the first line or leaves a gap.
        headingHeight_ = QFontMetrics(font).height() + 4;
        setViewportMargins(0, headingHeight_, 0, 0);
        placeHeading();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // The base class goes first, so that `placeHeading` reads the viewport and scroll bar
        // after the list has dealt with its new size.
        QListWidget::resizeEvent(event);
        placeHeading();
    }

private:
    void placeHeading() {
        const QRect area = viewport()->geometry();
        // A line's text starts past the item's focus margin.
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        const int scrolled = horizontalScrollBar()->value();
        // The viewport's top already lies below the reserved margin, so going up by
        // `headingHeight_` lands in that margin.
        headingArea_->setGeometry(area.x(), area.y() - headingHeight_, area.width(),
                                  headingHeight_);
        heading_->setIndent(margin);
        // The label moves left by the scrolled distance and grows by the same amount, so its right
        // edge stays at the area's. Scrolled by 30 in an area 400 wide, it starts at -30 and is
        // 430 wide.
        heading_->setGeometry(-scrolled, 0, area.width() + scrolled, headingHeight_);
    }

    QWidget* headingArea_;
    QLabel* heading_;
    int headingHeight_ = 0;
};

// The characters of a category list line (the flags, a blank and the file name in 40 characters;
// a longer name runs on, and the list scrolls to it).
constexpr int kListLineChars = 97;
// The lines' largest size, in design units (the window's text size).
constexpr int kListFontUnits = 11;

} // namespace

// ---- the category separation panel ---------------------------------------------------------

CategorySeparationPanel::CategorySeparationPanel(MusicScheduling& music, double scale,
                                                 QWidget* parent)
    : FloatingPanel(parent, scale, {372, 392},
                    {"categoryseparationpnl", "categoryseparationtitle", "Image131"},
                    "Category Separations"),
      music_(music) {
    closeButton_->setToolTip("Close: the separations are saved");
    place(new QLabel("Songs", this), "catsongcountlbl", {8, 28, 88, 18});
    counts_ = place(new QListWidget(this), "catsongcountlistbox", {8, 48, 88, 336});
    counts_->setFocusPolicy(Qt::NoFocus);
    // Codes and counts in columns.
    counts_->setStyleSheet(QString("QListWidget { %1 }").arg(platform::fixedPitchFamilyRule()));
    place(new QLabel("Category names", this), "catnamescopylbl", {104, 28, 160, 18});
    names_ = place(new QPlainTextEdit(this), "catnamescopymemo", {104, 48, 160, 336});
    // Only a copy: the names are edited in the scheduling panel's memo, and nothing reads this one
    // back.
    names_->setReadOnly(true);
    names_->setLineWrapMode(QPlainTextEdit::NoWrap);
    place(new QLabel("Separation", this), "catseparationlbl", {272, 28, 92, 18});
    separations_ = place(new QPlainTextEdit(this), "catseparationmemo", {272, 48, 92, 336});
    separations_->setLineWrapMode(QPlainTextEdit::NoWrap);
    separations_->setToolTip("One separation a line, in the order of the categories");
}

void CategorySeparationPanel::open(const std::vector<std::string>& names) {
    const CategorySeparations& shown = music_.openCategorySeparations();
    counts_->clear();
    const auto& numbers = validCategoryNumbers();
    for (std::size_t k = 0; k < shown.countLines.size(); ++k) {
        // Pairs the k-th count with the k-th valid category number. A count past the end of the
        // numbers is still listed, with an empty code.
        const std::string code = k < numbers.size() ? CatInttoChar(numbers[k]) : std::string();
        counts_->addItem(QString::fromStdString(code + "   " + shown.countLines[k]));
    }
    fillMemo(*names_, names);
    fillMemo(*separations_, shown.memoLines);
    showCentred(); // over the music scheduling panel it lies on
    separations_->setFocus();
}

// A refusal leaves the panel visible with the typed text in place. There is no return value, so
// `MusicSchedulingPanel::closePanel` learns the outcome from the visibility.
void CategorySeparationPanel::closePanel() {
    if (music_.closeCategorySeparations(memoLines(*separations_)))
        hide();
}

// Hides whatever becomes of the save, so the scheduling panel's own close, which follows, is not
// held up by this panel.
void CategorySeparationPanel::closeForProgramClose() {
    music_.closeCategorySeparationsForProgramClose(memoLines(*separations_));
    hide();
}

// ---- the music scheduling panel ------------------------------------------------------------

MusicSchedulingPanel::MusicSchedulingPanel(MusicScheduling& music, double scale, QWidget* parent)
    : FloatingPanel(parent, scale, {780, 540},
                    {"musicschedpnl", "musicschedtitle", "musicschedclose"}, "Music Scheduling"),
      music_(music) {
    closeButton_->setToolTip("Close: the category names are saved");

    place(new QLabel("Category names", this), "musicnameslbl", {8, 28, 200, 18});
    names_ = place(new QPlainTextEdit(this), "musicmemo", {8, 48, 200, 208});
    names_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* backToBackHeading =
        place(linkLabel("Back to Back", this), "Label739", {218, 28, 136, 18});
    backToBackHeading->setToolTip("Click for the separations of each category");
    backToBack_ = place(new QPlainTextEdit(this), "Memo9", {218, 48, 56, 116});
    backToBack_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* meaning = place(new QLabel("Titles\nArtists\nGender\nTexture\nMood\nSound", this),
                          "backtobackmeaninglbl", {278, 50, 76, 112});
    meaning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(backToBack_, &QPlainTextEdit::textChanged, this, [this] { backToBackChanged(); });
    auto* save = place(new QPushButton("Save ", this), "Button121", {218, 170, 136, 28});
    save->setToolTip("Save the six Back to Back numbers");
    connect(save, &QPushButton::clicked, this, [this] {
        // Saves the numbers as `music_` has them from the earlier edits; the memo's text is not
        // passed here.
        music_.saveBackToBack();
        // A refused Titles figure comes back as the largest allowed.
        const QSignalBlocker quiet(backToBack_);
        fillMemo(*backToBack_, music_.backToBackLines());
    });
    save_ = save;

    auto* songList =
        place(new QPushButton("Save Song List", this), "savesonglistbtn", {364, 48, 160, 28});
    songList->setToolTip("Save the music carts listed by category to a file");
    // The names are taken from the memo at the click, so edits not yet saved go into the song list
    // too.
    connect(songList, &QPushButton::clicked, this,
            [this] { music_.saveSongList(memoLines(*names_)); });
    auto* view =
        place(new QPushButton("View Categories", this), "viewcategoriesbtn", {364, 82, 160, 28});
    view->setToolTip("Show how many songs each category holds");
    connect(view, &QPushButton::clicked, this, [this] { music_.viewCategories(); });

    auto* categories =
        place(new HeadedList(QString::fromStdString(music_.categoryListHeading()), this),
              "musiccatlistbox", {8, 264, 764, 268});
    categories_ = categories;
    heading_ = &categories->heading();
    categories_->setToolTip("The categories of every music cart");
    // Reads the list's width and scroll bar, so it must come after the list is created and placed.
    fitListFont();

    separations_ = new CategorySeparationPanel(music_, scale, this);
    connect(backToBackHeading, &QPushButton::clicked, this,
            [this] { separations_->open(memoLines(*names_)); });
}

// Finds the largest pixel size at which a full line fits beside the scroll bar and frame. With a
// list 764 wide, a scroll bar of 16 and a frame of 1, room is 764 - 16 - 2 - 8 = 738; 97
// characters of 7 pixels take 679 and fit, while 8 pixels would take 776.
void MusicSchedulingPanel::fitListFont() {
    const int room = categories_->width() - categories_->verticalScrollBar()->sizeHint().width() -
                     2 * categories_->frameWidth() - 8;
    // The largest size is the window's text size at its scale; a smaller one where a whole line
    // would not show at it.
    QFont font = platform::fixedPitchFont();
    const int largest = std::max(6, static_cast<int>(std::lround(kListFontUnits * scale())));
    // If even 6 pixels are too wide the loop ends with the font at 6, and the list scrolls
    // sideways.
    for (int pixels = largest; pixels >= 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(QString(kListLineChars, 'W')) <= room)
            break;
    }
    // The cast holds because the constructor puts a `HeadedList` in `categories_`; a plain list
    // there would make it undefined.
    static_cast<HeadedList*>(categories_)->setLineFont(font);
}

void MusicSchedulingPanel::open() {
    {
        // Loading the stored numbers is no edit: the blocker keeps `backToBackChanged` from
        // running on them, and the braces end it before the panel is shown.
        const QSignalBlocker quiet(backToBack_);
        fillMemo(*names_, music_.names());
        fillMemo(*backToBack_, music_.backToBackLines());
    }
    categories_->clear();
    for (const auto& line : music_.categoryList())
        categories_->addItem(QString::fromStdString(line));
    // The scheduling panel starts with the separations closed, even if they were left up the last
    // time.
    separations_->hide();
    showCentred();
    backToBack_->setFocus();
}

void MusicSchedulingPanel::closePanel() {
    // Open separations are saved first; numbers it refuses keep both panels up.
    if (separations_->isVisible()) {
        separations_->closePanel();
        if (separations_->isVisible())
            return;
    }
    music_.closePanel(memoLines(*names_));
    hide();
}

// The separations take the route that hides them in any case, so the visibility test in
// `closePanel` then passes and the names are saved.
void MusicSchedulingPanel::closeForProgramClose() {
    if (separations_->isVisible())
        separations_->closeForProgramClose();
    closePanel();
}

// Closes one panel per call, so with both up it takes a second call to close the scheduling panel.
void MusicSchedulingPanel::closeFrontPanel() {
    if (separations_->isVisible())
        separations_->closePanel();
    else
        closePanel();
}

void MusicSchedulingPanel::backToBackChanged() {
    // Runs on each edit and passes the whole memo on. False means the text can stay as typed,
    // which leaves the cursor alone; only true leads to a refill.
    if (!music_.backToBackEdited(memoLines(*backToBack_)))
        return;
    // A seventh line was typed: the memo keeps six and "Save " takes the focus.
    const QSignalBlocker quiet(backToBack_);
    fillMemo(*backToBack_, music_.backToBackLines());
    save_->setFocus();
}

} // namespace kestrane::automation
