/*
 * Builds three fixed-size panels for music scheduling: the song card editor, the category reports
 * and the format clocks. Each widget passes clicks and typing to the model object it was given,
 * attaches itself as that model's view, and redraws through its show methods. The controls are
 * made before the view is attached, because the show methods use them unchecked. The song card and
 * clock widgets share one device, the filling_ flag, which tells a row set by the program from one
 * chosen by the user. Row numbers tie lists to codes, letters and category numbers, so the order
 * of the constant tables matters.
 */
#include "main/librarymanager/windows/MusicCategoryPanels.h"
#include "platform/widgets/FixedPitchFont.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <string_view>

namespace kestrane::librarymanager {

namespace {

using library::SongCardList;

// Hands back the pointer it was given, so a control can be made, named, placed and stored in one
// expression. The name matters later: findChild looks buttons up by it and panelLook puts it in a
// style selector. The rectangle is in pixels of the parent.
template <typename W> W* panelDesigned(W* w, const char* name, QRect design) {
    w->setObjectName(name);
    w->setGeometry(design);
    return w;
}

QLabel* panelLabel(QWidget* parent, const char* name, QRect design, const QString& text,
                   bool bold = false) {
    auto* l = panelDesigned(new QLabel(text, parent), name, design);
    QFont f = l->font();
    f.setBold(bold);
    f.setPixelSize(11);
    l->setFont(f);
    return l;
}

QPushButton* panelButton(QWidget* parent, const char* name, QRect design, const QString& text) {
    auto* b = panelDesigned(new QPushButton(text, parent), name, design);
    QFont f = b->font();
    f.setPixelSize(11);
    b->setFont(f);
    return b;
}

// The fixed pitch is applied after the pixel size, so withFixedPitch starts from the font already
// set to 11 pixels.
QListWidget* list(QWidget* parent, const char* name, QRect design, bool mono = false) {
    auto* l = panelDesigned(new QListWidget(parent), name, design);
    QFont f = l->font();
    f.setPixelSize(11);
    if (mono)
        f = platform::withFixedPitch(f);
    l->setFont(f);
    return l;
}

// Refills a list and keeps the current row by its number, not its text. Clearing loses the row, so
// it is read first. With row 4 current, ten new lines leave row 4 current, while three new lines
// leave it unrestored. Both the clearing and the restoring can emit currentRowChanged, so a caller
// whose handler must not react sets filling_ around the call.
void fill(QListWidget& list, const std::vector<std::string>& lines) {
    const int row = list.currentRow();
    list.clear();
    for (const auto& line : lines)
        list.addItem(QString::fromStdString(line));
    // A row of -1 means nothing was current before, and a row past the new end has no line to go
    // to.
    if (row >= 0 && row < list.count())
        list.setCurrentRow(row);
}

// The selector is the panel's own object name, so the border and colour stay off the controls
// inside it. For the rename panel the sheet starts "#renamepnl { background: #f0e8c8;". The object
// name must therefore be set before this is called.
void panelLook(QWidget& panel, const char* colour) {
    panel.setAutoFillBackground(true);
    panel.setStyleSheet(QString("#%1 { background: %2; border: 2px outset #9090a0; }")
                            .arg(panel.objectName(), colour));
}

// The position of a code is the row of its name: in the first list row 3 adds '3'.
constexpr std::string_view kFigureCodes = "0123456789";
// L, M and S are left out, so a row is not a plain offset from 'I': row 3 adds 'N' and row 8 adds
// 'T'.
constexpr std::string_view kLetterCodes = "IJKNOPQRTUVWXYZ";

// The index into these three tables is also cast to SongCardList, so their order has to follow
// that enumeration. Positions 3, 4 and 5 (texture, mood, sound) are the ones given a Rename
// button.
constexpr const char* kListNames[] = {"genderlist",  "tempolist", "fadelist",
                                      "texturelist", "moodlist",  "soundlist"};
constexpr const char* kListCaptions[] = {"Gender", "Tempo", "Fade", "Texture", "Mood", "Sound"};
constexpr const char* kLabelNames[] = {"genderlbl",  "tempolbl", "fadelbl",
                                       "texturelbl", "moodlbl",  "soundlbl"};

} // namespace

// --- the song card panel --------------------------------------------------------------------

SongCardWidget::SongCardWidget(SongCardPanel& panel, LibraryManager& manager, QWidget* parent)
    : QWidget(parent), panel_(panel), manager_(manager) {
    // Named first, because panelLook reads the object name for its selector.
    setObjectName("songcardpnl");
    setGeometry(40, 40, 560, 470);
    panelLook(*this, "#d8d8e8");
    panelLabel(this, "songcardtitlelbl", {8, 4, 90, 18}, "Song Card", true);
    comment_ = panelLabel(this, "songcardcommentlbl", {100, 4, 400, 18}, "");
    auto* helpButton = panelButton(this, "songcardhelpbtn", {506, 4, 20, 20}, "?");
    panelButton(this, "songcardclose", {532, 4, 20, 20}, "X");
    panelLabel(this, "catlbl", {8, 28, 120, 18}, "Categories:");
    catbox_ = panelDesigned(new QLineEdit(this), "catbox", QRect(100, 26, 120, 22));
    panelLabel(this, "figurelbl", {8, 54, 120, 18}, "Categories 0 - 9");
    // The rows are filled by showCategoryNames; until then the list is empty and has nothing to
    // click.
    figureNames_ = list(this, "ListBox13", {8, 72, 160, 170});
    panelLabel(this, "letterlbl", {176, 54, 160, 18}, "Categories I - Z");
    letterNames_ = list(this, "ListBox14", {176, 72, 160, 170});
    for (int l = 0; l < library::kSongCardLists; ++l) {
        // Three columns, two rows. List 4 (Mood) has column 1 and row 1, so it stands at x = 8 +
        // 182 = 190 and y = 252 + 104 = 356, with its caption in the first 16 pixels and the list
        // below.
        const QRect at(8 + (l % 3) * 182, 252 + (l / 3) * 104, 176, 100);
        labels_[static_cast<std::size_t>(l)] =
            panelLabel(this, kLabelNames[l], {at.x(), at.y(), 176, 16}, kListCaptions[l], true);
        lists_[static_cast<std::size_t>(l)] =
            list(this, kListNames[l], {at.x(), at.y() + 16, 176, 84});
    }
    assign_ = panelButton(this, "Panel31", {350, 26, 90, 24}, "Assign");

    renamePanel_ = panelDesigned(new QWidget(this), "renamepnl", QRect(344, 60, 208, 110));
    panelLook(*renamePanel_, "#f0e8c8");
    panelLabel(renamePanel_, "renametitlelbl", {6, 4, 190, 16}, "Rename the selected item", true);
    renameBox_ = panelDesigned(new QLineEdit(renamePanel_), "renamebox", QRect(6, 26, 196, 22));
    panelButton(renamePanel_, "renamebtn", {6, 56, 90, 24}, "Rename");
    panelButton(renamePanel_, "renameclose", {112, 56, 90, 24}, "Close");
    renamePanel_->hide();

    // textEdited comes from the user's typing and not from setText, so showCategoryBox can write
    // to the box without the text coming back here as input.
    connect(catbox_, &QLineEdit::textEdited,
            [this](const QString& text) { panel_.typeCategories(text.toStdString()); });
    // The codes are captured by value, so the handler keeps its own copy after the constructor
    // ends. itemClicked is used rather than a change of row, so a second click on the same row is
    // reported to the panel too.
    const auto addFrom = [this](QListWidget* names, const std::string& codes) {
        connect(names, &QListWidget::itemClicked, [this, names, codes](QListWidgetItem* item) {
            const int row = names->row(item);
            if (row >= 0 && row < static_cast<int>(codes.size()))
                panel_.addCategory(codes[static_cast<std::size_t>(row)]);
        });
    };
    addFrom(figureNames_, std::string(kFigureCodes));
    addFrom(letterNames_, std::string(kLetterCodes));
    for (int l = 0; l < library::kSongCardLists; ++l) {
        const auto which = static_cast<SongCardList>(l);
        QListWidget* w = lists_[static_cast<std::size_t>(l)];
        // This signal also comes when the program moves the row, which the filling_ test filters
        // out.
        connect(w, &QListWidget::currentRowChanged, [this, which](int row) {
            // Without this, showing a selection would be sent back to the panel as a new choice by
            // the user.
            if (filling_)
                return;
            // While the rename panel is open, the same click picks the item to rename and leaves
            // the card's selection to the panel.
            if (panel_.renaming())
                panel_.chooseRenameItem(which, row);
            else
                panel_.select(which, row);
        });
    }
    // Texture, Mood and Sound.
    for (const int l : {3, 4, 5}) {
        auto* caption = labels_[static_cast<std::size_t>(l)];
        caption->setCursor(Qt::PointingHandCursor);
        // The button covers the last 56 pixels of the 176-pixel caption (120 + 56). It is made
        // after the label, so it lies on top and gets the clicks.
        auto* opener = panelButton(this, (std::string(kLabelNames[l]) + "rename").c_str(),
                                   {caption->x() + 120, caption->y(), 56, 16}, "Rename");
        // No list is named here: the three buttons do the same, and the item is chosen afterwards
        // by a click on a row, through chooseRenameItem.
        connect(opener, &QPushButton::clicked, [this] { panel_.openRename(); });
    }
    // The card string is asked for at the moment of the click, so it reflects the choices as they
    // then stand.
    connect(assign_, &QPushButton::clicked,
            [this] { manager_.assignSongCard(panel_.GetSongCardString()); });
    // Buttons without a stored pointer are found again by object name. The text must match the one
    // given to panelButton exactly, or findChild returns null and the button does nothing.
    connect(findChild<QPushButton*>("songcardclose"), &QPushButton::clicked,
            [this] { panel_.close(); });
    // findChild searches below the direct children too, so it reaches this button inside the
    // rename panel.
    connect(findChild<QPushButton*>("renamebtn"), &QPushButton::clicked,
            [this] { panel_.rename(renameBox_->text().toStdString()); });
    connect(findChild<QPushButton*>("renameclose"), &QPushButton::clicked,
            [this] { panel_.closeRename(); });

    // The help panel, centred on the song card panel; "?" and its close picture toggle it.
    helpPanel_ = panelDesigned(new QWidget(this), "songcardhelppnl", QRect(80, 60, 400, 340));
    panelLook(*helpPanel_, "#fffff0");
    panelLabel(helpPanel_, "songcardhelptitlelbl", {8, 4, 300, 18}, "Song Card Help", true);
    auto* helpClose = panelButton(helpPanel_, "songcardhelpclose", {372, 4, 20, 20}, "X");
    helpText_ =
        panelDesigned(new QTextEdit(helpPanel_), "songcardhelptext", QRect(8, 28, 384, 304));
    helpText_->setReadOnly(true);
    helpText_->setLineWrapMode(QTextEdit::WidgetWidth);
    QFont helpFont = helpText_->font();
    helpFont.setPixelSize(11);
    helpText_->setFont(helpFont);
    helpPanel_->hide();
    // Both buttons go through the panel, which keeps whether help is open; closeFront asks it for
    // the same state.
    connect(helpButton, &QPushButton::clicked, [this] { panel_.toggleHelp(); });
    connect(helpClose, &QPushButton::clicked, [this] { panel_.toggleHelp(); });

    // The hints that go to the comment label.
    catbox_->setProperty("songCardHint",
                         " for type M-music files only. Enter up to 8 categories of 0-9, I-Z.");
    // A hint is a dynamic property on the control itself; eventFilter reads it back by this name
    // when the mouse enters.
    assign_->setProperty("songCardHint", " Click to put this song card into the edit panel");
    for (const int l : {3, 4, 5})
        labels_[static_cast<std::size_t>(l)]->setProperty(
            "songCardHint", QString(" Click Rename to rename the %1 items").arg(kListCaptions[l]));
    // The casts give the braced list a single element type. A control needs both the property and
    // this filter for its hint to appear.
    for (QWidget* w : {static_cast<QWidget*>(catbox_), static_cast<QWidget*>(assign_),
                       static_cast<QWidget*>(labels_[3]), static_cast<QWidget*>(labels_[4]),
                       static_cast<QWidget*>(labels_[5])})
        w->installEventFilter(this);
    // Inside a list the mouse is over the viewport, a widget of its own, so the filter goes there.
    // It carries no hint, and entering it empties the comment.
    for (QListWidget* l : lists_)
        l->viewport()->installEventFilter(this);

    // Attached once the controls exist. The panel may already hold items, a selection and an open
    // state, so these are then read from it rather than waited for.
    panel_.attachView(*this);
    // Items before selection: a row can become current only after it has been added.
    for (int l = 0; l < library::kSongCardLists; ++l)
        showListItems(static_cast<SongCardList>(l), panel_.items(static_cast<SongCardList>(l)));
    showSelection(panel_.selection());
    showEnabledLists(panel_.enabledLists());
    setVisible(panel_.isOpen());
}

// Pairs with attachView in the constructor. The panel is held by reference, so it must outlive
// this widget.
SongCardWidget::~SongCardWidget() {
    panel_.detachView();
}

void SongCardWidget::showSongCardPanel(bool open) {
    setVisible(open);
}

void SongCardWidget::showCategoryBox(const std::string& codes) {
    const QString text = QString::fromStdString(codes);
    // Setting the text moves the cursor to the end and drops the undo history. When the panel
    // echoes what was just typed, skipping the equal text keeps the cursor where the user is
    // working.
    if (catbox_->text() != text)
        catbox_->setText(text);
}

// The count covers lists from the front: 3 enables Gender, Tempo and Fade and disables Texture,
// Mood and Sound. Captions change colour but are not disabled.
void SongCardWidget::showEnabledLists(int count) {
    for (int l = 0; l < library::kSongCardLists; ++l) {
        const bool enabled = l < count;
        lists_[static_cast<std::size_t>(l)]->setEnabled(enabled);
        labels_[static_cast<std::size_t>(l)]->setStyleSheet(enabled ? "color: black;"
                                                                    : "color: gray;");
    }
}

// fill puts back the old row number, which may now stand for another item, so the panel's own
// selection is applied after it. The flag spans both steps, as both can emit currentRowChanged.
void SongCardWidget::showListItems(SongCardList which, const std::vector<std::string>& items) {
    filling_ = true;
    fill(*lists_[static_cast<std::size_t>(which)], items);
    lists_[static_cast<std::size_t>(which)]->setCurrentRow(panel_.selection()[which]);
    filling_ = false;
}

// Moves the row in the six lists under the flag, so that none of the changes returns to the panel
// as a choice.
void SongCardWidget::showSelection(const library::SongCardSelection& selection) {
    filling_ = true;
    for (int l = 0; l < library::kSongCardLists; ++l)
        lists_[static_cast<std::size_t>(l)]->setCurrentRow(selection[static_cast<SongCardList>(l)]);
    filling_ = false;
}

void SongCardWidget::showCategoryNames(const std::vector<std::string>& figures,
                                       const std::vector<std::string>& letters) {
    // Each name beside the code a click on its row adds.
    const auto withCodes = [](const std::vector<std::string>& names, std::string_view codes) {
        std::vector<std::string> rows;
        // Stops at the shorter of the two, so a row shown here has a code to add. A third figure
        // name "Ballad" becomes "2  Ballad".
        for (std::size_t i = 0; i < names.size() && i < codes.size(); ++i)
            rows.push_back(std::string(1, codes[i]) + "  " + names[i]);
        return rows;
    };
    // These two lists answer to itemClicked alone, so refilling them needs no filling_ guard.
    fill(*figureNames_, withCodes(figures, kFigureCodes));
    fill(*letterNames_, withCodes(letters, kLetterCodes));
}

void SongCardWidget::showComment(const std::string& text) {
    comment_->setText(QString::fromStdString(text));
}

void SongCardWidget::showHelpPanel(bool open, const std::string& text) {
    helpText_->setPlainText(QString::fromStdString(text));
    // The position is worked out again on each call and replaces the one from the constructor:
    // (560 - 400) / 2 = 80 and (470 - 340) / 2 = 65.
    helpPanel_->move((width() - helpPanel_->width()) / 2, (height() - helpPanel_->height()) / 2);
    helpPanel_->setVisible(open);
    if (open)
        helpPanel_->raise();
}

// Closes one layer per call, front to back: the help, then the rename panel, then the song card
// itself.
void SongCardWidget::closeFront() {
    if (panel_.helpOpen())
        panel_.toggleHelp();
    else if (panel_.renaming())
        panel_.closeRename();
    else
        panel_.close();
}

bool SongCardWidget::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a control is not handled, so a hint stays until the mouse enters another watched
    // widget.
    if (event->type() == QEvent::Enter) {
        const QVariant hint = watched->property("songCardHint");
        if (hint.isValid())
            showComment(hint.toString().toStdString());
        else
            showComment({}); // an attribute list
    }
    // The event is watched and never consumed, so the controls keep their own hover behaviour.
    return QWidget::eventFilter(watched, event);
}

