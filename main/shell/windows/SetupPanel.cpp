#include "main/shell/windows/SetupPanel.h"

#include "main/links/BackupArchives.h"
#include "main/recording/RecorderSetup.h"
#include "main/schedules/windows/SchedulerScreen.h"
#include "main/shell/PowerUp.h"
#include "main/shell/windows/AboutWindow.h"
#include "main/shell/windows/AudioParametersPanel.h"
#include "main/shell/windows/MainWindow.h"
#include "platform/widgets/PathLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrane::shell {

namespace {
// The panels' looks; the headings' size and the check boxes' squares and round buttons follow the
// window's scale (%1: the heading's pixels, %2: the square's), as the window's own text does.
constexpr const char* kPanelStyle =
    "QFrame#pnlOptions, QFrame#passwordpnl { background: #2b2b2b; border: 2px outset #8a8a8a; }"
    "QLabel { color: white; }"
    "QLabel[button=\"true\"] { background: #800000; border: 2px outset #c04040; "
    "font-weight: bold; }"
    "QLabel[heading=\"true\"] { background: #000080; font-size: %1px; font-weight: bold; }"
    "QCheckBox { color: white; }"
    "QCheckBox::indicator { width: %2px; height: %2px; }"
    // The round buttons drawn by the sheet too, so that they grow as the squares do: a white
    // disc, black in its middle when chosen (%3: the disc's radius, %4: the gap to its caption).
    "QRadioButton { color: white; spacing: %4px; }"
    "QRadioButton::indicator { width: %2px; height: %2px; border: 1px solid #8a8a8a; "
    "border-radius: %3px; background: white; }"
    "QRadioButton::indicator:checked { background: qradialgradient(cx: 0.5, cy: 0.5, "
    "radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 black, stop: 0.5 black, stop: 0.56 white, "
    "stop: 1 white); }"
    "QLineEdit, QListWidget { background: white; color: black; }";
constexpr int kHeadingPx = 18;
constexpr int kCheckSquarePx = 13;
// The gap between a round button and its caption: the COM-port choice's buttons stand close.
constexpr int kRadioSpacingPx = 2;
constexpr const char* kLockedPlaceholder = "(password set: type to change, empty to remove)";
} // namespace

