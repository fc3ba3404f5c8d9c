// Positions through the built program: the annotation says a contact was
// placed by its locator or its coordinates, the report counts these apart,
// and a locator the log holds for calls of many countries answers nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_command.h"
#include "support/temp_folder.h"

namespace tarven::test {
namespace {

CommandResult run_in(const TempFolder& dir, std::vector<std::string> args) {
    args.insert(args.begin(), TARVEN_BINARY);
    CommandOptions options;
    options.cwd = dir.path();
    options.env = {"HOME=" + dir.path().string(), "XDG_DATA_HOME=" + (dir.path() / "data").string()};
    return run_command(args, options);
}

TEST(Positions, PlaceByLocatorAndCoordinatesAndCountApart) {
    TempFolder dir;
    dir.write("log.adi",
              "<CALL:5>F5ABC <QSO_DATE:8>20240101 <GRIDSQUARE:6>JN18EU <EOR>\n"
              "<CALL:5>I1ABC <QSO_DATE:8>20240101 <LAT:11>N045 04.218 <LON:11>E007 41.214 <EOR>\n"
              "<CALL:6>OZ1ABC <QSO_DATE:8>20240101 <LAT:11>N055 24.228 <LON:11>E010 24.144 <EOR>\n"
              // The logging station's own locator, copied into records of three countries.
              "<CALL:6>SP5ABC <QSO_DATE:8>20240101 <GRIDSQUARE:6>KO02NF <EOR>\n"
              "<CALL:6>DL1ABC <QSO_DATE:8>20240101 <GRIDSQUARE:6>KO02NF <EOR>\n"
              "<CALL:5>G4XYZ <QSO_DATE:8>20240101 <GRIDSQUARE:6>KO02NF <EOR>\n");
    const CommandResult r = run_in(dir, {"--annotate", "log.adi"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("<GRIDSQUARE:6>JN18EU <APP_TARVEN_ER:2>"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<APP_TARVEN_STATUS:29>placed: by its locator JN18EU <EOR>"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<APP_TARVEN_STATUS:26>placed: by its coordinates <EOR>"), std::string::npos) << r.out;
    // Odense's region holds two answers: the contact waits.
    EXPECT_NE(r.out.find("E010 24.144 <APP_TARVEN_STATUS:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<CALL:6>SP5ABC <QSO_DATE:8>20240101 <GRIDSQUARE:6>KO02NF <APP_TARVEN_STATUS:"),
              std::string::npos)
        << r.out;
    const CommandResult report = run_in(dir, {"--report", "-f", "json", "log.adi"});
    EXPECT_NE(report.out.find("\"placed_by_position\": 2"), std::string::npos) << report.out;
    const CommandResult text = run_in(dir, {"--report", "log.adi"});
    EXPECT_NE(text.out.find("Placed by their position: 2 contacts (GRIDSQUARE, LAT/LON)"), std::string::npos)
        << text.out;
    // Without the first pass every locator is trusted: Warszawa's KO02NF answers.
    const CommandResult trusted = run_in(dir, {"--annotate", "--no-book", "log.adi"});
    EXPECT_NE(trusted.out.find("<CALL:6>SP5ABC <QSO_DATE:8>20240101 <GRIDSQUARE:6>KO02NF <APP_TARVEN_ER:"),
              std::string::npos)
        << trusted.out;
}

}  // namespace
}  // namespace tarven::test
