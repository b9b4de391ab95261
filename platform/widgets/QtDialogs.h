#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QString>

#include <vector>

class QWidget;
class QMessageBox;

namespace platform {

// Message boxes and file dialogs of the running program. Captions are the application's
// display name ("Kestrane-X").
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const std::string& text) override;
    // A box that is not modal, shown and left to the operator; no event loop runs inside the
    // call. A text already on screen in an open box is not shown a second time, so a fault
    // repeated by a timer cannot bury the screen in boxes.
    void notify(const std::string& text) override;
    bool ask(const std::string& text) override;
    std::optional<std::string> chooseFile(const std::string& title,
                                          const std::string& initialFolder) override;

    // The station's texts break lines with "\n\r"; a Qt box wants "\n".
    static QString displayText(const std::string& text);

private:
    QWidget* parent_;
    std::vector<QPointer<QMessageBox>> open_;
};

} // namespace platform
