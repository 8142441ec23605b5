// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace winnow {

// Gives worksheets their titles: a worksheet that was not loaded is titled "winnow" and a
// counter that grows by one for every generated title (winnow1, winnow2, ...); a loaded one
// takes its file's name. Titles are in lower case. The program keeps one of these.
class WorksheetTitles {
public:
    // The title of the next worksheet: the requested one (a file name) if given, else a
    // generated one, which uses up a number.
    std::string nextTitle(std::string_view requested = {});

    // The number the next generated title will carry.
    int counter() const { return m_counter; }

    // The file name part of a path chosen in a file dialog, as File Open passes it on.
    static std::string fileNameOf(std::string_view path);

    static std::string lowerCase(std::string_view text);

private:
    int m_counter = 1;
};

} // namespace winnow
