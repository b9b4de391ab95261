/*
 * Builds the serial terminal window and connects it to the ComTerminal object that does the port
 * work. Buttons, the command list and typed keys turn into calls on the terminal, which answers
 * through the show methods with the port state, the last command and reply, the list and the
 * incoming bytes. The command list belongs to the terminal: the editor buttons ask for a change
 * there, and showCommandList redraws what comes back. One event filter serves the whole window; it
 * writes the hint line, catches clicks on the empty part of the list and sends the single command
 * on Enter. The terminal is attached once the widgets exist and detached in the destructor.
 */
#include "utilities/tools/windows/TermWindow.h"

#include "platform/widgets/FixedPitchFont.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrane::tools {

namespace {

// Each rate is both the caption and the id of its button. The loop that makes the buttons counts
// to 5, so it has to change together with the number of entries here.
constexpr int kBauds[] = {2400, 9600, 19200, 38400, 115200};

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Makes a sunken label for display. The minimum height keeps its row open while there is no text
// in it.
QLabel* panel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(24);
    l->setAutoFillBackground(true);
    return l;
}

} // namespace

TerminalBox::TerminalBox(ComTerminal& terminal, QWidget* parent)
    : QPlainTextEdit(parent), terminal_(terminal) {
    setObjectName("AdTerminal1");
    setStyleSheet("QPlainTextEdit { background: black; color: silver; }");
    setFont(platform::fixedPitchFont());
    // Everything that arrives is inserted as an edit; with undo on, each insertion would be kept
    // in a history that grows as long as the port talks.
    setUndoRedoEnabled(false);
}

