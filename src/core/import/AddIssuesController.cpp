// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/AddIssuesController.h"

#include "app/ApplicationState.h"
#include "app/DataType.h"
#include "import/ImportState.h"
#include "import/RememberedDirectory.h"

namespace winnow {

// Carries the choice of a data type into the shared import state. Each button method and the
// one-argument chooseDataType() end in the two-argument overload, which closes the dialog, starts
// the import and sets the directory to list. The controller keeps plain pointers, so the
// application, settings and import state must outlive it.
const std::array<AddIssuesController::Button, 6> &AddIssuesController::buttons() {
    static const std::array<Button, 6> Table = {{
        {"MetaStock Files", DataType::MetaStock},
        {"Computrac Files", DataType::Computrac},
        {"ASCII Files", DataType::Ascii},
        {"Excel Files", DataType::Excel},
        {"CSI Files", DataType::Csi},
        {"CSV", DataType::Csv},
    }};
    return Table;
}

AddIssuesController::AddIssuesController(ApplicationState &application, Settings &settings,
                                         ImportState &import)
    : m_application(&application)
    , m_settings(&settings)
    , m_import(&import) {}

void AddIssuesController::chooseDataType(DataType dataType) {
    chooseDataType(dataType, rememberedDirectory(*m_settings, dataType));
}

void AddIssuesController::chooseDataType(DataType dataType, const std::string &directory) {
    // Both flags are set here, while close() sets only the first; that is how the caller tells a
    // chosen type from a plain close.
    m_closed = true;
    m_fileDialogRequested = true;
    // Runs before the directory is written, so the directory chosen below is the one that stands
    // afterwards.
    m_application->startImport(dataType);
    // Listed by its absolute path; no directory at all lists the program directory.
    m_import->currentDirectory = directory.empty() ? m_application->programDirectory.string()
                                                   : m_application->resolve(directory).string();
}

void AddIssuesController::metaStockFiles() {
    chooseDataType(DataType::MetaStock);
}

void AddIssuesController::computracFiles() {
    chooseDataType(DataType::Computrac);
}

void AddIssuesController::asciiFiles() {
    chooseDataType(DataType::Ascii);
}

void AddIssuesController::excelFiles() {
    chooseDataType(DataType::Excel);
}

void AddIssuesController::csiFiles() {
    chooseDataType(DataType::Csi);
}

void AddIssuesController::csvFiles() {
    chooseDataType(DataType::Csv);
}

} // namespace winnow