SetupPanel::SetupPanel(MainWindow& mainWindow, SetupScreen& screen, ModeSwitches& modes)
    : QFrame(mainWindow.centralArea()), mainWindow_(mainWindow), screen_(screen), modes_(modes) {
    scale_ = mainWindow.screenScale() > 0 ? mainWindow.screenScale() : 1.0;
    setObjectName("pnlOptions");
    setStyleSheet(panelStyle());
    setGeometry(0, 0, s(560), s(444));

    title_ = label(this, "lblOptionsTitle", 0, 0, 560, 28, "Ombrix Setup");
    title_->setProperty("heading", true);
    title_->setAlignment(Qt::AlignCenter);
    button(this, "tabBasicSetup", 8, 32, 110, 20, "Basic Setup");
    button(this, "tabSoundCards", 122, 32, 110, 20, "Sound Cards");
    auto* close = button(this, "Image18", 528, 2, 26, 24, "X");
    close->setToolTip("close the setup screen and save");

    tavrin_ = check("CheckBox2", 12, 60, "Tavrin mode");
    test_ = check("CheckBox1", 12, 84, "Test mode");
    windows10_ = check("CheckBox6", 12, 108, "Windows 10 mode");
    priority_ = check("CheckBox4", 12, 132, "Hi Windows Priority");
    airTest_ = check("CheckBox5", 12, 156, "Enable Air Test");
    classic_ = check("classicinoutcheckbox", 12, 180, "Classic Intro/extro");

    // The two paths have two lines each: a long path breaks after its separators (and takes a
    // smaller size where it needs more), shown whole beside the buttons that change it.
    label(this, "Label495x", 12, 262, 140, 20, "Audio library folder:");
    audiofiledirmemo_ = pathLabel("audiofiledirmemo", 150, 262, 330, 28);
    dirlengthpnl_ = label(this, "dirlengthpnl", 484, 262, 60, 20, "");
    button(this, "changeaudiodirbtn", 150, 292, 200, 20, "Change Audio Directory");
    button(this, "Label792", 356, 292, 120, 20, "Load Directory");
    // The week-schedule file that loads and saves use, and its "Browse".
    label(this, "Label496x", 12, 316, 140, 20, "Schedule file:");
    schedpathmemo_ = pathLabel("schedpathmemo", 150, 316, 326, 28);
    button(this, "pnlKN4SchedPath", 480, 316, 64, 20, "Browse");
    button(this, "pnlRecordingOptions", 436, 238, 116, 22, "Record Options");
    buildRecordOptions();
    // The library size the window's creation gave ("Library size = N files"): made with the
    // main window, shown here; a click counts the library folder's files now.
    if (auto* size = mainWindow.findChild<QLabel*>("Label662")) {
        size->setParent(this);
        size->setGeometry(s(12), s(208), s(230), s(22));
        size->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        size->show();
        size->installEventFilter(this);
    }
    button(this, "Label320", 250, 208, 160, 22, "Software Revisions");
    buildRevisionsPanel();
    buildSoundCardsPage();
    // The satellite channels that own a whole bank of the unit's logic (3 to 6): kept as typed
    // until the setup is saved, which limits it and writes "Full Service Sat Channels.txt".
    label(this, "Label562", 12, 236, 150, 22, "Full logic channels:");
    fulllogicbox_ = new QLineEdit(this);
    fulllogicbox_->setObjectName("fulllogicbox");
    fulllogicbox_->setGeometry(s(164), s(236), s(40), s(22));
    fulllogicbox_->setMaxLength(3);
    label(this, "Label563", 208, 236, 60, 22, "(3-6)");
    // The console option: while it is on, the right menu's CONSOLE button opens the console
    // port window.
    console_ = check("consolecheckbox", 290, 236, "Console");
    console_->resize(s(130), console_->height());
    connect(fulllogicbox_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (recordOptions)
            recordOptions->fulllogicbox = typed.toStdString();
    });

    label(this, "Label520", 12, 348, 130, 20, "Setup password:");
    enterpasswordbox_ = new QLineEdit(this);
    enterpasswordbox_->setObjectName("enterpasswordbox");
    enterpasswordbox_->setEchoMode(QLineEdit::Password);
    enterpasswordbox_->setGeometry(s(146), s(348), s(330), s(20));
    connect(enterpasswordbox_, &QLineEdit::textEdited, this, [this] { passwordEdited_ = true; });

    playModeButton_ = button(this, "pnlOptionsPlayList", 12, 376, 160, 28, "CART MACHINES");
    button(this, "soundcardsbtn", 180, 376, 116, 28, "Sound Cards");
    setSound_ = button(this, "setsoundbtn", 302, 376, 116, 28, "Set Sound");
    button(this, "Label781", 424, 376, 120, 28, "PC Config");
    button(this, "Label388", 12, 410, 176, 28, "Create Backup ZIP file");
    button(this, "Label389", 194, 410, 176, 28, "Create Velmora ZIP file");
    button(this, "Label557", 376, 410, 168, 28, "FTP Send");

    label(this, "Label491", 250, 60, 140, 18, "Source names:");
    namelistbox_ = new QListWidget(this);
    namelistbox_->setObjectName("namelistbox");
    namelistbox_->setGeometry(s(250), s(78), s(140), s(124));
    label(this, "Label493", 400, 60, 140, 18, "Satellite jocks:");
    jocknamebox_ = new QListWidget(this);
    jocknamebox_->setObjectName("jocknamebox");
    jocknamebox_->setGeometry(s(400), s(78), s(150), s(124));
    // The edit boxes that take the keys of a name being edited: one pixel under their lists'
    // corner, so that they hold the focus while the list shows the name as it is typed.
    nameeditbox_ = nameEditBox("nameeditbox", *namelistbox_);
    jocknameeditbox_ = nameEditBox("jocknameeditbox", *jocknamebox_);
    for (QListWidget* list : {namelistbox_, jocknamebox_}) {
        list->setFocusPolicy(Qt::NoFocus);
        list->viewport()->installEventFilter(this);
    }

    connect(test_, &QCheckBox::clicked, this, [this](bool on) { modes_.testModeClicked(on); });
    connect(tavrin_, &QCheckBox::clicked, this, [this] { modes_.tavrinClicked(); });
    connect(windows10_, &QCheckBox::clicked, this, [this] { modes_.windows10Clicked(); });
    connect(priority_, &QCheckBox::clicked, this, [this] { modes_.priorityClicked(); });
    connect(airTest_, &QCheckBox::clicked, this, [this] { modes_.airTestClicked(); });
    connect(classic_, &QCheckBox::clicked, this, [this] { modes_.classicInOutClicked(); });
    connect(console_, &QCheckBox::clicked, this, [this] { modes_.consoleOptionClicked(); });
    hide();

    // The password panel.
    passwordpnl_ = new QFrame(mainWindow.centralArea());
    passwordpnl_->setObjectName("passwordpnl");
    passwordpnl_->setStyleSheet(panelStyle());
    passwordpnl_->setGeometry(0, 0, s(300), s(110));
    auto* heading = label(passwordpnl_, "Label519", 0, 0, 300, 26, "Enter Password:");
    heading->setProperty("heading", true);
    passwordbox_ = new QLineEdit(passwordpnl_);
    passwordbox_->setObjectName("passwordbox");
    passwordbox_->setEchoMode(QLineEdit::Password);
    passwordbox_->setGeometry(s(20), s(40), s(220), s(24));
    passwordbox_->installEventFilter(this);
    button(passwordpnl_, "Image28", 248, 40, 40, 24, "OK");
    passwordpnl_->hide();

    // focusbtn: takes the keyboard from the password box before a wrong password is told, so
    // that the key closing the message goes nowhere. It lies under the centre panel, out of
    // sight and out of reach of the mouse.
    focusbtn_ = new QPushButton(mainWindow.centralArea());
    focusbtn_->setObjectName("focusbtn");
    focusbtn_->setFlat(true);
    focusbtn_->setFocusPolicy(Qt::StrongFocus);
    focusbtn_->setGeometry(0, 0, 1, 1);
    focusbtn_->lower();

    for (QLabel* b : findChildren<QLabel*>())
        if (b->property("button").toBool())
            b->installEventFilter(this);
    audiofiledirmemo_->installEventFilter(this);
    for (QLabel* b : passwordpnl_->findChildren<QLabel*>())
        if (b->property("button").toBool())
            b->installEventFilter(this);

    screen_.attachView(*this);
    modes_.attachView(*this);
    showChecks(modes_.checks());
    // The PC-only set-up may have run before the panel was made.
    if (modes_.values().modePCOnly)
        showPcOnlySetup();
    refreshNames();
}

