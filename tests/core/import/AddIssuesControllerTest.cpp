// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/AddIssuesController.h"

#include "app/ApplicationState.h"
#include "app/Settings.h"
#include "import/ImportState.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

// Presses the data type buttons of the add-issues dialog and checks what they leave in the
// application and import state. A choice sets the import data type and the current directory,
// closes the dialog and asks for the file dialog. The directory is the remembered one from the
// settings unless the caller names another. Closing without a choice leaves the mode and the
// directory alone. Each case builds its own application, import state and dialog, so no choice
// carries over to the next.
TEST(AddIssuesControllerTest, DataTypeButtonsTakeTheRememberedDirectory) {
    struct Case {
        // Held as a member pointer so that one loop can press each button on a new dialog.
        void (AddIssuesController::*button)();
        int dataType;
        const char *directory;
    };
    const Case cases[] = {
        {&AddIssuesController::metaStockFiles, 4, "/data/ms"},
        {&AddIssuesController::computracFiles, 5, "/data/cpt"},
        {&AddIssuesController::asciiFiles, 6, "/data/ascii"},
        {&AddIssuesController::excelFiles, 10, "/data/excel"},
        {&AddIssuesController::csiFiles, 3, "/data/csi"},
    };
    Settings settings = Settings::defaults("/program");
    settings.directories[Settings::MetaStock] = "/data/ms";
    settings.directories[Settings::Computrac] = "/data/cpt";
    settings.directories[Settings::Ascii] = "/data/ascii";
    settings.directories[Settings::Excel] = "/data/excel";
    settings.directories[Settings::Csi] = "/data/csi";
    for (const Case &c : cases) {
        ApplicationState application("/program");
        ImportState import;
        AddIssuesController dialog(application, settings, import);
        (dialog.*c.button)();
        EXPECT_EQ(application.mode(), ApplicationState::Mode::ImportIssues);
        EXPECT_EQ(application.importDataType(), static_cast<DataType>(c.dataType));
        EXPECT_EQ(import.currentDirectory, c.directory);
        EXPECT_TRUE(dialog.isClosed());
        EXPECT_TRUE(dialog.fileDialogRequested());
    }
}

// A directory given with the data type is listed whatever the type remembers, and a relative
// one is taken in the program directory.
TEST(AddIssuesControllerTest, ADirectoryGivenIsTheOneListed) {
    struct Case {
        DataType dataType;
        const char *directory;
        const char *listed;
    };
    // The remembered /data/csi must lose to both CSI directories given here; the relative
    // "futures" becomes /program/futures, and an empty name lists the program directory itself.
    const Case cases[] = {
        {DataType::Csi, "/data/futures", "/data/futures"},
        {DataType::Csi, "futures", "/program/futures"},
        {DataType::MetaStock, "/data/other", "/data/other"},
        {DataType::FutureSource, "", "/program"},
    };
    Settings settings = Settings::defaults("/program");
    settings.directories[Settings::Csi] = "/data/csi";
    settings.directories[Settings::MetaStock] = "/data/ms";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.directory);
        ApplicationState application("/program");
        ImportState import;
        AddIssuesController dialog(application, settings, import);
        dialog.chooseDataType(c.dataType, c.directory);
        EXPECT_EQ(application.importDataType(), c.dataType);
        EXPECT_EQ(import.currentDirectory, c.listed);
        EXPECT_TRUE(dialog.fileDialogRequested());
    }
    // Nothing is remembered.
    EXPECT_EQ(settings.directories[Settings::MetaStock], "/data/ms");
}

// The start is a new worksheet and a directory of its own, so that a switch to importing or a
// replaced directory would show.
TEST(AddIssuesControllerTest, CloseChangesNothing) {
    Settings settings = Settings::defaults("/program");
    ApplicationState application("/program");
    application.startNewWorksheet();
    ImportState import;
    import.currentDirectory = "/somewhere";
    AddIssuesController dialog(application, settings, import);
    dialog.close();
    EXPECT_TRUE(dialog.isClosed());
    EXPECT_FALSE(dialog.fileDialogRequested());
    EXPECT_EQ(application.mode(), ApplicationState::Mode::NewWorksheet);
    EXPECT_EQ(import.currentDirectory, "/somewhere");
}

TEST(AddIssuesControllerTest, ButtonTableMatchesTheDataTypes) {
    // The captions are checked by position, so reordering the table breaks this test even when
    // each entry is right.
    const auto &buttons = AddIssuesController::buttons();
    EXPECT_STREQ(buttons[0].caption, "MetaStock Files");
    EXPECT_STREQ(buttons[1].caption, "Computrac Files");
    EXPECT_STREQ(buttons[2].caption, "ASCII Files");
    EXPECT_EQ(buttons[2].dataType, DataType::Ascii);
}

} // namespace
} // namespace winnow
