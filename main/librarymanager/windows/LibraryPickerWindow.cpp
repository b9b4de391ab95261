#include "main/librarymanager/windows/LibraryPickerWindow.h"
#include "platform/widgets/FixedPitchFont.h"
#include "platform/widgets/OwnWindows.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrane::librarymanager {

double LibraryPickerWindow::scaleFor(double screenScale) {
    return std::round(screenScale * 1000.0 * 0.78125) / 1000.0;
}

LibraryPickerWindow::LibraryPickerWindow(LibraryPicker& picker, double screenScale,
                                         DemoKeyReleases& demoKeys, QWidget* parent)
    : QWidget(parent, Qt::Window), picker_(picker), scale_(scaleFor(screenScale)) {
    setObjectName("Taudiolistform");
    setWindowTitle("  Audio Library");
    // Scaled once for the screen: the size and the text; the layout places the controls.
    resize(static_cast<int>(std::lround(kDesignWidth * scale_)),
           static_cast<int>(std::lround(kDesignHeight * scale_)));
    QFont text = font();
    text.setPixelSize(std::max(1, static_cast<int>(std::lround(kDesignFontPixels * scale_))));
    setFont(text);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setObjectName("searchbox");
    search_->setPlaceholderText("Search");
    top->addWidget(search_, 1);
    const std::array<PickerSort, 4> sorts = {PickerSort::Cartno, PickerSort::Title,
                                             PickerSort::Text, PickerSort::Runtime};
    // The buttons' captions; each sorts by its key.
    const std::array<const char*, 4> captions = {"Cart #", "Title", "Text", "Run time"};
    for (std::size_t k = 0; k < sorts.size(); ++k) {
        const PickerSort sort = sorts[k];
        auto* b = new QPushButton(captions[k], this);
        b->setObjectName(QString::fromStdString("sort" + sortKeyName(sort)));
        connect(b, &QPushButton::clicked, this, [this, sort] {
            picker_.sortBy(sort);
            search_->clear();
        });
        top->addWidget(b);
    }
    layout->addLayout(top);
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    list_->setFont(platform::withFixedPitch(list_->font()));
    layout->addWidget(list_, 1);
    size_ = new QLabel(this);
    size_->setObjectName("sizelbl");
    layout->addWidget(size_);
    size_->installEventFilter(this);

    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& text) { picker_.search(text.toStdString()); });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        picker_.lineClicked(static_cast<std::size_t>(list_->row(item)));
    });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { picker_.lineDoubleClicked(); });
    // The search box keeps the releases of its keys: the controls pass them on as they come.
    (new platform::KeyReleaseForwarder(*this, demoKeys))->watchAll();
    picker_.attachView(*this);
    // No close box of its own: with no window manager, Escape closes it.
    platform::closeOnEscape(*this);
    hide();
}

bool LibraryPickerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == size_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        picker_.sizeLabelClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

LibraryPickerWindow::~LibraryPickerWindow() {
    picker_.detachView();
}

void LibraryPickerWindow::open(const QWidget& window) {
    picker_.refresh();
    size_->setText(QString::fromStdString(picker_.sizeLabel()));
    // At the left of the window, centred from top to bottom: clear of the panel that opened
    // it and of the window's MENU.
    platform::showOver(*this, window, QPoint(0, (window.height() - height()) / 2));
}

void LibraryPickerWindow::showLines(const std::vector<std::string>& lines) {
    list_->clear();
    for (const auto& line : lines)
        list_->addItem(QString::fromStdString(line));
}

void LibraryPickerWindow::showFoundLine(std::size_t row) {
    if (row >= static_cast<std::size_t>(list_->count()))
        return;
    list_->setCurrentRow(static_cast<int>(row));
    list_->scrollToItem(list_->item(static_cast<int>(row)), QAbstractItemView::PositionAtTop);
}

void LibraryPickerWindow::showSizeLabel(const std::string& text) {
    size_->setText(QString::fromStdString(text));
}

void LibraryPickerWindow::showPicker() {
    if (beside_ && beside_->isVisible()) {
        // To the right of the panel, its top level with the panel's, kept on the screen.
        const QRect panel(beside_->mapToGlobal(QPoint(0, 0)), beside_->size());
        QPoint at(panel.right() + 1, panel.top());
        if (const QScreen* screen = beside_->screen()) {
            const QRect room = screen->availableGeometry();
            if (at.x() + frameGeometry().width() > room.right())
                at.setX(std::max(room.left(), panel.left() - frameGeometry().width()));
            at.setY(std::clamp(at.y(), room.top(),
                               std::max(room.top(), room.bottom() - frameGeometry().height())));
        }
        move(at);
    }
    search_->clear();
    show();
    raise();
    activateWindow(); // its keys (Escape) reach it with no window manager too
}

void LibraryPickerWindow::hidePicker() {
    hide();
}

} // namespace kestrane::librarymanager
