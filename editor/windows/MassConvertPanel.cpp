/*
 * Lets the user run a batch copy-and-convert job and watch it. Clicks go straight to the
 * MassConversion object or out as signals, and the panel keeps no conversion state of its own;
 * what comes back arrives through the MassConvertView methods, which overwrite labels, lists and
 * lamps. The panel attaches itself as the view at the end of construction, once every widget those
 * methods touch exists, and detaches when destroyed. The destination chooser and the error log are
 * child widgets outside the layout, hidden until asked for and placed by hand over the panel.
 */
#include "editor/windows/MassConvertPanel.h"

#include "editor/EditorDisplay.h"
#include "editor/windows/ClickLabel.h"
#include "editor/windows/EditorScale.h"
#include "platform/SystemPaths.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace halvex {

namespace {

// A lamp wears one of these two sheets: idle from construction, then whichever the busy flag picks
// at each progress report.
constexpr const char* kIdleLamp = "background: rgb(81,83,162); color: aqua;";
constexpr const char* kBusyLamp = "background: yellow; color: black;";

// Adds one caption and value pair as a grid row and returns the value label, so that showProgress
// can write to it later. The labels are made without a parent; Qt gives them one when the grid's
// chain of layouts is joined to the panel's top layout. The dashes stand until the first progress
// text arrives.
QLabel* massReadout(const QWidget& panel, QGridLayout* grid, int row, const char* caption,
                    const char* name) {
    grid->addWidget(new QLabel(caption), row, 0);
    auto* value = new QLabel("-----");
    value->setObjectName(name);
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    value->setMinimumWidth(scaledPx(panel, 110));
    grid->addWidget(value, row, 1);
    return value;
}

// Returns the new button so that the caller can connect it in the same expression. As with the
// read-outs, its parent comes from the layout it is put in.
QPushButton* massButton(QLayout* layout, const char* text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

} // namespace

// Both references are kept, not copied, so the conversion and the log must outlive the panel.
// Several click handlers below use members that are created further down; this works because a
// lambda reads the member when the click comes, not when it is connected.
MassConvertPanel::MassConvertPanel(MassConversion& mass, ConversionErrorLog& log, QWidget* parent)
    : QFrame(parent), mass_(mass), log_(log) {
    setObjectName("massencodepnl");
    setWindowTitle("Mass Copy and Convert to");
    // A pop-up panel over the editor: its own background and frame.
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    auto* top = new QVBoxLayout(this);
    top->setSpacing(4);
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel("Mass Copy and Convert to");
    title->setObjectName("masstitlelbl");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    heading->addWidget(title, 1);
    // The panel does not hide itself here; whoever receives closeRequested decides what closing
    // means.
    auto* closeImage =
        new ClickLabel(QString::fromUtf8("\u2715"), this, [this] { emit closeRequested(); });
    closeImage->setObjectName("massclosepic");
    closeImage->setToolTip("close the Mass Convert panel");
    closeImage->setCursor(Qt::PointingHandCursor);
    heading->addWidget(closeImage);
    top->addLayout(heading);
    // Stays empty until showFormat runs at the end of the constructor.
    format_ = new QLabel;
    format_->setObjectName("Label23");
    format_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(format_);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    sourceFolder_ = new QLabel("Source folder");
    sourceCount_ = new QLabel("0 audio files");
    // Rows hold the bare strings handed to showSource, in the same order, so a row number is also
    // an index into that list.
    sources_ = new QListWidget;
    sources_->setObjectName("massencodelistbox");
    left->addWidget(sourceFolder_);
    left->addWidget(sources_);
    left->addWidget(sourceCount_);
    auto* right = new QVBoxLayout;
    destFolder_ = new QLabel("Destination folder");
    dests_ = new QListWidget;
    dests_->setObjectName("destdirbox");
    right->addWidget(destFolder_);
    right->addWidget(dests_);
    lists->addLayout(left);
    lists->addLayout(right);

    auto* side = new QVBoxLayout;
    side->setSpacing(2);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    elapsed_ = massReadout(*this, grid, 0, "Elasped Time", "elapsedtimepnl");
    average_ = massReadout(*this, grid, 1, "Avg Time / File", "label48");
    total_ = massReadout(*this, grid, 2, "Est Total Time", "label57");
    files_ = massReadout(*this, grid, 3, "No of Files", "Panel15");
    remaining_ = massReadout(*this, grid, 4, "Time Remaining", "Panel14");
    side->addLayout(grid);
    // The order is a contract with showProgress, which fills the lamps by index: copy, decode,
    // normalize, trim, encode. Moving a name here without moving the matching entries there puts a
    // step's text on the wrong lamp.
    const char* lampNames[5] = {"copyled", "label58", "normalizingLED", "silenceLED",
                                "mpegencodetimerpnl"};
    for (int i = 0; i < 5; ++i) {
        lamps_[i] = new QLabel;
        lamps_[i]->setObjectName(lampNames[i]);
        lamps_[i]->setStyleSheet(kIdleLamp);
        lamps_[i]->setFixedHeight(scaledPx(*this, 20));
        side->addWidget(lamps_[i]);
    }
    // The format line again, beside the readouts, as the run goes.
    formatAgain_ = new QLabel;
    formatAgain_->setObjectName("Label60");
    formatAgain_->setWordWrap(true);
    side->addWidget(formatAgain_);
    side->addStretch(1);
    lists->addLayout(side);
    top->addLayout(lists, 1);

    auto* naming = new QHBoxLayout;
    byName_ = new QRadioButton("Name");
    byName_->setObjectName("namebtn");
    // Checked before the connection below is made, so building the panel does not call
    // setNameFromTags.
    byName_->setChecked(true);
    byTag_ = new QRadioButton("ID3");
    byTag_->setObjectName("id3btn");
    naming->addWidget(byName_);
    naming->addWidget(byTag_);
    // One connection serves both choices. Radio buttons with the same parent exclude each other,
    // so picking "Name" switches "ID3" off and this fires with false.
    connect(byTag_, &QRadioButton::toggled, this, [this](bool on) { mass_.setNameFromTags(on); });
    auto* commands = new QHBoxLayout;
    connect(massButton(commands, "Select Directory", "selectdirbtn"), &QPushButton::clicked, this,
            [this] { mass_.selectDirectory(); });
    connect(massButton(commands, "Change Directory", "changedirbtn"), &QPushButton::clicked, this,
            [this] { openChooser(); });
    connect(massButton(commands, "View Log", "viewlogbtn"), &QPushButton::clicked, this, [this] {
        // The log panel is in no layout, so its place is worked out again at each click from the
        // present panel size. A panel of 800 by 600 gives a log of 600 by 400 at (100, 100). The
        // same button also hides the log when it is already open.
        const QSize size(width() * 3 / 4, height() * 2 / 3);
        logPanel_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                               size.width(), size.height());
        logPanel_->setVisible(!logPanel_->isVisible());
        logPanel_->raise();
    });
    connect(massButton(commands, "Select Format", "selectformatbtn"), &QPushButton::clicked, this,
            [this] { emit formatRequested(); });
    connect(massButton(commands, "Start", "startbtn"), &QPushButton::clicked, this,
            [this] { mass_.start(); });
    connect(massButton(commands, "Stop", "stopbtn"), &QPushButton::clicked, this,
            [this] { mass_.stop(); });
    naming->addLayout(commands);
    top->addLayout(naming);
    // A double click on a file of either list shows its coded-name data and its tag.
    connect(sources_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        mass_.showFileData(mass_.sourceFolder() / item->text().toStdString());
    });
    // The folder is asked for at the moment of the click, so the name is joined to the folder the
    // conversion holds then.
    connect(dests_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        mass_.showFileData(mass_.destinationFolder() / item->text().toStdString());
    });
    // The hint line and the about text.
    auto* comment = new QLabel(" ");
    comment->setObjectName("convertcommentpnl");
    comment->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    top->addWidget(comment);
    auto* about = new ClickLabel(QString::fromStdString(massConvertHelpText()), this,
                                 [this] { addSampleLogLine(); });
    about->setObjectName("converthelppnl");
    about->setWordWrap(true);
    about->setStyleSheet("color: rgb(0,0,96)");
    top->addWidget(about);

    // The destination chooser: a drive box ("/" and the system drive) over a folder tree.
    chooser_ = new QWidget(this);
    chooser_->setObjectName("savetopnl");
    chooser_->setAutoFillBackground(true);
    auto* c = new QVBoxLayout(chooser_);
    c->addWidget(new QLabel("    Save Converted Files to Folder"));
    drives_ = new QComboBox;
    drives_->setObjectName("drivebox");
    // Adding the first entry moves the box's current index from -1 to 0. The index signal is
    // connected only further down, so this does not reach chooseDrive while the tree is still
    // null.
    drives_->addItem("/");
    drives_->addItem(QString::fromStdString(platform::systemDrive().string()));
    c->addWidget(drives_);
    // No root path is set here; openChooser does that through chooseDrive, before the tree is
    // shown.
    folders_ = new QFileSystemModel(chooser_);
    // Only directories are listed, without the "." and ".." entries, so whatever the user selects
    // can serve as a destination folder.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    tree_ = new QTreeView;
    tree_->setObjectName("foldertree");
    tree_->setModel(folders_);
    // The file system model has four columns: name, size, type and date. Only the name is of use
    // for choosing a folder.
    for (int column = 1; column < 4; ++column)
        tree_->hideColumn(column);
    c->addWidget(tree_, 1);
    // The image "create a new folder" opens and closes the box that names a new folder.
    auto* newFolderImage = new ClickLabel("create a new folder", chooser_, [this] {
        // The box's visibility is its only state. The name is cleared on opening, not on closing,
        // so each opening starts with an empty field that has the keyboard focus.
        createBox_->setVisible(!createBox_->isVisible());
        if (createBox_->isVisible()) {
            newFolder_->clear();
            newFolder_->setFocus();
        }
    });
    newFolderImage->setObjectName("newfolderimg");
    newFolderImage->setCursor(Qt::PointingHandCursor);
    c->addWidget(newFolderImage);
    createBox_ = new QWidget(chooser_);
    createBox_->setObjectName("createfolderpnl");
    auto* create = new QHBoxLayout(createBox_);
    create->setContentsMargins(0, 0, 0, 0);
    create->addWidget(new QLabel("Create new Folder:"));
    newFolder_ = new QLineEdit;
    newFolder_->setObjectName("newfolderbox");
    create->addWidget(newFolder_);
    connect(massButton(create, "Create", "createbtn"), &QPushButton::clicked, this,
            [this] { createFolder(); });
    // Hidden explicitly, so showing the chooser later does not bring this box up with it.
    createBox_->hide();
    c->addWidget(createBox_);
    auto* ok = new QHBoxLayout;
    connect(massButton(ok, "OK", "chooserok"), &QPushButton::clicked, this, [this] {
        // With nothing selected the current index is invalid and filePath gives an empty string.
        // OK then only closes the chooser and leaves the destination as it was.
        const QString folder = folders_->filePath(tree_->currentIndex());
        if (!folder.isEmpty())
            mass_.chooseDestination(folder.toStdString());
        chooser_->hide();
    });
    connect(massButton(ok, "Cancel", "choosercancel"), &QPushButton::clicked, chooser_,
            &QWidget::hide);
    c->addLayout(ok);
    // Connected after the box is filled and the tree has its model, both of which chooseDrive
    // needs.
    connect(drives_, &QComboBox::currentIndexChanged, this,
            [this](int index) { chooseDrive(index); });
    chooser_->hide();

    logPanel_ = new QWidget(this);
    logPanel_->setObjectName("errorlogpnl");
    logPanel_->setAutoFillBackground(true);
    auto* l = new QVBoxLayout(logPanel_);
    // A click on the log's title (or on the about text) adds a line to show how lines look.
    auto* logTitle =
        new ClickLabel("    Conversion Error Log", logPanel_, [this] { addSampleLogLine(); });
    logTitle->setObjectName("errorlogtitle");
    l->addWidget(logTitle);
    logList_ = new QListWidget;
    logList_->setObjectName("errorlistbox");
    l->addWidget(logList_, 1);
    auto* logButtons = new QHBoxLayout;
    connect(massButton(logButtons, "Save to File", "savelogbtn"), &QPushButton::clicked, this,
            [this] { saveLog(); });
    connect(massButton(logButtons, "Close", "closelogbtn"), &QPushButton::clicked, logPanel_,
            &QWidget::hide);
    l->addLayout(logButtons);
    logPanel_->hide();
    // Copies the lines logged before the panel existed; later ones are added one at a time by
    // showLogLine.
    for (const auto& line : log_.lines())
        logList_->addItem(QString::fromStdString(line));

    // From here the conversion can call the view methods, so every label and list must already
    // exist. Attaching earlier would let a call reach a null pointer.
    mass_.attachView(*this);
    showFormat();
    showProgress(mass_.progress());
    // A folder the conversion already holds is handed to it again now that the view is attached.
    // With an empty folder this step is skipped.
    if (!mass_.sourceFolder().empty())
        mass_.setSourceFolder(mass_.sourceFolder());
}

