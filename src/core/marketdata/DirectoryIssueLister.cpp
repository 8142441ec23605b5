#include "marketdata/DirectoryIssueLister.h"

namespace winnow {

IssueListing ListDirectoryIssues(int, const std::string &, Sheet &, UserInteraction &) {
    return {};
}

} // namespace winnow
