// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PipelineInteraction.h"
#include "SharedOptions.h"
#include "app/Settings.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/PriceFileCache.h"
#include "screen/CommandSteps.h"
#include "screening/ActiveWorksheet.h"
#include "worksheet/SheetSelection.h"

#include <filesystem>
#include <iosfwd>
#include <system_error>

namespace winnow::cli {

// What a screening command's service works on, as the desktop program gives it to a dialog's
// run: the default settings for the working directory (with the command line's threads and
// choice of close), the batch user (answering and printing as the
// command line's options say) and the loaded worksheet with its driver. command names the
// messages of the run.
struct PipelineSession {
    PipelineSession(Sheet &sheet, std::ostream &err, const SharedOptions &options,
                    const std::string &command = {})
        : settings(Settings::defaults(currentDirectory()))
        , user(err, options.answerYes, options.quiet, command)
        , driver(sheet, fileCache, user)
        , active{sheet, driver, selection} {
        settings.useAdjustedClose = options.adjusted;
        settings.workerThreads = options.threads;
        driver.setThreadCount(options.threads);
    }
    PipelineSession(const PipelineSession &) = delete;
    PipelineSession &operator=(const PipelineSession &) = delete;

    // What a core step runs on: this worksheet, the settings and the batch user, who prints
    // the status texts and says what the Select Row dialog would ask.
    StepContext stepContext() {
        return {active,
                settings,
                user,
                [this](const std::string &text) { user.printStatus(text); },
                [this](Navigation navigation) { user.followNavigation(navigation); },
                {},
                {}};
    }

    Settings settings;
    PriceFileCache fileCache;
    PipelineInteraction user;
    RowOperationDriver driver;
    // The batch tool has no view: the services' selection is kept here, starting at A1.
    SheetSelection selection;
    ActiveWorksheet active;

private:
    static std::filesystem::path currentDirectory() {
        std::error_code error;
        return std::filesystem::current_path(error);
    }
};

} // namespace winnow::cli
