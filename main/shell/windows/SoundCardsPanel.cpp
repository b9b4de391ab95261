/*
 * Builds the two sound-card panels and keeps them in step with the SoundCards object behind them.
 * Data comes in through one read-out: refresh() copies it into the controls and hands the same
 * read-out to the codec panel. Clicks go out as calls on SoundCards, carrying the selected row,
 * the entry's text or the typed frequency, and a changed read-out returns through
 * readoutChanged(). The panel attaches itself as the view once its controls exist and detaches in
 * its destructor, so the SoundCards object has to outlive it. Requests that concern the rest of
 * the window are passed on to an optional second view.
 */
#include "main/shell/windows/SoundCardsPanel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrane::shell {

namespace {

const char* const kSoundCardsStyle =
    "QFrame#soundcardpnl, QFrame#codecsilencepnl { background: #C0C0C0; border: 2px solid "
    "#404040; }"
    "QLabel#soundcardtitle, QLabel#codecsilencetitle { background: #000080; color: white; "
    "font-weight: bold; padding: 3px; }"
    "QPushButton#card1lbl, QPushButton#card2lbl { background: white; border: 1px solid #808080; "
    "text-align: left; padding: 2px 6px; }";

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// The help file's words without the rich-text markup (the box shows plain text).
QString plainFromRichText(const std::string& rtf) {
    QString s = text(rtf);
    // Text that does not start as RTF is returned untouched, so backslashes and braces in a plain
    // help file survive.
    if (!s.startsWith("{\\rtf"))
        return s;
    // Groups of the form {\*...} go first, while their braces still mark where they end; the
    // pattern takes a group that has no further braces inside.
    s.replace(QRegularExpression("\\{\\\\\\*[^{}]*\\}"), "");
    // Paragraph marks have to become line breaks before the next step, which would strip them like
    // any other control word. The word boundary keeps longer words that merely begin with \par out
    // of this match.
    s.replace(QRegularExpression("\\\\par[d]?\\b ?"), "\n");
    // Drops each remaining control word with its number and the one space that ends it. Traced
    // through all steps, "{\rtf1\b Hi\par there}" becomes "Hi", a line break and "there".
    s.replace(QRegularExpression("\\\\[a-zA-Z]+-?\\d* ?"), "");
    s.remove('{');
    s.remove('}');
    return s.trimmed();
}

// Refills a list and keeps the selection by row number, not by text: after a change in the device
// order the same row may name another device. With row 3 selected and two new items, nothing is
// selected afterwards and currentRow() is -1.
void fill(QListWidget* list, const std::vector<std::string>& items) {
    const int row = list->currentRow();
    list->clear();
    for (const auto& i : items)
        list->addItem(text(i));
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
}

QLabel* caption(const char* t, QWidget* parent) {
    auto* l = new QLabel(t, parent);
    l->setStyleSheet("font-weight: bold;");
    return l;
}

} // namespace

// --- the codec panel ----------------------------------------------------------------------------

CodecSilencePanel::CodecSilencePanel(SoundCards& sound, QWidget* parent) : QFrame(parent) {
    setObjectName("codecsilencepnl");
    setStyleSheet(kSoundCardsStyle);
    setFixedSize(420, 220);
    auto* title = new QLabel("Velmora Corvex codec test (silence sense)", this);
    title->setObjectName("codecsilencetitle");
    close_ = new QToolButton(this);
    close_->setObjectName("Image175");
    close_->setText("x");
    // The lambda holds a reference to the SoundCards object itself, which therefore must live as
    // long as the button can be clicked.
    connect(close_, &QToolButton::clicked, this, [&sound] { sound.closeCodecPanel(); });
    status_ = new QLabel(this);
    status_->setObjectName("codecstatuslbl");
    countdown_ = new QLabel(this);
    countdown_->setObjectName("Label612");
    devices_ = new QListWidget(this);
    devices_->setObjectName("codecdevicelistbox");

    auto* head = new QHBoxLayout;
    head->addWidget(title, 1);
    head->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(status_);
    layout->addWidget(countdown_);
    layout->addWidget(devices_, 1);
    // Starts hidden; from here on showReadout() decides the visibility.
    hide();
}

// Visibility is part of the read-out, so a panel hidden by other means comes back with the next
// read-out that still has codecPanelShown set.
void CodecSilencePanel::showReadout(const SoundCardsReadout& r) {
    status_->setText(text(r.codecStatus));
    countdown_->setText(text(r.codecCountdown));
    fill(devices_, r.silenceSenseList);
    close_->setVisible(r.codecCloseImageShown);
    setVisible(r.codecPanelShown);
}

