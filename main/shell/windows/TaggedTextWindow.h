#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <string>

class QLabel;
class QTextEdit;

namespace kestrane::shell {

// The tagged-text window TfrmTaggedText: the rich-text note kept for one cart, shown when the
// operator clicks the cart's tagged-text mark. It serves for reading: the keyboard goes back to
// the main window at once and typed text is not saved. Created hidden with the main window.
class TaggedTextWindow final : public QWidget {
    Q_OBJECT
public:
    // `focusOwner`: the window that takes the keyboard back (the main window).
    TaggedTextWindow(QWidget* focusOwner, QSize screen = {}, QWidget* parent = nullptr);

    // A tag mark clicked: the cart's file shown, or the window hidden when it shows already. A
    // missing file neither shows nor hides it. True when the file exists.
    bool open(const std::string& cart, const std::string& title, const std::string& file);
    const std::string& shownFile() const { return file_; }
    // Placed centred under `panel` (the main window's view buttons), one panel's height below it.
    void placeUnder(const QWidget& panel);

private:
    QPointer<QWidget> focusOwner_;
    QLabel* lblTagTextCartNum_ = nullptr;
    QLabel* lblTagTextTitle_ = nullptr;
    QTextEdit* rchTaggedText_ = nullptr;
    std::string file_;
};

} // namespace kestrane::shell
