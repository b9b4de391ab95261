/*
 * Puts three widgets in front of three core objects: a test panel for the interface unit's link, a
 * picker for program sources and a window for the console port. Each constructor builds its
 * controls, connects them to operations of its core object and attaches itself as that object's
 * view last of all, when the widgets the view calls write to exist. From then on clicks go down to
 * the core object, and what is to be shown comes back through the view's overrides. The core
 * objects are held by reference and detached in the destructors, so they must outlive their
 * widgets.
 */
#include "main/links/windows/SwitcherWindows.h"

#include "platform/widgets/OwnWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane::links {
namespace {

// The QFrame rule also reaches labels and lists, since both derive from QFrame. The header keeps
// its blue because a selector with an object name outranks one with a type alone.
const char* const kPanelStyle = "QFrame { background: #C0C0C0; } QLabel#header { background: "
                                "#000080; color: white; font-weight: bold; padding: 3px; }";

QPushButton* button(const char* text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// The object name is what ties the label to the "QLabel#header" rule in kPanelStyle; under another
// name it would look like plain text.
QLabel* header(const char* text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName("header");
    return l;
}

// Appends the lines in one update and keeps the list to the lines the panel shows, so a unit
// that talks at its full rate costs one layout and one scroll a monitor tick.
void appendLines(QListWidget* list, const std::vector<std::string>& lines) {
    list->setUpdatesEnabled(false);
    for (const auto& l : lines)
        list->addItem(QString::fromStdString(l));
    // The oldest rows go first. Were the limit 100, a full list given 3 more lines would reach 103
    // and lose rows 0 to 2; a batch longer than the limit leaves only its own last lines. The
    // model removes and deletes the rows in one call, where takeItem() would hand each one back to
    // be deleted.
    const int most = static_cast<int>(InterfaceUnitLink::kShownLines);
    if (list->count() > most)
        list->model()->removeRows(0, list->count() - most);
    list->setUpdatesEnabled(true);
    list->scrollToBottom();
}

// A style sheet set on a widget replaces its previous one, so border and padding are given again
// with each colour.
void paintLamp(QLabel* lamp, const char* colour) {
    lamp->setStyleSheet(QString("QLabel { background: %1; border: 1px solid #404040; "
                                "padding: 2px; }")
                            .arg(colour));
}

} // namespace

// --- the serial-port test panel ----------------------------------------------------------------

SerialTestPanel::SerialTestPanel(InterfaceUnitLink& link, QWidget* parent)
    : QFrame(parent), link_(link) {
    setObjectName("testcomportpnl");
    setStyleSheet(kPanelStyle);
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(header("Serial port Input-output Display Window", this), 1);
    auto* close = button("X", "Image51", this);
    close->setToolTip("close the serial port window");
    connect(close, &QPushButton::clicked, this, &SerialTestPanel::closeClicked);
    top->addWidget(close);
    layout->addLayout(top);

    auto* sendRow = new QHBoxLayout;
    // Sending does not empty the box, so the same command can be sent again with another click.
    command_ = new QLineEdit("!ID!", this);
    command_->setObjectName("edit5");
    auto* send = button("Send", "button1", this);
    connect(send, &QPushButton::clicked, this,
            [this] { link_.sendFromTerminal(command_->text().toStdString()); });
    auto* clear = button("Clear", "Button13", this);
    // The lists are not emptied here: that happens when the link calls trafficCleared().
    connect(clear, &QPushButton::clicked, this, [this] { link_.clearTrafficLists(); });
    sendRow->addWidget(command_, 1);
    sendRow->addWidget(send);
    sendRow->addWidget(clear);
    layout->addLayout(sendRow);

    auto* lists = new QHBoxLayout;
    traffic_ = new QListWidget(this);
    traffic_->setObjectName("returnlistbox");
    decoded_ = new QListWidget(this);
    decoded_->setObjectName("ListBox17");
    // One line a row: the list lays out its rows without measuring each one.
    for (auto* list : {traffic_, decoded_})
        list->setUniformItemSizes(true);
    lists->addWidget(traffic_, 3);
    lists->addWidget(decoded_, 2);
    layout->addLayout(lists, 1);

    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel("Corvex COM port:", this));
    port_ = new QLineEdit(this);
    port_->setObjectName("portbox");
    port_->setMaximumWidth(60);
    // The typed text goes to the link as it stands, without a check here. showComNumber() is the
    // way the link writes a number back into the box.
    auto* set = button("Set", "button44", this);
    connect(set, &QPushButton::clicked, this,
            [this] { link_.setComPortFromBox(port_->text().toStdString()); });
    portRow->addWidget(port_);
    portRow->addWidget(set);
    // The program switcher's source as last set (`SetPgmSwitcher`).
    portRow->addWidget(new QLabel("Program source:", this));
    switcher_ = new QLabel("0", this);
    switcher_->setObjectName("Label788");
    portRow->addWidget(switcher_);
    portRow->addStretch(1);
    layout->addLayout(portRow);
    // The polling switch on a row of its own: beside the port's controls it is cut on a
    // 1024 x 768 screen.
    auto* pollRow = new QHBoxLayout;
    pollRow->addWidget(new QLabel("Display PG ? polling:", this));
    pollYes_ = button("Yes", "SpeedButton1", this);
    pollNo_ = button("No", "SpeedButton11", this);
    // Auto-exclusive buttons form one group per parent widget, so pressing one releases the other.
    // A further checkable, auto-exclusive button made directly on this panel would join the same
    // pair.
    for (auto* b : {pollYes_, pollNo_}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    // setChecked() does not emit clicked, so this sets only the look of the buttons and tells the
    // link nothing. The link's own starting value has to agree with "Yes".
    pollYes_->setChecked(true);
    connect(pollYes_, &QPushButton::clicked, this, [this] { link_.setShowPollTraffic(1); });
    connect(pollNo_, &QPushButton::clicked, this, [this] { link_.setShowPollTraffic(0); });
    pollRow->addWidget(pollYes_);
    pollRow->addWidget(pollNo_);
    pollRow->addStretch(1);
    layout->addLayout(pollRow);

    // The box is filled directly from the link here, so it has a number before any showComNumber()
    // call.
    port_->setText(QString::number(link_.comNumber()));
    link_.attachView(*this);
}

SerialTestPanel::~SerialTestPanel() {
    link_.detachView();
}

// Qt marks the widget visible before it delivers this event, so trafficPanelShown() already
// answers true while the link handles the call. The event also comes when a minimised window is
// restored, so the link can get the call more than once without the panel having been hidden by
// the program.
void SerialTestPanel::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // Hidden, the lists were not kept up to date: they are filled from the link's.
    link_.trafficPanelOpened();
}
void SerialTestPanel::trafficAdded(const std::vector<std::string>& lines) {
    appendLines(traffic_, lines);
}
void SerialTestPanel::decodedAdded(const std::vector<std::string>& lines) {
    appendLines(decoded_, lines);
}
// One "Clear" serves both lists, so they are emptied together.
void SerialTestPanel::trafficCleared() {
    traffic_->clear();
    decoded_->clear();
}
void SerialTestPanel::showComNumber(const std::string& text) {
    port_->setText(QString::fromStdString(text));
}

