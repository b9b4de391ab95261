/*
 * Builds the tools panel in code and passes every click on to PcUpkeep, which sends its readings
 * back through the show methods as ready-made texts. The constructor makes all the widgets,
 * registers the panel as the view and leaves it hidden; open() and closePanel() tell PcUpkeep
 * first and then change the visibility, and the destructor unregisters the view. The process list
 * is refilled on each refresh, so the chosen row and scroll position are remembered outside it,
 * and hovering over it is reported to PcUpkeep. The clock-shift frame is a separate widget beside
 * the panel, shown and hidden on its own.
 */
#include "main/shell/windows/PcToolsPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrane::shell {
namespace {

// The Windows configuration shortcuts: shown for the operator who knows them, disabled.
constexpr const char* kWindowsButtons[] = {
    "(1) Windows Sound",      "(2) Task Manager",        "(3) Device Manager",
    "(4) Control Panels",     "(5) Uninstall Programs",  "(6) System Properties",
    "(7) Network Setup",      "(8) Internet Properties", "(9) Computer Management",
    "(10) Power Management",  "(11) Time Date",          "(12) Screen Saver",
    "(13) MSConfig",          "(13) Sound Volume",       "(14) System Information",
    "(15) Performance Setup", "(16) Windows Firewall",
};
// The position here, counted from 1, is the number handed to openFolder, so moving a caption makes
// it open a different folder. The loop that builds the buttons has its own count of 7.
constexpr const char* kFolderButtons[] = {"(1) Audio Library", "(2) Velmora",   "(3) Ombrix",
                                          "(4) Setup",         "(5) Schedules", "(6) Logs",
                                          "(7) Backups"};
// As with the folders, position plus one is the page number given to pageOf and openWebPage. The
// count of 5 is repeated in the constructor and in open().
constexpr const char* kWebButtons[] = {"(1) Velmora Website", "(2) Get Current Kestrane-Ombrix",
                                       "(3) Get Beta Kestrane-Ombrix", "(4) Get Video Tutorials",
                                       "(5) Get Training Ap Notes"};

constexpr const char* kHelp =
    "CPU Usage, Physical Memory, Running Processes: the load of each processor and of all of "
    "them, the memory in use and the programs running, refreshed every second.\n"
    "Minimize Memory Usage Button: gives the memory the station has freed back to the PC.\n"
    "Stop All Non-system Running Processes: asks the programs named in the PC tools settings "
    "(registry.ini, [Software\\Velmora\\PcTools] StopPrograms) to end; no others.\n"
    "Windows Configuration Files: these Windows screens have no counterpart on this PC; use the "
    "desktop's own settings.\n"
    "Ombrix Folders: open the station's folders.\n"
    "Velmora Internet: the maker's pages, when the PC tools settings name them.";

// The parent owns the button, so no caller deletes it. The object name matters for the web
// buttons, which open() finds again by it.
QPushButton* button(QWidget* parent, const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// PcUpkeep has to outlive the panel, since the destructor still calls it.
PcToolsPanel::PcToolsPanel(PcUpkeep& upkeep, PcInformationReport& report,
                           platform::Dialogs& dialogs, QWidget* parent)
    : QFrame(parent), upkeep_(upkeep), report_(report), dialogs_(dialogs) {
    setObjectName("pcpnl");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // The background rule is tied to the object name set above. Labels, the list and the text box
    // are QFrames too, so a bare QFrame selector would colour them as well.
    setStyleSheet("QFrame#pcpnl { background-color: #28305A; } QLabel { color: white; } "
                  "QPushButton { padding: 1px 4px; } "
                  "QGroupBox { color: white; font-weight: bold; }");
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel("PC TOOLS", this);
    title->setObjectName("pcpnltitle");
    top->addWidget(title);
    top->addStretch();
    auto* close = new QToolButton(this);
    close->setObjectName("Image171");
    close->setText("X");
    connect(close, &QToolButton::clicked, this, [this] { closePanel(); });
    top->addWidget(close);
    outer->addLayout(top);

    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    // Read-outs.
    auto* readouts = new QGroupBox("CPU Usage, Physical Memory, Running Processes", this);
    auto* r = new QVBoxLayout(readouts);
    const char* cpuNames[] = {"cpu1lbl", "cpu2lbl", "cpu3lbl", "cpu4lbl", "cpualllbl"};
    // The loop runs to the size of cpu_, so cpuNames needs a name for each element. The
    // placeholder stays until the first showCpuLabels call.
    for (std::size_t i = 0; i < cpu_.size(); ++i) {
        cpu_[i] = new QLabel(PcUpkeep::kPlaceholder, readouts);
        cpu_[i]->setObjectName(cpuNames[i]);
        r->addWidget(cpu_[i]);
    }
    const char* memNames[] = {"MEM1LBL", "MEM2LBL", "MEM3LBL"};
    for (std::size_t i = 0; i < mem_.size(); ++i) {
        mem_[i] = new QLabel(readouts);
        mem_[i]->setObjectName(memNames[i]);
        r->addWidget(mem_[i]);
    }
    commit_ = new QLabel(readouts);
    commit_->setObjectName("Label784");
    r->addWidget(commit_);
    processCount_ = new QLabel(readouts);
    processCount_->setObjectName("Label778");
    r->addWidget(processCount_);
    processes_ = new QListWidget(readouts);
    processes_->setObjectName("processnamelistbox");
    processes_->setMouseTracking(true);
    processes_->installEventFilter(this);
    // Row and scroll position are saved together when the current row changes, for showProcesses
    // to put back after it has refilled the list.
    connect(processes_, &QListWidget::currentRowChanged, this, [this](int row) {
        rememberedRow_ = row;
        rememberedTop_ = processes_->verticalScrollBar()->value();
    });
    processes_->setMinimumHeight(60);
    r->addWidget(processes_, 1);
    auto* trim = button(readouts, "Minimize Memory Useage", "Button170");
    connect(trim, &QPushButton::clicked, this, [this] { upkeep_.TrimAppMemorySize(); });
    r->addWidget(trim);
    auto* stop = button(readouts, "Stop All Non-system Running Processes", "Button161");
    connect(stop, &QPushButton::clicked, this, [this] { upkeep_.stopNamedProgramsOnRequest(); });
    r->addWidget(stop);
    auto* config = button(readouts, "Get PC Configuration Report", "Button169");
    connect(config, &QPushButton::clicked, this,
            [this] { dialogs_.message(report_.configurationMessage()); });
    r->addWidget(config);
    columns->addWidget(readouts, 3);

    // Windows shortcuts: no counterpart on Linux.
    auto* windows = new QGroupBox("Windows Configuration Files", this);
    auto* w = new QGridLayout(windows);
    // One column: beside the read-outs and the folders the panel then fits a 1024 pixel wide
    // window with every caption whole.
    w->setVerticalSpacing(2);
    // Grid rows count from 0 and object names from 1. Names follow the position, not the number in
    // the caption: the fourteenth button, "(13) Sound Volume", is winbtn14. After the 17 captions
    // n is 17, so the note takes row 17 and the stretch row 18.
    int n = 0;
    for (const char* caption : kWindowsButtons) {
        auto* b = button(windows, caption, QString("winbtn%1").arg(n + 1));
        b->setEnabled(false);
        w->addWidget(b, n, 0);
        ++n;
    }
    auto* note = new QLabel("These Windows screens are not on this PC: use the desktop's own "
                            "settings.",
                            windows);
    note->setObjectName("winnotelbl");
    note->setWordWrap(true);
    w->addWidget(note, n, 0);
    // The empty stretched row takes up the spare height, which keeps the buttons packed at the
    // top.
    w->setRowStretch(n + 1, 1);
    columns->addWidget(windows, 2);

    // Folders and pages.
    auto* right = new QVBoxLayout;
    auto* folders = new QGroupBox("Ombrix Folders", this);
    auto* f = new QVBoxLayout(folders);
    for (int i = 0; i < 7; ++i) {
        auto* b = button(folders, kFolderButtons[i], QString("folderbtn%1").arg(i + 1));
        // i is captured by value because the loop variable is gone by the time of a click. The
        // first button, with i at 0, opens folder 1.
        connect(b, &QPushButton::clicked, this, [this, i] { upkeep_.openFolder(i + 1); });
        f->addWidget(b);
    }
    right->addWidget(folders);
    auto* web = new QGroupBox("Velmora Internet", this);
    auto* wb = new QVBoxLayout(web);
    for (int i = 0; i < 5; ++i) {
        auto* b = button(web, kWebButtons[i], QString("webbtn%1").arg(i + 1));
        // A page without an address leaves its button disabled; open() repeats this test each
        // time.
        b->setEnabled(!upkeep_.pageOf(i + 1).empty());
        connect(b, &QPushButton::clicked, this, [this, i] { upkeep_.openWebPage(i + 1); });
        wb->addWidget(b);
    }
    right->addWidget(web);
    auto* help = new QTextEdit(this);
    help->setObjectName("Memo14");
    help->setReadOnly(true);
    help->setPlainText(kHelp);
    help->setMinimumHeight(60);
    right->addWidget(help, 1);
    columns->addLayout(right, 3);

    // The clock-shift panel: the seconds to move the program's clock by, and "Set".
    clockShift_ = new QFrame(parent);
    // This frame hangs from the panel's parent, not from the panel, so it can be visible while the
    // panel is hidden.
    clockShift_->setObjectName("Panel167");
    clockShift_->setFrameShape(QFrame::Panel);
    clockShift_->setFrameShadow(QFrame::Raised);
    clockShift_->setStyleSheet("QFrame#Panel167 { background-color: #28305A; } "
                               "QLabel { color: white; }");
    auto* shiftRow = new QHBoxLayout(clockShift_);
    shiftRow->addWidget(new QLabel("Clock shift (s):", clockShift_));
    shiftBox_ = new QLineEdit("10", clockShift_);
    shiftBox_->setObjectName("clockshiftbox");
    shiftBox_->setMaximumWidth(60);
    shiftRow->addWidget(shiftBox_);
    auto* set = button(clockShift_, "Set", "Button63");
    // The box has no validator, so shiftClockByText receives whatever was typed, an empty text
    // included.
    connect(set, &QPushButton::clicked, this,
            [this] { upkeep_.shiftClockByText(shiftBox_->text().toStdString()); });
    shiftRow->addWidget(set);
    clockShift_->adjustSize();
    clockShift_->hide();

    // Registered only now because the show methods use the labels and the list without a null
    // check.
    upkeep_.attachView(*this);
    hide();
}

// The view is detached before the child widgets are destroyed, so PcUpkeep holds no view whose
// labels are gone. The clock-shift frame is not a child and needs its own delete, which does
// nothing if the parent has already destroyed it and the pointer is null.
PcToolsPanel::~PcToolsPanel() {
    upkeep_.detachView();
    delete clockShift_.data();
}

void PcToolsPanel::showClockShiftPanel(bool shown) {
    if (shown) {
        // Sized when shown, in the fonts of the window it hangs in (which grow with the screen),
        // so the caption is never covered by the box beside it.
        clockShift_->adjustSize();
        // The frame and the panel are siblings, so it must be raised to lie above the panel.
        clockShift_->raise();
    }
    clockShift_->setVisible(shown);
}

void PcToolsPanel::minimiseAndRestore() {
    // Each step on its own: a platform that keeps no minimised state still gets the window back.
    QWidget* program = window();
    // The minimised flag is masked out so that the last step restores the window even if it was
    // minimised at the start. A maximised window goes to maximised plus minimised, then back to
    // maximised.
    const Qt::WindowStates state = program->windowState() & ~Qt::WindowMinimized;
    program->setWindowState(state | Qt::WindowMinimized);
    program->setWindowState(state);
}

void PcToolsPanel::open() {
    // Web buttons follow the settings as they are now.
    for (int i = 0; i < 5; ++i)
        if (auto* b = findChild<QPushButton*>(QString("webbtn%1").arg(i + 1)))
            b->setEnabled(!upkeep_.pageOf(i + 1).empty());
    // Called before show(), so any texts PcUpkeep sends during this call are in place when the
    // panel appears.
    upkeep_.openPanel();
    show();
    raise();
}

// The clock-shift frame is left as it is; only showClockShiftPanel changes its visibility after
// construction.
void PcToolsPanel::closePanel() {
    upkeep_.closePanel();
    hide();
}

void PcToolsPanel::showCpuLabels(const std::array<std::string, 5>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        cpu_[i]->setText(QString::fromStdString(texts[i]));
}

void PcToolsPanel::showMemory(const std::vector<std::string>& lines, const std::string& commit) {
    // Labels without a line are blanked so that no old reading stays, and surplus lines are
    // ignored. With two lines, the third label is emptied.
    for (std::size_t i = 0; i < mem_.size(); ++i)
        mem_[i]->setText(i < lines.size() ? QString::fromStdString(lines[i]) : QString());
    commit_->setText(QString::fromStdString(commit));
}

void PcToolsPanel::showProcesses(const std::vector<std::string>& names,
                                 const std::string& countText) {
    // Clearing the list changes the current row to -1. Without the blocker the handler from the
    // constructor would store that and lose the remembered row before it is used below.
    const QSignalBlocker block(processes_);
    processes_->clear();
    for (const auto& name : names)
        processes_->addItem(QString::fromStdString(name));
    // The row is restored by position, not by name, so the selection may land on another program
    // when the list has changed. If the list is now too short nothing is selected, but the number
    // is kept for a later, longer list.
    if (rememberedRow_ >= 0 && rememberedRow_ < processes_->count())
        processes_->setCurrentRow(rememberedRow_);
    // Set after the row, because selecting a row can itself scroll the list. The scroll bar limits
    // the value to its present range.
    processes_->verticalScrollBar()->setValue(rememberedTop_);
    processCount_->setText(QString::fromStdString(countText));
}

bool PcToolsPanel::eventFilter(QObject* watched, QEvent* event) {
    // While the mouse is over the list its refresh waits, so a line can be chosen.
    if (watched == processes_) {
        if (event->type() == QEvent::Enter)
            upkeep_.setProcessListHover(true);
        else if (event->type() == QEvent::Leave)
            upkeep_.setProcessListHover(false);
    }
    // The filter only watches; passing the event on lets the list handle it as usual.
    return QFrame::eventFilter(watched, event);
}

} // namespace kestrane::shell
