/*
 * Builds the sound mixer window and stands between its widgets and the program's mixer object.
 * What the user chooses or moves goes straight to a mixer call, and the mixers answer through the
 * show methods, which fill the boxes, the slider, the mute box and the lists. Because those
 * answers change the same widgets that send the user's choices, the signals are blocked while they
 * are set, or an update would come back as a command. The constructor builds and connects the
 * widgets first and attaches the window to the mixers afterwards; the destructor detaches it.
 */
#include "utilities/tools/windows/SoundWindow.h"

#include "platform/widgets/FixedPitchFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrane::tools {

namespace {

// Replaces the entries of a box and marks one of them, counted from 0; -1 leaves the box with
// nothing chosen. Clearing the box and adding its first entry both change the current index by
// themselves, so without the blocker one refill would reach the mixers as several choices. Signals
// come back when the function returns.
void fill(QComboBox* box, const std::vector<std::string>& names, int selected) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (const auto& n : names)
        box->addItem(QString::fromStdString(n));
    box->setCurrentIndex(selected);
}

const char* const kAboutSoundcards =
    "<p>Every sound card of this PC has one mixer with two sides: <b>Playback</b> (what the card "
    "plays) and <b>Capture</b> (what it records). Each side's channels are the card's own "
    "controls.</p>"
    "<p>Choose a sound card, a side and a channel on the right: the fader sets that channel's "
    "volume (top is loudest) and the box mutes it. A channel without a volume or mute control "
    "says so.</p>"
    "<p>The list on the left shows every channel of every card with its volume (0 to 65535) and "
    "mute state. <i>Defaults</i> sets every side and every \"Wave\" channel of every card to the "
    "fader's level, unmuted.</p>";

} // namespace

