/*
 * Builds the panel for making a new event and links it to a NewEventPanel and that panel's event
 * manager, reached through boxes(). Typing, clicks and list choices are passed to these two, and
 * they answer through the view methods, which fill the boxes, open the popup list or show and hide
 * the panel. The event's fields live in the event manager; the widgets only display them and pass
 * edits back. The pointer events_ is null until attach() and again after detach(), and the
 * handlers check it before use.
 */
#include "main/schedules/windows/NewEventWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace kestrane::schedules {

namespace sc = screencolour;

namespace {

// The panel's design place in the working area (800 x 600 units): at the top left the layout
// table gives it; it opens over the cart rows of the right half (the frame places it).
constexpr QRect kNewEventPanel(435, 37, 386, 470);

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

NewEventWindow::NewEventWindow(QWidget& centre, PanelLook& look) : ScreenControls(centre, look) {
    // The panel is a Qt child of the centre widget, not of this object. Positions of the controls
    // below are in design units relative to their own parent, so those inside Panel119 count from
    // that strip's corner.
    neweventpnl_ = designed(new QLabel(&centre), "neweventpnl", kNewEventPanel);
    look_.paint(*neweventpnl_, sc::kPanel, std::nullopt, Edge::Raised);
    QLabel* p = neweventpnl_;
    label(p, "neweventtitle", {6, 4, 250, 18}, "New Event", sc::kWhite, 12, true);
    auto* close = button(p, "closeeventpnlbtn", {358, 4, 22, 18}, "X", 11);
    look_.setBackground(*close, sc::kRed);
    close->setToolTip("Close the new-event panel");

    // The kinds of event.
    label(p, "speciallistlbl", {6, 26, 150, 11}, "Event kind", sc::kWhite, 8);
    kindList_ = designed(new QListWidget(p), "SPECIALLISTBOX", QRect(6, 38, 150, 190));
    look_.paint(*kindList_, sc::kWhite, sc::kBlack, Edge::Flat, 8);
    kindList_->setToolTip("click to select an Event");
    // Only the row number is passed on, so the lines must stay in the order in which showKinds()
    // received them.
    connect(kindList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (events_)
            events_->kindChosen(kindList_->row(item)); // SPECIALLISTBOXClick
    });

    // The boxes, in the roles of the event manager's.
    label(p, "lblb1", {162, 26, 70, 11}, "Cart no", sc::kWhite, 8);
    label(p, "lblb5", {236, 26, 36, 11}, "Type", sc::kWhite, 8);
    label(p, "lblb4", {276, 26, 70, 11}, "Length", sc::kWhite, 8);
    b1_ = box("b1", {162, 38, 70, 18}, 8);
    // The filter catches key releases, mouse releases and the pointer entering this box; see
    // eventFilter(). The other boxes report only their edits.
    b1_->installEventFilter(this);
    b5_ = box("b5", {236, 38, 36, 18}, 1);
    b4_ = box("b4", {276, 38, 70, 18}, 7);
    label(p, "lblb2", {162, 60, 218, 11}, "Title", sc::kWhite, 8);
    b2_ = box("b2", {162, 72, 218, 18}, 26);
    label(p, "lblb3", {162, 94, 218, 11}, "Text", sc::kWhite, 8);
    b3_ = box("b3", {162, 106, 218, 18}, 35);
    label(p, "lblb6", {162, 128, 50, 11}, "In", sc::kWhite, 8);
    label(p, "lblb7", {216, 128, 50, 11}, "Out", sc::kWhite, 8);
    b6_ = box("b6", {162, 140, 50, 18}, 4);
    b7_ = box("b7", {216, 140, 50, 18}, 4);
    commandbtn_ = button(p, "neweventcommandbtn", {270, 140, 24, 18}, "?", 9);
    commandbtn_->setToolTip("The escape sequences a serial string may hold");
    commandbtn_->hide();
    label(p, "lblb8", {162, 162, 60, 11}, "Trigger", sc::kWhite, 8);
    label(p, "lblb9", {226, 162, 120, 11}, "Timed start", sc::kWhite, 8);
    b8_ = button(p, "b8", {162, 174, 60, 18}, "None", 9);
    look_.setBackground(*b8_, sc::kWhite);
    look_.setInk(*b8_, sc::kBlack);
    b9_ = box("b9", {226, 174, 100, 18}, 10);
    // The text has exactly the 10 characters that the box allows. Setting it from code does not
    // emit textEdited, so it does not reach boxEdited().
    b9_->setText("00:00:00.0");
    // Pairs each line edit with the event field it shows. The trigger b8 is missing because it is
    // a button, not a line edit; showEvent() sets its caption separately.
    eventBoxes_ = std::make_unique<EventBoxes>(
        look_, std::initializer_list<std::pair<QLineEdit*, EventBox>>{{b1_, EventBox::Cart},
                                                                      {b2_, EventBox::Title},
                                                                      {b3_, EventBox::Text},
                                                                      {b4_, EventBox::Length},
                                                                      {b5_, EventBox::Type},
                                                                      {b6_, EventBox::In},
                                                                      {b7_, EventBox::Out},
                                                                      {b9_, EventBox::TimedStart}});
    foundCart_ = label(p, "neweventfoundlbl", {162, 196, 218, 14}, "", sc::kAqua, 8);