SetupPanel::~SetupPanel() {
    screen_.detachView();
    modes_.detachView();
    delete focusbtn_.data();
}

QLineEdit* SetupPanel::nameEditBox(const char* name, QListWidget& list) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setGeometry(list.x(), list.y(), 1, 1);
    box->stackUnder(&list);
    box->installEventFilter(this);
    // Escape here undoes the line's edit: it does not close the screen.
    box->setProperty("ownsEscape", true);
    return box;
}

NameListKind SetupPanel::kindOf(const QObject* control) const {
    return control == jocknamebox_ || control == jocknameeditbox_ ||
                   control == jocknamebox_->viewport()
               ? NameListKind::JockNames
               : NameListKind::SourceTitles;
}

void SetupPanel::nameKeyReleased(QLineEdit& box, int qtKey) {
    // The keys by the codes the list's editing knows them by; any other key (0 here: a Qt key
    // code such as "." or "(" would read as one of those codes) adds what it typed.
    static constexpr std::pair<int, int> kCodes[] = {
        {Qt::Key_Escape, 27}, {Qt::Key_Delete, 46}, {Qt::Key_Backspace, 8}, {Qt::Key_Up, 38},
        {Qt::Key_Down, 40},   {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}};
    int key = 0;
    for (const auto& [qt, code] : kCodes)
        if (qt == qtKey)
            key = code;
    const std::string typed = box.text().toStdString();
    box.clear();
    modes_.nameKey(kindOf(&box), key, typed); // jocknameeditboxKeyUp, nameeditboxKeyUp
}

int SetupPanel::s(int units) const {
    return static_cast<int>(std::lround(units * scale_));
}

QString SetupPanel::panelStyle() const {
    return QString(kPanelStyle)
        .arg(s(kHeadingPx))
        .arg(s(kCheckSquarePx))
        .arg((s(kCheckSquarePx) + 2) / 2)
        .arg(s(kRadioSpacingPx));
}

QLabel* SetupPanel::label(QWidget* parent, const char* name, int x, int y, int w, int h,
                          const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(s(x), s(y), s(w), s(h));
    return l;
}

QLabel* SetupPanel::button(QWidget* parent, const char* name, int x, int y, int w, int h,
                           const QString& text) {
    auto* b = label(parent, name, x, y, w, h, text);
    b->setProperty("button", true);
    b->setAlignment(Qt::AlignCenter);
    return b;
}

platform::PathLabel* SetupPanel::pathLabel(const char* name, int x, int y, int w, int h) {
    auto* l = new platform::PathLabel(this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(s(x), s(y), s(w), s(h));
    return l;
}

QCheckBox* SetupPanel::check(const char* name, int x, int y, const QString& text) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(name);
    c->setGeometry(s(x), s(y), s(220), s(22));
    return c;
}

