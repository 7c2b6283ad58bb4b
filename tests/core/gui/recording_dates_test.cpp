/*
 * Checks how dates and times stored as plain decimal numbers become display text. Two tables of
 * cases each drive a parameterised test, and a separate fixture changes Qt's default locale to see
 * the time separator follow it. That locale is shared by the whole process, so the fixture puts it
 * back after its test.
 */
#include "core/gui/recording_dates.h"
#include "support/case_names.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

struct DateCase
{
    int stored;
    const char* text;
};

void PrintTo(const DateCase& c, std::ostream* out)
{
    *out << c.stored;
}

class RecordingDate : public testing::TestWithParam<DateCase>
{
};

TEST_P(RecordingDate, ReadsDayMonthAndCentury)
{
    EXPECT_EQ(recording_date_text(GetParam().stored), GetParam().text);
}

// The digits are read as day, month and two-digit year: 10305 is 1, 03 and 05. Year 30 still falls
// in the 2000s, 40 already in the 1900s. Zero is formatted without a calendar check, while a
// negative number gives an empty text.
INSTANTIATE_TEST_SUITE_P(Dates, RecordingDate,
                         testing::Values(DateCase{10305, "01-03-2005"},
                                         DateCase{10399, "01-03-1999"},
                                         DateCase{10545, "01-05-1945"},
                                         DateCase{311230, "31-12-2030"},
                                         DateCase{311240, "31-12-1940"}, DateCase{0, "00-00-2000"},
                                         DateCase{-1, ""}, DateCase{-20305, ""}),
                         test::CaseNameFrom<&DateCase::stored>{});

struct TimeCase
{
    int stored;
    char separator;
    const char* text;
};

void PrintTo(const TimeCase& c, std::ostream* out)
{
    *out << c.stored << " '" << c.separator << "'";
}

class RecordingTime : public testing::TestWithParam<TimeCase>
{
};

TEST_P(RecordingTime, HasHoursSeparatorMinutesAndH)
{
    EXPECT_EQ(recording_time_text(GetParam().stored, GetParam().separator), GetParam().text);
}

// Hours and minutes are padded to two digits: 5 gives 00 and 05, 730 gives 07 and 30.
INSTANTIATE_TEST_SUITE_P(Times, RecordingTime,
                         testing::Values(TimeCase{5, ':', "00:05h"}, TimeCase{730, ':', "07:30h"},
                                         TimeCase{2359, '.', "23.59h"}, TimeCase{-1, ':', ""}),
                         test::CaseNameFrom<&TimeCase::stored>{});

class TimeSeparator : public testing::Test
{
  protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(TimeSeparator, ComesFromTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(GLB_time_separator(), ':');
    EXPECT_EQ(recording_time_text(5), "00:05h");
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(GLB_time_separator(), '.');
}

} // namespace
} // namespace velmora
