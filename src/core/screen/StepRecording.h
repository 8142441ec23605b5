// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "import/AddIssuesService.h"
#include "screen/Screen.h"
#include "screening/FilterService.h"
#include "screening/RankService.h"
#include "screening/SignalsService.h"

#include <string>
#include <vector>

namespace winnow {

class Sheet;

// The step of a screen that builds the same request, so what the desktop program's dialogs
// ran can be saved as a screen: an add, a signals run, a ranking or a filtering. A column is
// named by its heading in the worksheet it ran on (by its number when it has none).
ScreenStep addStepOf(const AddIssuesRequest &request);
ScreenStep signalsStepOf(const SignalsRequest &request);
ScreenStep rankStepOf(const RankRequest &request, const Sheet &sheet);
ScreenStep filterStepOf(const FilterRequest &request, const Sheet &sheet);

// Keeps a step among the worksheet's steps (Sheet::worksheetSteps), as its file keeps them.
void recordWorksheetStep(Sheet &sheet, const ScreenStep &step);

// The screen a worksheet's kept steps make, named so; steps that no longer read are left
// out.
Screen screenOfWorksheetSteps(const std::vector<std::string> &steps, const std::string &name);

} // namespace winnow