bool SetupPanel::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == nameeditbox_ || watched == jocknameeditbox_) &&
        event->type() == QEvent::KeyRelease) {
        auto* box = static_cast<QLineEdit*>(watched);
        nameKeyReleased(*box, static_cast<QKeyEvent*>(event)->key());
        return true;
    }
    if ((watched == namelistbox_->viewport() || watched == jocknamebox_->viewport()) &&
        event->type() == QEvent::MouseButtonRelease) {
        // namelistboxClick, jocknameboxClick: the line under the mouse taken for editing, its
        // edit box given the keys.
        const NameListKind kind = kindOf(watched);
        QListWidget* list = kind == NameListKind::JockNames ? jocknamebox_ : namelistbox_;
        QLineEdit* box = kind == NameListKind::JockNames ? jocknameeditbox_ : nameeditbox_;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = list->indexAt(mouse->position().toPoint());
        const int row = at.isValid() ? at.row() : list->currentRow();
        modes_.nameLineClicked(kind, row);
        box->clear();
        box->setFocus(Qt::MouseFocusReason);
        return false;
    }
    if (watched == passwordbox_ && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const std::string typed = passwordbox_->text().toStdString();
            passwordbox_->clear();
            screen_.passwordByEnter(typed); // passwordboxKeyUp
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const QString name = watched->objectName();
    if (name == "Image28") {
        const std::string typed = passwordbox_->text().toStdString();
        passwordbox_->clear();
        screen_.passwordByPicture(typed); // Image28Click
    } else if (name == "Image18") {
        closeByPicture();
    } else if (name == "pnlOptionsPlayList") {
        screen_.togglePlayMode(); // pnlOptionsPlayListClick
    } else if (name == "pnlRecordingOptions") {
        toggleRecordOptions(); // pnlRecordingOptionsClick
    } else if (name == "pnlRecordingFormat" || name == "Panel84") {
        if (voiceTrackFormat)
            voiceTrackFormat->choose(); // pnlRecordingFormatClick
    } else if (name == "changeaudiodirbtn") {
        screen_.changeAudioDirectory(); // pnlKN4SchedPathClick
    } else if (name == "audiofiledirmemo") {
        screen_.reportLibraryPath(); // audiofiledirmemoClick
    } else if (name == "Label662") {
        screen_.reportLibraryFileCount(); // Label662Click
    } else if (name == "Label320") {
        // Label320Click: the revisions centred on the setup page.
        revpnl_->move((width() - revpnl_->width()) / 2, (height() - revpnl_->height()) / 2);
        revpnl_->raise();
        revpnl_->show();
    } else if (name == "Image174") {
        revpnl_->hide(); // Image174Click
    } else if (name == "tabBasicSetup" || name == "tabSoundCards") {
        showPage(name == "tabSoundCards");
    } else if (name == "pgmoutputbox" || name == "cueoutputbox") {
        outputBoxClicked(*static_cast<QLabel*>(watched));
    } else if (name == "Label792") {
        screen_.loadDirectoryLabel(); // Label792Click
    } else if (name == "pnlKN4SchedPath") {
        screen_.browseScheduleFile(); // pnlKN4SchedPathClick
    } else if (name == "soundcardsbtn") {
        if (soundCards)
            soundCards->openSoundCardsPanel();
    } else if (name == "setsoundbtn") {
        if (audioParameters)
            audioParameters->openPanel();
    } else if (name == "Label781") {
        mainWindow_.openPcToolsPanel(); // Label781Click
    } else if (name == "Label388") {
        if (archives)
            archives->createBackupOnRequest();
    } else if (name == "Label389") {
        if (archives)
            archives->createSupportArchiveOnRequest();
    } else if (name == "Label557") {
        if (archives)
            archives->sendSupportArchiveOnRequest();
    } else {
        return false;
    }
    return true;
}

