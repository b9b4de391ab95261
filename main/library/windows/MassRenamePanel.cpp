/*
 * Builds the mass-rename panel out of Qt widgets and turns its controls into calls on the
 * MassRename object it is given. Edits of the value boxes are copied at once into rename_.boxes,
 * while the file names stay in the list widget until "Save All" hands them over. The run talks
 * back through the view's overrides, for which the constructor attaches the panel and the
 * destructor detaches it. That object is held by reference, so it must outlive the panel.
 */
#include "main/library/windows/MassRenamePanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrane::library {

MassRenamePanel::MassRenamePanel(MassRename& rename, MassRenameSources sources, QWidget* parent)
    : QWidget(parent), rename_(rename), sources_(std::move(sources)) {
    setObjectName("massrenamepnl");
    setWindowTitle("Library - List of Audio Files to Mass Rename");
    // A panel of the library window, over its views: its own background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("QWidget#massrenamepnl { background: #303030; border: 1px solid #101010; }"
                  "QLabel { color: white; }"
                  "QLabel#massrenameheading { color: yellow; }"
                  "QLabel#massrenameprogress { background: #000080; font-weight: bold; }");
    auto* layout = new QGridLayout(this);
    heading_ = new QLabel("List of Audio Files to Mass Rename", this);
    heading_->setObjectName("massrenameheading");
    layout->addWidget(heading_, 0, 0, 1, 4);
    auto* boxes = new QGridLayout;
    layout->addLayout(boxes, 1, 0, 1, 1);
    int row = 0;
    auto add = [&](const char* name, const char* label, const QString& mask, const QString& text) {
        auto* l = new QLabel(label, this);
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        if (!mask.isEmpty())
            e->setInputMask(mask);
        // Set before the signal is connected: takeBoxes() reads all ten boxes, and the ones
        // further down are still null while this one is built.
        e->setText(text);
        boxes->addWidget(l, row, 0);
        boxes->addWidget(e, row, 1);
        ++row;
        // The run reads the boxes as they stand, also when "Find Files" of the naming view
        // starts it.
        connect(e, &QLineEdit::textChanged, this, [this] { takeBoxes(); });
        return e;
    };
    start_ = add("startbox", "Start:", {}, {});
    start_->setToolTip("  If empty ignored, else enter the first digit for the cart numbers to be "
                       "renamed in the list (example: 5... for 5XXX)");
    width_ = add("widthbox", "Width:", {}, "5");
    type_ = add("typebox", "Type:", {}, {});
    // The character behind the semicolon is the mask's blank, here a space; the dot is fixed and
    // cannot be typed over.
    intro_ = add("introbox", "Intro:", "99.9; ", {});
    extro_ = add("extrobox", "Extro:", "99.9; ", {});
    startDate_ = add("startdatebox", "Start date:", "99_99_9999; ", {});
    stopDate_ = add("stopdatebox", "Stop date:", "99_99_9999; ", {});
    text_ = add("textbox", "Text:", {}, {});
    addCategories_ = add("catbox", "Cat:", {}, {});
    removeCategories_ = add("catremovebox", "Cat remove:", {}, {});
    // The first copy is made by hand, since no signal was connected when the starting texts went
    // in. Without it the run would not see the width "5" until a box was edited.
    takeBoxes();

    list_ = new QListWidget(this);
    list_->setObjectName("massrenamelistbox");
    layout->addWidget(list_, 1, 1, 1, 3);
    auto* buttons = new QGridLayout;
    layout->addLayout(buttons, 2, 1, 1, 3);
    auto addButton = [&](const char* name, const char* text, int r, int c) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b, r, c);
        return b;
    };
    auto* addLibrary = addButton("addlibrarybtn", "Add Library", 0, 0);
    auto* addAll = addButton("addallbtn", "Add All", 0, 1);
    auto* addSelection = addButton("addselectionbtn", "Add Selection", 0, 2);
    addSelection->setToolTip(
        "  Click to add ALL of the files selected (highlighted) in the listbox above");
    auto* clearLine = addButton("clearlinebtn", "Clear line", 0, 3);
    auto* clearAll = addButton("clearallbtn", "Clear All", 0, 4);
    auto* saveAll = addButton("saveallbtn", "Save All", 1, 0);
    auto* findFiles = addButton("findfilesbtn", "Find Files", 1, 1);
    auto* stopToo = addButton("stopbtn2", "---", 1, 2);
    auto* help = addButton("masshelpbtn", "?", 1, 4);
    stop_ = new QPushButton("Stop", this);
    stop_->setObjectName("stopbtn");
    stop_->hide();
    layout->addWidget(stop_, 2, 0);
    layout->setColumnStretch(0, 2);
    for (int c = 1; c <= 3; ++c)
        layout->setColumnStretch(c, 1);
    progress_ = new QLabel(this);
    progress_->setObjectName("massrenameprogress");
    progress_->hide();
    layout->addWidget(progress_, 3, 0, 1, 4);

    // The list is cleared only after the source has answered with names, so a No leaves the
    // present lines as they are.
    connect(addLibrary, &QPushButton::clicked, this, [this] {
        if (const auto names = sources_.library()) {
            list_->clear();
            addFiles(*names);
        }
    });
    connect(addAll, &QPushButton::clicked, this, [this] {
        list_->clear();
        addFiles(sources_.namingList());
    });
    // Unlike the two buttons before it, this one adds to the list without clearing it.
    connect(addSelection, &QPushButton::clicked, this,
            [this] { addFiles(sources_.namingSelection()); });
    // Deleting an item also takes it out of its list widget. With no current line the pointer is
    // null and the delete does nothing.
    connect(clearLine, &QPushButton::clicked, this, [this] { delete list_->currentItem(); });
    connect(clearAll, &QPushButton::clicked, list_, &QListWidget::clear);
    // The names are copied out of the list and moved into the run, so it does not depend on the
    // widget's lines, which runEnded() clears.
    connect(saveAll, &QPushButton::clicked, this, [this] {
        takeBoxes();
        std::vector<std::string> names;
        for (int i = 0; i < list_->count(); ++i)
            names.push_back(list_->item(i)->text().toStdString());
        rename_.renameList(std::move(names));
    });
    connect(findFiles, &QPushButton::clicked, this, [this] {
        takeBoxes();
        rename_.renameFolder();
    });
    connect(stop_, &QPushButton::clicked, this, [this] { rename_.stop(); });
    // This button is not hidden between runs as stop_ is, so stop() can also be called when
    // nothing is running.
    connect(stopToo, &QPushButton::clicked, this, [this] { rename_.stop(); });
    connect(help, &QPushButton::clicked, this, [this] { rename_.showHelp(); });
    // Attached once the widgets exist, because the view's overrides use their pointers without a
    // null check.
    rename_.attachView(*this);
    setScale(1.0);
}

