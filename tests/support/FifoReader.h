// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace winnow::testing {

// A reader on a FIFO, open before anything writes to it, so that a writer's open does not
// wait. It reads on its own thread what is written, up to limit bytes, and then stops
// reading. It also holds the FIFO open for writing, so it never sees the end before
// finish(), whether or not the code under test ever opened the FIFO.
class FifoReader {
public:
    explicit FifoReader(const std::filesystem::path &fifo, std::size_t limit = std::string::npos)
        : m_reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
        , m_holder(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) {
        ::fcntl(m_reader, F_SETFL, 0);
        m_thread = std::thread([this, limit] {
            char buffer[4096];
            while (m_read.size() < limit) {
                const ssize_t got = ::read(m_reader, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    break;
                m_read.append(buffer, static_cast<std::size_t>(got));
            }
            ::close(m_reader);
        });
    }
    ~FifoReader() { finish(); }
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    bool valid() const { return m_reader >= 0 && m_holder >= 0; }

    // What was read, once the writers are done.
    const std::string &finish() {
        if (m_holder >= 0)
            ::close(m_holder);
        m_holder = -1;
        if (m_thread.joinable())
            m_thread.join();
        return m_read;
    }

private:
    int m_reader;
    int m_holder;
    std::string m_read;
    std::thread m_thread;
};

} // namespace winnow::testing