    // The button with its two halves: the event into the play list, and the game lists.
    auto* panel119 = designed(new QLabel(p), "Panel119", QRect(6, 234, 346, 34));
    look_.paint(*panel119, sc::kButton, std::nullopt, Edge::Raised);
    // Icon and caption are separate buttons placed side by side: 2 + 28 = 30 is where the caption
    // starts. Both names lead to the same action in clicked().
    auto* image16 = button(panel119, "Image16", {2, 2, 28, 30}, "+", 14);
    look_.setBackground(*image16, 0x008000);
    auto* load = button(panel119, "Label464", {30, 2, 160, 30}, "Load Event to Play List", 9);
    load->setToolTip("Put the event into the play list at the selected line");
    auto* image42 = button(panel119, "Image42", {192, 2, 28, 30}, ">", 14);
    look_.setBackground(*image42, sc::kPurple);
    auto* games = button(panel119, "Label386", {220, 2, 124, 30}, "Special List Events", 9);
    games->setToolTip("Show the ball-game lists");
    // Its "?": the main window shows and hides what special list events are.
    auto* question = label(p, "Panel195", {354, 234, 26, 34}, "?", sc::kWhite, 12, true);
    question->setAlignment(Qt::AlignCenter);
    look_.setBackground(*question, sc::kButton);
    look_.setEdge(*question, Edge::Raised);

    // The audio-event list hangs here while the panel shows.
    listArea_ = designed(new QLabel(p), "neweventlistpnl", QRect(6, 272, 374, 194));
    look_.paint(*listArea_, sc::kPanel, std::nullopt, Edge::Flat);

    // The list that opens under a box: category songs, switcher sources, the two triggers.
    popup_ = designed(new QListWidget(p), "neweventlistbox", QRect(162, 56, 150, 120));
    look_.paint(*popup_, sc::kWhite, sc::kBlack, Edge::Flat, 8);
    popup_->hide();
    connect(popup_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (events_)
            events_->boxes().listLineChosen(popup_->row(item));
    });
    // Hidden directly and not through showPanel(), which needs escape_ and would report a change
    // through shownChanged.
    neweventpnl_->hide();
    escape_ = std::make_unique<EscapeWatch>(*neweventpnl_, [this] {
        if (events_)
            events_->close();
    });
}

// The escape watch goes first, since its callback uses this object. Detaching then stops the panel
// and the event manager from holding a view that no longer exists.
NewEventWindow::~NewEventWindow() {
    escape_.reset();
    detach();
}

