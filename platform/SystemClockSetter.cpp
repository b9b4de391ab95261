/*
 * Sets the machine's clock by one of two routes: a helper program when `helper_` names one,
 * otherwise the timedate1 service on the system D-Bus. Both run asynchronously, so `setTime`
 * returns early and the outcome reaches `done` later from the Qt event loop, which must be
 * running. Success is reported as true with an empty text, failure as false with a reason.
 */
#include "platform/ClockSetter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>

#include <memory>

namespace platform {
namespace {

// Writes seconds since the epoch with exactly three decimals; anything finer than a millisecond is
// dropped.
std::string helperArgument(std::chrono::system_clock::time_point when) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    const long long seconds = ms / 1000;
    const long long rest = ms % 1000;
    std::string fraction = std::to_string(rest < 0 ? -rest : rest);
    // Without the padding 45 ms would read as .45: 1700000000045 ms gives rest 45, padded to
    // "045", so the argument is "1700000000.045".
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(seconds) + "." + fraction;
}

} // namespace

void SystemClockSetter::setTime(std::chrono::system_clock::time_point when, Done done) {
    if (!helper_.empty()) {
        // The process has no parent and must outlive this call, so whichever handler reports the
        // outcome also releases it with `deleteLater`, which is needed because the handler runs
        // inside the object's own signal.
        auto* process = new QProcess();
        QObject::connect(
            process, &QProcess::finished, process,
            [process, done](int code, QProcess::ExitStatus status) {
                const std::string err = process->readAllStandardError().trimmed().toStdString();
                process->deleteLater();
                if (status == QProcess::NormalExit && code == 0)
                    done(true, {});
                else
                    done(false, "the clock helper failed (exit code " + std::to_string(code) + ")" +
                                    (err.empty() ? "" : ": " + err));
            });
        // A program that fails to start never emits `finished`, while a crash emits both signals;
        // filtering on FailedToStart therefore keeps `done` to one call.
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process, done](QProcess::ProcessError error) {
                             // A helper that ran reports through `finished`.
                             if (error != QProcess::FailedToStart)
                                 return;
                             const std::string why = process->errorString().toStdString();
                             process->deleteLater();
                             done(false, "the clock helper could not be started: " + why);
                         });
        process->start(QString::fromStdString(helper_),
                       {QString::fromStdString(helperArgument(when))});
        return;
    }

    QDBusConnection bus = QDBusConnection::systemBus();
    // On this path `done` runs before `setTime` returns.
    if (!bus.isConnected()) {
        done(false, "no system D-Bus: " + bus.lastError().message().toStdString());
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.timedate1", "/org/freedesktop/timedate1",
                                       "org.freedesktop.timedate1", "SetTime");
    const auto usec =
        std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count();
    // Absolute time, and no interactive authentication: nobody may be at the desk.
    call << static_cast<qlonglong>(usec) << false << false;
    // The call does not block; the watcher holds the pending reply and deletes itself once it is
    // answered.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done](QDBusPendingCallWatcher* w) {
                         const QDBusPendingReply<> reply = *w;
                         w->deleteLater();
                         if (reply.isError())
                             done(false, reply.error().name().toStdString() + ": " +
                                             reply.error().message().toStdString());
                         else
                             done(true, {});
                     });
}

} // namespace platform
