#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

// What a piece of background work gave: its result, or the exception it threw.
template <class T> struct WorkOutcome {
    std::optional<T> value;
    std::exception_ptr error;

    // The result, or the work's exception thrown again here.
    T take() {
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
};

// Runs `work` on Qt's thread pool, then `done` with its outcome on `context`'s thread, while
// `context` lives. No exception leaves the worker: it travels in the outcome. `done` itself must
// throw nothing (a window wraps it in its handler: BackgroundWork.h).
template <class Work, class Done> void runThen(QObject* context, Work work, Done done) {
    using Outcome = WorkOutcome<std::invoke_result_t<Work&>>;
    auto* watcher = new QFutureWatcher<Outcome>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done = std::move(done)]() mutable {
                         Outcome outcome = watcher->result();
                         watcher->deleteLater();
                         done(std::move(outcome));
                     });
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
