/*
 * Emulates a sensor that keeps calibration tables in its own memory and answers the table commands
 * through an engine port. The constructor installs Answer as the port's sensor model and the
 * destructor replaces it with an empty one. Answer runs under the object's mutex, edits the state
 * in place and returns a text, one-letter, acknowledge or refusal reply, or no reply for commands
 * it does not know. OPEN and CLOSE pick which of the two tables later reads and writes touch, and
 * a point counter that CLEAR resets drives the one-time point refusal fault.
 */
#include "emulator/CalibrationTableModels.h"

#include "emulator/ModelReplies.h"

namespace emu
{

namespace
{

using Reply = std::optional<ModelReply>;

Reply Text(const QByteArray &text)
{
    return TextAnswer(text);
}

Reply Byte(char byte)
{
    return LetterAnswer(QByteArray(1, byte));
}

// The acknowledgement alone; to a query that expects an answer, silence.
Reply Ack()
{
    return ModelReply{};
}

Reply Refuse(const QByteArray &text = {})
{
    // A refusal is a ModelReply whose first member is true.
    return ModelReply{true, text}; // the refusal text, when given
}

bool IsTableLetter(const QByteArray &text)
{
    return text == "U" || text == "B";
}

} // namespace

CalibrationTableSensor::CalibrationTableSensor(SensorEmulator &engine, int port,
                                               const CalibrationSensorState &state)
    : m_engine(engine), m_port(port), m_state(state)
{
    // The lambda captures this, so the model is valid only as long as this object lives.
    m_engine.SetSensorModel(m_port, [this](const QByteArray &command) { return Answer(command); });
}

CalibrationTableSensor::~CalibrationTableSensor()
{
    m_engine.SetSensorModel(m_port, {});
}

CalibrationSensorState CalibrationTableSensor::State() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void CalibrationTableSensor::SetState(const CalibrationSensorState &state)
{
    std::lock_guard lock(m_mutex);
    m_state = state;
}

char CalibrationTableSensor::OpenTable() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

CalibrationTableData *CalibrationTableSensor::Open()
{
    // Called from Answer with m_mutex already held, so it takes no lock itself.
    if (m_open == 'U')
        return &m_state.user;
    if (m_open == 'B')
        return &m_state.base;
    return nullptr;
}

std::optional<ModelReply> CalibrationTableSensor::Answer(const QByteArray &command)
{
    std::lock_guard lock(m_mutex);
    CalibrationSensorState &s = m_state;
    CalibrationTableData *open = Open();
    // The range queries read the open table when there is one, else the active one.
    const CalibrationTableData &ranged = open ? *open : (s.active == 'U' ? s.user : s.base);

    if (command == "ADC_REF")
        return Text(s.adcRef);
    if (command == "ADC_DROP")
        return Text(s.adcDrop);
    if (command == "RAW")
        return Text(s.raw);
    if (command == "MODE=?")
        return Byte(s.mode);
    // The mode commands come before the table check, so a sensor without tables still answers
    // them.
    if (command == "MODE=L" || command == "MODE=S" || command == "MODE=A") {
        s.mode = command.back();
        return Ack();
    }
    if (!s.hasTables && (command.startsWith("TABLE") || command.startsWith("OPEN ")))
        return Refuse("CONNECT: Error #18(005)");
    // Tested before the "TABLE=" prefix, where "?" would fail the letter check and be refused.
    if (command == "TABLE=?")
        return Byte(s.active);
    if (command.startsWith("TABLE=")) {
        const QByteArray letter = command.mid(6);
        if (!IsTableLetter(letter))
            return Refuse();
        s.active = letter[0];
        return Ack();
    }
    if (command.startsWith("OPEN ")) {
        const QByteArray letter = command.mid(5);
        if (!IsTableLetter(letter))
            return Refuse();
        m_open = letter[0];
        return Ack();
    }
    if (command == "CLOSE") {
        m_open = 0;
        return Ack();
    }
    if (command == "MIN_VALUE=?")
        return Text(ranged.min);
    if (command == "MAX_VALUE=?")
        return Text(ranged.max);
    if (command == "LENGTH") {
        if (!open)
            return Refuse();
        if (s.silentLength)
            return Ack();
        // MaxPoints keeps the count within one signed byte.
        return Byte(char(open->points.size()));
    }
    if (command.startsWith("GET ")) {
        bool ok = false;
        const int index = command.mid(4).toInt(&ok);
        // Indexes count from 1: "GET 1" returns points[0]; 0, a non-number or one past the end is
        // refused.
        if (!open || !ok || index < 1 || index > open->points.size())
            return Refuse();
        const auto &point = open->points[index - 1];
        return Text(point.first + ',' + point.second);
    }
    if (command == "CLEAR") {
        if (!open || s.refuseClear)
            return Refuse();
        open->points.clear();
        m_pointsSinceClear = 0;
        return Ack();
    }
    // Both prefixes are 10 characters long, so mid(10) is the value for either; their second
    // letter, 'I' or 'A', picks min or max. The "=?" queries were answered above and never reach
    // here.
    for (const char *name : {"MIN_VALUE=", "MAX_VALUE="}) {
        if (command.startsWith(name)) {
            const QByteArray value = command.mid(10);
            if (!open || !ReadsAsNumber(value))
                return Refuse();
            (command[1] == 'I' ? open->min : open->max) = value;
            return Ack();
        }
    }
    if (command.startsWith("POINT=")) {
        const QList<QByteArray> fields = command.mid(6).split(',');
        // Counted before any check, so refused points count too; with refusePoint 3 the third
        // "POINT=" since the last CLEAR is refused, and resetting refusePoint to 0 stops it
        // matching again, since the counter is at least 1.
        ++m_pointsSinceClear;
        if (m_pointsSinceClear == s.refusePoint) {
            s.refusePoint = 0; // once
            return Refuse();
        }
        if (!open || fields.size() != 2 || !ReadsAsNumber(fields[0]) || !ReadsAsNumber(fields[1]) ||
            open->points.size() >= MaxPoints)
            return Refuse();
        open->points.append({fields[0], fields[1]});
        return Ack();
    }
    // An empty optional: this model gives no reply to a command it does not know.
    return {};
}

} // namespace emu