// Without this the conversion would be left with a view that no longer exists. The child widgets
// are still alive at this point, since QWidget deletes them after this body has run.
MassConvertPanel::~MassConvertPanel() {
    mass_.detachView();
}

// The second label copies the first instead of asking the conversion again, so the two cannot
// differ.
void MassConvertPanel::showFormat() {
    format_->setText(QString::fromStdString(mass_.formatLine()));
    formatAgain_->setText(format_->text());
}

// Points the tree at the chosen drive first, because the constructor leaves the model without a
// root. The chooser then takes two thirds of the width and three quarters of the height, centred:
// a panel of 900 by 600 gives 600 by 450 at (150, 75). It is raised so that it lies above its
// sibling widgets.
void MassConvertPanel::openChooser() {
    chooseDrive(drives_->currentIndex());
    const QSize size(width() * 2 / 3, height() * 3 / 4);
    chooser_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                          size.width(), size.height());
    chooser_->show();
    chooser_->raise();
}

// A combo box reports -1 when it has no current entry; the first entry, "/", is used then.
// setRootPath returns the model index of that folder, and the tree needs it as well, since
// changing the model's root does not move the view.
void MassConvertPanel::chooseDrive(int index) {
    const QString root = drives_->itemText(index < 0 ? 0 : index);
    tree_->setRootIndex(folders_->setRootPath(root));
}