void SerialTestPanel::showSwitcherSource(int source) {
    switcher_->setText(QString::number(source));
}

// No widget of this panel shows the record switcher; the source is passed on as a signal for
// whoever displays it.
void SerialTestPanel::showRecorderSwitcher(const std::string& source) {
    emit recordSourceReported(QString::fromStdString(source));
}

// --- the program-source picker -----------------------------------------------------------------

SourcePickerPanel::SourcePickerPanel(SourcePicker& picker, QWidget* parent)
    : QFrame(parent), picker_(picker) {
    setObjectName("selectsourcepnl");
    setStyleSheet(kPanelStyle);
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header("Program Source", this));
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox11");
    // A double click and the two buttons all hand over the current row, which is -1 when no line
    // is selected, so the picker has to accept that value.
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this] { picker_.itemDoubleClicked(list_->currentRow()); });
    layout->addWidget(list_, 1);
    auto* start = new QPushButton("Start Source", this);
    start->setObjectName("startsourcelbl");
    connect(start, &QPushButton::clicked, this,
            [this] { picker_.startSource(list_->currentRow()); });
    layout->addWidget(start);
    // "Load to List": the chosen source as a manual source event at the play list's selected
    // line (loadsourcetolistlblClick).
    auto* load = new QPushButton("Load to List", this);
    load->setObjectName("loadsourcetolistlbl");
    connect(load, &QPushButton::clicked, this, [this] { picker_.loadToList(list_->currentRow()); });
    layout->addWidget(load);
    setFixedSize(220, 450);
    // An explicit hide keeps the panel hidden when its parent is shown; otherwise Qt would show it
    // along with the parent.
    hide();
    picker_.attachView(*this);
}

SourcePickerPanel::~SourcePickerPanel() {
    picker_.detachView();
}

// Row n of the list is lines[n], which is why the row number alone is enough for the picker's
// operations. The list is rebuilt at each call, and a selected value of -1 leaves no line chosen.
void SourcePickerPanel::showPicker(const std::vector<std::string>& lines, int selected) {
    list_->clear();
    for (const auto& l : lines)
        list_->addItem(QString::fromStdString(l));
    list_->setCurrentRow(selected);
    show();
    raise();
    // The panel has no close control of its own: Escape closes it, wherever the keyboard is in
    // its window (the keys are watched only while it shows).
    list_->setFocus();
    // Installing the same filter again does not add a second one, so a repeated showPicker() is
    // still undone by the single removal in hidePicker().
    qApp->installEventFilter(this);
}

