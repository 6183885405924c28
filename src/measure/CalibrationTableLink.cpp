/*
 * Carries out the sensor's table commands through the stored command function. Send turns a
 * missing answer into an error message. ReadWith opens a table, asks for its length and range, and
 * fetches each point. Write checks a table, clears the sensor's one, and sends the range and the
 * points. Reads fill a local copy and hand it over only at the end.
 */
#include "measure/CalibrationTableLink.h"

#include "core/Functions.h"
#include "platform/TextCodec.h"

namespace
{
// Reply size word passed with every command whose answer is text.
constexpr int TextReply = 39;

// A point's text as the table holds it, but for a decimal comma, which goes as ".": in
// "POINT=<adc>,<value>" the comma separates the two numbers.
QString PointField(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}
} // namespace

std::optional<int> tCalibrationTableLink::LengthOf(const QString &reply)
{
    // The first byte is read after ToCp1251; bytes above 127 come out negative, which ReadWith
    // rejects.
    const QByteArray bytes = ToCp1251(reply);
    if (bytes.isEmpty())
        return std::nullopt;
    return int(static_cast<signed char>(bytes[0]));
}

std::optional<CalibrationPoint> tCalibrationTableLink::PointOf(const QString &reply)
{
    const QString line = TrimBlanks(reply);
    // Only the first comma splits; any later comma stays in the value text.
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    return CalibrationPoint{line.left(comma).trimmed(), line.mid(comma + 1).trimmed()};
}

// error is written only on failure and *reply only on success.
bool tCalibrationTableLink::Send(const QString &command, int replySize, QString &error, QString *reply)
{
    const std::optional<QString> answer = m_command(command, replySize);
    if (!answer) {
        error = QStringLiteral("Датчик не выполнил команду \"%1\" калибровочной таблицы.").arg(command);
        return false;
    }
    if (reply)
        *reply = *answer;
    return true;
}

bool tCalibrationTableLink::Read(QChar letter, Order order, CalibrationTableText &table, QString &error,
                                 const Progress &progress)
{
    return ReadWith(QStringLiteral("OPEN ") + letter, order, table, error, progress);
}

bool tCalibrationTableLink::ReadWith(const QString &openCommand, Order order, CalibrationTableText &table,
                                     QString &error, const Progress &progress)
{
    CalibrationTableText read;
    int length = 0;
    auto askLength = [&] {
        QString reply;
        if (!Send(QStringLiteral("LENGTH"), 1, error, &reply))
            return false;
        const std::optional<int> n = LengthOf(reply);
        // A length outside 0..MaxPoints, such as one from a negative byte, stops the read before
        // any GET.
        if (!n || *n < 0 || *n > CalibrationLimits::MaxPoints) {
            error = QStringLiteral("Датчик сообщил неверное число точек калибровочной таблицы.");
            return false;
        }
        length = *n;
        return true;
    };
    auto askRange = [&] {
        return Send(QStringLiteral("MIN_VALUE=?"), TextReply, error, &read.Min) &&
               Send(QStringLiteral("MAX_VALUE=?"), TextReply, error, &read.Max);
    };
    if (!Send(openCommand, 0, error))
        return false;
    // && stops at the first failed query, so the later ones are not sent.
    const bool asked = order == Order::LengthFirst ? askLength() && askRange() : askRange() && askLength();
    if (!asked)
        return false;
    read.Min = TrimBlanks(read.Min);
    read.Max = TrimBlanks(read.Max);
    if (progress)
        progress(0, length);
    // GET numbers run from 1; a length of 0 sends no GET and yields an empty point list.
    for (int i = 1; i <= length; ++i) {
        QString reply;
        const QString command = QStringLiteral("GET ") + QString::number(i);
        if (!Send(command, TextReply, error, &reply))
            return false;
        const std::optional<CalibrationPoint> point = PointOf(reply);
        if (!point) {
            error = QStringLiteral("Датчик передал неверную точку %1 калибровочной таблицы: \"%2\".")
                        .arg(i)
                        .arg(TrimBlanks(reply));
            return false;
        }
        read.Points.append(*point);
        if (progress)
            progress(i, length);
    }
    // table is replaced only here, after every point has arrived.
    table = read;
    return true;
}

bool tCalibrationTableLink::Write(const CalibrationTableText &table, bool allowEmpty, QString &error,
                                  const Progress &progress)
{
    error = CheckTableForWrite(table, allowEmpty);
    if (!error.isEmpty())
        return false;
    // A failure after CLEAR returns at once; the points sent before it stay in the sensor's table.
    if (!Send(QStringLiteral("CLEAR"), 0, error) ||
        !Send(QStringLiteral("MIN_VALUE=") + table.Min, 0, error) ||
        !Send(QStringLiteral("MAX_VALUE=") + table.Max, 0, error))
        return false;
    const int total = int(table.Points.size());
    if (progress)
        progress(0, total);
    for (int i = 0; i < total; ++i) {
        const CalibrationPoint &point = table.Points[i];
        if (!Send(QStringLiteral("POINT=") + PointField(point.Adc) + QLatin1Char(',') +
                      PointField(point.Value),
                  0, error))
            return false;
        if (progress)
            progress(i + 1, total);
    }
    return true;
}

bool tCalibrationTableLink::Close()
{
    QString error;
    // The error text is dropped; only the result reaches the caller.
    return Send(QStringLiteral("CLOSE"), 0, error);
}
