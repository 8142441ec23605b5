// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a screen file. A screen that reads must come back the same when it
// is written and read again, each step also through the one-line form a worksheet keeps, and
// its values must go through the command readers without harm.
#include "screen/ScreenCheck.h"
#include "screen/ScreenFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const winnow::ScreenFileResult read = winnow::ScreenFile::read(input, "/screens");
    if (!read.screen) {
        (void)read.problem.text("fuzz.wscreen");
        return 0;
    }
    const winnow::Screen &screen = *read.screen;
    const winnow::ScreenFileResult again =
        winnow::ScreenFile::read(winnow::ScreenFile::toText(screen), "/screens");
    if (!again.screen || again.screen->steps != screen.steps || again.screen->name != screen.name ||
        again.screen->description != screen.description)
        std::abort();
    for (std::size_t i = 0; i < screen.steps.size(); ++i) {
        const winnow::ScreenStep &step = screen.steps[i];
        const std::optional<winnow::ScreenStep> line =
            winnow::ScreenFile::stepFromText(winnow::ScreenFile::stepText(step));
        if (!line || !(*line == step))
            std::abort();
        winnow::StepOptions options;
        (void)winnow::readScreenStep(step, static_cast<int>(i), options);
        (void)winnow::stepCommandLine(step, i == 0);
    }
    (void)winnow::screenStepsHash(screen);
    return 0;
}
