// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/DataAudit.h"

#include "audit/AuditSource.h"
#include "audit/SeriesAudit.h"
#include "marketdata/DirectoryListings.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

namespace winnow {

namespace {

// What reading and checking one source left, kept until the checks across the issues.
struct SourceOutcome {
    SeriesFacts facts;
    std::vector<AuditFinding> findings;
    bool readable = false;
    std::string errorText;
};

SourceOutcome auditOne(const AuditSource &source, bool adjustedClose, FileOperations &files,
                       DirectoryListings::Lookup &directories, AuditedSeries &series) {
    SourceOutcome outcome;
    try {
        outcome.readable =
            readAuditedSeries(source, adjustedClose, files, directories, series, outcome.errorText);
    } catch (const std::bad_alloc &) {
        outcome.readable = false;
        outcome.errorText = "Error - not enough memory to read the file.";
    }
    if (!outcome.readable)
        return outcome;
    outcome.findings = auditSeriesRecords(series);
    outcome.facts = seriesFactsOf(series);
    return outcome;
}

int threadCount(int requested, std::size_t sources) {
    int threads = requested > 0 ? requested : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::max(threads, 1);
    // A thread is worth starting for a few dozen files.
    const auto useful = static_cast<int>(std::min<std::size_t>(sources / 16 + 1, 256));
    return std::min(threads, useful);
}

} // namespace

int AuditResult::issuesWithFindings() const {
    return static_cast<int>(std::count_if(summaries.begin(), summaries.end(),
                                          [](const AuditSummary &s) { return s.count > 0; }));
}

std::vector<AuditFinding> AuditResult::findingsOfRow(int row) const {
    std::vector<AuditFinding> ofRow;
    for (const AuditFinding &finding : findings) {
        if (finding.row == row)
            ofRow.push_back(finding);
    }
    return ofRow;
}

AuditResult runDataAudit(const AuditRequest &request, FileOperations &files) {
    const std::vector<AuditSource> &sources = request.sources;
    std::vector<SourceOutcome> outcomes(sources.size());
    // Each worker claims the next source and writes only its own outcome; the series it reads
    // into is its own too, its room reused from file to file. The listings of the data
    // directories are shared (each directory listed once, by the first worker that looks in
    // it); each worker keeps its own lookup in them.
    DirectoryListings listings(files);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        AuditedSeries series;
        DirectoryListings::Lookup directories(listings);
        for (std::size_t k = next++; k < sources.size(); k = next++)
            outcomes[k] = auditOne(sources[k], request.adjustedClose, files, directories, series);
    };
    const int threads = threadCount(request.threads, sources.size());
    {
        std::vector<std::jthread> workers;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(work);
        work();
    }

    std::vector<SeriesFacts> facts;
    std::vector<std::string> names;
    std::vector<std::size_t> readable;
    AuditResult result;
    result.summaries.resize(sources.size());
    for (std::size_t k = 0; k < sources.size(); ++k) {
        if (!outcomes[k].readable) {
            result.unreadable.push_back({k, outcomes[k].errorText});
            continue;
        }
        facts.push_back(std::move(outcomes[k].facts));
        names.push_back(sources[k].path);
        readable.push_back(k);
    }
    std::vector<std::vector<AuditFinding>> across = auditAcrossSeries(facts, names);
    for (std::size_t j = 0; j < readable.size(); ++j) {
        std::vector<AuditFinding> &own = outcomes[readable[j]].findings;
        own.insert(own.end(), across[j].begin(), across[j].end());
    }
    for (std::size_t k = 0; k < sources.size(); ++k) {
        std::vector<AuditFinding> &own = outcomes[k].findings;
        std::stable_sort(own.begin(), own.end(), [](const AuditFinding &a, const AuditFinding &b) {
            return static_cast<int>(a.check) < static_cast<int>(b.check);
        });
        for (AuditFinding &finding : own) {
            finding.row = sources[k].row;
            result.summaries[k].add(finding.check);
            result.findings.push_back(std::move(finding));
        }
    }
    return result;
}

} // namespace winnow