void SongCardWidget::showRenamePanel(bool open, const std::string& name) {
    renamePanel_->setVisible(open);
    renamePanel_->raise();
    // The card cannot be assigned while renaming, when clicks on rows choose items to rename;
    // closing the rename panel enables the button again.
    assign_->setEnabled(!open);
    renameBox_->setText(QString::fromStdString(name));
}

// --- the category reports -------------------------------------------------------------------

CategoryReportsWidget::CategoryReportsWidget(MusicCategoryReports& reports, QWidget* parent)
    : QWidget(parent), reports_(reports) {
    // The name must be in place before panelLook builds its selector from it.
    setObjectName("musiccatpnl");
    setGeometry(10, 60, 700, 440);
    panelLook(*this, "#d0e0d0");
    panelLabel(this, "musiccattitlelbl", {8, 4, 300, 18}, "Music Categories", true);
    const std::pair<const char*, const char*> buttons[] = {{"allassignbtn", "All Assignments"},
                                                           {"songsbycatbtn", "Songs by Category"},
                                                           {"avglengthbtn", "Average Song Length"},
                                                           {"savereportbtn", "Save to File"}};
    for (int i = 0; i < 4; ++i)
        panelButton(this, buttons[i].first, {8 + 140 * i, 26, 134, 24}, buttons[i].second);
    panelButton(this, "musiccatclose", {672, 4, 20, 20}, "X");
    heading_ = panelLabel(this, "musiccatheader", {8, 56, 684, 16}, "");
    // Replaces the font set by panelLabel with a fixed-pitch one, as the report list below also
    // has.
    heading_->setFont(platform::fixedPitchFont(8));
    list_ = list(this, "musiccatlist", {8, 74, 684, 358}, true);

    // The report buttons just call the reports object; heading and lines are put on the panel in
    // showCategoryReport.
    connect(findChild<QPushButton*>("allassignbtn"), &QPushButton::clicked,
            [this] { reports_.showAllAssignments(); });
    connect(findChild<QPushButton*>("songsbycatbtn"), &QPushButton::clicked,
            [this] { reports_.showSongsByCategory(); });
    connect(findChild<QPushButton*>("avglengthbtn"), &QPushButton::clicked,
            [this] { reports_.showAverageSongLength(); });
    connect(findChild<QPushButton*>("savereportbtn"), &QPushButton::clicked,
            [this] { reports_.saveToFile(); });
    // The X can be clicked only while the panel is shown, so the toggle closes it.
    connect(findChild<QPushButton*>("musiccatclose"), &QPushButton::clicked,
            [this] { reports_.togglePanel(); });
    // The reports may have been opened before this widget was made, so the visible state is taken
    // from them.
    reports_.attachView(*this);
    setVisible(reports_.isOpen());
}

