#pragma once

#include "main/automation/AutomationTestScreen.h"

#include <QFrame>
#include <QRect>

#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kestrane::automation {

// The floating panel `AutomationTestSystem` ("Automation Test System"): the play list as slot
// rows, the players' variables, the engine timers' panels, the "Misc Test" button that ends the
// playing event, the satellite log with its "Clear Log", and the directory viewer "Audio
// Directory". It shows what the test screen's
// refresh found and forwards each click to the screen's operations. The panel is dragged by
// its body (the main clock moves it after the mouse while the button is held), shrinks to 70 %
// and grows back, and closes by its close picture.
class AutomationTestPanel final : public QFrame, public AutomationTestView {
public:
    // `scale`: the main window's screen scale; design units are those of the 800 x 600 frame.
    AutomationTestPanel(AutomationTestScreen& screen, double scale, QWidget* parent = nullptr);
    ~AutomationTestPanel() override;

    // `Openpanel`(AutomationTestSystem): shown at the frame's left top, or hidden.
    void toggle();
    void open();
    void closePanel(); // Image24Click
    bool minimised() const { return factor_ < 1.0; }
    void minimise(); // minbtnClick: 70 %, centred, 25 below the middle
    void maximise(); // maxbtnClick: full size at 20, 20

    void showList(const std::vector<std::string>& lines) override;
    void showReadouts(const TestScreenReadouts& readouts) override;
    void showDirectoryEntry(const DirectoryViewerEntry& entry) override;
    std::optional<PanelPoint> cursorPosition() const override;
    void placePanel(PanelPoint topLeft) override;
    void showDragCursor(bool dragging) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class W> W* place(W* widget, const char* name, QRect design);
    QLabel* text(QWidget* parent, const char* name, QRect design, const QString& caption,
                 bool bold = false);
    void applyScale();
    void buildDirectoryViewer();
    void buildSatelliteLog();
    // The satellite log as the engine keeps it; refilled only when it changed.
    void showSatelliteLog();

    AutomationTestScreen& screen_;
    double scale_;
    double factor_ = 1.0; // 0.7 while minimised
    std::vector<std::pair<QWidget*, QRect>> designs_;
    QListWidget* schedlistbox_ = nullptr;
    QLabel* eventlbl_ = nullptr;
    QLabel* schednumlbl_ = nullptr;
    QLabel* schedmarklbl_ = nullptr;
    QLabel* selectedplaylbl_ = nullptr;
    std::array<QLabel*, 4> timers_{};
    std::array<QLabel*, 12> players_{};
    QLabel* timerlbl_ = nullptr;
    QLabel* e1_ = nullptr;
    QLabel* e2_ = nullptr;
    QLabel* timeremaininglbl_ = nullptr;
    QLabel* minbtn_ = nullptr;
    QLabel* maxbtn_ = nullptr;
    QFrame* directory_ = nullptr;
    std::array<QRadioButton*, 4> rowButtons_{};
    std::array<QLineEdit*, 10> fields_{};
    QLabel* dirposlbl_ = nullptr;
    QListWidget* satlog_ = nullptr;
};

} // namespace kestrane::automation
