// SPDX-License-Identifier: GPL-3.0-or-later
#include "AuditCommand.h"

#include "ArgumentReader.h"
#include "PipelineInteraction.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "audit/DataAudit.h"
#include "import/AddIssuesService.h"
#include "worksheet/Sheet.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace winnow::cli {

namespace {

// Turns the arguments of an audit into a list of price sources, runs the audit over them and
// prints the findings. The argument loop collects first; combinations of options are checked after
// it. The sources come from a directory listing when a data type was given, else from the rows of
// a worksheet, and both ways fill the same AuditRequest. Findings go to standard output, while
// unreadable sources, usage errors and the closing count go to the error stream.
int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "audit", problem);
}

// The issues a directory lists, as the rows an add of them would write.
std::optional<std::vector<AuditSource>> directorySources(const AddIssuesRequest &request,
                                                         PipelineInteraction &user) {
    // No value means that the listing stopped short. An empty vector means that it completed
    // without a usable issue, and the audit then runs over nothing.
    const AddIssuesListing listing = listIssuesToAdd(request, user);
    if (!listing.completed)
        return std::nullopt;
    std::vector<AuditSource> sources;
    for (const ListedIssue &issue : listing.issues) {
        // An entry without a file name, or with an error of its own, gives no source, so the
        // closing count leaves it out too.
        if (issue.fileName.empty() || !issue.error.empty())
            continue;
        sources.push_back(auditSourceOfRow(listedIssueRow(request, issue)));
    }
    return sources;
}

} // namespace

int runAuditCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                    std::ostream &err) {
    SharedOptions shared(SharedOptions::Sheet | SharedOptions::Adjusted | SharedOptions::Threads);
    std::optional<DataType> dataType;
    bool recursive = false;
    bool followLinks = false;
    bool strict = false;
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        std::string value;
        if (argument == "--type") {
            // The assignment inside the condition is meant: an unknown type name leaves dataType
            // empty, which is refused here.
            if (!reader.value(value) || !(dataType = dataTypeNamed(value)))
                return usageError(err, "--type needs one of the data types");
        } else if (argument == "--recursive" || argument == "-r") {
            recursive = true;
        } else if (argument == "--follow-links") {
            followLinks = true;
        } else if (argument == "--strict") {
            strict = true;
        } else if (std::optional<std::string> problem = shared.read(argument, reader)) {
            return usageError(err, *problem);
        }
    }
    // The one positional argument is DIR with --type, SHEET without.
    if (shared.sheetPath.empty())
        return usageError(err, "DIR with --type, or SHEET, is needed");
    // An empty optional also differs from Csv, so --recursive without --type is refused by this
    // same test.
    if (recursive && dataType != DataType::Csv)
        return usageError(err, "--recursive audits CSV files only");
    if (followLinks && !recursive)
        return usageError(err, "--follow-links needs --recursive");

    PipelineInteraction user(err, true, shared.quiet, "audit");
    AuditRequest request;
    request.threads = shared.threads;
    request.adjustedClose = shared.adjusted;
    if (dataType) {
        const std::string &directory = shared.sheetPath;
        if (!requireReadableDirectory(directory, "audit", err))
            return 2;
        AddIssuesRequest listing;
        listing.dataType = *dataType;
        // Normalizing works on the text alone: run in /data, "x/../MS/" becomes "/data/MS/". The
        // trailing slash survives it, so the loop below strips it, stopping at one character to
        // keep the root "/".
        listing.directory = std::filesystem::absolute(directory).lexically_normal().string();
        while (listing.directory.size() > 1 && listing.directory.back() == '/')
            listing.directory.pop_back();
        listing.includeSubfolders = recursive;
        listing.followLinks = followLinks;
        std::optional<std::vector<AuditSource>> sources = directorySources(listing, user);
        if (!sources)
            return 1; // the lister said why
        request.sources = std::move(*sources);
    } else {
        Sheet sheet;
        if (!loadWorksheet(shared.sheetPath, in, sheet, "audit", err))
            return 2;
        // Relative data files are taken in the directory the command runs in, as every
        // other command of the batch tool takes them.
        request.sources = auditSourcesOfSheet(sheet, 1, sheet.lastUsedRow());
    }

    const AuditResult result = runDataAudit(request);
    for (const AuditFinding &finding : result.findings)
        out << auditFindingLine(finding) << '\n';
    // An unreadable entry holds an index into request.sources, so that list must stay as it was
    // when the audit ran.
    for (const AuditResult::Unreadable &unreadable : result.unreadable)
        err << "winnow2-cli audit: " << request.sources[unreadable.source].path << ": "
            << unreadable.errorText << '\n';
    if (!flushStandardOutput(out, "audit", err))
        return 2;
    // The total counts the sources handed to the audit, unreadable ones included.
    user.printStatus(std::to_string(result.findings.size()) +
                     (result.findings.size() == 1 ? " finding in " : " findings in ") +
                     std::to_string(result.issuesWithFindings()) + " of " +
                     std::to_string(request.sources.size()) + " issues.");
    // Unreadable sources alone do not change the exit status, even with --strict.
    return strict && !result.findings.empty() ? 1 : 0;
}

} // namespace winnow::cli
