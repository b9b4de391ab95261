/*
 * Shows a list of splice blocks and passes the user's actions to a SpliceBlocks object, which
 * decides what they mean and answers through the view methods. Each block appears twice, as a
 * numbered button and as a line in the list, and showList refreshes both together. An event filter
 * on the buttons and the length label supplies what clicked cannot: the hint line as the pointer
 * enters, and right-button saving. The panel attaches as the view once its widgets exist and then
 * asks for a first display; it detaches when destroyed.
 */
#include "editor/windows/SplicePanel.h"

#include "editor/windows/ClickLabel.h"
#include "editor/windows/EditorScale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvex {

namespace {

// Pairs each background with a text colour that stays readable on it. Normal gives an empty sheet,
// which takes an earlier colour off the button again.
QString colourStyle(BlockColour colour) {
    switch (colour) {
    case BlockColour::Red:
        return "background-color: rgb(255,0,0); color: white;";
    case BlockColour::Yellow:
        return "background-color: rgb(255,255,0); color: black;";
    case BlockColour::Blue:
        return "background-color: rgb(0,0,255); color: white;";
    case BlockColour::Aqua:
        return "background-color: rgb(0,255,255); color: black;";
    case BlockColour::Lime:
        return "background-color: rgb(0,255,0); color: black;";
    case BlockColour::Navy:
        return "background-color: rgb(0,0,164); color: white;";
    case BlockColour::Normal:
        break;
    }
    return {};
}

// One row of the command table. run is a plain function pointer, so the lambdas in the table must
// not capture anything; they get the blocks as their argument.
struct Command {
    const char* name;
    const char* caption;
    const char* hint;
    void (*run)(SpliceBlocks&);
};

// The order here is the order on screen, filled row by row in two columns. The names Panel32 and
// Panel25 are looked up again in the constructor, so changing either one here alone would leave a
// null pointer that showColours then uses.
constexpr Command kCommands[] = {
    {"Panel31", "Save Block to List",
     "save the entire file (or edit block) to the selected RED block",
     [](SpliceBlocks& b) { b.saveCut(); }},
    {"Panel21", "Save to another Block", "save the entrie file (or edit block) to another block",
     [](SpliceBlocks& b) { b.saveToAnotherBlock(); }},
    {"Panel32", "Move", "select a line in the list, click this button, and then click another line",
     [](SpliceBlocks& b) { b.toggleMove(); }},
    {"Panel19", "Delete Block and Audio", "delete the audio and block data for the selected block",
     [](SpliceBlocks& b) { b.deleteBlock(); }},
    {"Panel30", "Clear List and Audio", "click to clear the entire audio list and data",
     [](SpliceBlocks& b) { b.clearList(); }},
    {"Panel25", "Audition List", "click to play the entire block list",
     [](SpliceBlocks& b) { b.auditionList(); }},
    {"Panel33", "Create Temp-mix for Save",
     "click to save the edit list to a Temp file for viewing, playing, and saving",
     [](SpliceBlocks& b) { b.createTempMix(); }},
};

} // namespace

