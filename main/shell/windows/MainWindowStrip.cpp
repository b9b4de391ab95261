// The main window's bottom strip: MENU, the faders, the contact strip, Fade and Check Schedule,
// the station name, and the search controls with their held buttons.

#include "main/shell/windows/MainWindowParts.h"

#include "main/library/SearchKeyboard.h"
#include "main/library/windows/SearchPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace kestrane::shell {

using namespace frame;

// =============================================================================================
// The strip's controls at their design places.
// =============================================================================================

void MainWindow::buildBottomStrip() {
    auto* strip = make(pnlcenter_, "pnlBottomStrip", {0, kWorkHeight, 801, 64});
    look_.apply(*strip, kBlack, std::nullopt, Bevel::None);
    picture(strip, "Image165", Texture::Background);
    auto* menu = make(strip, "Label297", {6, 8, 90, 30}, "MENU");
    look_.apply(*menu, kButtonOff, kWhite, Bevel::Raised, 14, "plain", true);
    auto* faders = make(strip, "Panel193", {102, 8, 100, 30}, "Slide Faders");
    look_.apply(*faders, kButtonOff, kWhite, Bevel::Raised, 11, "plain", true);
    auto* about = make(strip, "Label650", {208, 8, 110, 30}, "About Ombrix");
    look_.apply(*about, std::nullopt, kWhite, Bevel::None, 11, "plain", true);
    auto* frame = make(strip, "Bevel77", {206, 6, 114, 34});
    look_.apply(*frame, std::nullopt, std::nullopt, Bevel::Lowered);
    frame->hide();
    frame->lower();
    auto* fade = make(strip, "Panel188", {326, 8, 60, 30}, "Fade");
    look_.apply(*fade, kButtonOff, kWhite, Bevel::Raised, 12, "plain", true);
    auto* check = make(strip, "lblCheckSchedule", {390, 8, 86, 30}, "Check Schedule");
    look_.apply(*check, kButtonOff, kWhite, Bevel::Raised, 9, "plain", true);
    check->setWordWrap(true);
    // The front "R" button: random play on and off, shown only in console mode.
    auto* frontRandom = make(strip, "frontrandombtn", {480, 8, 30, 30}, "R");
    look_.apply(*frontRandom, kSilver, kBlack, Bevel::Raised, 14, "plain", true);
    frontRandom->hide();
    auto* station = make(strip, "lblStationName", {514, 4, 96, 20});
    look_.apply(*station, std::nullopt, kAqua, Bevel::None, 14, "plain", true);
    // Under it, the time to the next timed event of the play list while automation runs.
    auto* timed = makeReadout(strip, "timedeventtimerlbl", {514, 25, 96, 17});
    look_.apply(*timed, std::nullopt, kAqua, Bevel::None, 12, "plain", true);
    timed->setToolTip("Time to the next timed event");
    // The search controls at the strip's right, level with its buttons: the keyboard search
    // panel with the field the operator types into, or (with "Keyboard search" off) the
    // on-screen keyboard the search panel lays there and along the strip's foot. A sort choice
    // opens one of them; the views that are no directory close it.
    auto* keyboard = make(strip, "pnlKeyboard", {kSearchLeft, 0, kDesignWidth - kSearchLeft, 45});
    look_.apply(*keyboard, kDarkBlue, std::nullopt, Bevel::Raised);
    keyboard->hide();
    // Every change of its text, typed or emptied by a sort choice, searches (Edit29Change).
    edit29_ =
        placed(new QLineEdit(keyboard), "edit29", QRect(5, 5, kDesignWidth - kSearchLeft - 10, 35));
    look_.apply(*edit29_, kWhite, kBlack, Bevel::None, 16, "plain", true);
    connect(edit29_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (searchKeyboard_)
            searchKeyboard_->searchFieldTyped(text.toStdString());
    });
}

// =============================================================================================
// The search screen's held buttons.
// =============================================================================================

void MainWindow::holdRepeatClick(int button) {
    if (searchKeyboard_) {
        switch (button) {
        case automation::kHoldSearch:
            searchKeyboard_->backspaceRepeat();
            searchPanel_->refresh();
            return;
        case automation::kHoldDirBack:
            searchKeyboard_->pageBack();
            return;
        case automation::kHoldDirForward:
            searchKeyboard_->pageForward();
            return;
        case automation::kHoldDirShift:
            // Holding the step button brings the step back to 1.
            searchKeyboard_->resetStep();
            showDirectoryStep();
            return;
        default:
            break;
        }
    }
    stepList(button);
}

void MainWindow::searchOptionsChanged() {
    // The field shows the PC-keyboard text the search kept (a run time is typed afresh).
    if (searchKeyboard_ && station_ && !station_->cartWall.searchFieldTakesRunTime() &&
        searchKeyboard_->keyboardText().empty() && !edit29_->text().isEmpty()) {
        const QSignalBlocker quiet(edit29_);
        edit29_->clear();
    }
    wallChanged();
}

void MainWindow::showDirectoryStep() {
    static_cast<QLabel*>(named("lblDirectoryShift"))
        ->setText(QString::number(searchKeyboard_ ? searchKeyboard_->dirPageStep() : 1));
}

bool MainWindow::libraryPressed(QWidget& control) {
    const QString name = control.objectName();
    int hold = -1;
    if (name == "pnlBackDirectory" || name == "pnlForwardDirectory") {
        look_.setBevel(control, Bevel::Lowered);
        const bool back = name == "pnlBackDirectory";
        hold = back ? automation::kHoldDirBack : automation::kHoldDirForward;
        if (back)
            searchKeyboard_->pageBack(); // pnlBackDirectoryClick
        else
            searchKeyboard_->pageForward(); // pnlForwardDirectoryClick
    } else if (name == "lblDirectoryShift" || name == "pnlDirectoryShift") {
        searchKeyboard_->cycleStep(); // pnlDirectoryShiftClick
        showDirectoryStep();
        hold = automation::kHoldDirShift;
    } else if (name == "pnlSearch") {
        searchKeyboard_->backspacePressed(); // pnlSearchClick
        searchPanel_->refresh();
        hold = automation::kHoldSearch;
    } else {
        return false;
    }
    if (station_)
        station_->clock.setHold(hold, true);
    return true;
}

} // namespace kestrane::shell
