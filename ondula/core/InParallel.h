#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// Runs work(0) … work(count − 1), each on a thread of its own but the first, which runs on the
// caller's; rethrows the first part's error, if any, once all are done.
template <class Work> void inParallel(std::size_t count, const Work& work) {
    std::vector<std::exception_ptr> errors(count);
    const auto guarded = [&](std::size_t i) {
        try {
            work(i);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < count; ++i)
        threads.emplace_back(guarded, i);
    if (count > 0)
        guarded(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

// How many parts to cut `amount` units of work into: one per core, none smaller than `least`.
inline std::size_t partsFor(std::size_t amount, std::size_t least) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<std::size_t>(1, std::min(cores, amount / least));
}
