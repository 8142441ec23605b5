// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace winnow::cli {

// Walks a command's arguments. An option's value is the next argument.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string> &arguments)
        : m_arguments(&arguments) {}

    bool atEnd() const { return m_next >= m_arguments->size(); }
    // The next argument, and moves past it.
    const std::string &next() { return (*m_arguments)[m_next++]; }
    // The value of the option just read; false when there is none.
    bool value(std::string &text) {
        if (atEnd())
            return false;
        text = next();
        return true;
    }

private:
    const std::vector<std::string> *m_arguments;
    std::size_t m_next = 0;
};

} // namespace winnow::cli