QWidget& NewEventWindow::panel() {
    return *neweventpnl_;
}

QWidget& NewEventWindow::listArea() {
    return *listArea_;
}

QLineEdit* NewEventWindow::box(const char* name, QRect design, int maxLength) {
    auto* b = designed(new QLineEdit(neweventpnl_), name, design);
    look_.paint(*b, sc::kWhite, sc::kBlack, Edge::Flat, 9);
    b->setMaxLength(maxLength);
    // textEdited is emitted for the user's typing but not for setText(), so filling a box from
    // code does not count as an edit.
    connect(b, &QLineEdit::textEdited, this, [this, b] { boxEdited(*b); });
    return b;
}

// events_ is set before the views are attached, because showKinds() and showEvent() read it should
// they be called during the attaching.
void NewEventWindow::attach(NewEventPanel& panel) {
    events_ = &panel;
    panel.boxes().attachView(*this);
    panel.attachView(*this);
}

// Undoes attach() in reverse order. A repeated call returns at once.
void NewEventWindow::detach() {
    if (!events_)
        return;
    events_->detachView();
    events_->boxes().detachView();
    events_ = nullptr;
}

// --- the panel ----------------------------------------------------------------------------------

void NewEventWindow::showPanel(bool shown) {
    if (!neweventpnl_)
        return;
    // Must be read before setVisible(). A hidden panel asked to show gives true == true, a change;
    // one already shown gives false == true, no change. isHidden() tells the panel's own state
    // even while its parent is not on screen, which isVisible() would not.
    const bool changed = neweventpnl_->isHidden() == shown;
    neweventpnl_->setVisible(shown);
    escape_->watch(shown);
    // Showing raises the panel even if it was already open. Hiding also closes the popup, which
    // would otherwise come back with the panel the next time.
    if (shown)
        neweventpnl_->raise();
    else
        popup_->hide();
    // Reported last, when the panel and the escape watch already have their new state, and only
    // for a real change.
    if (changed && shownChanged)
        shownChanged(shown);
}

void NewEventWindow::showKinds(const std::vector<std::string>& captions) {
    kindList_->clear();
    for (const auto& caption : captions)
        kindList_->addItem(q(caption));
    // Clearing the list lost the marked row, so the current event is shown again to mark its kind.
    // This call passes false for the command button, which hides the "?".
    if (events_)
        showEvent(events_->boxes().kind(), events_->boxes().fields, events_->boxes().editable(),
                  events_->boxes().triggerFixed(), false);
}

// --- the boxes ----------------------------------------------------------------------------------

void NewEventWindow::showEvent(const std::string& kind, const EventFields& fields,
                               const EventEditable& editable, bool triggerFixed,
                               bool commandButton) {
    // While this flag is set, boxEdited() ignores changes, so values being displayed are not
    // written back as if typed.
    showing_ = true;
    // The kind the boxes hold is marked in the list; a cart picked in the audio list is none
    // of the list's.
    const int row = events_ ? events_->lineOfKind(kind) : -1;
    // A row of -1 removes the mark. setCurrentRow() does not emit itemClicked, so marking a kind
    // here does not choose it again.
    if (kindList_->currentRow() != row)
        kindList_->setCurrentRow(row);
    eventBoxes_->show(fields, editable);
    b8_->setText(q(fields.trigger));
    b8_->setEnabled(!triggerFixed);
    commandbtn_->setVisible(commandButton);
    showing_ = false;
}