// Works from the design units each time, not from the present size, so repeated calls do not add
// up.
void MassRenamePanel::setScale(double scale) {
    // Rounds to the nearest pixel but gives at least 1, as a font's pixel size must be above zero:
    // 11 units at 1.28 are 14.08 and give 14.
    auto scaled = [scale](int n) { return std::max(1, static_cast<int>(std::lround(n * scale))); };
    QFont f = font();
    f.setPixelSize(scaled(kFontPx));
    setFont(f);
    // Each control takes the size itself: a font the program gives a kind of control (its
    // boxes, its buttons) would otherwise stand in for the panel's.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(f);
    // Must follow the loop, which has just given the heading the plain font too.
    QFont h = f;
    h.setPixelSize(scaled(kHeadingPx));
    h.setBold(true);
    heading_->setFont(h);
    // The cast holds because the constructor installs a QGridLayout as the panel's layout; another
    // kind of layout there would need a change here.
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->setContentsMargins(scaled(8), scaled(6), scaled(8), scaled(8));
    grid->setSpacing(scaled(6));
    resize(scaled(kDesignWidth), scaled(kDesignHeight));
}

MassRenamePanel::~MassRenamePanel() {
    rename_.detachView();
}

// Each name is looked up in the list as it stands at that moment, so a repeat within `names` is
// caught as well: a, b, a adds two lines, in the order of first appearance.
void MassRenamePanel::addFiles(const std::vector<std::string>& names) {
    for (const auto& n : names) {
        const QString name = QString::fromStdString(n);
        if (list_->findItems(name, Qt::MatchExactly).isEmpty())
            list_->addItem(name);
    }
}

// A mask box shows its blank text where nothing was typed: "  . " and "  _  _    ".
void MassRenamePanel::takeBoxes() {
    // displayText() keeps the mask's blanks, so a masked value has its full length, 4 or 10
    // characters, with each figure in its place; text() would leave the blanks out.
    auto shown = [](QLineEdit* e) { return e->displayText().toStdString(); };
    MassRenameBoxes& b = rename_.boxes;
    b.cartNumber = {start_->text().toStdString(), width_->text().toStdString()};
    b.type = type_->text().toStdString();
    b.intro = shown(intro_);
    b.extro = shown(extro_);
    b.startDate = shown(startDate_);
    b.stopDate = shown(stopDate_);
    b.text = text_->text().toStdString();
    b.addCategories = addCategories_->text().toStdString();
    b.removeCategories = removeCategories_->text().toStdString();
}

void MassRenamePanel::showProgress(const std::string& text) {
    progress_->setText(QString::fromStdString(text));
    progress_->show();
    progress_->raise();
}

// A start shows only the Stop button; the progress label waits for the first showProgress(). The
// end hides both.
void MassRenamePanel::showRunning(bool running) {
    stop_->setVisible(running);
    if (!running)
        progress_->hide();
}

// A setText() that changes the text fires textChanged, so takeBoxes() carries the numbers back
// into rename_.boxes without a call here.
void MassRenamePanel::showNumberingBoxes(const CartNumberBoxes& boxes) {
    start_->setText(QString::fromStdString(boxes.start));
    width_->setText(QString::fromStdString(boxes.width));
}

void MassRenamePanel::refreshLibraryLists() {
    sources_.refresh();
}

// The names are used up with the run: another "Save All" needs them added again.
void MassRenamePanel::runEnded() {
    list_->clear();
}

} // namespace kestrane::library