void MassConvertPanel::createFolder() {
    // Trimming makes a name of blanks count as no name, so it gets the first message and never
    // reaches the disk.
    const QString name = newFolder_->text().trimmed();
    if (name.isEmpty()) {
        QMessageBox::information(this, "Halvex", "ERROR: no directory name to save!");
        return;
    }
    // The new folder goes inside the selected one, or directly under the folder the tree shows
    // when nothing is selected.
    QModelIndex at = tree_->currentIndex();
    if (!at.isValid())
        at = tree_->rootIndex();
    // A name with a slash is refused before mkdir is tried, so "a/b" creates nothing. It shares
    // its message with a failed mkdir, which returns an invalid index.
    if (name.contains('/') || !folders_->mkdir(at, name).isValid())
        QMessageBox::information(this, "Halvex", "Error creating directory!");
}

void MassConvertPanel::saveLog() {
    const QString file = QFileDialog::getSaveFileName(this, "Save Log", {}, "Text (*.txt)");
    // The dialog returns an empty name when the user cancels, and that is no error.
    if (file.isEmpty())
        return;
    std::string error;
    // The message text is whatever saveTo leaves in error; success is silent.
    if (!log_.saveTo(file.toStdString(), &error))
        QMessageBox::information(this, "Halvex", QString::fromStdString(error));
}