void SetupPanel::buildRecordOptions() {
    // The recording page takes the place of the folder page, from under the size label down to
    // the password, beside and below its own "Record Options" button (kept in front of it).
    recoptionspnl_ = new QFrame(this);
    recoptionspnl_->setObjectName("recoptionspnl");
    recoptionspnl_->setGeometry(s(8), s(236), s(544), s(110));
    recoptionspnl_->setStyleSheet("QFrame#recoptionspnl { border: none; }"
                                  "QFrame[group=\"true\"] { border: 1px solid #8a8a8a; }");
    // The five numbered groups: a caption above a row of controls.
    const auto group = [this](const char* name, const char* caption, int x, int y, int w,
                              int h = 34) {
        auto* frame = new QFrame(recoptionspnl_);
        frame->setObjectName(name);
        frame->setProperty("group", true);
        frame->setGeometry(s(x), s(y), s(w), s(h));
        auto* title = label(frame, (std::string(name) + "lbl").c_str(), 4, 0, w - 8, 14, caption);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        title->setStyleSheet("color: aqua;");
        return frame;
    };
    QFrame* level = group("recgrp1", "1) RECORD LEVEL", 0, 0, 206, 40);
    QFrame* timed = group("recgrp2", "2) TIMED RECORD SETUP", 210, 0, 214, 40);
    QFrame* voice = group("recgrp3", "3) VOICE TRACK RECORD SETUP", 0, 41, 544);
    QFrame* format = group("recgrp4", "4) RECORD FORMAT", 0, 76, 206);
    QFrame* segment = group("recgrp5", "5) SEGMENT RECORD", 210, 76, 334);

    struct Box {
        QFrame* group;
        const char* label;
        const char* labelName;
        const char* name;
        int x, labelWidth, boxWidth;
        std::string SetupOptions::*option; // null: the box is not stored
        const char* initial;
    };
    const Box boxes[] = {
        {level, "Record Trigger level:", "lblRecTrigLevel", "mskRecordingOptionsRecTrigLevel", 4,
         128, 66, &SetupOptions::mskRecordingOptionsRecTrigLevel, ""},
        {timed, "Timed Record Window\n(length in 10th of secs)", "trecwindowsizelbl",
         "trecwindowsizebox", 4, 144, 56, &SetupOptions::trecwindowsizebox, ""},
        {voice, "Voice Track Length:", "lblVTruntime", "mskRecordingOptionsVTruntime", 4, 118, 58,
         &SetupOptions::mskRecordingOptionsVTruntime, ""},
        {voice, "Voice Track Intro time:", "mskRecordingOptionsVTintrolbl",
         "mskRecordingOptionsVTintro", 186, 138, 40, &SetupOptions::mskRecordingOptionsVTintro, ""},
        {voice, "Voice Track Extro time:", "mskRecordingOptionsVTextrolbl",
         "mskRecordingOptionsVTextro", 370, 130, 40, &SetupOptions::mskRecordingOptionsVTextro, ""},
        {segment, "Voice Track Length:", "mskRecordingOptionsVTTimeToWaitlbl",
         "mskRecordingOptionsVTTimeToWait", 4, 118, 58, nullptr, "01:00.0"},
    };
    for (const Box& b : boxes) {
        const bool twoLines = std::string_view(b.label).find('\n') != std::string_view::npos;
        auto* caption =
            label(b.group, b.labelName, b.x, 12, b.labelWidth, twoLines ? 28 : 20, b.label);
        if (twoLines) {
            // Two lines in the row of one: the group's smaller type.
            QFont f = caption->font();
            f.setPixelSize(std::max(1, s(8)));
            caption->setFont(f);
        }
        auto* box = new QLineEdit(b.group);
        box->setObjectName(b.name);
        box->setGeometry(s(b.x + b.labelWidth + 2), s(twoLines ? 17 : 14), s(b.boxWidth), s(18));
        box->setText(b.initial);
        if (!b.option)
            continue;
        const auto option = b.option;
        connect(box, &QLineEdit::textEdited, this, [this, option](const QString& text) {
            if (recordOptions)
                recordOptions->*option = text.toStdString();
        });
        recordBoxes_.emplace_back(box, option);
    }
    // The voice tracks' record format, for the rest of the run: the format panel and its
    // button both open the chooser.
    auto* formatPanel = button(format, "Panel84", 4, 14, 60, 18, "");
    formatPanel->setPixmap(
        formatPanel->style()->standardIcon(QStyle::SP_MediaVolume).pixmap(s(14)));
    button(format, "pnlRecordingFormat", 68, 14, 132, 18, "Select Format");
    recoptionspnl_->hide();
}

void SetupPanel::buildRevisionsPanel() {
    revpnl_ = new QFrame(this);
    revpnl_->setObjectName("revpnl");
    revpnl_->setGeometry(0, 0, s(360), s(120));
    revpnl_->setStyleSheet("QFrame#revpnl { background: #2b2b2b; border: 2px outset #8a8a8a; }");
    auto* heading = label(revpnl_, "revtitlelbl", 0, 0, 360, 26, "Software Revisions");
    heading->setProperty("heading", true);
    heading->setAlignment(Qt::AlignCenter);
    button(revpnl_, "Image174", 330, 2, 26, 22, "X");
    label(revpnl_, "revversionlbl", 16, 40, 330, 22,
          QString("Kestrane-Ombrix  %1,  %2").arg(kVersionText, kVersionDate));
    label(revpnl_, "revqtlbl", 16, 66, 330, 22, QString("Qt %1").arg(qVersion()));
    revpnl_->hide();
}

namespace {
// The page's own colour and the mark of a chosen output box.
constexpr const char* kOutputBoxStyle = "QLabel { background: %1; color: %2; border: 1px solid "
                                        "#8a8a8a; padding-left: 4px; }";
QString outputBoxStyle(bool marked) {
    return QString(kOutputBoxStyle).arg(marked ? "white" : "#2b2b2b", marked ? "black" : "white");
}
} // namespace

void SetupPanel::buildSoundCardsPage() {
    soundCardsPage_ = new QFrame(this);
    soundCardsPage_->setObjectName("soundcardspage");
    soundCardsPage_->setGeometry(s(4), s(56), s(552), s(200));
    soundCardsPage_->setStyleSheet("QFrame#soundcardspage { background: #2b2b2b; }");
    label(soundCardsPage_, "soundcardspagelbl", 8, 4, 300, 20, "Sound Cards");
    label(soundCardsPage_, "pgmoutputlbl", 8, 30, 110, 22, "Program output:");
    programOutput_ = label(soundCardsPage_, "pgmoutputbox", 120, 30, 420, 22, "");
    label(soundCardsPage_, "cueoutputlbl", 8, 58, 110, 22, "Cue output:");
    cueOutput_ = label(soundCardsPage_, "cueoutputbox", 120, 58, 420, 22, "");
    for (QLabel* box : {programOutput_, cueOutput_}) {
        box->setStyleSheet(outputBoxStyle(false));
        box->setProperty("marked", false);
        box->installEventFilter(this);
    }
    label(soundCardsPage_, "pagedeviceslbl", 8, 86, 110, 22, "Play devices:");
    // A click in the list chooses nothing: the Sound Cards panel assigns the devices.
    pageDevices_ = new QListWidget(soundCardsPage_);
    pageDevices_->setObjectName("soundcardpagelist");
    pageDevices_->setGeometry(s(120), s(86), s(420), s(106));
    pageDevices_->setSelectionMode(QAbstractItemView::NoSelection);
    soundCardsPage_->hide();
}

