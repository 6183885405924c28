/*
 * Writes and reads dates in the locale DateLocale picks, using its short date format and its long
 * time format with the time-zone letter removed. DateTimeFromText tries that same combined format
 * first and the date alone second, so it reads back what DateTimeText writes.
 */
#include "platform/RegionalDates.h"

namespace
{

QString longTimeFormat(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // In Qt formats 't' is the time zone; trimming drops a blank it leaves at either end.
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

QString dateTimeFormat(const QLocale &locale)
{
    return locale.dateFormat(QLocale::ShortFormat) + u' ' + longTimeFormat(locale);
}

} // namespace

QLocale DateLocale(const QLocale &system)
{
    if (system.language() == QLocale::C)
        return QLocale(QLocale::Russian, QLocale::Russia);
    return system;
}

QString ShortDateText(const QDate &date, const QLocale &system)
{
    const QLocale locale = DateLocale(system);
    return locale.toString(date, locale.dateFormat(QLocale::ShortFormat));
}

QString DateTimeText(const QDateTime &time, const QLocale &system)
{
    const QLocale locale = DateLocale(system);
    return locale.toString(time, dateTimeFormat(locale));
}

QDateTime DateTimeFromText(const QString &text, const QLocale &system)
{
    const QLocale locale = DateLocale(system);
    const QString trimmed = text.trimmed();
    QDateTime value = locale.toDateTime(trimmed, dateTimeFormat(locale));
    if (!value.isValid()) {
        const QDate day = locale.toDate(trimmed, locale.dateFormat(QLocale::ShortFormat));
        if (day.isValid())
            value = QDateTime(day, QTime(0, 0));
    }
    // A two-digit year reads as 19xx; the dates written here are this century's.
    if (value.isValid() && !locale.dateFormat(QLocale::ShortFormat).contains(QLatin1String("yyyy")) &&
        value.date().year() < 1950)
        value = value.addYears(100);
    return value;
}
