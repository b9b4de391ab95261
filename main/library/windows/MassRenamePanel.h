#pragma once

#include "main/library/MassRename.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrane::library {

// Where the panel's list takes its names from: the Library Manager's lists.
struct MassRenameSources {
    // "Add Library": the files of the library list's carts, once the operator said Yes to
    // the question; nullopt on No.
    std::function<std::optional<std::vector<std::string>>()> library;
    // "Add All": the naming view's list; "Add Selection": the names selected in it.
    std::function<std::vector<std::string>()> namingList;
    std::function<std::vector<std::string>()> namingSelection;
    // After a run (or a declined one): the Library Manager's lists listed again.
    std::function<void()> refresh;
};

// The library window's panel "List of Audio Files to Mass Rename": the boxes of the values to
// give, the list of files with "Add Library", "Add All", "Add Selection", "Clear line" and
// "Clear All", "Save All", "Find Files", "Stop" (and "---"), "?" and the progress panel. The
// boxes go into the run's boxes as they are typed; the run reports through the view. It hangs
// in the library window, which opens it; laid out for 800 x 600 design units.
class MassRenamePanel final : public QWidget, public MassRenameView {
    Q_OBJECT
public:
    MassRenamePanel(MassRename& rename, MassRenameSources sources, QWidget* parent = nullptr);
    ~MassRenamePanel() override;

    // Its size and fonts for a window scaled by `scale` from the design units.
    void setScale(double scale);
    static constexpr int kDesignWidth = 600;
    static constexpr int kDesignHeight = 368;

    // Names appended to the list, each at most once.
    void addFiles(const std::vector<std::string>& names);

    void showProgress(const std::string& text) override;
    void showRunning(bool running) override;
    void runEnded() override;
    void refreshLibraryLists() override;
    void showNumberingBoxes(const CartNumberBoxes& boxes) override;

private:
    void takeBoxes();

    static constexpr int kFontPx = 11;
    static constexpr int kHeadingPx = 15;

    MassRename& rename_;
    MassRenameSources sources_;
    QLabel* heading_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* type_ = nullptr;
    QLineEdit* intro_ = nullptr;
    QLineEdit* extro_ = nullptr;
    QLineEdit* startDate_ = nullptr;
    QLineEdit* stopDate_ = nullptr;
    QLineEdit* text_ = nullptr;
    QLineEdit* addCategories_ = nullptr;
    QLineEdit* removeCategories_ = nullptr;
};

} // namespace kestrane::library
