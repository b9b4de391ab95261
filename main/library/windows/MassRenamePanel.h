#pragma once

#include "main/library/MassRename.h"

#include <QWidget>

#include <filesystem>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrane::library {

// The library window's panel "List of Audio Files to Mass Rename": the boxes of the values to
// give, the list of files, "Add Library", "Save All", "Find Files", "Stop" and the progress
// panel. The boxes go into the run's boxes when a run starts; the run reports through the view.
class MassRenamePanel final : public QWidget, public MassRenameView {
    Q_OBJECT
public:
    // `libraryNames`: the file names of the library folder ("Add Library").
    MassRenamePanel(MassRename& rename, std::function<std::vector<std::string>()> libraryNames,
                    QWidget* parent = nullptr);
    ~MassRenamePanel() override;

    void addFiles(const std::vector<std::string>& names);

    void showProgress(const std::string& text) override;
    void showRunning(bool running) override;
    void runEnded() override;

private:
    void takeBoxes();

    MassRename& rename_;
    std::function<std::vector<std::string>()> libraryNames_;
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
