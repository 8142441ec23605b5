// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/SweepController.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

// The four entries as raw text, just as a user would type them, so blanks, bad dates and
// overflowing numbers can be put in. controllerWith() feeds them through the setters; the tests
// then read problems() for the messages and request() for the parsed result.
struct Fields {
    const char *from;
    const char *to;
    const char *every;
    const char *hold;
};

// Sets all four fields, so the starting counts and proposed dates play no part in the tests that
// use it.
SweepController controllerWith(const Fields &fields) {
    SweepController controller;
    controller.setFrom(fields.from);
    controller.setTo(fields.to);
    controller.setEvery(fields.every);
    controller.setHold(fields.hold);
    return controller;
}

// Each field's checks, in the words of the field, in the dialog's order.
TEST(SweepController, ChecksEachField) {
    // An empty expected list marks entries that must be accepted.
    struct Case {
        const char *where;
        Fields fields;
        std::vector<SweepFieldProblem> expected;
    };
    // The limits themselves are valid: From may equal To, and 1 and 10000 are both good counts. An
    // entry of blanks alone counts as missing, not as wrong. The count of twenty nines is too
    // large for a 64-bit integer and must get the ordinary range message.
    const Case cases[] = {
        {"all well, blanks around", {" 2022-01-03", "2022-06-30 ", "1", " 5 "}, {}},
        {"one day", {"2022-03-01", "2022-03-01", "10000", "1"}, {}},
        {"no dates",
         {"", " ", "1", "5"},
         {{SweepField::From, "Enter a date for From as YYYY-MM-DD."},
          {SweepField::To, "Enter a date for To as YYYY-MM-DD."}}},
        {"not a day of the calendar",
         {"2022-02-30", "30/06/2022", "1", "5"},
         {{SweepField::From, "Wrong entry for From: give a date as YYYY-MM-DD."},
          {SweepField::To, "Wrong entry for To: give a date as YYYY-MM-DD."}}},
        {"From after To",
         {"2022-07-01", "2022-06-30", "1", "5"},
         {{SweepField::From, "From is after To: give the earlier date in From."}}},
        {"counts out of range",
         {"2022-01-03", "2022-06-30", "0", "10001"},
         {{SweepField::Every,
           "Wrong entry for Every: give a number of index records from 1 to 10000."},
          {SweepField::Hold, "Wrong entry for Hold: give a number of records from 1 to 10000."}}},
        {"counts that are not whole numbers",
         {"2022-01-03", "2022-06-30", "2.5", "five"},
         {{SweepField::Every,
           "Wrong entry for Every: give a number of index records from 1 to 10000."},
          {SweepField::Hold, "Wrong entry for Hold: give a number of records from 1 to 10000."}}},
        {"a huge count",
         {"2022-01-03", "2022-06-30", "99999999999999999999", "-5"},
         {{SweepField::Every,
           "Wrong entry for Every: give a number of index records from 1 to 10000."},
          {SweepField::Hold, "Wrong entry for Hold: give a number of records from 1 to 10000."}}},
    };
    Screen screen;
    screen.name = "Leaders";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        const SweepController controller = controllerWith(c.fields);
        // Compares the order of the problems too, not just which ones there are.
        EXPECT_EQ(controller.problems(), c.expected);
        // A request exists exactly when there is no problem. The screen here has a name and no
        // steps, so the steps are not checked at this point.
        EXPECT_EQ(controller.request(screen).has_value(), c.expected.empty());
    }
}

// The request carries the screen and the fields' values, for every core.
TEST(SweepController, BuildsTheRequest) {
    Screen screen;
    screen.name = "Leaders";
    const std::optional<SweepRequest> request =
        controllerWith({"2022-01-03", " 2022-06-30", "5", "20"}).request(screen);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->screen.name, "Leaders");
    EXPECT_EQ(request->from, (CalendarDate{2022, 1, 3}));
    EXPECT_EQ(request->to, (CalendarDate{2022, 6, 30}));
    EXPECT_EQ(request->every, 5);
    EXPECT_EQ(request->hold, 20);
    EXPECT_EQ(request->threads, 0);
    // No progress callback is set; a caller that wants one adds it to the request.
    EXPECT_FALSE(request->progress);
    // The counts start as the batch tool's defaults.
    const SweepController fresh;
    EXPECT_EQ(fresh.everyText(), "1");
    EXPECT_EQ(fresh.holdText(), "5");
}

// A proposed range is the year up to the last date, and never replaces dates typed in.
TEST(SweepController, ProposesTheYearUpToTheLastDate) {
    SweepController controller;
    // A year before 29 February 2024 would be 29 February 2023, which is no date, so From falls
    // back to the 28th.
    controller.proposeRange({2024, 2, 29});
    EXPECT_EQ(controller.fromText(), "2023-02-28");
    EXPECT_EQ(controller.toText(), "2024-02-29");
    // The first proposal has filled the fields, so a second one leaves them alone just as it would
    // typed dates.
    controller.proposeRange({2025, 6, 30});
    EXPECT_EQ(controller.toText(), "2024-02-29");
    SweepController typed;
    // One filled field is enough to hold back the whole proposal: From stays empty rather than
    // being paired with a date it was not meant for.
    typed.setTo("2022-01-31");
    typed.proposeRange({2025, 6, 30});
    EXPECT_EQ(typed.fromText(), "");
    EXPECT_EQ(typed.toText(), "2022-01-31");
}

} // namespace
} // namespace winnow
