#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "Handler.h"

namespace platform {

// What a piece of background work gave: its result, or the exception it threw.
template <class T> struct WorkOutcome {
    std::optional<T> value;
    std::exception_ptr error;

    // The result, or the work's exception thrown again here, where a handler can report it.
    T take() {
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
};

// Runs `work` on Qt's thread pool, then `done` with its outcome on `context`'s thread, in the
// order the user should see things. No exception leaves the worker thread: it travels in the
// outcome, and one that `done` lets out goes to the default error report, as a handler's does.
// `done` runs only while `context` lives.
template <class Work, class Done> void runInBackground(QObject* context, Work work, Done done) {
    using Result = std::invoke_result_t<Work&>;
    using Outcome = WorkOutcome<Result>;
    auto* watcher = new QFutureWatcher<Outcome>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     handler([watcher, done = std::move(done)]() mutable {
                         Outcome outcome = watcher->result();
                         watcher->deleteLater();
                         done(std::move(outcome));
                     }));
    watcher->setFuture(QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }));
}

} // namespace platform