void SetupPanel::showPage(bool soundCards) {
    if (soundCards) {
        // The devices and the two outputs as the sound set-up last left them.
        const SoundCardsReadout none;
        const SoundCardsReadout& r = this->soundCards ? this->soundCards->readout() : none;
        programOutput_->setText(QString::fromStdString(r.programCard));
        cueOutput_->setText(QString::fromStdString(r.cueCard));
        pageDevices_->clear();
        if (this->soundCards)
            for (const auto& name : this->soundCards->GetPlaySoundCardNamesAsStringList())
                pageDevices_->addItem(QString::fromStdString(name));
        // The page takes the whole screen below the tabs, whatever rows other windows added.
        soundCardsPage_->setGeometry(s(4), s(56), width() - s(8), height() - s(60));
        soundCardsPage_->raise();
    }
    soundCardsPage_->setVisible(soundCards);
}

void SetupPanel::outputBoxClicked(QLabel& box) {
    // The clicked box turns white and the other takes the page's colour; a white box clicked
    // goes back to the page's colour.
    const bool mark = !box.property("marked").toBool();
    for (QLabel* b : {programOutput_, cueOutput_}) {
        const bool marked = b == &box && mark;
        b->setProperty("marked", marked);
        b->setStyleSheet(outputBoxStyle(marked));
    }
}

void SetupPanel::closeByPicture() {
    screen_.closeSetup(passwordBoxEntry()); // Image18Click
    showFullLogicChannels();                // as the save limited it
}

void SetupPanel::toggleRecordOptions() {
    // The rows the record options take the place of: the folder paths, and the full-logic and
    // console row that their first groups would otherwise be drawn over.
    const char* pathPage[] = {"Label495x", "audiofiledirmemo", "dirlengthpnl",  "changeaudiodirbtn",
                              "Label792",  "Label496x",        "schedpathmemo", "pnlKN4SchedPath",
                              "Label562",  "fulllogicbox",     "Label563",      "consolecheckbox"};
    const bool showRecording = recoptionspnl_->isHidden();
    for (const char* name : pathPage)
        if (auto* w = findChild<QWidget*>(name))
            w->setVisible(!showRecording);
    if (showRecording) {
        const SetupOptions defaults;
        const SetupOptions& values = recordOptions ? *recordOptions : defaults;
        for (auto& [box, option] : recordBoxes_)
            box->setText(QString::fromStdString(values.*option));
        recoptionspnl_->raise();
    }
    recoptionspnl_->setVisible(showRecording);
    // Its button lies in the page's corner, in front of it.
    if (auto* toggle = findChild<QWidget*>("pnlRecordingOptions"))
        toggle->raise();
}

// ---- the setup screen's view ---------------------------------------------------------------

void SetupPanel::showMainMenu(bool shown) {
    if (!shown)
        mainWindow_.hideMainMenu();
}

void SetupPanel::showPasswordPanel(bool shown) {
    passwordbox_->clear();
    if (shown == !passwordpnl_->isHidden())
        return;
    mainWindow_.Openpanel(*passwordpnl_);
    if (shown)
        passwordbox_->setFocus();
}

void SetupPanel::showSetupScreen(bool shown) {
    if (shown == !isHidden())
        return;
    if (shown) {
        // Power-up reads the name lists after the panel was made; the PC-only set-up may have
        // come after the parts of the page that other windows add.
        refreshNames();
        showFullLogicChannels();
        showPage(false); // the page "Basic Setup"
        // The time-setting panel left open closes with it.
        if (QWidget* timePanel = findChild<QWidget*>("settimepnl"))
            timePanel->hide();
        if (modes_.values().modePCOnly)
            showPcOnlySetup();
    }
    mainWindow_.Openpanel(*this);
    if (shown && freedHeight_ > 0) {
        // A page closed up keeps its top where the whole page has it: its title bar and close
        // control stay clear of the Sound Cards panel that opens over the page's middle.
        const int up = std::min(y(), freedHeight_ / 2);
        move(x(), y() - up);
        if (QWidget* shadow =
                parentWidget()->findChild<QWidget*>("pnlschadow", Qt::FindDirectChildrenOnly))
            shadow->move(shadow->x(), shadow->y() - up);
    }
}

void SetupPanel::showFullLogicChannels() {
    if (!recordOptions || fulllogicbox_->hasFocus())
        return;
    const QString value = QString::fromStdString(recordOptions->fulllogicbox);
    if (fulllogicbox_->text() != value)
        fulllogicbox_->setText(value);
}

void SetupPanel::focusHiddenButton() {
    focusbtn_->setFocus(Qt::OtherFocusReason);
}

