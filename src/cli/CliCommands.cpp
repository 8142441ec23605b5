#include "CliCommand.h"

#include "DemoCommand.h"
#include "ListCommand.h"
#include "ShowCommand.h"

#include <ostream>

namespace winnow::cli {

const std::vector<CliCommand> &cliCommands()
{
    static const std::vector<CliCommand> commands = {
        {"show", "show SHEET [--csv]          print a worksheet file as a table or as CSV",
         runShowCommand},
        {"list", "list --type TYPE DIR        list the issues of a data directory (TYPE: metastock,\n"
                 "                              computrac, csi, ascii, excel, futuresource)",
         runListCommand},
        {"demo", "demo DIR                    write the demo data set into DIR/MS and DIR/ASCII",
         runDemoCommand},
    };
    return commands;
}

void printHelp(std::ostream &out)
{
    out << "Usage: winnow2-cli COMMAND [ARGUMENTS]\n"
           "       winnow2-cli --help | --version\n\n"
           "Batch screening on worksheet files and market-data directories.\n\n"
           "Commands:\n";
    for (const CliCommand &command : cliCommands())
        out << "  " << command.synopsis << '\n';
    out << "\nSHEET and OUT are worksheet files; \"-\" is standard input or output.\n"
           "Exit status: 0 success, 1 the operation failed, 2 usage or file error.\n";
}

} // namespace winnow::cli
