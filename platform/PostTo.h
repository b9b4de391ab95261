#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

namespace platform {

// Queues a report to the thread `context` lives on: a worker thread's results reach the window
// thread this way.
inline void postTo(QObject* context, std::function<void()> report) {
    QMetaObject::invokeMethod(context, std::move(report), Qt::QueuedConnection);
}

} // namespace platform