void SetupPanel::showLibraryFolder(const std::string& folder, const std::string& lengthText) {
    audiofiledirmemo_->setPath(QString::fromStdString(folder));
    dirlengthpnl_->setText(QString::fromStdString(lengthText));
}

void SetupPanel::showPasswordBox(bool locked) {
    // The password is never shown: the box is empty, with a note while a lock is set.
    enterpasswordbox_->clear();
    enterpasswordbox_->setPlaceholderText(locked ? kLockedPlaceholder : "");
    passwordEdited_ = false;
}

PasswordBoxEntry SetupPanel::passwordBoxEntry() const {
    return {passwordEdited_, enterpasswordbox_->text().toStdString()};
}

void SetupPanel::closeForProgramClose() {
    screen_.closeSetup(passwordBoxEntry(), SetupFile::Caller::Close);
}

void SetupPanel::showPlayModeCaption(const std::string& caption) {
    playModeButton_->setText(QString::fromStdString(caption));
}

void SetupPanel::showLibraryWindow() {
    mainWindow_.showLibraryScreen();
}

void SetupPanel::showMainWindowOn(const std::string& screen) {
    mainWindow_.showOnScreen(screen);
}

void SetupPanel::openAddress(const std::string& address) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void SetupPanel::programEnded() {
    // The shutdown steps have run; the event loop ends once this click has returned.
    QTimer::singleShot(0, qApp, &QApplication::quit);
}

// ---- the modes' view -------------------------------------------------------------------------

void SetupPanel::showChecks(const ModeChecks& c) {
    tavrin_->setChecked(c.tavrin);
    test_->setChecked(c.test);
    windows10_->setChecked(c.windows10);
    priority_->setChecked(c.highPriority);
    airTest_->setChecked(c.airTest);
    classic_->setChecked(c.classicInOut);
    console_->setChecked(c.console);
}

void SetupPanel::showPcOnlySetup() {
    title_->setText("Ombrix PC Setup");
    for (QWidget* w :
         std::initializer_list<QWidget*>{test_, tavrin_, windows10_, priority_, airTest_,
                                         namelistbox_, jocknamebox_, setSound_})
        w->hide();
    // What needs the interface unit or the console elsewhere on the main window: the unit's
    // panels and the games view's button, the switcher's source names and channel count, the
    // satellite jocks, the links' "Time Sync" and "Serial Ports" and the sound-card page's
    // console controls. "Keyboard search" and "Uppercase Search" stay: they are the way to the
    // on-screen keys on every PC; so does "Special List Events" of the new-event panel.
    static constexpr const char* kHardwareControls[] = {
        "pgpnl",           "eventsbtnpnl",  "opencorvexpnlbtn", "satindicatorpnl", "Label491",
        "nameeditbox",     "Label562",      "Label563",         "fulllogicbox",    "Label493",
        "jocknameeditbox", "CheckBox8",     "Label556",         "Panel24",         "docklbl",
        "Button45",        "SpeedButton10", "Button15",         "Panel61"};
    for (const char* name : kHardwareControls)
        for (QWidget* w : mainWindow_.findChildren<QWidget*>(name))
            w->hide();
    // The sound-card list takes the room the console controls leave.
    for (QWidget* list : mainWindow_.findChildren<QWidget*>("soundcardslistbox"))
        if (!list->property("pcOnlyHeight").toBool()) {
            list->setProperty("pcOnlyHeight", true);
            list->resize(list->width(), list->height() * 2);
        }
    closeUpEmptyBands();
}

void SetupPanel::closeUpEmptyBands() {
    // The bands of the page that shown controls cover, top to bottom. A gap taller than a
    // control row is room left by hidden controls: it closes to the spacing of a row, and
    // every control under it (shown or not, so the record options panel stays with the paths
    // it replaces) moves up. Run again, it finds nothing more to close.
    const int widestSpacing = s(24);
    const int rowSpacing = s(8);
    std::vector<std::pair<int, int>> covered;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && !child->isWindow() && child->height() > 1)
            covered.emplace_back(child->y(), child->y() + child->height());
    std::sort(covered.begin(), covered.end());
    int bottom = 0;
    int shift = 0;
    std::vector<std::pair<int, int>> moves; // (from this y down, up by)
    for (const auto& [top, end] : covered) {
        if (top - bottom > widestSpacing) {
            shift += top - bottom - rowSpacing;
            moves.emplace_back(top, shift);
        }
        bottom = std::max(bottom, end);
    }
    if (moves.empty())
        return;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        int up = 0;
        for (const auto& [from, by] : moves)
            if (child->y() >= from)
                up = by;
        if (up > 0)
            child->move(child->x(), child->y() - up);
    }
    resize(width(), height() - shift);
    freedHeight_ += shift;
}

void SetupPanel::showSchedulePath(const std::string& file) {
    schedpathmemo_->setPath(QString::fromStdString(file));
}

void SetupPanel::showAffinity(const std::string& text, bool white) {
    if (aboutWindow)
        aboutWindow->showAffinity(text, white);
}