// The blocks are held by reference and must outlive the panel.
SplicePanel::SplicePanel(SpliceBlocks& blocks, QWidget* parent) : QWidget(parent), blocks_(blocks) {
    setObjectName("listpnl");
    setWindowTitle("Splice block list");
    auto* column = new QVBoxLayout(this);
    column->setSpacing(3);
    column->setContentsMargins(4, 2, 4, 2);

    auto* row = new QHBoxLayout;
    // Blocks are numbered from 1 in names and in calls to clickBlock, but buttons_ counts from 0.
    for (int i = 0; i < kSpliceBlocks; ++i) {
        auto* b = new QPushButton(QString::number(i + 1), this);
        b->setObjectName(QString("b%1").arg(i + 1));
        b->setMinimumWidth(scaledPx(*this, 70));
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { blocks_.clickBlock(i + 1); });
        buttons_[i] = b;
        row->addWidget(b);
    }
    column->addLayout(row);

    auto* middle = new QHBoxLayout;
    auto* numbers = new QListWidget(this);
    numbers->setObjectName("numbers");
    // Pads to two digits with zeros: 1 becomes "01", and 10 stays "10".
    for (int i = 1; i <= kSpliceBlocks; ++i)
        numbers->addItem(QString("%1").arg(i, 2, 10, QChar('0')));
    numbers->setFixedWidth(scaledPx(*this, 36));
    numbers->setEnabled(false);
    middle->addWidget(numbers);
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox3");
    // The lines are created once and afterwards only rewritten. showList fetches each one by row
    // without a null check, so all of them must exist before the first display.
    for (int i = 0; i < kSpliceBlocks; ++i)
        list_->addItem("     ");
    // List lines are passed on counting from 0, unlike the block buttons.
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { blocks_.clickListLine(list_->row(item)); });
    middle->addWidget(list_, 1);
    // Both lists show their ten lines side by side, whole, with nothing to scroll.
    for (QListWidget* l : {numbers, list_}) {
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Room for every row plus the frame at top and bottom: ten rows of 17 pixels with a frame
        // of 1 make 172. The row height is measured on row 0, so both lists must be filled before
        // this.
        l->setMinimumHeight(l->sizeHintForRow(0) * kSpliceBlocks + 2 * l->frameWidth());
    }

    auto* side = new QGridLayout;
    side->setVerticalSpacing(2);
    auto* controls = new ClickLabel("List Controls", this, [this] { emit fileLayoutAsked(); });
    controls->setObjectName("Label38");
    controls->setAlignment(Qt::AlignCenter);
    side->addWidget(controls, 0, 0, 1, 2);
    // Starts at 2 because the title takes both cells of row 0. Position 2 is row 1, column 0, and
    // the seventh command, at position 8, is row 4, column 0.
    int at = 2;
    for (const Command& c : kCommands) {
        auto* b = new QPushButton(c.caption, this);
        b->setObjectName(c.name);
        b->setToolTip(c.hint);
        b->installEventFilter(this);
        // Plain function pointers: a captured member pointer trips the optimiser's
        // uninitialised-use warning in the sanitizer build.
        const auto run = c.run;
        connect(b, &QPushButton::clicked, this, [this, run] { run(blocks_); });
        commands_.push_back(b);
        side->addWidget(b, at / 2, at % 2);
        ++at;
    }
    // Finds the two commands whose look changes later. This must come after the loop that creates
    // and names them.
    move_ = findChild<QPushButton*>("Panel32");
    audition_ = findChild<QPushButton*>("Panel25");
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new QLabel("List length:", this));
    length_ = new QLabel("00:00.0", this);
    length_->setObjectName("Panel11");
    length_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    length_->setAlignment(Qt::AlignCenter);
    length_->setMinimumWidth(scaledPx(*this, 90));
    length_->setToolTip("displays the total length of all files in the list");
    // A label has no click signal, so its clicks as well as its hint come through the filter.
    length_->installEventFilter(this);
    lengthRow->addWidget(length_);
    auto* play = new QPushButton("Play", this);
    play->setObjectName("fcImageBtn15");
    play->setToolTip("click to play the file displayed in the edit window");
    play->installEventFilter(this);
    auto* stop = new QPushButton("Stop", this);
    stop->setObjectName("fcImageBtn13");
    stop->setToolTip("click to Stop play");
    stop->installEventFilter(this);
    // Play and stop concern the edit window's file, so they leave as signals and do not touch the
    // blocks.
    connect(play, &QPushButton::clicked, this, &SplicePanel::playRequested);
    connect(stop, &QPushButton::clicked, this, &SplicePanel::stopRequested);
    lengthRow->addWidget(play);
    lengthRow->addWidget(stop);
    auto* sideColumn = new QVBoxLayout;
    sideColumn->addLayout(side);
    sideColumn->addLayout(lengthRow);
    sideColumn->addStretch(1);
    middle->addLayout(sideColumn);
    column->addLayout(middle, 1);

    progress_ = new QWidget(this);
    progress_->setObjectName("savemixpnl");
    auto* progressRow = new QHBoxLayout(progress_);
    progressRow->addWidget(new QLabel("Creating the temp-mix:", progress_));
    progressText_ = new QLabel(progress_);
    progressText_->setObjectName("Label37");
    progressRow->addWidget(progressText_, 1);
    progress_->hide();
    column->addWidget(progress_);

    hint_ = new QLabel("........", this);
    hint_->setObjectName("listhint");
    column->addWidget(hint_);

    // The display calls come after attaching, so that the blocks have a view to answer to, and
    // after every widget is built.
    blocks_.attachView(*this);
    blocks_.displayList();
    blocks_.displayTick();
}

