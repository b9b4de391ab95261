#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QString>

#include <iosfwd>
#include <vector>

class QWidget;
class QMessageBox;
class QFileDialog;

namespace platform {

// Message boxes and file dialogs of the running program. Captions are the application's
// display name ("Kestrane-X").
//
// With no screen anyone can see (the "offscreen" or "minimal" platform: a station run as a
// service, or under test) no box is shown and nothing waits for an answer: each text goes to
// the log stream (standard error, the service's journal) as one line, a question takes its
// unattended answer No (the answer that changes nothing), and a file dialog is cancelled.
class QtDialogs final : public Dialogs {
public:
    // `shownOffscreen`: boxes are shown and wait for their answer on any platform (for a test
    // that looks at a box itself).
    explicit QtDialogs(QWidget* parent = nullptr, bool shownOffscreen = false);

    void setParent(QWidget* parent) { parent_ = parent; }
    // The size of the boxes' and file dialogs' texts, in pixels: a program whose windows are
    // scaled to a larger screen shows its boxes as large (it draws its file dialogs itself, so
    // that they take that size). 0, as at first: the application's font.
    void setTextPixels(int pixels) { textPixels_ = pixels; }

    void message(const std::string& text) override;
    // A box that is not modal, shown and left to the operator; no event loop runs inside the
    // call. A text already on screen in an open box is not shown a second time, so a fault
    // repeated by a timer cannot bury the screen in boxes.
    void notify(const std::string& text) override;
    bool ask(const std::string& text) override;
    bool confirm(const std::string& text) override;
    std::optional<bool> answer(const std::string& text) override;
    std::optional<std::string> chooseFile(const std::string& title,
                                          const std::string& initialFolder) override;
    std::optional<std::string> chooseFileOfType(const std::string& title,
                                                const std::string& initialFolder,
                                                const std::string& filter) override;
    std::optional<std::string> chooseSaveFile(const std::string& title,
                                              const std::string& initialFolder,
                                              const std::string& filter) override;
    std::optional<std::size_t> chooseItem(const std::string& title,
                                          const std::vector<std::string>& items,
                                          std::size_t current) override;
    // From a termination request on no box is shown; the one that is open is closed by the
    // request's handler (platform/widgets/ClosesOnTermination.h).
    void setClosing() { closing_ = true; }
    bool closing() const override { return closing_; }

    // A file filter as a Qt file dialog takes it: "Wave-Files(*.wav)|*.wav|All(*.*)|*.*"
    // becomes "Wave-Files(*.wav);;All(*.*)", a name not ending in its patterns gets them added
    // ("Wave|*.wav;*.mp3" becomes "Wave (*.wav *.mp3)"), and a filter in Qt's form passes as it
    // is.
    static QString fileFilter(const std::string& filter);

    // The station's texts break lines with "\n\r"; a Qt box wants "\n".
    static QString displayText(const std::string& text);

    // True when no one can see a box (decided from the platform at construction).
    bool unattended() const { return unattended_; }
    // Where unattended texts go; standard error unless set.
    void setLog(std::ostream& log) { log_ = &log; }

private:
    // Yes and No (`question`), or OK and Cancel: true on Yes or OK.
    bool twoButtons(const std::string& text, bool question);
    void logUnattended(const char* kind, const std::string& text, const char* outcome);
    // A box or dialog given the texts' size.
    void sized(QWidget& box) const;
    std::optional<std::string> chooseFileIn(QFileDialog& dialog);

    QWidget* parent_;
    bool unattended_ = false;
    bool closing_ = false;
    std::ostream* log_;
    int textPixels_ = 0;
    std::vector<QPointer<QMessageBox>> open_;
};

} // namespace platform
