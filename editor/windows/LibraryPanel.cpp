/*
 * Puts a library list on screen as a framed panel and turns clicks, key presses and typing into
 * calls on that list. Operator actions go to `list_`, which answers through the view methods here;
 * those methods fill the widgets and, where a change would otherwise be reported back as an
 * operator action, block the widget's signals first. The list and the frame are held by reference,
 * so both must outlive the panel. The runtime text is fetched anew for each call that passes it.
 */
#include "editor/windows/LibraryPanel.h"

#include "editor/EditorFrame.h"
#include "editor/windows/EditorScale.h"
#include "platform/widgets/PathLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvex {

LibraryPanel::LibraryPanel(LibraryList& list, EditorFrame& frame, QWidget* parent)
    : QFrame(parent), list_(list) {
    // The style sheet below finds the panel and the two mode buttons by object name, so changing a
    // name here or there alone drops the styling.
    setObjectName("viewtempfilespnl");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    // The two mode buttons are one group of buttons that stay down: the mode in force is the
    // one pressed in, lit on the dark panel.
    setStyleSheet(scaledSheet(*this,
                              "#viewtempfilespnl { background: rgb(40,44,70); } QLabel { color: "
                              "white; }"
                              "#loadfilebtn, #renamebtn { background: rgb(70,74,110); color: white;"
                              " border: 2px outset rgb(120,124,170); padding: 3px 10px; }"
                              "#loadfilebtn:checked, #renamebtn:checked { background: "
                              "rgb(255,255,0);"
                              " color: black; border: 2px inset rgb(160,160,0); }"));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel("Audio Library", this);
    caption->setStyleSheet("font-weight: bold");
    auto* close = new QPushButton("X", this);
    close->setObjectName("closelibrary");
    close->setMaximumWidth(scaledPx(*this, 28));
    top->addWidget(caption);
    top->addStretch();
    top->addWidget(close);
    column->addLayout(top);
    folder_ = new platform::PathLabel(this);
    folder_->setObjectName("librarypathlbl");
    count_ = new QLabel(this);
    count_->setObjectName("filecountlbl");
    column->addWidget(folder_);
    column->addWidget(count_);
    auto* modes = new QHBoxLayout;
    load_ = new QPushButton("Load File", this);
    load_->setObjectName("loadfilebtn");
    rename_ = new QPushButton("Rename", this);
    rename_->setObjectName("renamebtn");
    // Auto-exclusive works among buttons with the same parent, so both must stay children of this
    // panel for one to release the other.
    for (auto* b : {load_, rename_}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    // Checked before `toggled` is connected, so building the panel does not call `setMode`.
    load_->setChecked(true);
    search_ = new QLineEdit(this);
    search_->setObjectName("Edit2");
    search_->setPlaceholderText("search");
    modes->addWidget(load_);
    modes->addWidget(rename_);
    modes->addWidget(search_, 1);
    column->addLayout(modes);
    instruction_ = new QLabel(LibraryList::kLoadInstruction, this);
    instruction_->setObjectName("Label28");
    column->addWidget(instruction_);
    legend_ = new QLabel("(1) Currents, (2) Recurrents, (3) Gold, (4) Oldies", this);
    legend_->setObjectName("legendlbl");
    legend_->hide();
    column->addWidget(legend_);
    files_ = new QListWidget(this);
    files_->setObjectName("FileListBox1");
    files_->installEventFilter(this);
    column->addWidget(files_, 1);
    auto* remove = new QPushButton("Delete", this);
    remove->setObjectName("Button5");
    column->addWidget(remove);

    connect(close, &QPushButton::clicked, this, [this] { list_.close(); });
    // A mode change toggles both buttons, one off and one on; acting on the one going down gives a
    // single `setMode` call.
    connect(load_, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            list_.setMode(LibraryList::Mode::LoadFile, runtime());
    });
    connect(rename_, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            list_.setMode(LibraryList::Mode::Rename, runtime());
    });
    // A click on the current line reads it again (the operator may have typed over the boxes).
    connect(files_, &QListWidget::currentRowChanged, this,
            [this](int row) { list_.click(row, runtime()); });
    connect(files_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { list_.click(files_->row(item), runtime()); });
    connect(files_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { list_.doubleClick(files_->row(item), runtime()); });
    // `textEdited` reports typing but not `setText`, so filling the box from code starts no
    // search.
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& text) { list_.search(text.toStdString()); });
    connect(remove, &QPushButton::clicked, this, [this, &frame] { list_.deleteSelected(frame); });
    hide();
    // Attached last, because the view methods use the widgets created above without checking them
    // for null.
    list_.attachView(*this);
}