// The reports object is used here for the last time and must still exist.
CategoryReportsWidget::~CategoryReportsWidget() {
    reports_.detachView();
}

void CategoryReportsWidget::showReportsPanel(bool open) {
    setVisible(open);
}

void CategoryReportsWidget::showCategoryReport(const std::string& heading,
                                               const std::vector<std::string>& lines) {
    heading_->setText(QString::fromStdString(heading));
    // A new report keeps the highlighted row number if it has that many lines. No handler listens
    // to this list, so no flag is needed.
    fill(*list_, lines);
}

// --- the format clocks ----------------------------------------------------------------------

namespace {
// One index serves these names, the captions, rules_ and the rules in ClockBoxes. Moving an entry
// in one place alone would show or store a rule under the wrong caption.
constexpr const char* kRuleNames[] = {"clocknamebox", "openerbox", "artistsepbox", "songsepbox",
                                      "moodbox",      "typebox",   "texturebox"};
constexpr const char* kRuleCaptions[] = {
    "Clock name", "Opener after break", "Artist separation", "Song separation", "Mood", "Type",
    "Texture"};
} // namespace

FormatClocksWidget::FormatClocksWidget(FormatClocks& clocks, LibraryManager& manager,
                                       QWidget* parent)
    : QWidget(parent), clocks_(clocks), manager_(manager) {
    setObjectName("clockpnl");
    setGeometry(10, 60, 700, 440);
    panelLook(*this, "#e0d8c8");
    panelLabel(this, "clocktitlelbl", {8, 4, 300, 18}, "Music Clocks", true);
    panelLabel(this, "clocklistlbl", {8, 26, 60, 16}, "Clocks");
    clockList_ = list(this, "clocklist", {8, 44, 60, 388});
    // A row stands for a letter: row 0 is A and row 2 is C. The row handler below and letter()
    // rely on this order.
    for (int k = 0; k < kClockCount; ++k)
        clockList_->addItem(QString(QChar('A' + k)));
    for (int i = 0; i < 7; ++i) {
        panelLabel(this, (std::string(kRuleNames[i]) + "lbl").c_str(), {80, 26 + 28 * i, 130, 22},
                   kRuleCaptions[i]);
        // The clock name gets a 160-pixel box, the other rules 40 pixels.
        rules_[static_cast<std::size_t>(i)] = panelDesigned(
            new QLineEdit(this), kRuleNames[i], QRect(212, 26 + 28 * i, i == 0 ? 160 : 40, 22));
    }
    panelLabel(this, "clockcatlbl", {80, 226, 200, 16}, "Categories of the hour");
    categories_ = list(this, "clockcatlist", {80, 244, 292, 188});
    panelLabel(this, "pickerlbl", {470, 26, 200, 16}, "Categories");
    picker_ = list(this, "catpickerlist", {470, 44, 222, 330});
    // The category name editor: the picked category's name, renamed by "Save".
    panelLabel(this, "catnamelbl", {470, 380, 222, 16}, "Category name");
    categoryName_ = panelDesigned(new QLineEdit(this), "catnamebox", QRect(470, 398, 150, 26));
    panelButton(this, "Button29", {624, 398, 68, 26}, "Save");
    const std::pair<const char*, const char*> buttons[] = {
        {"clockaddbtn", "<< Add"},           {"clockinsertbtn", "<< Insert"},
        {"clockclearlinebtn", "Clear line"}, {"clockclearallbtn", "Clear all"},
        {"clockdefaultbtn", "Default"},      {"clocksavebtn", "Save"}};
    for (int i = 0; i < 6; ++i)
        panelButton(this, buttons[i].first, {380, 44 + 32 * i, 84, 26}, buttons[i].second);

    for (int i = 0; i < 7; ++i)
        connect(rules_[static_cast<std::size_t>(i)], &QLineEdit::textEdited,
                [this, i](const QString& text) {
                    // Typing goes straight into the clock's boxes. SaveClock is given just a
                    // letter, so the boxes have to be up to date before Save is clicked.
                    clocks_.boxes.rules[static_cast<std::size_t>(i)] = text.toStdString();
                });
    connect(clockList_, &QListWidget::currentRowChanged, [this](int row) {
        // A negative row means no clock is current and would give a character before 'A'.
        if (!filling_ && row >= 0)
            clocks_.ViewClock(static_cast<char>('A' + row));
    });
    connect(categories_, &QListWidget::currentRowChanged, [this](int row) {
        // The row is passed on unchanged, so -1 also reaches selectLine when no line is current.
        if (!filling_)
            clocks_.selectLine(row);
    });
    // Gives the whole text of the current picker line, or an empty string when none is current;
    // Add and Insert then do nothing.
    const auto picked = [this] {
        const auto* item = picker_->currentItem();
        return item ? item->text().toStdString() : std::string();
    };
    connect(findChild<QPushButton*>("clockaddbtn"), &QPushButton::clicked, [this, picked] {
        if (!picked().empty())
            clocks_.addLine(picked());
    });
    connect(findChild<QPushButton*>("clockinsertbtn"), &QPushButton::clicked, [this, picked] {
        if (!picked().empty())
            clocks_.insertLine(picked());
    });
    connect(findChild<QPushButton*>("clockclearlinebtn"), &QPushButton::clicked,
            [this] { clocks_.clearLine(); });
    connect(findChild<QPushButton*>("clockclearallbtn"), &QPushButton::clicked,
            [this] { clocks_.clearAll(); });
    // The letter and the category names are read at the click, so a renamed category is passed
    // with its new name.
    connect(findChild<QPushButton*>("clockdefaultbtn"), &QPushButton::clicked,
            [this] { clocks_.setDefault(letter(), manager_.categoryNames()); });
    connect(findChild<QPushButton*>("clocksavebtn"), &QPushButton::clicked,
            [this] { clocks_.SaveClock(letter()); });

    // Picker rows and categoryNames share their index. The plain name is taken from there because
    // the picker shows combined lines. The range test also drops the -1 sent while the picker is
    // being cleared.
    connect(picker_, &QListWidget::currentRowChanged, [this](int row) {
        const auto& names = manager_.categoryNames();
        if (row >= 0 && row < static_cast<int>(names.size()))
            categoryName_->setText(QString::fromStdString(names[static_cast<std::size_t>(row)]));
    });
    connect(findChild<QPushButton*>("Button29"), &QPushButton::clicked, [this] {
        // Button29Click: the picked category takes the box's name; the pickers show it.
        const int row = picker_->currentRow();
        if (row < 0)
            return;
        // Categories are numbered from 1 and rows from 0, so row 0 saves category 1. Spaces around
        // the name are trimmed first.
        manager_.saveCategoryName(row + 1, categoryName_->text().trimmed().toStdString());
        // Rebuilds the picker lines with the new name and keeps the same row current.
        refreshCategoryNames();
    });
    // "?": what clocks and categories are, over the panel.
    auto* aboutButton = panelButton(this, "clockhelpbtn", {646, 4, 20, 20}, "?");
    about_ = panelDesigned(new QWidget(this), "clockaboutpnl", QRect(150, 60, 400, 300));
    panelLook(*about_, "#fffff0");
    panelLabel(about_, "clockabouttitlelbl", {8, 4, 360, 18}, "About Clocks and Categories", true);
    auto* aboutClose = panelButton(about_, "clockaboutclose", {372, 4, 20, 20}, "X");
    auto* aboutText =
        panelDesigned(new QTextEdit(about_), "clockabouttext", QRect(8, 28, 384, 264));
    aboutText->setReadOnly(true);
    QFont aboutFont = aboutText->font();
    aboutFont.setPixelSize(11);
    aboutText->setFont(aboutFont);
    aboutText->setPlainText(
        "A format clock is one hour of music: a name, its rules (an opener after a break, the "
        "number of songs between two of one artist and between two plays of one song, the mood, "
        "type and texture) and the numbered categories the hour plays, in their order.\n\n"
        "There are 20 clocks, A to T, each kept in the file Clock and its letter in the "
        "KestraneSetup folder. Choose a letter, add or insert categories from the list at the "
        "right, and Save. Default fills a clock with its first rules and categories 01 to 03.\n\n"
        "The 20 numbered categories keep their names in the file Categories. Choose a category, "
        "type its new name and click Save beside it.");
    about_->hide();
    connect(aboutButton, &QPushButton::clicked, [this] {
        // isHidden reports the panel's own state, whatever its parent's visibility, so this is a
        // plain toggle.
        about_->setVisible(about_->isHidden());
        about_->raise();
    });
    connect(aboutClose, &QPushButton::clicked, [this] { about_->hide(); });

    // The picker's handler is already connected, so making its first row current also fills the
    // category name box.
    refreshCategoryNames();
    picker_->setCurrentRow(0);
    clocks_.attachView(*this);
    // Row 0 is marked without calling ViewClock; the boxes the clocks object already holds are
    // shown just below instead.
    filling_ = true;
    clockList_->setCurrentRow(0);
    filling_ = false;
    showClockBoxes(clocks_.boxes);
    hide(); // opened by "Music Clocks", which the music-scheduling switch shows
}

