#pragma once
// The calibration-table protocol of a sensor, over a command function (a command and the
// size word of its reply -> the reply, or nothing when the sensor refused it or did not
// answer within the link's time limit). Every step reports its failure; a write checks
// the whole table before it sends anything, so a table that cannot be written never
// empties the sensor's.
#include "measure/CalibrationPoints.h"

#include <QString>
#include <functional>
#include <optional>

class tCalibrationTableLink
{
public:
    using Command = std::function<std::optional<QString>(const QString &command, int replySize)>;
    // done of total, after each point read or written.
    using Progress = std::function<void(int done, int total)>;

    // The order of the queries after "OPEN": the editor asks for the length first, the
    // program-side conversion for the range first.
    enum class Order { LengthFirst, RangeFirst };

    explicit tCalibrationTableLink(Command command) : m_command(std::move(command)) {}

    // "OPEN <letter>", then "LENGTH", "MIN_VALUE=?", "MAX_VALUE=?" in the given order, then
    // "GET 1" .. "GET N". The table stays open (Close() ends it). On failure `error` says
    // which step failed and `table` is left alone.
    bool Read(QChar letter, Order order, CalibrationTableText &table, QString &error,
              const Progress &progress = {});
    // The same with the sensor's own opening command (sensors with several channels and
    // electrodes name them in it, e.g. "OPEN=0,B,1").
    bool ReadWith(const QString &openCommand, Order order, CalibrationTableText &table, QString &error,
                  const Progress &progress = {});
    // Into the open table: "CLEAR", "MIN_VALUE=<min>", "MAX_VALUE=<max>", then
    // "POINT=<adc>,<value>" per point, each text as the table holds it (as the user typed
    // it), except that a decimal comma of a point goes as ".". Checks the table first
    // (CheckTableForWrite) and sends nothing when it fails.
    bool Write(const CalibrationTableText &table, bool allowEmpty, QString &error,
               const Progress &progress = {});
    bool Close();

    // Number of points from the reply to "LENGTH": its first byte as a signed 8-bit value;
    // nothing for an empty reply.
    static std::optional<int> LengthOf(const QString &reply);
    // "ADC text,value text" of a reply to "GET i"; nothing without ",".
    static std::optional<CalibrationPoint> PointOf(const QString &reply);

private:
    bool Send(const QString &command, int replySize, QString &error, QString *reply = nullptr);

    Command m_command;
};