LibraryPanel::~LibraryPanel() {
    // Detaches while the panel is still whole; the child widgets go later, in the base class
    // destructor.
    list_.detachView();
}

bool LibraryPanel::eventFilter(QObject* watched, QEvent* e) {
    // Enter in the list moves on to the cart box.
    if (watched == files_ && e->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The box is looked up by name at any depth under the parent at each press. Enter is
            // consumed even when no such box exists, so the list widget never handles it.
            if (auto* cart =
                    parentWidget() ? parentWidget()->findChild<QLineEdit*>("e1") : nullptr) {
                cart->setFocus();
                cart->selectAll();
            }
            return true;
        }
    }
    return QFrame::eventFilter(watched, e);
}

// Placement is worked out at each showing, so a parent resized meanwhile is followed at the next
// call. If scaling leaves the numbers as they are, an 800 x 600 parent gives a width of 560 at x =
// 120 and a height of 460 from y = 30. Boxes starting at y = 400 cut the height to 400 - 30 - 4 =
// 366, ending 4 pixels above them; boxes at y = 200 would leave 166, so 240 is used and the panel
// overlaps them.
void LibraryPanel::showPanel(bool shown) {
    if (shown) {
        if (auto* p = parentWidget()) {
            const int width = std::min(p->width() - 20, scaledPx(*this, 560));
            const int kTop = scaledPx(*this, 30);
            int height = std::min(p->height() - 40, scaledPx(*this, 460));
            // In rename mode the operator types into the boxes with the panel open (closing it
            // leaves rename mode): the panel ends above them where the window leaves room for
            // a list of a few lines.
            if (boxes_ && p->isAncestorOf(boxes_)) {
                const int kLeast = scaledPx(*this, 240);
                const int above = boxes_->mapTo(p, QPoint(0, 0)).y() - kTop - 4;
                height = std::min(height, std::max(above, kLeast));
            }
            setGeometry((p->width() - width) / 2, kTop, width, height);
        }
        raise();
    }
    setVisible(shown);
}

void LibraryPanel::showFiles(const std::vector<std::string>& files, const std::string& folderText,
                             const std::string& countText) {
    // Without the blocker, clearing the list could report a row change and reach `list_.click` as
    // if the operator had moved.
    const QSignalBlocker quiet(files_);
    files_->clear();
    for (const auto& f : files)
        files_->addItem(QString::fromStdString(f));
    folder_->setPath(QString::fromStdString(folderText));
    count_->setText(QString::fromStdString(countText));
}

void LibraryPanel::showMode(bool rename, const std::string& instruction) {
    // Both buttons are blocked because checking one also unchecks the other; otherwise the list's
    // own mode change would come back to it as a new `setMode`.
    const QSignalBlocker quietLoad(load_);
    const QSignalBlocker quietRename(rename_);
    (rename ? rename_ : load_)->setChecked(true);
    instruction_->setText(QString::fromStdString(instruction));
    legend_->setVisible(rename);
}

void LibraryPanel::showBoxes(const CartBoxes& boxes, bool cartEnabled) {
    emit boxesShown(boxes, cartEnabled);
}

void LibraryPanel::showTopEntry(int index) {
    // `item` gives null for an index outside the list, which leaves the scroll position alone. The
    // current row is not touched.
    if (auto* item = files_->item(index))
        files_->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void LibraryPanel::showSelected(int index) {
    // Blocked so that selecting a row from the list does not call its `click` in return. The focus
    // then lets the arrow keys and Enter work on the files.
    const QSignalBlocker quiet(files_);
    files_->setCurrentRow(index);
    files_->setFocus();
}

} // namespace halvex
