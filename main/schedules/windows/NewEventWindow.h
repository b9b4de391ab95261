#pragma once

#include "main/schedules/NewEventPanel.h"
#include "main/schedules/windows/EventBoxes.h"
#include "main/schedules/windows/PanelLook.h"

#include <QLabel>
#include <QPointer>

#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QWidget;

namespace kestrane::schedules {

// The directory's new-event panel `neweventpnl`, over the right half of the working area: the
// kinds `SPECIALLISTBOX`, the boxes `b1` .. `b7` (cart, title, text, run time, type, intro,
// extro) with the trigger `b8` and the timed start `b9`, the button `Panel119` with "Load
// Event to Play List" (`Label464`) and "Special List Events" (`Label386`), the close button
// `closeeventpnlbtn`, and below them the place where the audio-event list hangs while the
// panel shows. Escape closes it too.
class NewEventWindow final : public ScreenControls,
                             public NewEventPanelView,
                             public EventManagerView {
public:
    NewEventWindow(QWidget& centre, PanelLook& look);
    ~NewEventWindow() override;

    void attach(NewEventPanel& panel);
    void detach();

    QWidget& panel();
    // The room below the buttons where the audio-event list hangs while the panel shows.
    QWidget& listArea();
    // The hint line of the main window.
    std::function<void(const std::string&)> showHintLine;
    // The panel came on screen or went (the audio-event list is hung in its room meanwhile).
    std::function<void(bool)> shownChanged;

    // --- NewEventPanelView ---------------------------------------------------------------------
    void showPanel(bool shown) override;
    void showKinds(const std::vector<std::string>& kinds) override;

    // --- EventManagerView (the boxes) ------------------------------------------------------
    void showEvent(const std::string& kind, const EventFields& fields,
                   const EventEditable& editable, bool triggerFixed, bool commandButton) override;
    void showList(OpenList list, const std::vector<std::string>& lines) override;
    void showFoundCart(const std::string& cart) override;
    void showHint(const std::string& text) override;
    void selectCartText() override;

protected:
    void clicked(QWidget& control, Qt::MouseButton button) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box(const char* name, QRect design, int maxLength);
    void boxEdited(QLineEdit& box);

    NewEventPanel* events_ = nullptr;
    QPointer<QLabel> neweventpnl_;
    QListWidget* kindList_ = nullptr;
    QListWidget* popup_ = nullptr;
    QLabel* listArea_ = nullptr;
    QLabel* b8_ = nullptr;
    QLabel* commandbtn_ = nullptr;
    QLabel* foundCart_ = nullptr;
    QLineEdit* b1_ = nullptr;
    QLineEdit* b2_ = nullptr;
    QLineEdit* b3_ = nullptr;
    QLineEdit* b4_ = nullptr;
    QLineEdit* b5_ = nullptr;
    QLineEdit* b6_ = nullptr;
    QLineEdit* b7_ = nullptr;
    QLineEdit* b9_ = nullptr;
    std::unique_ptr<EventBoxes> eventBoxes_;
    bool showing_ = false;
    std::unique_ptr<EscapeWatch> escape_;
};

} // namespace kestrane::schedules