// Text is inserted at the cursor, which the user may have moved by clicking, so the cursor goes to
// the end first; that also drops a selection, which the insertion would otherwise replace. Latin-1
// turns each byte into one character, so E9 hex becomes é, and the explicit length lets zero bytes
// through without cutting the text.
void TerminalBox::received(const std::string& bytes) {
    moveCursor(QTextCursor::End);
    insertPlainText(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
    moveCursor(QTextCursor::End);
}

// The base class isn't called, so a key changes nothing in the box by itself. Keys without text,
// such as the arrows or Shift alone, give no bytes and are dropped. A character outside Latin-1
// can't be sent as one byte, and toLatin1 puts a substitute in its place.
void TerminalBox::keyPressEvent(QKeyEvent* event) {
    // Full duplex: a key goes to the port and is shown only when the device echoes it.
    QByteArray bytes = event->text().toLatin1();
    // Return and the keypad's Enter both send a single carriage return, whatever text the key
    // event carries.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        bytes = "\r";
    if (!bytes.isEmpty())
        terminal_.typeIntoTerminal(bytes.toStdString());
}

TermWindow::TermWindow(ComTerminal& terminal, platform::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), terminal_(terminal), dialogs_(dialogs) {
    setObjectName("Ttermwindowform");
    setWindowTitle("  Velmora Com Port Utility");
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("VELMORA COM PORT UTILITY WINDOW", this);
    heading->setStyleSheet("color: rgb(37, 43, 114);");
    // Set, not styled: the heading grows with the screen as the window does.
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    // Port, baud rate and the port's state.
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel("Com Port:", this));
    // The group is exclusive by default, so pressing one port button releases the others. The id
    // is the port number: the third button is "com3btn" with id 3, and choosePort receives 3.
    ports_ = new QButtonGroup(this);
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "com" + std::to_string(n) + "btn";
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromStdString(name));
        b->setText(QString::number(n));
        b->setCheckable(true);
        ports_->addButton(b, n);
        portRow->addWidget(b);
        if (n <= 4)
            hint(b, "Select com numbers 1 through 4");
    }
    connect(ports_, &QButtonGroup::idClicked, this, [this](int n) { terminal_.choosePort(n); });
    portRow->addSpacing(12);
    portRow->addWidget(new QLabel("Baud:", this));
    auto* bauds = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        const std::string name = "B" + std::to_string(i + 1);
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromStdString(name));
        b->setText(QString::number(kBauds[i]));
        b->setCheckable(true);
        // The rate itself is the id, so no lookup is needed: "B3" carries 19200, and chooseBaud is
        // called with 19200.
        bauds->addButton(b, kBauds[i]);
        portRow->addWidget(b);
        hint(b, "Select the com port baud rate ");
    }
    connect(bauds, &QButtonGroup::idClicked, this,
            [this](int baud) { terminal_.chooseBaud(baud); });
    portRow->addStretch();
    portState_ = panel(this, "openpnl");
    portState_->setAlignment(Qt::AlignCenter);
    portState_->setMinimumWidth(140);
    hint(portState_, "This window indicates whether the com port is open or closed");
    portRow->addWidget(portState_);
    layout->addLayout(portRow);

    // The single command, the displays and the repeat switch.
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Single Command:", this), 0, 0);
    single_ = new QLineEdit(this);
    single_->setObjectName("singlecommandbox");
    // hint() installs the same filter again two lines down. Qt then moves the filter and doesn't
    // add a second one, so one release of Enter still sends the command once.
    single_->installEventFilter(this);
    hint(single_, "Type in a command, then press the Enter key (example-  !ID! \\ 28)");
    grid->addWidget(single_, 0, 1);
    auto* send = button(this, "sendcommandbtn", "Send");
    hint(send, "Click to send the Single Command string out the com port");
    grid->addWidget(send, 0, 2);
    connect(send, &QPushButton::clicked, this,
            [this] { terminal_.sendSingle(single_->text().toStdString()); });
    auto* repeatOff = new QToolButton(this);
    repeatOff->setObjectName("SpeedButton1");
    repeatOff->setText("Off");
    repeatOff->setCheckable(true);
    repeatOff->setChecked(true);
    auto* repeatOn = new QToolButton(this);
    repeatOn->setObjectName("SpeedButton2");
    repeatOn->setText("On");
    repeatOn->setCheckable(true);
    repeatOn->setToolTip("If ON, repeates single command as Fast as response is returned");
    // The ids are the switch's values, 0 for off and 1 for on, and go to setRepeat as they are.
    // Checking "Off" above sends nothing, since idClicked follows a click and not setChecked.
    auto* repeat = new QButtonGroup(this);
    repeat->addButton(repeatOff, 0);
    repeat->addButton(repeatOn, 1);
    connect(repeat, &QButtonGroup::idClicked, this, [this](int on) { terminal_.setRepeat(on); });
    auto* repeatRow = new QHBoxLayout;
    repeatRow->addWidget(new QLabel("Repeat:", this));
    repeatRow->addWidget(repeatOff);
    repeatRow->addWidget(repeatOn);
    grid->addLayout(repeatRow, 0, 3);

    grid->addWidget(new QLabel("Command:", this), 1, 0);
    command_ = panel(this, "commandpnl");
    hint(command_, "Displays last Command string to have been sent");
    grid->addWidget(command_, 1, 1, 1, 2);
    repeats_ = panel(this, "Label10");
    repeats_->setToolTip("Number of repeat commands received");
    grid->addWidget(repeats_, 1, 3);
    grid->addWidget(new QLabel("Return:", this), 2, 0);
    return_ = panel(this, "returnpnl");
    return_->setStyleSheet("QLabel { background: black; color: yellow; }");
    return_->setWordWrap(true);
    hint(return_, "Displays a Return String from the com port");
    grid->addWidget(return_, 2, 1, 1, 2);
    replyTime_ = panel(this, "Label11");
    replyTime_->setToolTip("Time for response to command");
    grid->addWidget(replyTime_, 2, 3);
    // The column with the command box and the displays takes the spare width; the captions and
    // buttons keep their size.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    // The command list with its editor, beside the terminal.
    auto* lower = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    auto* listButtons = new QHBoxLayout;
    auto* newList = button(this, "newlistbtn", "New List");
    hint(newList, "Click to create a new list of Command strings");
    auto* openList = button(this, "opencommandsbtn", "Open List");
    hint(openList, "Click to open a Find file box to load a list of Command strings");
    listButtons->addWidget(newList);
    listButtons->addWidget(openList);
    listColumn->addLayout(listButtons);
    list_ = new QListWidget(this);
    list_->setObjectName("COMMANDLISTBOX");
    hint(list_, "Displays a list of Commands. Click on any line to send it out the com port");
    listColumn->addWidget(list_);
    editor_ = new QFrame(this);
    editor_->setObjectName("editpnl");
    editor_->setFrameShape(QFrame::Panel);
    auto* editorLayout = new QGridLayout(editor_);
    edit_ = new QLineEdit(editor_);
    edit_->setObjectName("editcommandbox");
    hint(edit_, "Enter a new string into this box");
    editorLayout->addWidget(edit_, 0, 0, 1, 5);
    auto* add = button(editor_, "addbtn", "Add");
    hint(add, "Add the string above to the list");
    auto* del = button(editor_, "deletebtn", "Delete");
    hint(del, "Delete the selected line from the list");
    auto* ins = button(editor_, "insertbtn", "Insert");
    hint(ins, "Insert the string above into the list at the selected line");
    auto* change = button(editor_, "changebtn", "Change");
    hint(change, "Change the string in the selected line to the new string");
    auto* save = button(editor_, "savecommandsbtn", "Save");
    hint(save, "Click to Save this Command list to a text file");
    editorLayout->addWidget(add, 1, 0);
    editorLayout->addWidget(del, 1, 1);
    editorLayout->addWidget(ins, 1, 2);
    editorLayout->addWidget(change, 1, 3);
    editorLayout->addWidget(save, 1, 4);
    // The editor starts hidden, which leaves its height to the list until "New List" brings it up.
    editor_->hide();
    listColumn->addWidget(editor_);
    lower->addLayout(listColumn, 2);

    auto* termColumn = new QVBoxLayout;
    auto* termButtons = new QHBoxLayout;
    termButtons->addWidget(new QLabel("Terminal", this));
    termButtons->addStretch();
    auto* clear = button(this, "cleartermwindowbtn", "Clear");
    hint(clear, "Clears the Terminal window of all text");
    auto* helpButton = button(this, "helpbtn", "Help");
    hint(helpButton, "Click to view Help text file");
    termButtons->addWidget(clear);
    termButtons->addWidget(helpButton);
    termColumn->addLayout(termButtons);
    terminalBox_ = new TerminalBox(terminal, this);
    hint(terminalBox_, "Type into this window to send control strings. ");
    termColumn->addWidget(terminalBox_);
    // Spare width is shared 2 to 3 between the list and the terminal, so about 200 and 300 of 500
    // extra pixels.
    lower->addLayout(termColumn, 3);

    // The help panel lies over the list and the terminal while it shows.
    auto* lowerArea = new QWidget(this);
    auto* lowerGrid = new QGridLayout(lowerArea);
    lowerGrid->setContentsMargins(0, 0, 0, 0);
    auto* lowerPanel = new QWidget(lowerArea);
    // Setting the layout makes the list, the editor and the terminal box children of this panel,
    // although they were created with the window as parent. The help frame is made after the panel
    // in the same cell, so it can cover all of them at once.
    lowerPanel->setLayout(lower);
    lowerGrid->addWidget(lowerPanel, 0, 0);
    help_ = new QFrame(lowerArea);
    help_->setObjectName("helppnl");
    help_->setFrameShape(QFrame::Panel);
    help_->setAutoFillBackground(true);
    auto* helpLayout = new QVBoxLayout(help_);
    helpMemo_ = new QPlainTextEdit(help_);
    helpMemo_->setObjectName("Helpmemo");
    helpLayout->addWidget(helpMemo_);
    auto* helpButtons = new QHBoxLayout;
    helpStatus_ = new QLabel(help_);
    helpStatus_->setObjectName("helpstatuslbl");
    helpButtons->addWidget(helpStatus_, 1);
    auto* saveHelp = button(help_, "savehelpbtn", "Save");
    auto* closeHelp = button(help_, "closehelpbtn", "Close");
    helpButtons->addWidget(saveHelp);
    helpButtons->addWidget(closeHelp);
    helpLayout->addLayout(helpButtons);
    help_->hide();
    lowerGrid->addWidget(help_, 0, 0);
    layout->addWidget(lowerArea, 1);

    comment_ = panel(this, "commentpnl");
    hint(comment_, "Displays a single Help line for all buttons");
    layout->addWidget(comment_);

    // Clicking a line sends it at once, and the same click selects it for the editor's buttons.
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { terminal_.sendListLine(list_->row(item)); });
    // Mouse events in a list go to its viewport and not to the list widget, so the viewport needs
    // the filter too. itemClicked doesn't fire where there is no line.
    list_->viewport()->installEventFilter(this);
    // This button opens and closes the editor; the lines in the list stay as they are.
    connect(newList, &QPushButton::clicked, this,
            [this] { editor_->setVisible(!editor_->isVisible()); });
    // A cancelled dialog gives no file and nothing happens. If openList returns false, the editor
    // stays as it was.
    connect(openList, &QPushButton::clicked, this, [this] {
        if (auto file = dialogs_.chooseFile("Open a list of Command strings", ""))
            if (terminal_.openList(*file))
                editor_->hide(); // the list back at its full height
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (auto file = dialogs_.chooseSaveFile("Save this Command list", "",
                                                "Text files (*.txt);;All files (*)"))
            terminal_.saveList(*file);
    });
    // The buttons pass their text and line on unchecked, so "no line selected" reaches insert,
    // change and remove as -1.
    connect(add, &QPushButton::clicked, this,
            [this] { terminal_.add(edit_->text().toStdString()); });
    connect(ins, &QPushButton::clicked, this,
            [this] { terminal_.insert(selectedLine(), edit_->text().toStdString()); });
    connect(change, &QPushButton::clicked, this,
            [this] { terminal_.change(selectedLine(), edit_->text().toStdString()); });
    connect(del, &QPushButton::clicked, this, [this] { terminal_.remove(selectedLine()); });
    connect(clear, &QPushButton::clicked, terminalBox_, &QPlainTextEdit::clear);
    // Serves both "Help" and "Close". Close lies on the panel itself and can be clicked just while
    // the panel shows, so for that button the toggle means hide.
    const auto toggleHelp = [this] {
        help_->setVisible(!help_->isVisible());
        help_->raise();
    };
    connect(helpButton, &QPushButton::clicked, this, toggleHelp);
    connect(closeHelp, &QPushButton::clicked, this, toggleHelp);
    // The help text can be edited in its box, so what is handed over for saving is the text as it
    // now stands there and not the one showHelp put in.
    connect(saveHelp, &QPushButton::clicked, this,
            [this] { terminal_.saveHelpOnRequest(helpMemo_->toPlainText().toStdString()); });

    // The window also watches itself, which lets the filter see the mouse enter the window and
    // empty the hint line. The filter uses comment_ and list_, so this comes after both exist.
    installEventFilter(this);
    // Attaching comes after the building because the terminal may call the show methods from now
    // on. The port state is then asked for once, as the display has no text before the first
    // showPortState.
    terminal_.attachView(*this);
    showPortState(terminal_.portOpen());
    resize(760, 560);
}