void SetupPanel::showNameList(NameListKind kind, const std::vector<std::string>& lines,
                              int selected) {
    // The lines as the editing left them; a list whose length changed is filled anew.
    QListWidget* list = kind == NameListKind::JockNames ? jocknamebox_ : namelistbox_;
    const QSignalBlocker block(list);
    if (list->count() != static_cast<int>(lines.size())) {
        list->clear();
        for (const auto& line : lines)
            list->addItem(QString::fromStdString(line));
    } else {
        for (int i = 0; i < list->count(); ++i) {
            const QString text = QString::fromStdString(lines[static_cast<std::size_t>(i)]);
            if (list->item(i)->text() != text)
                list->item(i)->setText(text);
        }
    }
    list->setCurrentRow(selected);
}

void SetupPanel::refreshNames() {
    for (auto kind : {NameListKind::SourceTitles, NameListKind::JockNames})
        showNameList(kind, modes_.nameLines(kind), modes_.selectedName(kind));
}

namespace {
// Every control of that name under `root` (a window, or nothing yet) shown or hidden.
void setShown(QWidget* root, const char* name, bool shown) {
    if (!root)
        return;
    for (QWidget* w : root->findChildren<QWidget*>(name))
        w->setVisible(shown);
}
} // namespace

void SetupPanel::showTestControls(bool shown, bool developerButton) {
    // The main window's test controls: the two test strips with the automation test screen's
    // opener and the list's test picture, and the escape help's key read-out; the developer's
    // clear-and-stop button only with "Zarvik.txt". The Library Manager's test picture.
    for (const char* name : {"Panel140", "Panel144", "panel65", "Image110", "Label622"})
        setShown(&mainWindow_, name, shown);
    setShown(&mainWindow_, "Button72", developerButton);
    mainWindow_.showTestMode(shown);
    setShown(libraryWindow, "Image75", shown);
}

void SetupPanel::showAirPcControls() {
    mainWindow_.schedulerScreen().showAirPcControls(true);
    setShown(&mainWindow_, "satindicatorpnl", true);
}

void SetupPanel::showDelayBoxes(const std::string&, const std::string&) {
    // The delays' boxes are on the audio-parameter panel, which reads them from the modes.
    for (auto* panel : mainWindow_.findChildren<AudioParametersPanel*>())
        panel->showDelays();
}

void SetupPanel::showConsoleMode(bool randomListPlay) {
    title_->setText(links::consoleModeTexts::kSetupTitle);
    // The setup options and the interface unit's settings console operation has no use for.
    for (QWidget* w : std::initializer_list<QWidget*>{test_, tavrin_, windows10_, airTest_,
                                                      classic_, namelistbox_, jocknamebox_})
        w->hide();
    static constexpr const char* kUnused[] = {
        // the switcher source names, the full-logic channels and the satellite jocks
        "Label491", "nameeditbox", "Label562", "Label563", "fulllogicbox", "Label493",
        "jocknameeditbox",
        // the links' row: the time sync and the call letters
        "CheckBox8", "settimepnl", "callletterlbl", "callletterbox",
        // the unit's status button "B", its two port indicators and its status lamps (a click
        // on either indicator would search the PC's ports for the unit, the console's among
        // them)
        "opencorvexpnlbtn", "pnlComInd", "dockpnl", "corvexstatuspnl", "pgpnl", "sourceindLED",
        // the sound-card assignment buttons of the Sound Cards panel
        "Button45", "SpeedButton10", "Button15",
        // the on-air options of the library's dates, rotations and search
        "chkStartKillDate", "chkCartRotation", "chkRandomCartRot", "chkKeyboard", "chkUpperCase",
        // the game panel's opener on the new-event panel: a console station plays no games
        "Label386", "Image42", "Panel195"};
    for (const char* name : kUnused)
        setShown(&mainWindow_, name, false);
    // The Library Manager without its music categories, song card, file naming, dates and
    // intro and extro.
    static constexpr const char* kLibraryUnused[] = {
        "musiccatbtn", "SpeedButton29", "songcardlbl", "catbox2",   "fieldlbl4",  "MaskEdit4",
        "fieldlbl5",   "MaskEdit5",     "fieldlbl9",   "MaskEdit9", "fieldlbl11", "MaskEdit11"};
    for (const char* name : kLibraryUnused)
        setShown(libraryWindow, name, false);
    // The front "R" button shows with the "Random List Play" box.
    setShown(&mainWindow_, "frontrandombtn", randomListPlay);
    closeUpEmptyBands();
}

void SetupPanel::showModesOfStation(bool airPc, bool consoleMode, bool randomListPlay) {
    showTestControls(modes_.values().testOn, modes_.developerButton());
    if (airPc)
        showAirPcControls();
    if (modes_.values().modePCOnly)
        showPcOnlySetup();
    if (consoleMode)
        showConsoleMode(randomListPlay);
}

} // namespace kestrane::shell
