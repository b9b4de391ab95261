/*
 * Builds the music log report window and keeps it in step with the MusicReportForm it was given.
 * Clicks go one way: the two date boxes are copied into the form by datesEdited(), then the form
 * is asked to find a log or create the report. Results come back the other way through
 * showReport(), which rewrites the dates, the list and the count from the form's state. The window
 * keeps no report data of its own. The form is held by reference, attached at the end of the
 * constructor and detached in the destructor, so it has to outlive the window.
 */
#include "main/links/windows/MusicLogWindow.h"
#include "platform/widgets/FixedPitchFont.h"
#include "platform/widgets/OwnWindows.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kestrane::links {

namespace {

// Shown to the operator in the read-only box at the bottom. It quotes the menu and button
// captions, so a caption changed in the constructor has to be changed here too.
constexpr const char* kInstructions =
    "Type the first and the last day of the report as MM/DD/YY and click Create Report: the "
    "songs played in those days are listed newest first, from the music artist log in the "
    "KestraneSetup folder. The log is rolled over after 15,000 songs into the folder Music "
    "Artist Logs; to report from one of those, choose Music Logs - Find MusicArtistLog. Save "
    "Report to File writes the list as a text file.";

// The mask admits digits only and keeps the slashes in place. "_" marks an unfilled position and
// is left out of text(), so an untouched box reads "//" and a full one, for example, "07/14/08".
// The box belongs to its parent, which deletes it.
QLineEdit* dateBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask("99/99/99;_");
    box->setMaxLength(8);
    box->setFixedWidth(90);
    return box;
}

} // namespace

MusicLogWindow::MusicLogWindow(automation::MusicReportForm& form, QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form) {
    setObjectName("TBMIform");
    setWindowTitle("  VELMORA BMI MUSIC LOG GENERATOR");
    resize(620, 520);
    // No close box of its own: with no window manager, Escape closes it.
    platform::closeOnEscape(*this);
    auto* layout = new QVBoxLayout(this);

    auto* menus = new QMenuBar(this);
    auto* file = menus->addMenu("File");
    file->addAction("About this Software", this, [this] {
        QMessageBox::information(this, windowTitle(),
                                 "Velmora BMI music log generator\nVersion 1.0\n"
                                 "Revision date 7-14-2008");
    });
    auto* logs = menus->addMenu("Music Logs");
    // The dates are handed over first, so the form works with what the boxes show at the click.
    logs->addAction("Find MusicArtistLog", this, [this] {
        datesEdited();
        form_.findMusicArtistLog();
    });
    layout->setMenuBar(menus);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel("Start date:", this));
    start_ = dateBox(this, "MaskEdit1");
    dates->addWidget(start_);
    dates->addSpacing(16);
    dates->addWidget(new QLabel("End date:", this));
    end_ = dateBox(this, "MaskEdit2");
    dates->addWidget(end_);
    dates->addStretch();
    auto* create = new QPushButton("Create Report", this);
    create->setObjectName("Button2");
    dates->addWidget(create);
    layout->addLayout(dates);

    auto* header = new QLabel("DATE      TIME       TITLE                            ARTIST", this);
    header->setObjectName("Label4");
    // One font rule serves both the header and the list: the column words are placed with spaces,
    // so they stand over the report's columns only while both use the same fixed-pitch font and
    // size.
    const QString mono = platform::fixedPitchFamilyRule() + " font-size: 9pt;";
    header->setStyleSheet(mono);
    layout->addWidget(header);
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    list_->setStyleSheet(mono);
    list_->setUniformItemSizes(true);
    layout->addWidget(list_, 1);

    auto* bottom = new QHBoxLayout;
    count_ = new QLabel(this);
    count_->setObjectName("Label3");
    bottom->addWidget(count_);
    bottom->addStretch();
    auto* save = new QPushButton("Save  Report to File", this);
    save->setObjectName("Button3");
    bottom->addWidget(save);
    layout->addLayout(bottom);

    auto* memo = new QPlainTextEdit(kInstructions, this);
    memo->setObjectName("Memo1");
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setFixedHeight(70);
    layout->addWidget(memo);

    // editingFinished is not emitted while a date is incomplete under the mask, so the click
    // copies both boxes itself before the report is made.
    connect(create, &QPushButton::clicked, this, [this] {
        datesEdited();
        form_.createReport();
    });
    connect(save, &QPushButton::clicked, this, [this] { form_.saveReport(); });
    connect(start_, &QLineEdit::editingFinished, this, [this] { datesEdited(); });
    connect(end_, &QLineEdit::editingFinished, this, [this] { datesEdited(); });

    // Attached only now, because showReport() writes to the boxes, the list and the count label,
    // which must all exist by then.
    form_.attachView(*this);
    form_.resetDates();
}

MusicLogWindow::~MusicLogWindow() {
    form_.detachView();
}

void MusicLogWindow::datesEdited() {
    form_.setStartDate(start_->text().toStdString());
    form_.setEndDate(end_->text().toStdString());
}

// On a 1024 x 768 screen the 620 x 520 window goes to (202, 124). Without a primary screen the
// position stays as it is and no move is made.
void MusicLogWindow::open() {
    QPoint at = pos();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        at = QPoint((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    if (at != pos())
        move(at);
    show();
    raise();
    activateWindow(); // its keys (Escape) reach it with no window manager too
}

// Setting the text from code does not emit editingFinished, so filling the boxes here does not
// call back into the form.
void MusicLogWindow::showReport() {
    start_->setText(QString::fromStdString(form_.startDate()));
    end_->setText(QString::fromStdString(form_.endDate()));
    list_->clear();
    for (const auto& line : form_.lines())
        list_->addItem(QString::fromStdString(line));
    count_->setText(QString::fromStdString(form_.countText()));
}

} // namespace kestrane::links
