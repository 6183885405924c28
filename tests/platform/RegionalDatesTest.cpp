// Dates as reports and exported tables write them: the user's regional formats, the
// Russian ones where the system names no region.
#include "platform/RegionalDates.h"

#include <gtest/gtest.h>

TEST(RegionalDates, FormatsOfTheRegionOrRussianWithoutOne)
{
    // The day, month, minute and second are single digits, so each case shows whether its region
    // pads them with zeros, as in "05.03.24" against "3/5/24".
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The C locale stands for a system that names no region, and it must give the same texts as
    // the Russian locale.
    const struct {
        QLocale system;
        const char *date;
        const char *dateTime;
    } cases[] = {
        {QLocale::c(), "05.03.2024", "05.03.2024 14:07:09"},
        {QLocale(QLocale::Russian, QLocale::Russia), "05.03.2024", "05.03.2024 14:07:09"},
        {QLocale(QLocale::German, QLocale::Germany), "05.03.24", "05.03.24 14:07:09"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/5/24", "3/5/24 2:07:09 PM"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.system.name().toStdString());
        EXPECT_EQ(ShortDateText(time.date(), c.system), QString::fromUtf8(c.date));
        const QString text = DateTimeText(time, c.system);
        // simplified() turns each run of whitespace into one plain space, so any kind of space a
        // locale writes before "PM" still matches.
        EXPECT_EQ(text.simplified(), QString::fromUtf8(c.dateTime));
        // Reading back the written text must give the exact time, seconds included, in every
        // locale.
        EXPECT_EQ(DateTimeFromText(text, c.system), time);
    }
}

TEST(RegionalDates, ReadingTakesADateAloneAndRefusesOtherText)
{
    const QLocale c = QLocale::c();
    // Spaces around the date are accepted, and a date with no time reads as midnight.
    EXPECT_EQ(DateTimeFromText(QStringLiteral(" 05.03.2024 "), c), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // Empty text, letters, year-first order and day 32 all give an invalid date-time.
    for (const char *text : {"", "abc", "2024-03-05", "32.03.2024"})
        EXPECT_FALSE(DateTimeFromText(QString::fromUtf8(text), c).isValid()) << text;
}