// An open popup is closed first, so asking for None or Kinds simply leaves it closed.
void NewEventWindow::showList(OpenList open, const std::vector<std::string>& lines) {
    popup_->hide();
    QWidget* under = nullptr;
    switch (open) {
    case OpenList::Songs:
    case OpenList::Sources:
        under = b1_;
        break;
    case OpenList::Triggers:
        under = b8_;
        break;
    case OpenList::Kinds: // the kinds are listed on the panel itself
    case OpenList::None:
        return;
    }
    popup_->clear();
    for (const auto& line : lines)
        popup_->addItem(q(line));
    // The list opens under its box, inside the panel.
    QWidget& p = *neweventpnl_;
    // The popup is a child of the panel, so the lower left corner of the box is converted to panel
    // coordinates.
    const QPoint at = under->mapTo(&p, QPoint(0, under->height()));
    // Qt returns -1 as the row size of an empty list; the minimum of 12 keeps the height positive.
    const int rowHeight = std::max(12, popup_->sizeHintForRow(0));
    // The list grows with its lines until it would pass the panel's bottom. At design size, under
    // b1 (38 + 18 = 56), the limit is 470 - 56 - 2 = 412: ten rows of 14 take 144, while forty
    // would need 564 and are cut to 412 and scroll.
    const int height =
        std::min(rowHeight * static_cast<int>(lines.size()) + 4, p.height() - at.y() - 2);
    const int width = std::max(under->width(), popup_->sizeHintForColumn(0) + 24);
    // A wide list moves left to stay inside the right edge. At design size a width of 260 under b1
    // gives min(162, 386 - 260 - 2) = 124.
    popup_->setGeometry(std::min(at.x(), p.width() - width - 2), at.y(), width, height);
    popup_->raise();
    popup_->show();
}

void NewEventWindow::showFoundCart(const std::string& cart) {
    foundCart_->setText(q(cart));
}

// The text is dropped if no showHintLine callback has been set.
void NewEventWindow::showHint(const std::string& text) {
    if (showHintLine)
        showHintLine(text);
}

// With all the text selected, the next key typed replaces the old cart number.
void NewEventWindow::selectCartText() {
    b1_->selectAll();
}

void NewEventWindow::boxEdited(QLineEdit& b) {
    if (!events_ || showing_)
        return;
    eventBoxes_->typed(b, events_->boxes().fields);
}

// --- clicks and keys ------------------------------------------------------------------------

bool NewEventWindow::eventFilter(QObject* watched, QEvent* event) {
    // The handled cases return false, so the line edit still processes the event itself. Without
    // an attached panel, the base class decides.
    if (watched == b1_ && events_) {
        EventManager& boxes = events_->boxes();
        switch (event->type()) {
        case QEvent::KeyRelease: {
            // Each key searches the library for the typed cart (an existing cart's kind); Enter
            // takes the cart found into the box.
            const int key = static_cast<QKeyEvent*>(event)->key();
            // On release the typed character is already in the box, so the search sees the full
            // text. Escape is left out because it changes no text and would only repeat the
            // search.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                boxes.takeFoundCart();
            else if (key != Qt::Key_Escape)
                boxes.cartTyped(boxText(*b1_));
            return false;
        }
        case QEvent::MouseButtonRelease:
            boxes.cartBoxClicked();
            return false;
        // The hint is fetched each time the pointer enters, so the tooltip follows the event
        // manager's current state.
        case QEvent::Enter:
            b1_->setToolTip(q(boxes.cartBoxHint()));
            return false;
        default:
            return false;
        }
    }
    return ScreenControls::eventFilter(watched, event);
}

void NewEventWindow::clicked(QWidget& control, Qt::MouseButton button) {
    if (!events_ || button != Qt::LeftButton)
        return;
    // Controls are told apart by the object names given in the constructor, so a name changed
    // there must be changed here too. A name not listed does nothing.
    const QString name = control.objectName();
    if (name == "closeeventpnlbtn")
        events_->close();
    else if (name == "Label464" || name == "Image16")
        events_->loadEventToPlayList(); // Label464Click
    else if (name == "Label386" || name == "Image42")
        events_->specialListEvents(); // Label386Click
    else if (name == "b8")
        events_->boxes().triggerBoxClicked(); // b8Click
    else if (name == "neweventcommandbtn")
        events_->boxes().commandHelpClicked();
}

} // namespace kestrane::schedules
