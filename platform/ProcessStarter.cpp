/*
 * Converts the path, the arguments and the folder to Qt strings and leaves the launch to QProcess;
 * each argument stays a separate list entry, so blanks inside one never split it.
 */
#include "platform/ProcessStarter.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform {

bool SystemProcessStarter::startDetached(const std::filesystem::path& program,
                                         const std::vector<std::string>& arguments,
                                         const std::filesystem::path& workingFolder) {
    QStringList args;
    for (const auto& a : arguments)
        args << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program.string()), args,
                                   QString::fromStdString(workingFolder.string()));
}

} // namespace platform
