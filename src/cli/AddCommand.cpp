#include "AddCommand.h"

#include "ArgumentReader.h"
#include "PipelineInteraction.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "app/ApplicationState.h"
#include "app/Settings.h"
#include "import/AddIssuesController.h"
#include "import/AddIssuesFileController.h"
#include "import/ImportState.h"
#include "import/RememberedDirectory.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace winnow::cli {

namespace {

int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "add", problem);
}

} // namespace

int runAddCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                  std::ostream &err) {
    std::optional<DataType> dataType;
    std::string directory;
    std::optional<int> issue;
    bool all = false;
    bool asIndex = false;
    bool startDate = false;
    bool endDate = true;
    bool recursive = false;
    std::string target;
    SharedOptions shared(SharedOptions::Output | SharedOptions::Csv);

    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        std::string value;
        if (argument == "--type") {
            if (!reader.value(value) || !(dataType = dataTypeNamed(value)))
                return usageError(err, "--type needs one of the data types");
        } else if (argument == "--all") {
            all = true;
        } else if (argument == "--issue") {
            if (!reader.value(value) || !(issue = wholeNumber(value)) || *issue < 1)
                return usageError(err, "--issue needs a list row number from 1");
        } else if (argument == "--as-index") {
            asIndex = true;
        } else if (argument == "--start-date") {
            startDate = true;
        } else if (argument == "--no-end-date") {
            endDate = false;
        } else if (argument == "--recursive" || argument == "-r") {
            recursive = true;
        } else if (argument == "--to") {
            if (!reader.value(target))
                return usageError(err, "--to needs a worksheet file");
        } else if (!argument.empty() && argument[0] != '-' && directory.empty()) {
            directory = argument;
        } else if (std::optional<std::string> problem = shared.read(argument, reader)) {
            return usageError(err, *problem);
        }
    }
    if (!dataType || directory.empty() || shared.output.empty())
        return usageError(err, "--type, DIR and -o are needed");
    if (all && issue)
        return usageError(err, "--all and --issue exclude each other");
    if (asIndex && !issue)
        return usageError(err, "--as-index needs --issue");
    if (!requireReadableDirectory(directory, "add", err))
        return 2;

    Sheet worksheet;
    WorksheetFile::Cut cut;
    if (!target.empty()) {
        if (!loadWorksheet(target, in, worksheet, "add", err, &cut))
            return 2;
    } else {
        putStandardHeadings(worksheet);
    }

    // The directory becomes the remembered one of its type, so the data-type button of the
    // Add Issues dialog opens the file dialog on it. Added rows carry absolute paths, so the
    // worksheet works from any directory.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(directory, error);
    std::string dataDirectory = error ? directory : absolute.lexically_normal().string();
    while (dataDirectory.size() > 1 && dataDirectory.back() == '/')
        dataDirectory.pop_back();

    ApplicationState application(std::filesystem::current_path(error));
    Settings settings = Settings::defaults(application.programDirectory);
    rememberDirectory(settings, *dataType, dataDirectory);
    ImportState import;
    import.includeSubfolders = recursive;
    PipelineInteraction user(err, true, shared.quiet, "add");

    AddIssuesController chooser(application, settings, import);
    chooser.chooseDataType(*dataType);

    AddIssuesFileController dialog(application, settings, import, user);
    dialog.setStatusListener([&user](const std::string &text) { user.printStatus(text); });
    if (startDate != dialog.includeStartDate())
        dialog.toggleIncludeStartDate();
    if (endDate != dialog.includeEndDate())
        dialog.toggleIncludeEndDate();
    dialog.open();

    const int rowsBefore = countIssueRows(worksheet);
    if (issue) {
        dialog.selectIssue(*issue);
        if (asIndex)
            dialog.addSelectedIssueAsIndex(&worksheet, nullptr);
        else
            dialog.addSelectedIssueOnly(&worksheet, nullptr);
    } else {
        dialog.addAll(&worksheet, nullptr);
    }
    const int added = countIssueRows(worksheet) - rowsBefore;
    if (issue && added < 1)
        err << "winnow2-cli add: list row " << *issue << " holds no issue\n";

    if (!writeWorksheet(worksheet, shared.output, shared.csv, out, "add", err))
        return 2;
    if (cut.any() || dialog.refusedNames() > 0)
        return 1;
    return user.exitStatus(added >= 1);
}

} // namespace winnow::cli