// The terminal is held by reference and must outlive the window. Detaching here, before the base
// class deletes the child widgets, ends its calls into them.
TermWindow::~TermWindow() {
    terminal_.detachView();
}

// Enters a control in the table that eventFilter searches by address. The text is kept as a bare
// pointer, so it must stay valid as long as the window; the string literals passed here do.
void TermWindow::hint(QWidget* control, const char* text) {
    control->installEventFilter(this);
    hints_.emplace_back(control, text);
}

// A list can have a current row with nothing selected, so the selection is checked first. The
// result is a row counted from 0, or -1 for none.
int TermWindow::selectedLine() const {
    return list_->selectedItems().isEmpty() ? -1 : list_->currentRow();
}

bool TermWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        // `singlecommandboxMouseMove`: the hint line tells what the control under the mouse
        // does; the window's background empties it.
        if (watched == this) {
            comment_->clear();
            comment_->setStyleSheet({});
        }
        // A control without an entry leaves the line as it is, so the last hint stays until
        // another control or the window sets it.
        for (const auto& [control, text] : hints_)
            if (watched == control) {
                comment_->setText(text);
                comment_->setStyleSheet("QLabel { background: rgb(255, 255, 225); }");
            }
    }
    // `COMMANDLISTBOXClick` on the list where no line is: there is nothing to send.
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        !list_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
        terminal_.sendListLine(-1);
    // `singlecommandboxKeyUp`: Enter released in the single command box sends it.
    if (watched == single_ && event->type() == QEvent::KeyRelease) {
        // The terminal gets the text as it stands when the key comes up; Return and the keypad's
        // Enter count alike.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            terminal_.sendSingle(single_->text().toStdString());
    }
    // The filter observes and swallows nothing: the base class returns false, so the command box
    // still gets its keys and the list its clicks.
    return QWidget::eventFilter(watched, event);
}

