// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"

#include <array>
#include <string>

namespace winnow {

class ApplicationState;
struct ImportState;
class Settings;

// The "Add Issues" dialog: one button per data type. A button makes its type the current
// data type and its remembered directory the current data directory, and closes the dialog
// so that the Add Issues file dialog opens on that directory.
class AddIssuesController {
public:
    struct Button {
        const char *caption;
        DataType dataType;
    };
    // MetaStock, Computrac and ASCII, and the three further types the lister reads.
    static const std::array<Button, 6> &buttons();

    AddIssuesController(ApplicationState &application, Settings &settings, ImportState &import);

    // A data-type button.
    void chooseDataType(DataType dataType);
    // As a data-type button, but the file dialog lists directory (taken in the program
    // directory when relative) instead of the type's remembered one, for every type alike,
    // CSI and FutureSource too, whose carried entries no choice changes. Nothing is
    // remembered.
    void chooseDataType(DataType dataType, const std::string &directory);
    void metaStockFiles();
    void computracFiles();
    void asciiFiles();
    void excelFiles();
    void csiFiles();
    void csvFiles();

    // "Close": nothing changes.
    void close() { m_closed = true; }

    bool isClosed() const { return m_closed; }
    // Whether the dialog closed by a data-type button, so the file dialog is to be opened.
    bool fileDialogRequested() const { return m_fileDialogRequested; }

private:
    ApplicationState *m_application;
    Settings *m_settings;
    ImportState *m_import;
    bool m_closed = false;
    bool m_fileDialogRequested = false;
};

} // namespace winnow
