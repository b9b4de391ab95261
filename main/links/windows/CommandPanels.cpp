/*
 * Builds three Qt panels for serial strings and a second serial port. Two of them are views on an
 * object that holds the state: a click runs a lambda that reads the widgets and calls one
 * operation, and the object answers through the panel's show methods. The escape-help panel has no
 * such object; it is handed its table and decodes text by itself. The floating panels ask to be
 * shown or hidden through one signal, openPanel, which carries no direction, so the current state
 * is checked before it is emitted to open.
 */
#include "main/links/windows/CommandPanels.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane::links {
namespace {

// The QFrame rule also reaches subclasses such as QLabel and QListWidget, so captions and lists
// turn grey too. The header rule selects by object name, which is more specific, and so wins for
// the title label.
const char* const kCommandPanelStyle =
    "QFrame { background: #C0C0C0; } QLabel#header { background: "
    "#000080; color: white; font-weight: bold; padding: 3px; }";

// A button as wide as its caption in its present font (a one-letter caption makes it square), so
// that it grows with the window's scale; the style's own buttons keep a fixed smallest width.
class FittedButton final : public QPushButton {
public:
    FittedButton(const char* text, QWidget* parent) : QPushButton(text, parent) {}
    // The height is one and a half text lines, and a longer caption gets half a line of room on
    // each side. With a font height of 16, "X" gives 24 x 24, and a caption 100 pixels wide gives
    // 116 x 24.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const int height = metrics.height() + metrics.height() / 2;
        if (text().size() == 1)
            return {height, height};
        return {metrics.horizontalAdvance(text()) + metrics.height(), height};
    }
    // A layout does not shrink a widget below this size, so a narrow row cannot cut the caption.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The parent owns the button, so callers keep the pointer only to connect it or place it in a
// layout.
QPushButton* panelButton(const char* text, const char* name, QWidget* parent) {
    auto* b = new FittedButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLabel* panelHeader(const char* text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Must match QLabel#header in kCommandPanelStyle, or the title loses its blue bar.
    l->setObjectName("header");
    return l;
}

// Reads the bytes as UTF-8, the encoding toStdString() produces when the boxes are read back.
QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// A floating panel over the main window: framed, in the panels' look.
void floatingPanel(QFrame& panel, const char* name) {
    panel.setObjectName(name);
    panel.setStyleSheet(kCommandPanelStyle);
    panel.setFrameShape(QFrame::Box);
    // An explicit hide makes isHidden() true from the start and keeps the panel closed when its
    // parent is shown. showTable and showPanel rely on that flag.
    panel.hide();
}

} // namespace

// --- the escape-help panel -----------------------------------------------------------------------

EscapeHelpPanel::EscapeHelpPanel(QWidget* parent) : QFrame(parent) {
    floatingPanel(*this, "comcommandpnl");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(panelHeader("Serial String Characters", this), 1);
    auto* close = panelButton("X", "comcommandclosebtn", this);
    close->setToolTip("close the character table");
    // The panel does not hide itself; whoever is connected to openPanel does it.
    connect(close, &QPushButton::clicked, this, [this] { emit openPanel(this); });
    top->addWidget(close);
    layout->addLayout(top);
    auto* caption = new QLabel("<CR> sends line feed + carriage return, <n> the character of "
                               "code n",
                               this);
    caption->setObjectName("comcommandcaption");
    // Keeps <CR> and <n> as literal characters; as rich text they could be taken for tags and
    // vanish.
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true); // whole at every width of the panel
    layout->addWidget(caption);

    table_ = new QListWidget(this);
    table_->setObjectName("comcommandlist");
    // Lets the list measure one row for all of them, which holds because each row is a single line
    // in the same font.
    table_->setUniformItemSizes(true);
    table_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(table_, 1);

    auto* test = new QHBoxLayout;
    text_ = new QLineEdit(this);
    text_->setObjectName("Edit16");
    text_->setToolTip("enter a serial string to decode");
    auto* decode = panelButton("Get COM output String", "Button58", this);
    test->addWidget(text_, 1);
    test->addWidget(decode);
    layout->addLayout(test);
    decoded_ = new QLabel(this);
    decoded_->setObjectName("Label616");
    codes_ = new QLabel(this);
    codes_->setObjectName("Label617");
    codes_->setWordWrap(true);
    layout->addWidget(decoded_);
    layout->addWidget(codes_);
    // Button58Click: the text decoded, and its character codes.
    connect(decode, &QPushButton::clicked, this, [this] {
        // Decoding happens only on the click, so both labels keep the last result while the text
        // is being edited.
        const DecodedString d = decodeForDisplay(text_->text().toStdString());
        decoded_->setText(qText(d.text));
        codes_->setText(qText(d.codes));
    });
}

