#include "marketdata/BinaryIssueFiles.h"

namespace winnow {

namespace {

bool endsWithMwd(const std::string &path) {
    if (path.size() < 4 || path[path.size() - 4] != '.')
        return false;
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(path[path.size() - 3]) == 'm' && lower(path[path.size() - 2]) == 'w' &&
           lower(path[path.size() - 1]) == 'd';
}

} // namespace

BinaryIssueFiles BinaryIssueFilesOf(const std::string &issuePath) {
    if (endsWithMwd(issuePath)) {
        const std::string stem = issuePath.substr(0, issuePath.size() - 4);
        return {issuePath, stem + ".dop"};
    }
    return {issuePath + ".dat", issuePath + ".dop"};
}

} // namespace winnow
