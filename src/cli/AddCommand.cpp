#include "AddCommand.h"

#include "ArgumentReader.h"
#include "PipelineInteraction.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "import/AddIssuesService.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace winnow::cli {

namespace {

int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "add", problem);
}

std::string withoutRoomText(int count) {
    return std::to_string(count) + (count == 1 ? " issue" : " issues") +
           " did not fit in the worksheet, which has room for " + std::to_string(Sheet::MaxRows) +
           " rows";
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
    bool followLinks = false;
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
        } else if (argument == "--follow-links") {
            followLinks = true;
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
    if (followLinks && !recursive)
        return usageError(err, "--follow-links needs --recursive");
    if (!requireReadableDirectory(directory, "add", err))
        return 2;

    Sheet worksheet;
    WorksheetFile::Cut cut;
    if (!target.empty()) {
        if (!loadWorksheet(target, in, worksheet, "add", err, &cut))
            return 2;
        // Written back, the worksheet would lose what the sheet could not hold.
        if (cut.any())
            return 1;
    } else {
        putStandardHeadings(worksheet);
    }

    // The directory given is listed, whatever its type remembers. Added rows carry absolute
    // paths, so the worksheet works from any directory.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(directory, error);
    std::string dataDirectory = error ? directory : absolute.lexically_normal().string();
    while (dataDirectory.size() > 1 && dataDirectory.back() == '/')
        dataDirectory.pop_back();

    PipelineInteraction user(err, true, shared.quiet, "add");
    AddIssuesRequest request;
    request.dataType = *dataType;
    request.directory = dataDirectory;
    request.includeSubfolders = recursive;
    request.followLinks = followLinks;
    request.listRow = issue;
    request.asIndex = asIndex;
    request.includeStartDate = startDate;
    request.includeEndDate = endDate;
    request.status = [&user](const std::string &text) { user.printStatus(text); };
    const AddIssuesResult result = addIssues(request, worksheet, nullptr, user);

    const int added = result.added;
    const int withoutRoom = result.withoutRoom;
    if (withoutRoom > 0)
        err << "winnow2-cli add: " << withoutRoomText(withoutRoom) << '\n';
    else if (issue && added < 1)
        err << "winnow2-cli add: list row " << *issue << " holds no issue\n";
    // Nothing added is a failed run, which leaves OUT as it was.
    if (added < 1)
        return withoutRoom > 0 ? 1 : user.exitStatus(false);

    if (!writeWorksheet(worksheet, shared.output, shared.csv, out, "add", err))
        return 2;
    // The issues left out have been counted; the others are in OUT.
    return withoutRoom > 0 || result.refusedNames > 0 ? 1 : 0;
}

} // namespace winnow::cli
