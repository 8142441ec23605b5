// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineFixture.h"
#include "demodata/VendorFileWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace winnow {
namespace {

class AuditCommandTest : public testing::PipelineFixture {};

// The demo data are sound; a copy of them with one file halved (and its volume doubled) from
// a line on, and one file copied under another name, are not.
TEST_F(AuditCommandTest, PrintsOneLinePerFindingAndExitsByStrict) {
    testing::CliRun sound = cli({"audit", "--type", "ascii", asciiDirectory(), "--strict"});
    EXPECT_EQ(sound.status, 0) << sound.err;
    EXPECT_EQ(sound.out, "");

    const std::filesystem::path copy = m_scratch / "ascii";
    std::filesystem::copy(asciiDirectory(), copy);
    std::filesystem::copy_file(copy / "ACME.TXT", copy / "ZZZ.TXT");
    {
        // BOLT's lines from line 200 on: prices halved, volume doubled.
        std::ifstream in(copy / "BOLT.TXT");
        std::string text, line;
        for (int k = 0; std::getline(in, line); ++k) {
            if (k >= 200) {
                std::istringstream fields(line);
                double date, high, low, close, volume;
                fields >> date >> high >> low >> close >> volume;
                char rewritten[160];
                std::snprintf(rewritten, sizeof rewritten, "%.0f\t%.4f\t%.4f\t%.4f\t%.0f", date,
                              high / 2, low / 2, close / 2, volume * 2);
                line = rewritten;
            }
            text += line + "\n";
        }
        testing::TemporaryDirectory::writeFile(copy / "BOLT.TXT", text);
    }
    testing::CliRun found = cli({"audit", "--type", "ascii", "ascii"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_NE(found.out.find("BOLT\tBOLT.TXT\tsplit\t"), std::string::npos) << found.out;
    EXPECT_NE(found.out.find("ZZZ\tZZZ.TXT\tduplicate\t"), std::string::npos) << found.out;
    EXPECT_NE(found.out.find("\tsame series as "), std::string::npos) << found.out;
    EXPECT_NE(found.err.find("2 findings in 2 of"), std::string::npos) << found.err;
    EXPECT_EQ(cli({"audit", "--type", "ascii", "ascii", "--strict", "-q"}).status, 1);

    // A worksheet's rows are audited alike; a file gone is named on standard error.
    ASSERT_EQ(cli({"add", "--type", "ascii", "ascii", "-o", "a.wnw"}).status, 0);
    std::filesystem::remove(copy / "ARCH.TXT");
    testing::CliRun sheet = cli({"audit", "a.wnw"});
    EXPECT_EQ(sheet.status, 0) << sheet.err;
    EXPECT_NE(sheet.out.find("BOLT\tBOLT.TXT\tsplit\t"), std::string::npos) << sheet.out;
    EXPECT_NE(sheet.err.find("ARCH.TXT: "), std::string::npos) << sheet.err;

    EXPECT_EQ(cli({"audit"}).status, 2);
    EXPECT_EQ(cli({"audit", "--type", "ascii", "ascii", "--recursive"}).status, 2);
    EXPECT_EQ(cli({"audit", "--type", "ascii", "nowhere"}).status, 2);
}

} // namespace
} // namespace winnow