// The clocks object must outlive this widget, since it is told here to let the view go.
FormatClocksWidget::~FormatClocksWidget() {
    clocks_.detachView();
}

// Clearing the picker sends row -1, which its handler ignores. Setting the row again then sends
// the real number, so the name box takes the new name. Row 6 stays row 6, and with no current row
// the first is taken.
void FormatClocksWidget::refreshCategoryNames() {
    const int row = picker_->currentRow();
    fill(*picker_, manager_.combinedCategoryLines());
    picker_->setCurrentRow(row < 0 ? 0 : row);
}

void FormatClocksWidget::chooseFirst() {
    picker_->setCurrentRow(0);
    clockList_->setCurrentRow(0);
    // If row 0 was already current, setCurrentRow sends no signal and nothing would be loaded, so
    // clock A is viewed explicitly.
    clocks_.ViewClock('A');
}

// The about panel is in front, so it closes first and a second call closes the clocks.
void FormatClocksWidget::closeFront() {
    if (about_ && about_->isVisible())
        about_->hide();
    else
        hide();
}

// With no current row the letter is A, so Save and Default get a letter in that case too. Row 4
// gives E.
char FormatClocksWidget::letter() const {
    const int row = clockList_->currentRow();
    return static_cast<char>('A' + (row < 0 ? 0 : row));
}

void FormatClocksWidget::showClockBoxes(const ClockBoxes& boxes) {
    // The constructor passes the clock's own boxes by reference. Without the flag, clearing the
    // list could call selectLine(-1) on that same object before its selectedLine is read below.
    filling_ = true;
    for (std::size_t i = 0; i < rules_.size(); ++i)
        rules_[i]->setText(QString::fromStdString(boxes.rules[i]));
    categories_->clear();
    for (const auto& line : boxes.categories)
        categories_->addItem(QString::fromStdString(line));
    categories_->setCurrentRow(boxes.selectedLine);
    // Set to false rather than to its former value, so a guard set by a caller would end here too.
    filling_ = false;
}

// Switching on does not open the panel; it just leaves it as it is.
void FormatClocksWidget::showMusicSchedulingControls(bool shown) {
    // The clock panel is one of the editors behind the switch: it closes when the switch is off.
    if (!shown)
        hide();
}

} // namespace kestrane::librarymanager
