#pragma once

#include "main/shell/MainWindowCreation.h"

#include <QMainWindow>

#include <functional>
#include <string>
#include <vector>

class QCloseEvent;
class QComboBox;
class QLabel;

namespace kestrane::shell {

// The main window TfrmKestrane. It shows the station's state and forwards the operator's
// clicks; the rules live in the core classes. It can be built without being shown (tests,
// and the moments of start-up before the event loop runs). As the creation's view it fills the
// controls the creation steps name.
class MainWindow final : public QMainWindow, public MainWindowCreationView {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    void fillPortList(const std::vector<std::string>& names) override;
    void showLibrarySize(const std::string& text) override;
    void showRemoteRoot(const std::string& text) override;
    void hideRemoteRoot() override;

    // FormCloseQuery: asked whenever the window is to close; true lets it close. Unset: it
    // closes.
    std::function<bool()> closeQuery;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QComboBox* cbports_;
    QLabel* Label662_; // "Library size = N files" on the setup screen
    QLabel* Label597_; // the remote root a scheduling PC works on
};

} // namespace kestrane::shell
