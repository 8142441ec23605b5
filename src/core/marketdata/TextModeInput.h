// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>

namespace winnow {

// The vendors' programs read their text files in the text mode of their platform, where a
// carriage return before a line feed is dropped and a Ctrl-Z byte ends the file. A carriage
// return on its own, the line end of files written on older machines, ends a line too. These
// helpers give the same view of a file on any platform, so line lengths and line counts come
// out as they did there.

// The Ctrl-Z byte that ends a text-mode file.
inline constexpr char TextModeEndOfFile = '\x1A';

// Turns raw file bytes into what text mode reads: cuts them at the first Ctrl-Z, drops every
// carriage return that stands right before a line feed and turns every other one into a
// line feed.
void convertToTextMode(std::string &bytes);

// Reads one line as fgets with a buffer of maxCharacters + 1 does in text mode: at most
// maxCharacters characters, stopping after a line feed; SIZE_MAX reads whole lines, as the
// text price reader counts them. Returns false at the end of the file (nothing read). The
// line may hold zero bytes as the file does.
bool readTextModeLine(std::FILE *file, std::size_t maxCharacters, std::string &line);

} // namespace winnow