// There are two states and no third: whenever the port isn't open, at the start too, the display
// reads "Port Conflict" on red.
void TermWindow::showPortState(bool open) {
    portState_->setText(open ? "No Port Conflict" : "Port Conflict");
    portState_->setStyleSheet(open ? "QLabel { background: aqua; color: black; }"
                                   : "QLabel { background: red; color: yellow; }");
}

void TermWindow::releasePortButtons() {
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted while all
    // are released and then restored. setChecked doesn't emit idClicked, so choosePort isn't
    // called.
    ports_->setExclusive(false);
    for (auto* b : ports_->buttons())
        b->setChecked(false);
    ports_->setExclusive(true);
}

void TermWindow::showCommand(const std::string& text) {
    command_->setText(QString::fromStdString(text));
}

// The reply is raw bytes and is read as Latin-1 with its length, as in TerminalBox::received,
// whereas showCommand reads its text as UTF-8. The red background marks that a reply is expected.
// Each call replaces the whole style sheet, which is why the text colour is repeated in both.
void TermWindow::showReturn(const std::string& text, bool expecting) {
    return_->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    return_->setStyleSheet(expecting ? "QLabel { background: red; color: yellow; }"
                                     : "QLabel { background: black; color: yellow; }");
}

void TermWindow::showReplyTime(const std::string& text) {
    replyTime_->setText(QString::fromStdString(text));
}

