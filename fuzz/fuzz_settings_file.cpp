// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a settings file. What is read must come back unchanged when it is
// written and read again, whatever blanks or "%" signs the directories hold.
#include "app/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::filesystem::path programDirectory = "/opt/winnow";
    winnow::Settings settings = winnow::Settings::defaults(programDirectory);
    if (!settings.parse(input, programDirectory))
        return 0;
    winnow::Settings again;
    if (!again.parse(settings.toText(programDirectory), programDirectory) || !(again == settings))
        std::abort();
    settings.bringIntoRange();
    return 0;
}
