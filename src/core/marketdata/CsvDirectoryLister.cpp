// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/CsvDirectoryLister.h"

#include "app/AsciiCase.h"
#include "app/Paths.h"
#include "app/UserInteraction.h"
#include "marketdata/CsvPriceFile.h"
#include "marketdata/ReadOnlyFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace winnow {

namespace {

// Lines looked at from either end for the first and the last usable one.
constexpr std::size_t EndLinesTried = 16;

// Bytes read from the start of a file too large to list, for its header.
constexpr std::size_t HeaderBytesRead = 65536;

// How many unreadable folders the notice names; the rest are counted.
constexpr std::size_t FoldersNamed = 3;

// Path order: folder by folder ("/" before any other character), ignoring case, then by
// bytes so that names differing in case alone keep one order.
bool pathLess(const std::string &a, const std::string &b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char x = a[i] == '/' ? '\0' : toAsciiLower(a[i]);
        const char y = b[i] == '/' ? '\0' : toAsciiLower(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool isReadme(const std::string &name) {
    static constexpr char Readme[] = "readme";
    if (name.size() < 6)
        return false;
    for (std::size_t i = 0; i < 6; ++i) {
        if (toAsciiLower(name[i]) != Readme[i])
            return false;
    }
    return true;
}

// A folder's identity, whatever path reaches it.
using FolderId = std::pair<dev_t, ino_t>;

struct Walk {
    FileOperations *files;
    CsvListingWalk options;
    std::string root;
    std::vector<std::string> paths; // relative to the listed directory
    std::vector<std::string> unreadable;
    std::vector<std::string> links;      // links to folders met, to follow after the tree
    std::vector<std::string> leadingOut; // followed links that lead out of the tree
    std::set<FolderId> visited;
};

std::string fullPath(const Walk &walk, const std::string &relative) {
    const std::string path = relative.empty() ? walk.root : joinPath(walk.root, relative);
    return path.empty() ? "." : path;
}

bool folderId(FileOperations &files, const std::string &path, FolderId &id) {
    struct stat status {};
    if (files.stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    id = {status.st_dev, status.st_ino};
    return true;
}

// Whether the folder a link leads to lies inside the listed directory's real path: its real
// parents ("/.." after a link is the parent of the link's target, not of the link) are
// climbed until the listed directory or "/" is reached.
bool leadsInside(const Walk &walk, const std::string &relative) {
    FolderId root;
    FolderId current;
    std::string path = fullPath(walk, relative);
    if (!folderId(*walk.files, fullPath(walk, ""), root) || !folderId(*walk.files, path, current))
        return false;
    for (;;) {
        if (current == root)
            return true;
        path += "/..";
        FolderId parent;
        // A path too long to climb further counts as leading out.
        if (!folderId(*walk.files, path, parent) || parent == current)
            return false;
        current = parent;
    }
}

void walkFolder(Walk &walk, const std::string &relative) {
    const std::string folder = fullPath(walk, relative);
    // The listed directory as it was given; the folders below it from there.
    const std::string shown = !relative.empty() ? relative : walk.root.empty() ? "." : walk.root;
    FolderId id;
    if (folderId(*walk.files, folder, id) && !walk.visited.insert(id).second)
        return; // reached again through a link
    std::vector<DirectoryEntry> entries;
    if (walk.files->readDirectory(folder.c_str(), entries) != 0) {
        walk.unreadable.push_back(shown + ": " + std::strerror(errno));
        return;
    }
    std::vector<std::string> subfolders;
    for (const DirectoryEntry &entry : entries) {
        const std::string path = joinPath(relative, entry.name);
        if (entry.kind == EntryKind::Regular && !isReadme(entry.name))
            walk.paths.push_back(path);
        else if (entry.kind == EntryKind::Directory && walk.options.includeSubfolders)
            subfolders.push_back(path);
    }
    // In path order, so the walk (and what an unreadable folder leaves out) is the same on
    // every file system.
    std::sort(subfolders.begin(), subfolders.end(), pathLess);
    for (const std::string &subfolder : subfolders) {
        struct stat status {};
        if (walk.files->lstat(fullPath(walk, subfolder).c_str(), &status) != 0) {
            walk.unreadable.push_back(subfolder + ": " + std::strerror(errno));
        } else if (!S_ISLNK(status.st_mode)) {
            walkFolder(walk, subfolder);
        } else if (walk.options.followLinks) {
            walk.links.push_back(subfolder);
        }
    }
}

// Walks the tree, then the links met on the way (and those met in the folders they lead to).
void walkTree(Walk &walk) {
    walkFolder(walk, "");
    for (std::size_t next = 0; next < walk.links.size(); ++next) {
        const std::string link = walk.links[next];
        if (leadsInside(walk, link))
            walkFolder(walk, link);
        else
            walk.leadingOut.push_back(link);
    }
}

std::string dateText(float date) {
    char text[32];
    // Rounds to a whole number and pads on the left to six characters, so 50103 becomes " 50103".
    std::snprintf(text, sizeof text, "%6.0f", static_cast<double>(date));
    return text;
}

std::string periodicityWord(const std::string &per) {
    if (per.empty())
        return "Daily";
    // Only one-letter codes are recognised; longer text is mapped to the zero character and so
    // reaches the default case.
    switch (per.size() == 1 ? per[0] : '\0') {
    case 'D':
    case 'd':
        return "Daily";
    case 'W':
    case 'w':
        return "Weekly";
    case 'M':
    case 'm':
        return "Monthly";
    case 'Y':
    case 'y':
        return "Yearly";
    default:
        return "unknow";
    }
}

// Cuts at the first dot, not the last: "sub/ibm.us.csv" gives "IBM". Only ASCII letters are
// raised.
std::string symbolOfFileName(const std::string &path) {
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    for (char &c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

// What the list shows of one file.
struct CsvSummary {
    bool priceFile = false;
    bool haveDates = false;
    float firstDate = 0;
    float lastDate = 0;
    // Counts the non-blank lines after the header, whether or not they can be read as prices.
    std::int64_t lines = 0;
    std::string symbol;
    std::string per;
};

CsvSummary summarise(std::string_view text) {
    CsvSummary summary;
    CsvHeader header;
    bool first = true;
    // The starts and lengths of the first and the last few data lines.
    std::vector<std::string_view> head;
    std::vector<std::string_view> tail(EndLinesTried);
    std::size_t tailCount = 0;
    forEachCsvLine(text, [&](std::string_view line) {
        if (first) {
            first = false;
            summary.priceFile = readCsvHeader(line, header);
            return summary.priceFile;
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            return true;
        ++summary.lines;
        if (head.size() < EndLinesTried)
            head.push_back(line);
        tail[tailCount++ % EndLinesTried] = line;
        return true;
    });
    if (!summary.priceFile)
        return summary;
    std::vector<std::string_view> fields;
    PriceRecord firstRecord;
    bool haveFirst = false;
    for (std::string_view line : head) {
        if (readCsvLine(line, header, false, firstRecord, fields)) {
            haveFirst = true;
            splitCsvLine(line, header.separator, fields);
            const auto field = [&fields](int column) {
                return column >= 0 && static_cast<std::size_t>(column) < fields.size()
                           ? std::string(fields[static_cast<std::size_t>(column)])
                           : std::string();
            };
            summary.symbol = csvFieldText(field(header.columns.ticker));
            summary.per = csvFieldText(field(header.columns.per));
            break;
        }
    }
    if (!haveFirst)
        return summary;
    PriceRecord lastRecord = firstRecord;
    const std::size_t kept = std::min(tailCount, EndLinesTried);
    for (std::size_t i = 0; i < kept; ++i) {
        const std::string_view line = tail[(tailCount - 1 - i) % EndLinesTried];
        if (readCsvLine(line, header, false, lastRecord, fields))
            break;
    }
    summary.haveDates = true;
    // Oldest first whichever way the file runs.
    summary.firstDate = std::min(firstRecord.Date, lastRecord.Date);
    summary.lastDate = std::max(firstRecord.Date, lastRecord.Date);
    return summary;
}

// The notice naming some of a list of folders or links, after what befell them.
std::string namingNotice(const std::string &lead, const std::vector<std::string> &names) {
    std::string notice = lead;
    for (std::size_t i = 0; i < names.size() && i < FoldersNamed; ++i) {
        if (i > 0)
            notice += "; ";
        notice += names[i];
    }
    if (names.size() > FoldersNamed)
        notice += "; ...";
    notice += '.';
    return notice;
}

std::string unreadableNotice(const std::vector<std::string> &folders) {
    return namingNotice("Cannot read " + std::to_string(folders.size()) +
                            (folders.size() == 1 ? " folder: " : " folders: "),
                        folders);
}

std::string leadingOutNotice(const std::vector<std::string> &links) {
    return namingNotice(links.size() == 1
                            ? "1 link leads out of the listed folder and was not followed: "
                            : std::to_string(links.size()) +
                                  " links lead out of the listed folder and were not followed: ",
                        links);
}

bool hasCsvExtension(const std::string &path) {
    static constexpr std::string_view Extension = ".csv";
    return path.size() >= Extension.size() &&
           equalsIgnoringAsciiCase(std::string_view(path).substr(path.size() - Extension.size()),
                                   Extension);
}

void describe(ListedIssue &issue, const CsvSummary &summary) {
    issue.firstDate = summary.haveDates ? dateText(summary.firstDate) : "xxxxxx";
    issue.lastDate = summary.haveDates ? dateText(summary.lastDate) : "xxxxxx";
    issue.lineCount = std::to_string(summary.lines);
    issue.symbol = summary.symbol.empty() ? symbolOfFileName(issue.fileName) : summary.symbol;
    issue.periodicity = periodicityWord(summary.per);
}

// The files whose records were put in date order: how many lines each had out of order and
// how many repeated dates were merged.
std::string dateOrderNotice(const std::vector<std::pair<std::string, CsvDateOrder>> &files) {
    std::string notice = "Dates put in order in " + std::to_string(files.size()) +
                         (files.size() == 1 ? " file: " : " files: ");
    for (std::size_t i = 0; i < files.size() && i < FoldersNamed; ++i) {
        const CsvDateOrder &order = files[i].second;
        notice += (i > 0 ? "; " : "") + files[i].first + " (";
        if (order.reordered > 0)
            notice += std::to_string(order.reordered) + " reordered";
        if (order.merged > 0)
            notice += std::string(order.reordered > 0 ? ", " : "") + std::to_string(order.merged) +
                      " merged";
        notice += ')';
    }
    if (files.size() > FoldersNamed)
        notice += "; ...";
    notice += '.';
    return notice;
}

// How a file read for the listing.
enum class Reading { Read, Unreadable, TooLarge };

// Reads a file whole into bytes, UTF-16 as its text, when it holds at most
// MaximumCsvFileBytes. Of a larger one (or one there is no memory for) only the start is read,
// for its header: no listing holds more of a file than a reader would.
Reading readListedFile(FileOperations &files, const std::string &path, std::string &bytes) {
    ReadOnlyFile file(files);
    bytes.clear();
    if (!file.open(path))
        return Reading::Unreadable;
    bool tooLarge = file.size() > MaximumCsvFileBytes;
    try {
        if (!tooLarge && !file.readAll(bytes, static_cast<std::size_t>(MaximumCsvFileBytes))) {
            // Grown past the most since it was opened, or not readable.
            if (file.failed())
                return Reading::Unreadable;
            tooLarge = true;
        }
    } catch (const std::bad_alloc &) {
        tooLarge = true;
    }
    if (tooLarge) {
        bytes = std::string();
        bytes.resize(HeaderBytesRead);
        bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
    }
    if (std::string text; decodeUtf16Csv(bytes, text))
        bytes = std::move(text);
    return tooLarge ? Reading::TooLarge : Reading::Read;
}

// Whether text starts with a CSV price header line.
bool startsWithCsvHeader(std::string_view text) {
    bool header = false;
    forEachCsvLine(text, [&](std::string_view line) {
        CsvHeader read;
        header = readCsvHeader(line, read);
        return false;
    });
    return header;
}

} // namespace

IssueListing listCsvIssues(const std::string &directory, const CsvListingWalk &options,
                           UserInteraction &user, FileOperations &files,
                           const CsvListingProgress &progress) {
    Walk walk{&files, options, directory, {}, {}, {}, {}, {}};
    walkTree(walk);
    std::sort(walk.paths.begin(), walk.paths.end(), pathLess);

    IssueListing listing;
    listing.completed = true;
    std::string bytes;
    int leftOut = 0;
    std::vector<std::pair<std::string, CsvDateOrder>> reordered;
    for (std::size_t done = 0; done < walk.paths.size(); ++done) {
        const std::string &path = walk.paths[done];
        if (progress && !progress(done, walk.paths.size())) {
            listing.completed = false;
            listing.issues.clear();
            user.showStatus(CsvListingStopped);
            return listing;
        }
        // Listed with the reason it cannot be used rather than left out without a word.
        const Reading reading = readListedFile(files, joinPath(directory, path), bytes);
        const bool readable = reading == Reading::Read;
        CsvSummary summary = readable ? summarise(bytes) : CsvSummary{};
        const bool priceHeader =
            reading == Reading::TooLarge ? startsWithCsvHeader(bytes) : summary.priceFile;
        if (reading != Reading::Unreadable && !priceHeader && !hasCsvExtension(path))
            continue;
        if (summary.priceFile) {
            const CsvListedOrder order = readCsvListedOrder(bytes);
            if (order.order.reordered + order.order.merged > 0) {
                summary.firstDate = order.firstDate;
                summary.lastDate = order.lastDate;
                reordered.push_back({path, order.order});
            }
        }
        if (listing.issueCount() >= MaxListedIssues) {
            ++leftOut;
            continue;
        }
        ListedIssue &issue = listing.issues.emplace_back();
        issue.fileName = path;
        if (!summary.priceFile) {
            issue.error = reading == Reading::TooLarge ? CsvTooLargeFileText
                          : readable                   ? CsvNoHeaderText
                                                       : CsvUnreadableFileText;
            continue;
        }
        describe(issue, summary);
    }
    const auto addNotice = [&](const std::string &notice) {
        user.showStatus(notice);
        user.beep();
        if (!listing.notice.empty())
            listing.notice += ' ';
        listing.notice += notice;
    };
    if (!walk.unreadable.empty())
        addNotice(unreadableNotice(walk.unreadable));
    if (!walk.leadingOut.empty())
        addNotice(leadingOutNotice(walk.leadingOut));
    if (leftOut > 0)
        addNotice(std::to_string(leftOut) + " more files do not fit the list.");
    if (!reordered.empty())
        addNotice(dateOrderNotice(reordered));
    return listing;
}

IssueListing listCsvIssues(const std::string &directory, bool includeSubfolders,
                           UserInteraction &user, FileOperations &files) {
    return listCsvIssues(directory, CsvListingWalk{includeSubfolders, false}, user, files);
}

} // namespace winnow
