/*
 * Builds the page for KN3 clock data from Qt widgets and ties it to a viewer object that holds the
 * state. Button clicks and Enter in the number box go out through lambdas that skip the viewer
 * while none is attached. The viewer answers through the show methods, which fill the two lists,
 * scroll the byte list and set the wait cursor. detach() must run before an attached viewer is
 * destroyed, because the page keeps a plain pointer to it.
 */
#include "main/schedules/windows/KN3ClockPage.h"

#include "platform/widgets/FixedPitchFont.h"
#include "platform/widgets/ListLines.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane::schedules {

namespace {

QListWidget* byteList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setStyleSheet(platform::fixedPitchFamilyRule() + " font-size: 11px;");
    list->setUniformItemSizes(true); // 30000 lines of the byte view stay quick to show
    return list;
}

} // namespace

KN3ClockPage::KN3ClockPage(QWidget* parent) : QFrame(parent) {
    setObjectName("kn3clockpage");
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // The selector names this one frame, so the grey background is not passed on to the child
    // widgets, as a bare rule would be.
    setStyleSheet("QFrame#kn3clockpage { background: #c0c0c0; }");

    auto* title = new QLabel("KN3 Clock Data", this);
    title->setObjectName("kn3clocktitle");
    title->setStyleSheet("color: navy; font-weight: bold; font-size: 16px;");
    auto* close = new QPushButton("X", this);
    close->setObjectName("kn3clockclose");
    close->setFixedWidth(28);
    close->setStyleSheet("background: red; color: white; font-weight: bold;");
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    auto* heading = new QHBoxLayout;
    heading->addWidget(title);
    heading->addStretch();
    heading->addWidget(close);

    auto* caption = new QLabel("KN3 Clock Data Viewer", this);
    caption->setObjectName("kn3clockcaption");
    auto* byByte = new QLabel("View data by Byte:", this);
    yes_ = new QPushButton("Yes", this);
    yes_->setObjectName("yesbtn");
    no_ = new QPushButton("No", this);
    no_->setObjectName("SpeedButton6");
    for (QPushButton* b : {yes_, no_})
        b->setCheckable(true);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(yes_);
    group->addButton(no_);
    // setChecked() does not emit clicked, so this starting state sends nothing to a viewer.
    no_->setChecked(true);
    auto* find = new QPushButton("Find", this);
    find->setObjectName("Button30");
    auto* save = new QPushButton("Save", this);
    save->setObjectName("Button29");
    auto* goLabel = new QLabel("Go to byte:", this);
    lineNumber_ = new QLineEdit(this);
    lineNumber_->setObjectName("Edit8");
    lineNumber_->setFixedWidth(70);
    auto* controls = new QHBoxLayout;
    controls->addWidget(caption);
    controls->addSpacing(12);
    controls->addWidget(byByte);
    controls->addWidget(yes_);
    controls->addWidget(no_);
    controls->addSpacing(12);
    controls->addWidget(find);
    controls->addWidget(save);
    controls->addStretch();
    controls->addWidget(goLabel);
    controls->addWidget(lineNumber_);

    sections_ = byteList(this, "ListBox6");
    bytes_ = byteList(this, "ListBox7");
    auto* lists = new QHBoxLayout;
    lists->addWidget(sections_, 3);
    lists->addWidget(bytes_, 2);

    auto* page = new QVBoxLayout(this);
    page->addLayout(heading);
    page->addLayout(controls);
    page->addLayout(lists, 1);

    connect(find, &QPushButton::clicked, this, [this] {
        if (viewer_)
            viewer_->find(); // Button30Click
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (viewer_)
            viewer_->saveSections(); // Button29Click
    });
    // The click has already checked the button by itself. showByteButtons() then sets the pair
    // from the viewer's own state, so a click without a viewer falls back to "No".
    connect(yes_, &QPushButton::clicked, this, [this] {
        if (viewer_)
            viewer_->viewByByte(); // yesbtnClick
        showByteButtons();
    });
    connect(no_, &QPushButton::clicked, this, [this] {
        if (viewer_)
            viewer_->viewSectionsOnly(); // SpeedButton6Click
        showByteButtons();
    });
    // The text goes on as typed; this page neither parses it nor checks its range.
    connect(lineNumber_, &QLineEdit::returnPressed, this, [this] {
        if (viewer_)
            viewer_->goToLine(lineNumber_->text().toStdString()); // Edit8KeyUp
    });
    hide();
}

KN3ClockPage::~KN3ClockPage() {
    detach();
}

void KN3ClockPage::attach(KN3ClockViewer& viewer) {
    viewer_ = &viewer;
    viewer.attachView(*this);
    showByteButtons();
}

// A second call does nothing, so the destructor can call this after an explicit detach.
void KN3ClockPage::detach() {
    if (viewer_)
        viewer_->detachView();
    viewer_ = nullptr;
}

// The page takes its parent's size at this moment, less 8 pixels on each side: in an 800 x 600
// parent it becomes 784 x 584. Without a parent it keeps its own geometry.
void KN3ClockPage::open() {
    if (parentWidget())
        setGeometry(parentWidget()->rect().adjusted(8, 8, -8, -8));
    raise();
    show();
}

// In an exclusive group Qt ignores setChecked(false) on the checked button. Going from "Yes" to
// "No", the first call therefore changes nothing, and the second checks "No", which unchecks
// "Yes".
void KN3ClockPage::showByteButtons() {
    const bool byByte = viewer_ && viewer_->byByte();
    yes_->setChecked(byByte);
    no_->setChecked(!byByte);
}

namespace {} // namespace

void KN3ClockPage::showSections(const std::vector<std::string>& lines) {
    platform::setListLines(*sections_, lines);
}

void KN3ClockPage::showBytes(const std::vector<std::string>& lines) {
    platform::setListLines(*bytes_, lines);
}

// The index counts from zero and must be a row of the list as last filled, so showBytes() comes
// first.
void KN3ClockPage::showByteLineAtTop(std::size_t index) {
    const int row = static_cast<int>(index);
    bytes_->setCurrentRow(row);
    bytes_->scrollToItem(bytes_->item(row), QAbstractItemView::PositionAtTop);
}

void KN3ClockPage::clearLineNumber() {
    lineNumber_->clear();
    lineNumber_->setFocus();
}

// Qt keeps override cursors on a stack for the whole application, so each call with true needs one
// with false. A missing false leaves the wait cursor on in all windows.
void KN3ClockPage::showBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace kestrane::schedules