// Overwrites every read-out and lamp from one snapshot, so a call needs no knowledge of the one
// before. The texts come ready formatted and are shown as they are.
void MassConvertPanel::showProgress(const MassProgress& p) {
    if (formatAgain_->text() != format_->text())
        formatAgain_->setText(format_->text());
    elapsed_->setText(QString::fromStdString(p.elapsed));
    average_->setText(QString::fromStdString(p.average));
    total_->setText(QString::fromStdString(p.estimatedTotal));
    files_->setText(QString::fromStdString(p.files));
    remaining_->setText(QString::fromStdString(p.remaining));
    // The pointers refer into p and are used only during this call, which avoids copying the
    // strings. Both arrays follow the order of lampNames in the constructor, and an entry must
    // have the same index in all three.
    const std::string* texts[5] = {&p.copy, &p.decode, &p.normalize, &p.trim, &p.encode};
    const bool busy[5] = {p.copyBusy, p.decodeBusy, p.normalizeBusy, p.trimBusy, p.encodeBusy};
    for (int i = 0; i < 5; ++i) {
        lamps_[i]->setText(QString::fromStdString(*texts[i]));
        lamps_[i]->setStyleSheet(busy[i] ? kBusyLamp : kIdleLamp);
    }
}

// Replaces the whole list, so an earlier selection is lost. The rows must keep the order of files,
// because showCurrentEntry finds its row by number; nothing here sorts them.
void MassConvertPanel::showSource(const fs::path& folder, const std::vector<std::string>& files,
                                  const std::string& count) {
    sourceFolder_->setText(QString::fromStdString(folder.string()));
    sourceCount_->setText(QString::fromStdString(count));
    sources_->clear();
    for (const auto& f : files)
        sources_->addItem(QString::fromStdString(f));
}

// The counterpart of showSource for the results. An empty list of files leaves the box empty under
// the new folder name.
void MassConvertPanel::showDestination(const fs::path& folder,
                                       const std::vector<std::string>& files) {
    destFolder_->setText(QString::fromStdString(folder.string()));
    dests_->clear();
    for (const auto& f : files)
        dests_->addItem(QString::fromStdString(f));
}

void MassConvertPanel::showCurrentEntry(int index) {
    // item returns null for a row that does not exist, so an index outside the list changes
    // nothing. Otherwise the row is selected and scrolled to the top, which leaves the entries
    // after it in sight.
    if (auto* item = sources_->item(index)) {
        sources_->setCurrentItem(item);
        sources_->scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
}

// The line goes through the log, not straight into the list box, so it appears in the form the log
// stores and is one of the log's lines. Reading back() relies on logConversionError having left at
// least one line.
void MassConvertPanel::addSampleLogLine() {
    log_.logConversionError("typical error here");
    showLogLine(log_.lines().back());
}

// Only appends; together with the copy made in the constructor this keeps the box in the order of
// the calls.
void MassConvertPanel::showLogLine(const std::string& line) {
    logList_->addItem(QString::fromStdString(line));
}

// Calls do not nest: one false ends the wait cursor however many times true was passed. Children
// with a cursor of their own, such as the close image, keep it throughout.
void MassConvertPanel::showBusyCursor(bool busy) {
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

} // namespace halvex
