// MainThread.h: the one way work is posted to the main thread.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace orvane::MainThread {

// Runs `work` on the main thread's event loop, soon, from any thread. When `guard` is given,
// the work is dropped if that object is destroyed before it runs (callbacks hold their owners
// weakly). Requires a QCoreApplication.
inline void post(std::function<void()> work, QObject* guard = nullptr) {
    QObject* context = guard ? guard : QCoreApplication::instance();
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

}  // namespace orvane::MainThread