void TermWindow::showRepeatCount(int count) {
    repeats_->setText(QString::number(count));
}

void TermWindow::terminalReceived(const std::string& bytes) {
    terminalBox_->received(bytes);
}

// Clearing the list loses the selection, so the row number is noted first and set again
// afterwards. It is the position that is kept and not the line: after deleting row 2 of 5, row 2
// holds the line that followed. After deleting the last one, row 4, only 4 lines remain, nothing
// is marked and selectedLine gives -1. Setting the row doesn't emit itemClicked, so nothing is
// sent.
void TermWindow::showCommandList(const std::vector<std::string>& lines) {
    const int row = list_->currentRow();
    list_->clear();
    for (const auto& line : lines)
        list_->addItem(QString::fromStdString(line));
    if (row >= 0 && row < list_->count())
        list_->setCurrentRow(row);
}

void TermWindow::showEditText(const std::string& text) {
    edit_->setText(QString::fromStdString(text));
}

// Replaces the whole text, including changes typed into the box and not saved.
void TermWindow::showHelp(const std::string& text) {
    helpMemo_->setPlainText(QString::fromStdString(text));
}

void TermWindow::showHelpStatus(const std::string& text) {
    helpStatus_->setText(QString::fromStdString(text));
}

} // namespace kestrane::tools
