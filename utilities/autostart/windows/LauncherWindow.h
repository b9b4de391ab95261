#pragma once

#include "utilities/autostart/Autostart.h"

#include <QWidget>

class QLabel;

namespace kestrane::autostart {

// TForm1: the launcher's small green window, shown for the three seconds it runs. It shows
// what the launcher reports and holds no rules.
class LauncherWindow final : public QWidget, public AutostartView {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 343;
    static constexpr int kClientHeight = 71;

    explicit LauncherWindow(QWidget* parent = nullptr);

    void showCaption(const std::string& caption) override;
    void showStarting(const std::string& text) override;

    // Places the window in the middle of its screen.
    void centreOnScreen();

private:
    QLabel* label1_;
};

} // namespace kestrane::autostart