// The filter sees the events of the whole application, so it is taken off as soon as the picker
// goes.
void SourcePickerPanel::hidePicker() {
    qApp->removeEventFilter(this);
    hide();
}

// Only a plain Escape aimed at a widget of this panel's own window counts: with a modifier held,
// or in another top-level window such as a dialog, the key goes on to its receiver. Qt also passes
// key presses through window objects that are not widgets; for those the cast gives null and the
// event is left alone until it reaches the widget itself.
bool SourcePickerPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isVisible())
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto* target = qobject_cast<const QWidget*>(watched);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !target ||
        target->window() != window())
        return false;
    // The panel does not hide itself here, it only tells the picker; hidePicker() does the hiding
    // and removes the filter. Returning true ends the key press, so nothing else acts on the same
    // Escape.
    picker_.close();
    return true;
}

// --- the console port window -------------------------------------------------------------------

ConsolePortWindow::ConsolePortWindow(ConsoleLine& line, QWidget* parent)
    : QWidget(parent, Qt::Window), line_(line) {
    setObjectName("TTcomform");
    setWindowTitle("Velmora Com Test");
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);

    auto* portRow = new QHBoxLayout;
    ports_ = new QComboBox(this);
    ports_->setObjectName("cbPorts");
    baud_ = new QLineEdit(this);
    baud_->setObjectName("baudbox2");
    baud_->setMaximumWidth(80);
    baud_->setToolTip("enter a baud rate: 2400,..., 9600, 19200, 28800, 38400");
    auto* set = button("Set", "Button11", this);
    set->setToolTip("click to test, open, and save the selected Port and Baud");
    // The port is given by its place in the combo box, which is -1 when the box is empty, and the
    // baud rate as typed text.
    connect(set, &QPushButton::clicked, this,
            [this] { line_.setPort(ports_->currentIndex(), baud_->text().toStdString()); });
    // Closes the port and leaves the window open; Escape and the menu's "Exit" are what put the
    // window away.
    auto* close = button("Close", "Panel4", this);
    connect(close, &QPushButton::clicked, this, [this] { line_.closePort(); });
    status_ = new QLabel(this);
    status_->setObjectName("portstatuspnl2");
    status_->setToolTip("displays the port OPEN status");
    portRow->addWidget(new QLabel("Port:", this));
    portRow->addWidget(ports_, 1);
    portRow->addWidget(new QLabel("Baud:", this));
    portRow->addWidget(baud_);
    portRow->addWidget(set);
    portRow->addWidget(close);
    portRow->addWidget(status_);
    layout->addLayout(portRow);

    auto* sendRow = new QHBoxLayout;
    send_ = new QLineEdit(this);
    send_->setObjectName("Edit2");
    send_->setToolTip("enter a text string to send to the selected device");
    auto* sendButton = button("Send", "Panel5", this);
    sendButton->setToolTip("click to send the text string to the selected device");
    connect(sendButton, &QPushButton::clicked, this,
            [this] { line_.send(send_->text().toStdString()); });
    sendRow->addWidget(send_, 1);
    sendRow->addWidget(sendButton);
    layout->addLayout(sendRow);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    memo_->setToolTip("displays communication with the selected device");
    layout->addWidget(memo_, 1);

    // The status panel: the lamps and the two outputs, floating over the terminal. Its menu
    // item shows or hides it; its close picture hides it.
    statusPanel_ = new QFrame(this);
    auto* panel = statusPanel_;
    panel->setObjectName("statuspnl");
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* grid = new QGridLayout(panel);
    auto* heading = new QLabel("Port Status", panel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 5);
    auto* closePicture = new QLabel(QString::fromUtf8("\u2715"), panel);
    closePicture->setObjectName("Image51");
    closePicture->setToolTip("Close");
    closePicture->setCursor(Qt::PointingHandCursor);
    closePicture->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A QLabel has no clicked signal, so its mouse events are caught in eventFilter().
    closePicture->installEventFilter(this);
    grid->addWidget(closePicture, 0, 5);
    // Both arrays run in the order of lamps_: 0 is the port, 1 to 4 the inputs and 5 the error.
    // showPortOpen(), showInput() and showError() address the lamps by these numbers, so a
    // reordering here has to be followed there.
    const char* names[6] = {"Port Open", "One", "Two", "Three", "Four", "Error"};
    const char* texts[6] = {"Port Open",     "Carrier detect", "Data Set Ready",
                            "Clear to Send", "Ring indicator", "Error"};
    for (int i = 0; i < 6; ++i) {
        lamps_[i] = new QLabel(texts[i], panel);
        lamps_[i]->setObjectName(names[i]);
        lamps_[i]->setAlignment(Qt::AlignCenter);
        paintLamp(lamps_[i], "#808080");
        grid->addWidget(lamps_[i], 1, i);
    }
    // The first flag picks the line, RTS or DTR, and the second the state to set: "ClrDTR" is
    // false, false and so ends in setDataTerminalReady(false).
    const struct {
        const char* text;
        bool rts;
        bool on;
    } outputs[4] = {{"SetRTS", true, true},
                    {"ClrRTS", true, false},
                    {"SetDTR", false, true},
                    {"ClrDTR", false, false}};
    for (int i = 0; i < 4; ++i) {
        auto* b = button(outputs[i].text, outputs[i].text, panel);
        // Both flags are copied into the lambda, because the table and the loop counter are gone
        // once the constructor returns, long before a click.
        const bool rts = outputs[i].rts;
        const bool on = outputs[i].on;
        connect(b, &QPushButton::clicked, this, [this, rts, on] {
            if (rts)
                line_.setRequestToSend(on);
            else
                line_.setDataTerminalReady(on);
        });
        grid->addWidget(b, 2, i);
    }
    // Without an explicit hide the panel would appear with the window the first time it is shown.
    panel->hide();

    // The window's menu: "Exit" puts the window away (it lives as long as the program, and its
    // port stays open), "Port Status" shows or hides the status panel.
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MainMenu1");
    bar->addAction("Exit", this, [this] { hide(); })->setObjectName("Exit1");
    bar->addAction("Port Status", this, [this] { togglePortStatus(); })
        ->setObjectName("PortStatus1");
    layout->setMenuBar(bar);
    platform::closeOnEscape(*this);
    line_.attachView(*this);
}

