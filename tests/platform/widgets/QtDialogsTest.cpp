#include "platform/widgets/QtDialogs.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

using testsupport::testApplication;

TEST(QtDialogs, StationLineBreaksBecomeLineBreaks) {
    EXPECT_EQ(platform::QtDialogs::displayText("MESSAGE\n\r\n\r   text\n\r").toStdString(),
              "MESSAGE\n\n   text\n");
    EXPECT_EQ(platform::QtDialogs::displayText("a\r\nb\nc\rd").toStdString(), "a\nb\nc\nd");
    EXPECT_EQ(platform::QtDialogs::displayText("Caf\xC3\xA9").toStdString(), "Caf\xC3\xA9");
}

// With no screen (the offscreen platform the tests run on) nothing waits: every text is one line
// of the log, a question is answered No and a file dialog cancelled.
TEST(QtDialogs, WithNoScreenNothingWaitsAndEveryTextIsLogged) {
    testApplication();
    QApplication::setApplicationDisplayName("Kestrane-X");
    platform::QtDialogs dialogs;
    ASSERT_TRUE(dialogs.unattended());
    std::ostringstream log;
    dialogs.setLog(log);
    dialogs.message("could not create file\n\rWindows 10 Selection.txt");
    dialogs.notify("No contact");
    EXPECT_FALSE(dialogs.ask("Is this PC running Windows 10?"));
    // The question whose answer is kept: No is an answer, given at once.
    EXPECT_EQ(dialogs.answer("Is this PC running Windows 10?"), std::optional<bool>(false));
    EXPECT_EQ(dialogs.chooseFile("Pick a file", "/tmp"), std::nullopt);
    EXPECT_EQ(log.str(),
              "Kestrane-X message (no screen, not shown): could not create file | Windows 10 "
              "Selection.txt\n"
              "Kestrane-X notice (no screen, not shown): No contact\n"
              "Kestrane-X question (no screen, answered No): Is this PC running Windows 10?\n"
              "Kestrane-X question (no screen, answered No): Is this PC running Windows 10?\n"
              "Kestrane-X file dialog (no screen, cancelled): Pick a file\n");
}

// A box opens in the middle of the screen, however small and near the screen's corner the window
// it is raised over (the PC tools' start window, 180 x 400 at 25, 25): centred over such a
// window it would be pushed against the screen's left edge. Its OK, clicked through the box's
// own window, closes it.
TEST(QtDialogs, ABoxOpensInTheMiddleOfTheScreenAndItsOkClosesIt) {
    testApplication();
    QWidget small(nullptr, Qt::Window | Qt::FramelessWindowHint);
    small.setGeometry(25, 25, 180, 400);
    small.show();
    platform::QtDialogs dialogs(&small, true);

    QRect placed;
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = testsupport::openBox();
        ASSERT_NE(box, nullptr);
        placed = box->geometry();
        testsupport::clickBoxButton(box, QMessageBox::Ok);
        clicked = true;
    });
    dialogs.message("No mixer present in the system !");
    ASSERT_TRUE(clicked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "OK did not close the box";

    const QRect screen = small.screen()->availableGeometry();
    // Within a few pixels: the box may settle its size once more after it shows.
    EXPECT_LE(std::abs(placed.center().x() - screen.center().x()), 4) << placed.x();
    EXPECT_LE(std::abs(placed.center().y() - screen.center().y()), 4) << placed.y();
    EXPECT_GT(placed.left(), screen.left());
}

// Told the size of a larger screen's texts, the boxes take it: a message box and the list a
// format is picked from, which still returns the line picked.
TEST(QtDialogs, BoxesTakeTheTextSizeTheyAreGiven) {
    testApplication();
    platform::QtDialogs dialogs(nullptr, true);
    dialogs.setTextPixels(23);
    int messagePixels = 0;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = testsupport::openBox();
        ASSERT_NE(box, nullptr);
        messagePixels = QFontInfo(box->findChild<QLabel*>("qt_msgbox_label")->font()).pixelSize();
        testsupport::clickBoxButton(box, QMessageBox::Ok);
    });
    dialogs.message("No File Selected!");
    EXPECT_EQ(messagePixels, 23);

    int choicePixels = 0;
    QTimer::singleShot(0, [&] {
        auto* choice = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(choice, nullptr);
        choicePixels = QFontInfo(choice->font()).pixelSize();
        EXPECT_EQ(choice->textValue(), "MPEG Layer 3");
        choice->setTextValue("PCM");
        choice->accept();
    });
    EXPECT_EQ(dialogs.chooseItem("Format", {"PCM", "MPEG Layer 2", "MPEG Layer 3"}, 2),
              std::optional<std::size_t>(0));
    EXPECT_EQ(choicePixels, 23);
}

// The station's filters name a type and its patterns in pairs split by "|"; the file dialog
// takes them in its own form. A filter already in that form passes as it is.
TEST(QtDialogs, FileFiltersTakeTheFileDialogsForm) {
    struct Case {
        const char* given;
        const char* offered;
    };
    for (const Case& c : {
             Case{"Wave-Files(*.wav)|*.wav", "Wave-Files(*.wav)"},
             Case{"Wave-Files(*.wav)|*.wav|All files(*.*)|*.*",
                  "Wave-Files(*.wav);;All files(*.*)"},
             Case{"Audio|*.wav;*.mp3", "Audio (*.wav *.mp3)"},
             Case{"Text files (*.txt)|*.TXT", "Text files (*.txt)"},
             Case{"Sound files (*.wav;*.mp2)|*.wav;*.mp2", "Sound files (*.wav;*.mp2)"},
             Case{"Anything|", "Anything (*)"},
             Case{"Text files (*.txt)", "Text files (*.txt)"},
             Case{"", ""},
         })
        EXPECT_EQ(platform::QtDialogs::fileFilter(c.given).toStdString(), c.offered) << c.given;
}

// The open dialog offers the type it was asked for, chosen; its Cancel, clicked through the
// dialog's own window, closes it with nothing chosen.
TEST(QtDialogs, TheOpenDialogOffersTheTypeAskedFor) {
    testApplication();
    QWidget parent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    parent.setGeometry(0, 0, 800, 600);
    parent.show();
    platform::QtDialogs dialogs(&parent, true);

    QStringList offered;
    QString chosen;
    bool cancelled = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog is open";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* other = qobject_cast<QFileDialog*>(w))
                    other->reject();
            return;
        }
        offered = dialog->nameFilters();
        chosen = dialog->selectedNameFilter();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        testsupport::click(buttons->button(QDialogButtonBox::Cancel));
        cancelled = !dialog->isVisible();
        if (!cancelled)
            dialog->reject();
    });
    const auto file =
        dialogs.chooseFileOfType("Open Wave File", "*.wav", "Wave-Files(*.wav)|*.wav");
    EXPECT_EQ(file, std::nullopt);
    EXPECT_EQ(offered, QStringList{"Wave-Files(*.wav)"});
    EXPECT_EQ(chosen.toStdString(), "Wave-Files(*.wav)");
    EXPECT_TRUE(cancelled) << "Cancel did not close the dialog";
}

} // namespace
