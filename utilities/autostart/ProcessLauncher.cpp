#include "utilities/autostart/ProcessLauncher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <ostream>
#include <system_error>

namespace kestrane::autostart {

void ProcessLauncher::startDetached(const fs::path& program, const fs::path& workingFolder) {
    std::error_code ec;
    QString folder = QString::fromStdString(workingFolder.string());
    if (!fs::is_directory(workingFolder, ec)) {
        // The program then starts in the launcher's own current folder.
        log_ << "autostart: the folder " << workingFolder.string()
             << " does not exist; the program starts in the launcher's current folder" << std::endl;
        folder.clear();
    }
    if (!QProcess::startDetached(QString::fromStdString(program.string()), QStringList(), folder))
        log_ << "autostart: " << program.string() << " could not be started" << std::endl;
}

void EventLoopExit::endLauncher() {
    // Queued: QCoreApplication::exit() does nothing while the event loop is not yet running.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace kestrane::autostart