// --- the Sound Cards panel ---------------------------------------------------------------------

SoundCardsPanel::SoundCardsPanel(SoundCards& sound, SoundCardsView* window, QWidget* parent)
    : QFrame(parent), sound_(sound), window_(window) {
    setObjectName("soundcardpnl");
    setStyleSheet(kSoundCardsStyle);
    setFixedSize(680, 500);

    auto* title = new QLabel("Sound Cards", this);
    title->setObjectName("soundcardtitle");
    close_ = new QToolButton(this);
    close_->setObjectName("Image53");
    close_->setText("x");
    connect(close_, &QToolButton::clicked, this, [this] { sound_.closeSoundCardsPanel(); });

    status_ = new QLabel(this);
    status_->setObjectName("soundcardstatuslbl");
    programCaption_ = new QLabel("Program sound card: ", this);
    programCaption_->setObjectName("programcaptionlbl");
    programCard_ = new QPushButton(this);
    programCard_->setObjectName("card1lbl");
    programCard_->setFlat(true);
    // The row is read at the moment of the click. With no selection -1 is passed on, so the assign
    // operations, like the test pulse below, have to cope with it.
    connect(programCard_, &QPushButton::clicked, this,
            [this] { sound_.assignProgramFromList(selectedPlayDevice()); });
    cueCard_ = new QPushButton(this);
    cueCard_->setObjectName("card2lbl");
    cueCard_->setFlat(true);
    connect(cueCard_, &QPushButton::clicked, this,
            [this] { sound_.assignCueFromList(selectedPlayDevice()); });

    playList_ = new QListWidget(this);
    playList_->setObjectName("soundcardslistbox");
    recordList_ = new QListWidget(this);
    recordList_->setObjectName("recordcardslistbox");

    autoAssign_ = new QPushButton("Auto-assign Sound Cards", this);
    autoAssign_->setObjectName("Button45");
    connect(autoAssign_, &QPushButton::clicked, this, [this] { sound_.autoAssignSoundCards(); });

    frequency_ = new QLineEdit("1000", this);
    frequency_->setObjectName("freqbox");
    frequency_->setMaximumWidth(70);
    pulse_ = new QPushButton("Start", this);
    pulse_->setObjectName("Button43");
    // The frequency goes over as typed, without a check or conversion here.
    connect(pulse_, &QPushButton::clicked, this,
            [this] { sound_.testPulse(selectedPlayDevice(), frequency_->text().toStdString()); });
    countdown_ = new QLabel(this);
    countdown_->setObjectName("countdownlbl");

    deviceList_ = new QListWidget(this);
    deviceList_->setObjectName("silencesenselistbox");
    // Follows the selection in the device list, not the device in use: the caption shows the
    // zero-based row, and no number when the row is -1. A refill through fill() also triggers it.
    connect(deviceList_, &QListWidget::currentRowChanged, this, [this](int row) {
        programCaption_->setText("Program sound card: " + (row >= 0 ? QString::number(row) : ""));
    });
    defaultPlay_ = new QPushButton("Set Windows Default Play Sound Card to Selected Card", this);
    defaultPlay_->setObjectName("SpeedButton10");
    // The two default-device buttons pass the entry's text instead of its row, and an empty string
    // when nothing is selected.
    connect(defaultPlay_, &QPushButton::clicked, this,
            [this] { sound_.setDefaultPlayFromList(selectedDeviceEntry()); });
    defaultRecord_ =
        new QPushButton("Set Windows Default Record Sound Card to Selected Card", this);
    defaultRecord_->setObjectName("Button15");
    connect(defaultRecord_, &QPushButton::clicked, this,
            [this] { sound_.setDefaultRecordFromList(selectedDeviceEntry()); });

    help_ = new QTextEdit(this);
    help_->setObjectName("soundcardhelpbox");
    help_->setReadOnly(true);

    auto* head = new QHBoxLayout;
    head->addWidget(title, 1);
    head->addWidget(close_);

    auto* cards = new QGridLayout;
    cards->addWidget(programCaption_, 0, 0);
    cards->addWidget(programCard_, 0, 1);
    cards->addWidget(new QLabel("Cue sound card: ", this), 1, 0);
    cards->addWidget(cueCard_, 1, 1);
    cards->setColumnStretch(1, 1);

    auto* lists = new QGridLayout;
    lists->addWidget(caption("Play Sound Cards", this), 0, 0);
    lists->addWidget(caption("Record Sound Cards", this), 0, 1);
    lists->addWidget(playList_, 1, 0);
    lists->addWidget(recordList_, 1, 1);

    countdown_->setMinimumWidth(80);
    auto* pulse = new QHBoxLayout;
    pulse->addWidget(autoAssign_);
    pulse->addSpacing(24);
    pulse->addWidget(new QLabel("Test tone (Hz):", this));
    pulse->addWidget(frequency_);
    pulse->addWidget(pulse_);
    pulse->addWidget(countdown_);
    pulse->addStretch(1);

    auto* devices = new QVBoxLayout;
    devices->addWidget(caption("Windows Sound Cards", this));
    devices->addWidget(deviceList_, 1);
    auto* defaults = new QVBoxLayout;
    defaults->addWidget(defaultPlay_);
    defaults->addWidget(defaultRecord_);
    defaults->addWidget(help_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(devices, 1);
    bottom->addLayout(defaults, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(status_);
    layout->addLayout(cards);
    layout->addLayout(lists, 2);
    layout->addLayout(pulse);
    layout->addLayout(bottom, 2);

    // The codec panel and the peak read-out are children of `parent`, not of this panel, so they
    // can show while this one is hidden and are not deleted with it. refresh() writes to both, so
    // they must exist for as long as read-outs arrive.
    codecPanel_ = new CodecSilencePanel(sound_, parent);
    cuePeak_ = new QPushButton(parent);
    cuePeak_->setObjectName("cuepeaklbl");
    cuePeak_->setFlat(true);
    connect(cuePeak_, &QPushButton::clicked, this, [this] { sound_.cueTestLevelClicked(); });
    cuePeak_->hide();

    hide();
    // Attached last: a call from SoundCards may reach refresh(), which uses all the read-out
    // controls created above.
    sound_.attachView(*this);
    refresh();
}

SoundCardsPanel::~SoundCardsPanel() {
    // Without this SoundCards would keep a reference to a destroyed view.
    sound_.detachView();
}

// Gives -1 when no play device is selected.
int SoundCardsPanel::selectedPlayDevice() const {
    return playList_->currentRow();
}

std::string SoundCardsPanel::selectedDeviceEntry() const {
    const auto* item = deviceList_->currentItem();
    return item ? item->text().toStdString() : std::string();
}

// Copies the whole read-out each time instead of tracking changes. The device list here and the
// one in the codec panel are both filled from silenceSenseList, so their rows match.
void SoundCardsPanel::refresh() {
    const SoundCardsReadout& r = sound_.readout();
    status_->setText(text(r.status));
    programCard_->setText(text(r.programCard));
    cueCard_->setText(text(r.cueCard));
    fill(playList_, r.playList);
    fill(recordList_, r.recordList);
    fill(deviceList_, r.silenceSenseList);
    countdown_->setText(text(r.countdown));
    autoAssign_->setEnabled(r.autoAssignEnabled);
    cuePeak_->setText(text(r.cuePeak));
    cuePeak_->setVisible(r.cuePeakShown);
    codecPanel_->showReadout(r);
}

void SoundCardsPanel::readoutChanged() {
    refresh();
}

void SoundCardsPanel::showSoundCardsPanel(const std::optional<std::string>& help) {
    // Refreshed before the count is tested, so that the first row is chosen from the current
    // devices. This replaces the selection fill() has just kept.
    refresh();
    if (playList_->count() > 0)
        playList_->setCurrentRow(0);
    // Without a help text the box keeps what it showed before.
    if (help)
        help_->setPlainText(plainFromRichText(*help));
    show();
    raise();
}

void SoundCardsPanel::hideSoundCardsPanel() {
    hide();
}

// This and the following calls concern the main window; without a `window` they do nothing.
void SoundCardsPanel::hideOpeningPanel() {
    if (window_)
        window_->hideOpeningPanel();
}

void SoundCardsPanel::showPanelsEnabled(bool enabled) {
    if (window_)
        window_->showPanelsEnabled(enabled);
}

void SoundCardsPanel::hideShadow() {
    if (window_)
        window_->hideShadow();
}

void SoundCardsPanel::showHint(const std::string& t) {
    if (window_)
        window_->showHint(t);
}

void SoundCardsPanel::clearUnitProgramLabel() {
    if (window_)
        window_->clearUnitProgramLabel();
}

// Qt stacks override cursors, so each call with true needs its own call with false: after two
// calls with true and one with false the wait cursor is still there.
void SoundCardsPanel::showHourglass(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    if (window_)
        window_->showHourglass(on);
}

} // namespace kestrane::shell
