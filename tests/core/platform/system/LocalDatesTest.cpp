/*
 * Checks that ShortDateText and ShortDateTimeText write 9 March 2005 in each named locale's short
 * style, and that C, POSIX, C.UTF-8 and a locale the system lacks all get the same day.month.year
 * form with a 24-hour time. Called without a locale, both follow the process's LC_TIME setting at
 * the moment of the call, and they leave LC_TIME and LC_NUMERIC as they found them.
 */
#include "platform/system/LocalDates.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <clocale>
#include <string>
#include <vector>

#include "support/TestFolders.h"

namespace vx {
namespace {

// Builds a broken-down time from calendar values; a copy goes through timegm only to get the
// weekday and day of the year, so the fields given stay as written. For 9 March 2005 that gives
// tm_yday 67 and tm_wday 3.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    std::tm normal = t;
    // timegm reads the fields as UTC, so no local time zone can move the day and change the
    // weekday it reports.
    timegm(&normal);
    t.tm_wday = normal.tm_wday;
    t.tm_yday = normal.tm_yday;
    return t;
}

struct DateCase {
    const char* locale;
    const char* date;       // 9 March 2005
    const char* afternoon;  // 14:07:30 that day
    const char* morning;    // 09:05:59 that day
};

TEST(LocalDates, ShortDateAndTimeWithoutSecondsFollowTheLocale) {
    const std::vector<DateCase> cases = {
        {"de_DE.UTF-8", "09.03.2005", "09.03.2005 14:07", "09.03.2005 09:05"},
        {"en_US.UTF-8", "03/09/2005", "03/09/2005 02:07 PM", "03/09/2005 09:05 AM"},
        {"en_GB.UTF-8", "09/03/05", "09/03/05 14:07", "09/03/05 09:05"},
        {"C", "09.03.2005", "09.03.2005 14:07", "09.03.2005 09:05"},
        {"POSIX", "09.03.2005", "09.03.2005 14:07", "09.03.2005 09:05"},
        {"C.UTF-8", "09.03.2005", "09.03.2005 14:07", "09.03.2005 09:05"},
        {"xx_XX.UTF-8", "09.03.2005", "09.03.2005 14:07", "09.03.2005 09:05"},  // not on the system
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.locale);
        // Real locale names must be installed, so a missing one fails the case instead of quietly
        // matching the day.month.year fallback; the name starting with 'x' is exempt because it
        // tests that fallback.
        if (std::string(c.locale).find('_') != std::string::npos && c.locale[0] != 'x') {
            locale_t installed = newlocale(LC_TIME_MASK, c.locale, locale_t(0));
            ASSERT_NE(installed, locale_t(0)) << "scripts/setup generates this locale";
            freelocale(installed);
        }
        EXPECT_EQ(ShortDateText(2005, 3, 9, c.locale), c.date);
        EXPECT_EQ(ShortDateTimeText(At(2005, 3, 9, 14, 7, 30), c.locale), c.afternoon);
        EXPECT_EQ(ShortDateTimeText(At(2005, 3, 9, 9, 5, 59), c.locale), c.morning);
    }
}

TEST(LocalDates, TheUsersLocaleIsTheProcessTimeLocaleLeftAsItWas) {
    {
        test::ScopedLocale american("en_US.UTF-8");
        ASSERT_TRUE(american.Active());
        // LC_NUMERIC gets a different value from LC_TIME so the check after the call shows that
        // the formatting changed neither category.
        std::setlocale(LC_NUMERIC, "C");
        EXPECT_EQ(ShortDateText(2027, 1, 5), "01/05/2027");
        EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), "en_US.UTF-8");
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        // LC_TIME changes inside the same scope, so the next call must read the locale again
        // rather than reuse the American one.
        std::setlocale(LC_TIME, "de_DE.UTF-8");
        EXPECT_EQ(ShortDateTimeText(At(2027, 1, 5, 23, 59, 59)), "05.01.2027 23:59");
    }
    // Once the American scope has ended, a plain C locale gives the day.month.year form.
    test::ScopedLocale plain("C");
    EXPECT_EQ(ShortDateText(2027, 1, 5), "05.01.2027");
}

}  // namespace
}  // namespace vx