// Replaces the whole table on each call, so repeated calls do not pile up rows.
void EscapeHelpPanel::showTable(const std::vector<std::string>& table) {
    table_->clear();
    for (const auto& line : table)
        table_->addItem(qText(line));
    // openPanel is also what the close button emits, so emitting it for a panel already open could
    // close it.
    if (isHidden())
        emit openPanel(this);
    // Brings the panel above its siblings even when it was already open behind one of them.
    raise();
}

// --- the custom-command panel --------------------------------------------------------------------

CustomCommandPanel::CustomCommandPanel(CustomCommandEditor& editor, EscapeHelpPanel& help,
                                       QWidget* parent)
    : QFrame(parent), editor_(editor), help_(help) {
    floatingPanel(*this, "customcompnl");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(panelHeader("Custom Serial Commands", this), 1);
    auto* helpPicture = panelButton("?", "Image95", this);
    helpPicture->setToolTip("click to see the characters a serial string can hold");
    // The request goes through the editor, which holds the table; showEscapeHelp is where the view
    // receives it and passes it to help_.
    connect(helpPicture, &QPushButton::clicked, this, [this] { editor_.openEscapeHelp(); });
    top->addWidget(helpPicture);
    auto* close = panelButton("X", "Image96", this);
    close->setToolTip("close and save the list of commands");
    connect(close, &QPushButton::clicked, this, [this] { editor_.closeAndSave(); });
    top->addWidget(close);
    layout->addLayout(top);

    list_ = new QListWidget(this);
    list_->setObjectName("commandlistbox");
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_->setToolTip("click to select a command, double click to copy it to the event title");
    // Listens to clicks rather than to changes of the current row, so the setCurrentRow in
    // showCommands does not come back to the editor as a selection.
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { editor_.lineClicked(list_->row(item)); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Selects the line before copying, so the copy concerns the line under the pointer. The
        // row is read first because a call to showCommands deletes the list's items; item must not
        // be used after this.
        editor_.lineClicked(list_->row(item));
        editor_.copyToTitle();
    });
    layout->addWidget(list_, 1);

    auto* modes = new QHBoxLayout;
    auto* use = panelButton("Use List", "SpeedButton12", this);
    auto* editList = panelButton("Edit List", "SpeedButton13", this);
    connect(use, &QPushButton::clicked, this, [this] { editor_.setEditing(false); });
    connect(editList, &QPushButton::clicked, this, [this] { editor_.setEditing(true); });
    auto* copy = panelButton("Copy to Title", "Button61", this);
    copy->setToolTip("copy the selected command to the event title");
    connect(copy, &QPushButton::clicked, this, [this] { editor_.copyToTitle(); });
    delete_ = panelButton("Delete Command", "deletecomeventbtn", this);
    connect(delete_, &QPushButton::clicked, this, [this] { editor_.deleteCommand(); });
    modes->addWidget(use);
    modes->addWidget(editList);
    modes->addStretch(1);
    modes->addWidget(copy);
    modes->addWidget(delete_);
    layout->addLayout(modes);

    editRow_ = new QFrame(this);
    editRow_->setObjectName("Panel131");
    auto* row = new QHBoxLayout(editRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel("Name:", editRow_));
    name_ = new QLineEdit(editRow_);
    name_->setObjectName("Edit17");
    // Holds for setText as well as typing: a name of 20 characters given to showEntry appears as
    // its first 15.
    name_->setMaxLength(15);
    row->addWidget(name_, 1);
    row->addWidget(new QLabel("Command:", editRow_));
    string_ = new QLineEdit(editRow_);
    string_->setObjectName("Edit18");
    row->addWidget(string_, 2);
    auto* add = panelButton("Add", "Button60", editRow_);
    add->setToolTip("add the command to the list, or replace the one of the same name");
    connect(add, &QPushButton::clicked, this,
            [this] { editor_.add(name_->text().toStdString(), string_->text().toStdString()); });
    row->addWidget(add);
    layout->addWidget(editRow_);

    // Comes last because the editor may call the show methods from here on, and they use the
    // widgets created above.
    editor_.attachView(*this);
}