// The program and its mixers are held by reference and must outlive the window, since the
// destructor still calls the mixers.
SoundWindow::SoundWindow(ToolsProgram& program, QWidget* parent)
    : QWidget(parent, Qt::Window), program_(program), mixers_(program.soundMixers()) {
    setObjectName("TSoundform");
    setWindowTitle("  Windows Sound Mixers");
    auto* outer = new QVBoxLayout(this);

    auto* menus = new QMenuBar(this);
    menus->setObjectName("MainMenu1");
    QMenu* file = menus->addMenu("&File");
    QAction* advancedItem = file->addAction("Get Advanced Sound Card Data");
    file->addAction("E&xit"); // has no action, as in the original window
    QMenu* refresh = menus->addMenu("&Refresh");
    QAction* scanItem = refresh->addAction("Scan for New Soundcards");
    QMenu* defaults = menus->addMenu("&Defaults");
    QAction* resetItem = defaults->addAction("Set all Wave Channels to Default settings");
    // This action and the next sit on the menu bar itself and not in a menu, so one click triggers
    // them.
    QAction* allItem = menus->addAction("Get All Volume Settings");
    QAction* aboutItem = menus->addAction("&About Soundcards");
    outer->setMenuBar(menus);

    auto* body = new QHBoxLayout;
    outer->addLayout(body);

    // The report, with the advanced listing and the help panel over it when they show.
    auto* left = new QWidget(this);
    // One cell: the panels lie over the report while they show.
    auto* stack = new QGridLayout(left);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* reportPanel = new QWidget(left);
    auto* reportLayout = new QVBoxLayout(reportPanel);
    reportLayout->setContentsMargins(0, 0, 0, 0);
    reportLayout->addWidget(
        new QLabel("List of Sound Card Resources (Volume and Mute settings)", reportPanel));
    report_ = new QListWidget(reportPanel);
    report_->setObjectName("ListBox1");
    report_->setFont(platform::fixedPitchFont());
    reportLayout->addWidget(report_);

    advanced_ = new QFrame(left);
    advanced_->setObjectName("advancedpnl");
    advanced_->setFrameShape(QFrame::Panel);
    // The panel shares its cell with the report, so it paints its own background; otherwise the
    // report's text would show through.
    advanced_->setAutoFillBackground(true);
    auto* advancedLayout = new QVBoxLayout(advanced_);
    advancedLayout->addWidget(new QLabel("List of Advanced Sound Card Settings", advanced_));
    advancedList_ = new QListWidget(advanced_);
    advancedList_->setObjectName("ListBox2");
    advancedList_->setFont(platform::fixedPitchFont());
    advancedLayout->addWidget(advancedList_);
    // A plain frame has no click signal, so the press that closes the panel is caught in
    // eventFilter.
    advanced_->installEventFilter(this);
    advanced_->hide();

    help_ = new QFrame(left);
    help_->setObjectName("helppnl");
    help_->setFrameShape(QFrame::Panel);
    help_->setAutoFillBackground(true);
    auto* helpLayout = new QGridLayout(help_);
    helpLayout->addWidget(new QLabel("<b>About Soundcards</b>", help_), 0, 0);
    auto* helpClose = new QToolButton(help_);
    helpClose->setObjectName("helpcloseimage");
    helpClose->setText("x");
    helpLayout->addWidget(helpClose, 0, 1, Qt::AlignRight);
    auto* helpText = new QTextEdit(help_);
    helpText->setObjectName("RichEdit1");
    helpText->setReadOnly(true);
    helpText->setHtml(kAboutSoundcards);
    helpLayout->addWidget(helpText, 1, 0, 1, 2);
    help_->hide();
    connect(helpClose, &QToolButton::clicked, help_, &QWidget::hide);

    stack->addWidget(reportPanel, 0, 0);
    stack->addWidget(advanced_, 0, 0);
    stack->addWidget(help_, 0, 0);
    body->addWidget(left, 1);

    // The chosen line's controls, in a narrow column: the report needs the room.
    auto* controls = new QWidget(this);
    controls->setFixedWidth(180);
    // The widgets below are created with the window as parent, but adding them to this layout
    // makes them children of the narrow column, so its fixed width holds for them too.
    auto* right = new QGridLayout(controls);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(new QLabel("List of Sound Cards", this), 0, 0, 1, 2);
    cards_ = new QComboBox(this);
    cards_->setObjectName("ComboBox3");
    right->addWidget(cards_, 1, 0, 1, 2);
    right->addWidget(new QLabel("Play / Record", this), 2, 0, 1, 2);
    destinations_ = new QComboBox(this);
    destinations_->setObjectName("ComboBox1");
    right->addWidget(destinations_, 3, 0, 1, 2);
    right->addWidget(new QLabel("Mixer Channels", this), 4, 0, 1, 2);
    channels_ = new QComboBox(this);
    channels_->setObjectName("ComboBox2");
    right->addWidget(channels_, 5, 0, 1, 2);
    volumeLabel_ = new QLabel("Volume", this);
    right->addWidget(volumeLabel_, 6, 0);
    volume_ = new QSlider(Qt::Vertical, this);
    volume_->setObjectName("TrackBar");
    // The value is a position and not a loudness: 0 is the loudest and 65535 the quietest.
    // moveVolume and resetOnRequest are given this position as it stands.
    volume_->setRange(0, 65535);
    volume_->setInvertedAppearance(true); // position 0 (the loudest) at the top
    volume_->setMinimumHeight(180);
    right->addWidget(volume_, 7, 0, Qt::AlignHCenter);
    noVolume_ = new QLabel("Cannot set volume", this);
    noVolume_->setObjectName("novolumelbl");
    noVolume_->hide();
    // The two "Cannot set" notes have rows of their own, 8 and 9, because a channel may lack both
    // controls and then both notes show together.
    right->addWidget(noVolume_, 8, 0, 1, 2);
    muteLabel_ = new QLabel("Mute/Select:", this);
    right->addWidget(muteLabel_, 6, 1);
    auto* muteBox = new QVBoxLayout;
    mute_ = new QCheckBox(this);
    mute_->setObjectName("CheckBox");
    muteCaption_ = new QLabel("Mute", this);
    muteBox->addWidget(mute_);
    muteBox->addWidget(muteCaption_);
    muteBox->addStretch();
    right->addLayout(muteBox, 7, 1);
    noMute_ = new QLabel("Cannot set mute/select", this);
    noMute_->setObjectName("nomutelbl");
    noMute_->hide();
    right->addWidget(noMute_, 9, 0, 1, 2);
    // The empty row 10 takes the spare height, which keeps the controls together at the top when
    // the window grows.
    right->setRowStretch(10, 1);
    body->addWidget(controls);

    // currentIndexChanged also fires when code changes the index, and passes -1 when a box becomes
    // empty. The refills in fill() therefore block it, and what arrives here is the user's choice.
    connect(cards_, &QComboBox::currentIndexChanged, this,
            [this](int i) { mixers_.chooseSoundCard(i); });
    connect(destinations_, &QComboBox::currentIndexChanged, this,
            [this](int i) { mixers_.chooseDestination(i); });
    connect(channels_, &QComboBox::currentIndexChanged, this,
            [this](int i) { mixers_.chooseChannel(i); });
    connect(volume_, &QSlider::valueChanged, this, [this](int p) { mixers_.moveVolume(p); });
    // clicked comes from the user's click and not from setChecked, unlike the slider's
    // valueChanged, which fires for code as well.
    connect(mute_, &QCheckBox::clicked, this, [this](bool on) { mixers_.setMute(on); });
    connect(advancedItem, &QAction::triggered, this, [this] {
        // The help panel is put away first, so that it doesn't cover the listing that
        // appendAdvanced brings up.
        help_->hide();
        mixers_.GetAdvancedSoundCardInfo();
    });
    connect(scanItem, &QAction::triggered, this, [this] { program_.scanForSoundCards(); });
    connect(resetItem, &QAction::triggered, this,
            [this] { mixers_.resetOnRequest(volume_->value()); });
    connect(allItem, &QAction::triggered, this, [this] { mixers_.GetAllVolumeSettings(); });
    connect(aboutItem, &QAction::triggered, this, [this] {
        advanced_->hide();
        help_->show();
        help_->raise();
    });

    // Attached after the widgets and connections exist, because from here on the mixers can call
    // the show methods, and these use the widget pointers without checking them.
    mixers_.attachView(*this);
    resize(kWidth, 460);
}

