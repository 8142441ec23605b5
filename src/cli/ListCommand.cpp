#include "ListCommand.h"

#include "app/UserInteraction.h"
#include "marketdata/DirectoryIssueLister.h"
#include "worksheet/Sheet.h"

#include <ostream>
#include <utility>

namespace winnow::cli {

namespace {

// The data type names the command takes, with their codes.
constexpr std::pair<const char *, int> DataTypes[] = {
    {"metastock", 4}, {"computrac", 5}, {"csi", 3},
    {"ascii", 6},     {"excel", 10},    {"futuresource", 9},
};

constexpr char Usage[] =
    "usage: winnow2-cli list --type {metastock,computrac,csi,ascii,excel,futuresource} DIR\n";

// The lister's status line goes to the error stream; there is nothing to ask or wait for.
class StatusToStream : public UserInteraction {
public:
    explicit StatusToStream(std::ostream &err)
        : m_err(err) {}
    void beep() override {}
    void showMessage(const std::string &text, Icon) override { m_err << text << '\n'; }
    bool askYesNo(const std::string &, Icon) override { return false; }
    bool askOkCancel(const std::string &, Icon) override { return false; }
    void processOneEvent() override {}
    void setWaitCursor(bool) override {}
    void showStatus(const std::string &text) override { m_err << text << '\n'; }
    void openAddIssues() override {}
    void openSelectIndexRow() override {}
    Sheet *createWorksheet() override { return nullptr; }

private:
    std::ostream &m_err;
};

} // namespace

int runListCommand(const std::vector<std::string> &arguments, std::istream &, std::ostream &out,
                   std::ostream &err) {
    int dataType = -1;
    std::string directory;
    bool haveDirectory = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        std::string typeName;
        if (argument == "--type" && i + 1 < arguments.size()) {
            typeName = arguments[++i];
        } else if (argument.rfind("--type=", 0) == 0) {
            typeName = argument.substr(7);
        } else if (!haveDirectory && (argument.empty() || argument[0] != '-')) {
            directory = argument;
            haveDirectory = true;
            continue;
        } else {
            err << "winnow2-cli list: unexpected argument '" << argument << "'\n" << Usage;
            return 2;
        }
        dataType = -1;
        for (const auto &[name, code] : DataTypes) {
            if (typeName == name)
                dataType = code;
        }
        if (dataType < 0) {
            err << "winnow2-cli list: unknown data type '" << typeName << "'\n" << Usage;
            return 2;
        }
    }
    if (dataType < 0 || !haveDirectory) {
        err << Usage;
        return 2;
    }

    Sheet list;
    StatusToStream user(err);
    const IssueListing listing = ListDirectoryIssues(dataType, directory, list, user);
    for (int row = 1; row <= listing.issueCount; ++row) {
        int lastColumn = 0;
        for (int column = 1; column <= Sheet::MaxColumns; ++column) {
            if (!list.cellText(row, column).empty())
                lastColumn = column;
        }
        for (int column = 1; column <= lastColumn; ++column) {
            if (column > 1)
                out << '\t';
            out << list.cellText(row, column);
        }
        out << '\n';
    }
    return listing.completed ? 0 : 1;
}

} // namespace winnow::cli
