#include "CliCommand.h"

#include "AddCommand.h"
#include "DemoCommand.h"
#include "FilterCommand.h"
#include "GraphCommand.h"
#include "ListCommand.h"
#include "OpCommand.h"
#include "RankCommand.h"
#include "ShowCommand.h"
#include "SignalsCommand.h"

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
        {"add", "add --type TYPE DIR [--all | --issue K] [--as-index] [--start-date]\n"
                "      [--no-end-date] [--to SHEET] -o OUT\n"
                "                              add a directory's issues to a worksheet",
         runAddCommand},
        {"signals", "signals SHEET --signal NAME[:PERIOD:DATAPOINTS]... [--current |\n"
                    "      --periods-ago N | --difference N] [--index-row N] -o OUT\n"
                    "                              add signal columns (Alpha, Beta, BuyVol,\n"
                    "                              SellVol, Std, Rating, Volatility, ClosePrice,\n"
                    "                              Volume, HighPrice, LowPrice, Range)",
         runSignalsCommand},
        {"rank", "rank SHEET --column C [--ascending] [--top N | --top-percent P]\n"
                 "      [--rank-order] [-o OUT]   sort the rows by a column, keep the top ones",
         runRankCommand},
        {"filter", "filter SHEET [--volatility PERIOD:PERIODSAGO] [--close-price PERIODSAGO]\n"
                   "      [--buy-volume PERIOD] [--sell-volume PERIOD] [--greater V] [--less V]\n"
                   "      [--equal V] [--column C] [--keep-columns] [-o OUT]\n"
                   "                              keep the rows that meet the conditions",
         runFilterCommand},
        {"op", "op SHEET --op NAME [--period P] [--datapoints D] [--periods-ago N]\n"
               "      [--graph-points G] [--row R] [--greater V] [--less V] [--equal V]\n"
               "      [--compare-column C] [--ascending] [--delete-failing]\n"
               "      [--keep-filter-column] [--no] [-o OUT]\n"
               "                              run one row operation; graphs print their data",
         runOpCommand},
        {"graph", "graph SHEET --type TYPE [--row R] [--width W --height H] -o OUT.svg\n"
                  "                              draw a chart as SVG (TYPE: price-volume,\n"
                  "                              alpha-beta, scatter, alpha-histogram,\n"
                  "                              beta-histogram)",
         runGraphCommand},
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
    out << "\nAdd --csv to add, signals, rank or filter to write CSV; --no answers No to the\n"
           "parameter questions of signals and filter. Status texts go to standard error.\n"
           "\nExample pipeline:\n"
           "  winnow2-cli demo demo\n"
           "  winnow2-cli add --type metastock demo/MS --all --start-date -o picks.wnw\n"
           "  winnow2-cli signals picks.wnw --index-row 1 --signal Alpha --signal Beta \\\n"
           "      --signal Volatility:10:40 -o picks.wnw\n"
           "  winnow2-cli rank picks.wnw --column Alpha --top 10 --rank-order -o picks.wnw\n"
           "  winnow2-cli filter picks.wnw --buy-volume 5 --greater 0 --column Alpha -o picks.wnw\n"
           "  winnow2-cli show picks.wnw\n";
}

} // namespace winnow::cli
