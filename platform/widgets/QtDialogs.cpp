#include "platform/widgets/QtDialogs.h"

#include "platform/FontLibrary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <iostream>

namespace platform {

namespace {

// A box's lines stay the lines the text breaks into: the box is made as wide as its longest
// line, where Qt would wrap each at a width of its own choosing, far too narrow for a font scaled
// to a large screen. A line longer than most of the screen (a deep folder's path) is left to
// Qt to wrap.
void keepLines(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    int longest = 0;
    for (const QString& line : box.text().split('\n'))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    const QScreen* screen = box.screen();
    const int room = screen ? screen->availableGeometry().width() * 4 / 5 : longest;
    const int width = longest + metrics.averageCharWidth();
    if (width <= room) {
        label->setMinimumWidth(width);
        return;
    }
    // Qt wraps a long paragraph at a fixed 500 pixels (some 70 characters of the usual font), a
    // narrow column once the font has grown with the screen: the column grows with the font
    // instead, within the room of the screen.
    constexpr int kQtWrapWidth = 500;
    const int column = std::min(room, 70 * metrics.averageCharWidth());
    if (column > kQtWrapWidth)
        label->setMinimumWidth(column);
}

// A message box in the middle of its screen, as the station's boxes always open: centred over a
// small window at the screen's edge (the PC tools' start window) it would be pushed against that
// edge. Placed once it has its size (which it takes as it shows, wrapping long lines), before it
// appears.
class CentredBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QScreen* screen = this->screen();
        if (!screen)
            return;
        const QRect room = screen->availableGeometry();
        move(room.left() + std::max(0, (room.width() - width()) / 2),
             room.top() + std::max(0, (room.height() - height()) / 2));
    }
};

} // namespace

QtDialogs::QtDialogs(QWidget* parent, bool shownOffscreen) : parent_(parent), log_(&std::cerr) {
    const QString platform = QGuiApplication::platformName();
    unattended_ = !shownOffscreen && (platform == "offscreen" || platform == "minimal");
}

void QtDialogs::sized(QWidget& box) const {
    if (textPixels_ <= 0)
        return;
    QFont font = QApplication::font();
    font.setPixelSize(textPixels_);
    box.setFont(font);
}

void QtDialogs::logUnattended(const char* kind, const std::string& text, const char* outcome) {
    // One line: the station's line breaks become " | ".
    std::string line = displayText(text).toStdString();
    for (std::size_t at = 0; (at = line.find('\n', at)) != std::string::npos;)
        line.replace(at, 1, " | ");
    *log_ << QGuiApplication::applicationDisplayName().toStdString() << " " << kind
          << " (no screen, " << outcome << "): " << line << std::endl;
}

QString QtDialogs::displayText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            // "\n\r", "\r\n", "\n" and "\r" are each one line break.
            if (i + 1 < text.size() && text[i + 1] != c &&
                (text[i + 1] == '\n' || text[i + 1] == '\r'))
                ++i;
            out.push_back('\n');
        } else {
            out.push_back(c);
        }
    }
    return QString::fromStdString(out);
}

void QtDialogs::message(const std::string& text) {
    if (closing_)
        return;
    if (unattended_) {
        logUnattended("message", text, "not shown");
        return;
    }
    CentredBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                   displayText(text), QMessageBox::Ok, parent_);
    sized(box);
    keepLines(box);
    box.exec();
}

void QtDialogs::notify(const std::string& text) {
    if (closing_)
        return;
    if (unattended_) {
        logUnattended("notice", text, "not shown");
        return;
    }
    const QString shown = displayText(text);
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [](const QPointer<QMessageBox>& b) { return b.isNull(); }),
                open_.end());
    for (const auto& b : open_)
        if (b->text() == shown)
            return;
    auto* box = new CentredBox(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                               shown, QMessageBox::Ok, parent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    sized(*box);
    keepLines(*box);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->show();
    open_.emplace_back(box);
}

bool QtDialogs::twoButtons(const std::string& text, bool question) {
    if (closing_)
        return false;
    if (unattended_) {
        logUnattended(question ? "question" : "confirmation", text,
                      question ? "answered No" : "cancelled");
        return false;
    }
    const auto go = question ? QMessageBox::Yes : QMessageBox::Ok;
    CentredBox box(question ? QMessageBox::Question : QMessageBox::Information,
                   QGuiApplication::applicationDisplayName(), displayText(text),
                   go | (question ? QMessageBox::No : QMessageBox::Cancel), parent_);
    sized(box);
    keepLines(box);
    return box.exec() == go;
}

