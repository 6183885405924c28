/*
 * Converts a field's value between the forms it takes: the stored value in the field's type, typed
 * or read text, plain and display text, and a number for computations. FieldValue accepts any
 * value and sends the text of a numeric or date field to FieldValueFromText. That function hands
 * string and untyped fields back to FieldValue, so a string is cut to its size on either path.
 * Null, invalid and empty-text values stay null, and a value that does not fit raises
 * EConvertError.
 */
#include "processing/FieldValue.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/RegionalDates.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

namespace
{

// Days since 30 December 1899 with the time of day as the fraction, the number a date
// and time has where it is read as a number.
double dateTimeNumber(const QDateTime &value)
{
    // The origin is built once. The value is rebuilt from its date and time alone before the
    // difference is taken.
    static const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0));
    return double(origin.msecsTo(QDateTime(value.date(), value.time()))) / 86400000.0;
}

int toInteger(double value, const QString &shown)
{
    // std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The range is
    // checked on the rounded value: 2147483647.4 is kept, but 2147483647.5 rounds to 2147483648
    // and is refused.
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min() ||
        rounded > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(shown));
    return int(rounded);
}

} // namespace

bool IsNumericField(const FieldDef &def)
{
    return def.Type == FieldType::Float || def.Type == FieldType::Integer || def.Type == FieldType::AutoInc;
}

QVariant FieldValue(const FieldDef &def, const QVariant &value)
{
    if (!value.isValid() || value.isNull() ||
        (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return {};
    const int type = value.typeId();
    const bool text = type == QMetaType::QString;
    switch (def.Type) {
    case FieldType::Float: {
        // Text goes through the text reader; any other type must convert to a double.
        if (text)
            return FieldValueFromText(def, value.toString());
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw EConvertError(
                QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
        return number;
    }
    case FieldType::Integer:
    case FieldType::AutoInc: {
        if (text)
            return FieldValueFromText(def, value.toString());
        // A non-text number is rounded to the nearest integer, so 3.6 gives 4. The text "3.6"
        // instead goes to toInt in FieldValueFromText and is refused.
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
        return toInteger(number, value.toString());
    }
    case FieldType::String: {
        QString s = value.toString();
        // A size of 0 or below leaves the text uncut; with Size 5, "abcdefg" becomes "abcde".
        if (def.Size > 0 && s.size() > def.Size)
            s.truncate(def.Size);
        return s;
    }
    case FieldType::DateTime:
        if (text)
            return FieldValueFromText(def, value.toString());
        if (!value.canConvert<QDateTime>() || !value.toDateTime().isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(value.toString()));
        return value.toDateTime();
    case FieldType::Blob:
        return value.toByteArray();
    case FieldType::Unknown:
        // An untyped field, like any type value outside these cases, ends in EDatabaseError rather
        // than EConvertError.
        break;
    }
    throw EDatabaseError(QStringLiteral("Field '%1' has no type").arg(def.Name));
}

QVariant FieldValueFromText(const FieldDef &def, const QString &text)
{
    if (text.isEmpty())
        return {};
    switch (def.Type) {
    case FieldType::Float:
        return StrToFloatLocal(text);
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = false;
        const int number = text.trimmed().toInt(&ok, 10);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return number;
    }
    case FieldType::DateTime: {
        // The readings are tried in turn, and the first valid one wins.
        QDateTime value = DateTimeFromText(text);
        // Tables written with the system's own short format still read back.
        if (!value.isValid())
            value = QLocale::system().toDateTime(text.trimmed(), QLocale::ShortFormat);
        if (!value.isValid())
            value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        if (!value.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        return value;
    }
    case FieldType::Blob:
        return text.toUtf8();
    default:
        // String and untyped fields go back to FieldValue. There a string is cut to its size and
        // an untyped field raises EDatabaseError.
        return FieldValue(def, text);
    }
}

QString FieldText(const FieldDef &def, const QVariant &value)
{
    // A blob's content is never turned into text; only a fixed marker is shown.
    if (!value.isValid())
        return {};
    switch (def.Type) {
    case FieldType::Float:
        return FloatToStrGeneral(value.toDouble(), DecimalSeparator());
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QString::number(value.toInt());
    case FieldType::DateTime:
        return DateTimeText(value.toDateTime());
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QString FieldDisplayText(const FieldDef &def, const QVariant &value)
{
    // An integer is formatted through its double value, while dates and strings keep their plain
    // text.
    if (IsNumericField(def) && value.isValid() && !def.DisplayFormat.isEmpty())
        return FormatFloat(def.DisplayFormat, value.toDouble(), DecimalSeparator());
    return FieldText(def, value);
}

double FieldFloat(const FieldDef &def, const QVariant &value)
{
    // Null counts as 0 for every type, even for blob and untyped fields, which otherwise raise
    // EConvertError.
    if (!value.isValid())
        return 0;
    switch (def.Type) {
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return value.toInt();
    case FieldType::String:
        return StrToFloatLocal(value.toString());
    case FieldType::DateTime:
        // Noon of 31 December 1899 gives 1.5.
        return dateTimeNumber(value.toDateTime());
    default:
        throw EConvertError(QStringLiteral("Field '%1' holds no number").arg(def.Name));
    }
}
