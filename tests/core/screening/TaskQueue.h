// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/RunScheduler.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace winnow::testing {

// Tasks posted from any thread, done on the test's thread when it asks, as an event loop
// does them.
class TaskQueue {
public:
    TaskPoster poster() {
        return [this](std::function<void()> task) {
            {
                const std::lock_guard lock(m_mutex);
                m_tasks.push_back(std::move(task));
            }
            m_posted.notify_one();
        };
    }

    // Does the tasks as they come until done() holds; false after ten seconds without it.
    bool runUntil(const std::function<bool()> &done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                if (!m_posted.wait_until(lock, limit, [this] { return !m_tasks.empty(); }))
                    return false;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
        return true;
    }

    // Does one task, waiting for it.
    bool runOne() {
        bool ran = false;
        return runUntil([&ran] { return std::exchange(ran, true); });
    }

    // Does every task already posted.
    void runPosted() {
        for (;;) {
            std::function<void()> task;
            {
                const std::lock_guard lock(m_mutex);
                if (m_tasks.empty())
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_tasks;
};

} // namespace winnow::testing