// Runs before Qt deletes the child widgets, so the editor lets go of the view while it is still
// whole. The editor must therefore outlive the panel.
CustomCommandPanel::~CustomCommandPanel() {
    editor_.detachView();
}

// Emits only on a real change: showPanel(true) on an open panel compares true with true and
// returns. isHidden() is used rather than isVisible(), which would also be false when merely the
// parent is hidden.
void CustomCommandPanel::showPanel(bool shown) {
    if (shown == !isHidden())
        return;
    emit openPanel(this);
}

// The selection is set after the rows exist, since clearing the list drops it. A selected value of
// -1 leaves no row current.
void CustomCommandPanel::showCommands(const std::vector<std::string>& lines, int selected) {
    list_->clear();
    for (const auto& line : lines)
        list_->addItem(qText(line));
    list_->setCurrentRow(selected);
}

void CustomCommandPanel::showEntry(const std::string& name, const std::string& serialString) {
    name_->setText(qText(name));
    string_->setText(qText(serialString));
}

// Deleting belongs to editing, so its button appears and disappears with the entry row although it
// sits in another row.
void CustomCommandPanel::showEditing(bool shown) {
    editRow_->setVisible(shown);
    delete_->setVisible(shown);
}

void CustomCommandPanel::showEscapeHelp(const std::vector<std::string>& table) {
    help_.showTable(table);
}

// --- the second port's box -----------------------------------------------------------------------

SecondPortBox::SecondPortBox(SecondPort& port, QWidget* parent) : QFrame(parent), port_(port) {
    setObjectName("secondportbox");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* setRow = new QHBoxLayout;
    auto* caption = new QLabel("Port Two:", this);
    caption->setObjectName("Label549");
    setRow->addWidget(caption);
    portBox_ = new QLineEdit(this);
    portBox_->setObjectName("portbox2");
    portBox_->setMaximumWidth(50);
    baudBox_ = new QLineEdit("38400", this);
    baudBox_->setObjectName("baudbox2");
    baudBox_->setMaximumWidth(70);
    auto* set = panelButton("Set", "Button11", this);
    set->setToolTip("click to open port two with this number and baud");
    setRow->addWidget(portBox_);
    setRow->addWidget(new QLabel("Baud:", this));
    setRow->addWidget(baudBox_);
    setRow->addWidget(set);
    setRow->addStretch(1);
    layout->addLayout(setRow);
    // textEdited fires for the operator's typing but not for setText, so values filled in by
    // showSettings are not reported as typed. Both texts are sent whichever box changed.
    auto typed = [this] { emit settingsTyped(portBox_->text(), baudBox_->text()); };
    connect(portBox_, &QLineEdit::textEdited, this, typed);
    connect(baudBox_, &QLineEdit::textEdited, this, typed);
    connect(set, &QPushButton::clicked, this, [this] {
        // The texts are passed on as typed; nothing is checked or converted to a number here.
        port_.setAndOpen(portBox_->text().toStdString(), baudBox_->text().toStdString());
    });

    auto* testRow = new QHBoxLayout;
    testRow->addWidget(new QLabel("Com Port 2 Test:", this));
    test_ = new QLineEdit(this);
    test_->setObjectName("Edit23");
    test_->setToolTip("enter a text to send on port two");
    auto* send = panelButton("Send", "Button120", this);
    connect(send, &QPushButton::clicked, this,
            [this] { port_.sendTest(test_->text().toStdString()); });
    testRow->addWidget(test_, 1);
    testRow->addWidget(send);
    layout->addLayout(testRow);
    received_ = new QListWidget(this);
    received_->setObjectName("ListBox33");
    received_->setMaximumHeight(40);
    layout->addWidget(received_);

    // Attached last, when the boxes and the list that the view methods fill exist.
    port_.attachView(*this);
}

// Detaches while the child widgets still exist; the port object has to outlive this box.
SecondPortBox::~SecondPortBox() {
    port_.detachView();
}

// Clearing first keeps the list at one row, the latest message.
void SecondPortBox::showLastMessage(const std::string& text) {
    received_->clear();
    received_->addItem(qText(text));
}

void SecondPortBox::showSettings(const std::string& port, const std::string& baud) {
    portBox_->setText(qText(port));
    baudBox_->setText(qText(baud));
}

} // namespace kestrane::links