SoundWindow::~SoundWindow() {
    // Runs while the child widgets still exist, as they are deleted later by the base class. After
    // this the mixers hold no view that is about to disappear.
    mixers_.detachView();
}

void SoundWindow::showSoundCards(const std::vector<std::string>& names, int selected) {
    fill(cards_, names, selected);
}

void SoundWindow::showDestinations(const std::vector<std::string>& names, int selected) {
    fill(destinations_, names, selected);
}

void SoundWindow::showChannels(const std::vector<std::string>& names, int selected) {
    fill(channels_, names, selected);
}

// No value means that the channel has no volume control: the slider and its label give way to the
// note, and the hidden slider keeps its last position. With a value, the reverse is shown and the
// slider moves to it; setValue limits a number outside 0 to 65535 to the nearest end.
void SoundWindow::showVolume(std::optional<int> sliderPosition) {
    volume_->setVisible(sliderPosition.has_value());
    volumeLabel_->setVisible(sliderPosition.has_value());
    noVolume_->setVisible(!sliderPosition);
    if (sliderPosition) {
        // The window sets the slider itself: no write back to the card.
        const QSignalBlocker quiet(volume_);
        volume_->setValue(*sliderPosition);
    }
}

// Works like showVolume for the mute box. No value hides the box with both its labels and shows
// the note, while false is a real state: the box is visible and unchecked.
void SoundWindow::showMute(std::optional<bool> muted) {
    mute_->setVisible(muted.has_value());
    muteLabel_->setVisible(muted.has_value());
    muteCaption_->setVisible(muted.has_value());
    noMute_->setVisible(!muted);
    if (muted) {
        const QSignalBlocker quiet(mute_);
        mute_->setChecked(*muted);
    }
}

void SoundWindow::showReport(const std::vector<std::string>& lines) {
    report_->clear();
    for (const auto& line : lines)
        report_->addItem(QString::fromStdString(line));
}

// Adds below the lines already listed, unlike showReport, which starts afresh, so a listing may
// arrive in several calls. Each call, even one without lines, shows the panel and raises it above
// the other panels in the same cell.
void SoundWindow::appendAdvanced(const std::vector<std::string>& lines) {
    for (const auto& line : lines)
        advancedList_->addItem(QString::fromStdString(line));
    advanced_->show();
    advanced_->raise();
}

bool SoundWindow::eventFilter(QObject* watched, QEvent* event) {
    // A click on the advanced panel outside its list hides it.
    if (watched == advanced_ && event->type() == QEvent::MouseButtonPress)
        advanced_->hide();
    // The base class returns false, so the press isn't swallowed and still reaches the panel.
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrane::tools