bool QtDialogs::ask(const std::string& text) {
    return twoButtons(text, true);
}

bool QtDialogs::confirm(const std::string& text) {
    return twoButtons(text, false);
}

std::optional<bool> QtDialogs::answer(const std::string& text) {
    if (closing_)
        return std::nullopt;
    if (unattended_) {
        logUnattended("question", text, "answered No");
        return false;
    }
    CentredBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                   displayText(text), QMessageBox::Yes | QMessageBox::No, parent_);
    sized(box);
    keepLines(box);
    box.exec();
    // Escape and the window's close button press No; a box the program closed (a termination
    // request while it was open) has no button pressed.
    QAbstractButton* pressed = box.clickedButton();
    if (pressed == box.button(QMessageBox::Yes))
        return true;
    if (pressed == box.button(QMessageBox::No))
        return false;
    return std::nullopt;
}

QString QtDialogs::fileFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    if (parts.size() < 2)
        return QString::fromStdString(filter);
    QStringList offered;
    for (qsizetype k = 0; k < parts.size(); k += 2) {
        const QString name = parts[k].trimmed();
        const QString patterns = k + 1 < parts.size() ? parts[k + 1].trimmed() : QString();
        QString qtPatterns = QString(patterns).replace(';', ' ').simplified();
        if (qtPatterns.isEmpty())
            qtPatterns = "*";
        // A name that already shows its patterns, as "Wave-Files(*.wav)" does, stays as it is:
        // the dialog reads the patterns from its end.
        // "Text files (*.txt)|*.TXT" names its patterns in another case: the name says it.
        if (name.endsWith('(' + patterns + ')', Qt::CaseInsensitive) ||
            name.endsWith('(' + qtPatterns + ')', Qt::CaseInsensitive))
            offered << name;
        else
            offered << (name.isEmpty() ? qtPatterns : name + " (" + qtPatterns + ')');
    }
    return offered.join(";;");
}

std::optional<std::string> QtDialogs::chooseFile(const std::string& title,
                                                 const std::string& initialFolder) {
    return chooseFileOfType(title, initialFolder, "");
}

std::optional<std::string> QtDialogs::chooseFileOfType(const std::string& title,
                                                       const std::string& initialFolder,
                                                       const std::string& filter) {
    if (closing_)
        return std::nullopt;
    if (unattended_) {
        logUnattended("file dialog", title, "cancelled");
        return std::nullopt;
    }
    QFileDialog dialog(parent_, QString::fromStdString(title),
                       QString::fromStdString(initialFolder), fileFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chooseFileIn(dialog);
}

std::optional<std::string> QtDialogs::chooseSaveFile(const std::string& title,
                                                     const std::string& initialFolder,
                                                     const std::string& filter) {
    if (closing_)
        return std::nullopt;
    if (unattended_) {
        logUnattended("save dialog", title, "cancelled");
        return std::nullopt;
    }
    QFileDialog dialog(parent_, QString::fromStdString(title),
                       QString::fromStdString(initialFolder), fileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return chooseFileIn(dialog);
}

std::optional<std::string> QtDialogs::chooseFileIn(QFileDialog& dialog) {
    if (textPixels_ > 0) {
        // The platform's own dialog would keep its size whatever the program's scale.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        sized(dialog);
        // Its size, which does not follow its texts', grown as they have.
        const QSize size = dialog.size();
        dialog.resize(size.width() * textPixels_ / kProgramFontPixels,
                      size.height() * textPixels_ / kProgramFontPixels);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString file = dialog.selectedFiles().front();
    if (file.isEmpty())
        return std::nullopt;
    return file.toStdString();
}

std::optional<std::size_t> QtDialogs::chooseItem(const std::string& title,
                                                 const std::vector<std::string>& items,
                                                 std::size_t current) {
    if (closing_)
        return std::nullopt;
    if (unattended_ || items.empty()) {
        logUnattended("choice", title, "cancelled");
        return std::nullopt;
    }
    QStringList list;
    for (const auto& item : items)
        list << QString::fromStdString(item);
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setComboBoxItems(list);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(list.at(current < items.size() ? static_cast<int>(current) : 0));
    sized(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const auto at = list.indexOf(dialog.textValue());
    if (at < 0)
        return std::nullopt;
    return static_cast<std::size_t>(at);
}

} // namespace platform