ConsolePortWindow::~ConsolePortWindow() {
    line_.detachView();
}

void ConsolePortWindow::togglePortStatus() {
    if (statusPanel_->isVisible()) {
        statusPanel_->hide();
        return;
    }
    // Size first, then position: the centring works from the panel's size, which no layout of the
    // window keeps up to date.
    statusPanel_->adjustSize();
    statusPanel_->move(platform::centredOver(*statusPanel_, *this));
    statusPanel_->raise();
    statusPanel_->show();
}

// The event type is tested before the cast, so the event is read as a mouse event only when it is
// one. Other buttons and other events go on to the base class.
bool ConsolePortWindow::eventFilter(QObject* watched, QEvent* event) {
    // Image51Click: the status panel's close picture.
    if (watched->objectName() == "Image51" && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        statusPanel_->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The order of the ports must be kept, since "Set" reports only the index. Nothing is connected to
// the combo box's own signals, so refilling it does not reach the line.
void ConsolePortWindow::showPorts(const std::vector<std::string>& ports, int selected) {
    ports_->clear();
    for (const auto& p : ports)
        ports_->addItem(QString::fromStdString(p));
    ports_->setCurrentIndex(selected);
}

void ConsolePortWindow::showBaud(const std::string& text) {
    baud_->setText(QString::fromStdString(text));
}

// While the port is open the port list is locked, so another port can be chosen only after
// closing; the baud box stays editable. Closing also greys lamps 1 to 5, the error lamp included,
// because their last state says nothing about a closed port. Opening repaints only lamp 0 and
// leaves the others to showInput() and showError().
void ConsolePortWindow::showPortOpen(bool open) {
    paintLamp(lamps_[0], open ? "#FFFF00" : "#808080");
    status_->setText(open ? "Port Open" : "Closed");
    status_->setStyleSheet(open ? "QLabel { background: #FFFF00; padding: 2px; }"
                                : "QLabel { background: #FF0000; color: white; padding: 2px; }");
    ports_->setEnabled(!open);
    if (!open)
        for (int i = 1; i < 6; ++i)
            paintLamp(lamps_[i], "#808080");
}

// The enumerator's value is used directly as the index into lamps_, so the inputs must keep the
// values 1 to 4: 0 would paint the port lamp and 5 the error lamp.
void ConsolePortWindow::showInput(ConsoleInput input, bool on) {
    paintLamp(lamps_[static_cast<int>(input)], on ? "#00FF00" : "#808080");
}

void ConsolePortWindow::showError(bool on) {
    paintLamp(lamps_[5], on ? "#FF0000" : "#808080");
}

// The lines are the whole terminal text, not an addition: the box is replaced each time, and an
// empty vector empties it.
void ConsolePortWindow::terminalChanged(const std::vector<std::string>& lines) {
    QStringList text;
    for (const auto& l : lines)
        text << QString::fromStdString(l);
    memo_->setPlainText(text.join('\n'));
}

} // namespace kestrane::links