SplicePanel::~SplicePanel() {
    blocks_.detachView();
}

bool SplicePanel::eventFilter(QObject* watched, QEvent* e) {
    auto* b = qobject_cast<QPushButton*>(watched);
    // The hint is read from the tool tip at this moment, so it follows the texts showList last
    // set. The event is not consumed and goes on to the widget.
    if (e->type() == QEvent::Enter) {
        if (b)
            hint_->setText(b->toolTip());
        else if (watched == length_)
            hint_->setText(length_->toolTip());
    }
    // A release of any mouse button on the length label asks for the length again and shows the
    // answer.
    if (watched == length_ && e->type() == QEvent::MouseButtonRelease) {
        length_->setText(QString::fromStdString(blocks_.listLengthText()));
        return true;
    }
    if (b && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        // A right-button release saves into a block: the block itself when it is one, else the
        // selected block.
        for (int i = 0; i < kSpliceBlocks; ++i)
            if (buttons_[i] == b) {
                blocks_.saveOnRightRelease(i + 1);
                return true;
            }
        // Reached for the command, play and stop buttons, which share this filter. The release is
        // consumed here too, so the button itself never sees it.
        blocks_.saveCut();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// The three arrays in list need an entry for every block. Setting the current row from code does
// not emit itemClicked, so this cannot loop back into clickListLine; a row of -1 leaves no line
// selected.
void SplicePanel::showList(const SpliceListLines& list) {
    for (int i = 0; i < kSpliceBlocks; ++i) {
        list_->item(i)->setText(QString::fromStdString(list.lines[i]));
        buttons_[i]->setText(QString::fromStdString(list.captions[i]));
        buttons_[i]->setToolTip(QString::fromStdString(list.hints[i]));
    }
    list_->setCurrentRow(list.selectedLine);
    length_->setText(QString::fromStdString(list.length));
}

// Sets a style sheet only where a colour changed, since each one makes Qt style the widget anew.
// Until the first call has finished, coloured_ is false and shown_ does not count, so that call
// styles every button.
void SplicePanel::showColours(const SpliceColours& colours) {
    if (coloured_ && colours == shown_)
        return;
    for (int i = 0; i < kSpliceBlocks; ++i)
        if (!coloured_ || colours.blocks[i] != shown_.blocks[i])
            buttons_[i]->setStyleSheet(colourStyle(colours.blocks[i]));
    move_->setStyleSheet(colourStyle(colours.move));
    audition_->setStyleSheet(colourStyle(colours.audition));
    // Stored last, because the loop above still compares with the previous colours.
    shown_ = colours;
    coloured_ = true;
}

// Replaces the caption the button got from the command table.
void SplicePanel::showAuditionCaption(const std::string& caption) {
    audition_->setText(QString::fromStdString(caption));
}

void SplicePanel::showGlueProgress(bool shown, const std::string& fileText) {
    progress_->setVisible(shown);
    progressText_->setText(QString::fromStdString(fileText));
    // Lets the new text be painted even if the caller is busy and does not return to the event
    // loop. User input is left waiting in the queue, so no click can start another command in the
    // middle of the work.
    if (shown)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace halvex
