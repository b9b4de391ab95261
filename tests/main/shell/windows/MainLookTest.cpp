// The main window's looks: each control shows the colours, edge and font its properties name,
// and the controls inside it keep the window's own.

#include "main/shell/windows/MainLook.h"
#include "main/shell/ScreenLayout.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <utility>

using namespace kestrane::shell;

namespace {

class MainLookTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;

    QWidget window_;
    MainLook look_;
    QLabel* panel_ = nullptr; // a coloured, raised panel with a label inside
    QLabel* inner_ = nullptr;
    QLineEdit* edit_ = nullptr; // an edit on the panel

    void SetUp() override {
        window_.resize(300, 200);
        panel_ = new QLabel(&window_);
        panel_->setGeometry(10, 10, 200, 100);
        look_.apply(*panel_, 0x0000FF, kWhite, Bevel::Raised, 20, "plain", true);
        inner_ = new QLabel("inner", panel_);
        inner_->setGeometry(150, 70, 40, 20);
        edit_ = new QLineEdit(panel_);
        edit_->setGeometry(150, 40, 40, 20);
    }

    static QColor at(QWidget& w, int x, int y) { return w.grab().toImage().pixelColor(x, y); }
};

TEST_F(MainLookTest, AControlShowsItsOwnColoursEdgeAndFontButTheControlsInsideKeepTheWindows) {
    look_.restyleAll(window_);
    const QColor black(Qt::black);
    // The fill inside the edge, a light edge above and left, a dark one below and right.
    EXPECT_EQ(at(*panel_, 100, 30), QColor(255, 0, 0));
    EXPECT_GT(at(*panel_, 0, 0).green(), 100);
    EXPECT_GT(at(*panel_, 0, 50).green(), 100);
    EXPECT_LT(at(*panel_, 199, 99).red(), 100);
    EXPECT_LT(at(*panel_, 199, 50).red(), 100);
    EXPECT_EQ(panel_->contentsRect(), QRect(1, 1, 198, 98)) << "text keeps clear of the edge";
    EXPECT_EQ(panel_->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(panel_->font().pixelSize(), 20);
    EXPECT_TRUE(panel_->font().bold());
    // Nothing of the panel's look passes to what lies on it.
    EXPECT_EQ(inner_->palette().color(QPalette::WindowText), black);
    EXPECT_EQ(inner_->font().pixelSize(), 11);
    EXPECT_FALSE(inner_->font().bold());
    EXPECT_EQ(edit_->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(edit_->palette().color(QPalette::Text), black);
    EXPECT_EQ(at(window_, 161, 81), QColor(255, 0, 0)) << "the label inside shows the panel";
}

TEST_F(MainLookTest, ChangesShowAtOnceOnTheControlAlone) {
    look_.restyleAll(window_);
    look_.setBackground(*panel_, 0xFF0000);
    EXPECT_EQ(at(*panel_, 100, 30), QColor(0, 0, 255));
    EXPECT_EQ(panel_->property("tone").toString(), "cff0000");
    for (const auto& [colour, name] : {std::pair<ColourValue, const char*>{0x000000, "c000000"},
                                       {0x0A0B0C, "c0a0b0c"},
                                       {0xFFFFFF, "cffffff"}})
        EXPECT_EQ(MainLook::toneName(colour), name);
    EXPECT_GT(at(*panel_, 0, 0).green(), 100) << "a new tone keeps the edge";
    EXPECT_LT(at(*panel_, 199, 99).red(), 100);
    // An edit's tone is its text area's colour, at its first tone and at each one after.
    look_.setBackground(*edit_, 0x00FF00);
    look_.setBackground(*edit_, 0x0000FF);
    EXPECT_EQ(edit_->palette().color(QPalette::Base), QColor(255, 0, 0));
    look_.setInk(*panel_, kYellow);
    EXPECT_EQ(panel_->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(inner_->palette().color(QPalette::WindowText), QColor(Qt::black));
    look_.setBevel(*panel_, Bevel::None);
    EXPECT_EQ(at(*panel_, 0, 0), QColor(0, 0, 255));
    EXPECT_EQ(panel_->contentsRect(), panel_->rect());
    look_.clearBackground(*panel_);
    EXPECT_NE(at(window_, 110, 40), QColor(0, 0, 255)) << "the window shows through";
    // An ink the panel takes later still stays off the controls on it.
    look_.setInk(*panel_, kAqua);
    EXPECT_EQ(inner_->palette().color(QPalette::WindowText), QColor(Qt::black));
}

// The setters skip what a control has already: what it has must follow every way its look
// changes, or a colour given again after another would be skipped.
TEST_F(MainLookTest, AColourGivenAgainAfterAWholeLookOrANewControlStillShows) {
    look_.restyleAll(window_);
    look_.setInk(*panel_, kYellow);
    look_.setBevel(*panel_, Bevel::None);
    look_.apply(*panel_, 0x0000FF, kWhite, Bevel::Raised, 20, "plain", true);
    EXPECT_EQ(panel_->palette().color(QPalette::WindowText), QColor(Qt::white));
    look_.setInk(*panel_, kYellow);
    EXPECT_EQ(panel_->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    look_.setBevel(*panel_, Bevel::None);
    EXPECT_EQ(panel_->contentsRect(), panel_->rect());

    // Controls made where others were destroyed (the heap often gives the same place again)
    // start with no look of their own.
    for (int n = 0; n < 20; ++n) {
        auto* row = new QLabel("row", &window_);
        EXPECT_FALSE(row->property("tone").isValid());
        look_.setBackground(*row, 0x00FF00);
        look_.setInk(*row, kYellow);
        EXPECT_EQ(row->property("tone").toString(), MainLook::toneName(0x00FF00));
        EXPECT_EQ(row->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        delete row;
    }
}

TEST_F(MainLookTest, DisabledTextIsGreyUnlessTheControlTakesAnInk) {
    auto* plain = new QLabel("plain", &window_);
    look_.apply(*plain, std::nullopt, std::nullopt, Bevel::None, 12);
    look_.restyleAll(window_);
    panel_->setEnabled(false);
    plain->setEnabled(false);
    EXPECT_EQ(panel_->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(plain->palette().color(QPalette::Disabled, QPalette::WindowText),
              QColor(0x80, 0x80, 0x80));
}

TEST_F(MainLookTest, FontsFollowTheWindowsScale) {
    look_.restyleAll(window_);
    look_.setPermille(1500);
    look_.restyleAll(window_);
    EXPECT_EQ(panel_->font().pixelSize(), scaledLength(20, 1500));
    EXPECT_EQ(inner_->font().pixelSize(), scaledLength(11, 1500));
    EXPECT_EQ(window_.font().pixelSize(), scaledLength(11, 1500));
}

} // namespace
