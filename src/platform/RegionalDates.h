#pragma once
// Dates and times as reports and exported tables write them: in the user's regional
// formats, and in the Russian ones (05.03.2024 14:07:09) where the system names no region
// (the C or POSIX locale), as the program speaks Russian.
#include <QDateTime>
#include <QLocale>

// The locale whose date and time formats the program writes.
QLocale DateLocale(const QLocale &system = QLocale::system());

// The short date format, for example "05.03.2024".
QString ShortDateText(const QDate &date, const QLocale &system = QLocale::system());

// The short date format, a blank and the long time format without its time zone, for
// example "05.03.2024 14:07:09".
QString DateTimeText(const QDateTime &time, const QLocale &system = QLocale::system());

// Reads what DateTimeText writes (a missing time reads as midnight); an invalid value when
// the text is not such a date.
QDateTime DateTimeFromText(const QString &text, const QLocale &system = QLocale::system());
