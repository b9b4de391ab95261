#pragma once

#include <QLabel>
#include <QString>

namespace platform {

// A label that shows a file's or a folder's path whole, however long: the path breaks onto
// further lines after its separators, and where it still needs more room than the label has, it
// takes a smaller size of the label's font, down to `kMinimumPixels`. Paths come from the
// station's set-up and grow with the folders they lie in; cut short, the operator could not
// read which file is meant.
class PathLabel final : public QLabel {
    Q_OBJECT
public:
    explicit PathLabel(QWidget* parent = nullptr);

    void setPath(const QString& path);
    const QString& path() const { return path_; }

    static constexpr int kMinimumPixels = 7;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The label's size of text for the path: its own while the path fits, else the largest
    // smaller one with which it fits.
    void fit();

    QString path_;
    int fittedPixels_ = 0; // 0: the label's own size
};

} // namespace platform
