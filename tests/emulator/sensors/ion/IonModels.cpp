/*
 * Emulates the ion-selective sensors' command protocol over per-channel state and a map of
 * calibration tables. Answer takes commands under m_mutex in three stages: the per-channel "KEYn="
 * commands, then opening and closing a table, then reads and writes of the open table.
 * AnswerChannel and TableAt expect that lock to be held already. A table is created with factory
 * contents on its first access, and the public accessors lock the same mutex.
 */
#include "emulator/sensors/ion/IonModels.h"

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

Reply Ack()
{
    return ModelReply{};
}

Reply Refuse()
{
    return ModelReply{true, {}};
}

// "<key><n>=<rest>" with a one-digit channel n: n and rest.
bool ChannelCommand(const QByteArray &command, const QByteArray &key, int &n, QByteArray &rest)
{
    // For example, "SENSOR1=?" with key "SENSOR" gives n 1 and rest "?". "MIN_VALUE=?" fails
    // because '?' sits where '=' must be, which leaves it for the table commands.
    if (!command.startsWith(key) || command.size() < key.size() + 2 || command[key.size() + 1] != '=')
        return false;
    const char digit = command[key.size()];
    if (digit < '0' || digit > '9')
        return false;
    n = digit - '0';
    rest = command.mid(key.size() + 2);
    return true;
}

const char *const r847Electrodes[] = {"N", "Pb", "Ca", "F", "Cu"};

} // namespace

IonSensor::IonSensor(const QByteArray &model) : m_model(model)
{
    // R847 and R807 get two channels and other models get one. The raw readings are 57.3 on
    // channel 0 and 67.3 on channel 1.
    m_channels = model == "R847" || model == "R807" ? 2 : 1;
    m_state.resize(m_channels);
    for (int c = 0; c < m_channels; ++c)
        m_state[c].raw = QByteArray::number(57.3 + 10 * c);
}

SensorModel IonSensor::Model()
{
    return [this](const QByteArray &command) { return Answer(command); };
}

IonChannelState IonSensor::Channel(int n) const
{
    std::lock_guard lock(m_mutex);
    return m_state.value(n);
}

void IonSensor::SetChannel(int n, const IonChannelState &state)
{
    std::lock_guard lock(m_mutex);
    m_state[n] = state;
}

// Callers must hold m_mutex. A missing key is inserted, so even a read creates the table.
CalibrationTableData &IonSensor::TableAt(const IonTableKey &key)
{
    auto it = m_tables.find(key);
    if (it == m_tables.end()) {
        // Every table starts as the factory made it: three points over the electrode's
        // working range for the base table, two points for the user table.
        CalibrationTableData table;
        if (std::get<1>(key) == 'B') {
            table.points = {{"-100", "1"}, {"0", "2.5"}, {"100", "4"}};
            table.min = "0";
            table.max = "7";
        } else {
            table.points = {{"-50", "2"}, {"50", "5"}};
            table.min = "1";
            table.max = "6";
        }
        it = m_tables.emplace(key, table).first;
    }
    return it->second;
}

CalibrationTableData IonSensor::Table(int channel, char letter, int electrode) const
{
    std::lock_guard lock(m_mutex);
    // The const_cast lets a read insert the factory table on its first access.
    return const_cast<IonSensor *>(this)->TableAt({channel, letter, electrode});
}

void IonSensor::SetTable(int channel, char letter, int electrode, const CalibrationTableData &table)
{
    std::lock_guard lock(m_mutex);
    TableAt({channel, letter, electrode}) = table;
}

std::optional<IonTableKey> IonSensor::OpenKey() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

QList<QByteArray> IonSensor::Opened() const
{
    std::lock_guard lock(m_mutex);
    return m_opened;
}

int IonSensor::Quantities() const
{
    if (m_model == "R847")
        return 11;
    if (m_model == "R807")
        return 3;
    return 2;
}

int IonSensor::ElectrodeOf(int quantity) const
{
    if (quantity <= 0)
        return 0;
    // R847 quantities 1..5 use electrodes 1..5, and quantities 6..10 reuse electrodes 1..5; for
    // example, quantity 7 uses electrode 2.
    if (m_model == "R847")
        return quantity <= 5 ? quantity : quantity - 5;
    // R807 maps a quantity straight to its electrode, and the one-channel models convert every
    // nonzero quantity with electrode 1.
    return m_model == "R807" ? quantity : 1;
}

std::optional<ModelReply> IonSensor::AnswerChannel(int n, const QByteArray &query)
{
    const IonChannelState &s = m_state[n];
    const int electrode = ElectrodeOf(s.sensor);
    // Quantity 0 is the voltage, answered as "E" in mV over -1000..1000 with no table.
    QByteArray min = "-1000", max = "1000", caption = "E", units = "mV";
    if (electrode > 0) {
        const CalibrationTableData &table = TableAt({n, s.table, electrode});
        min = table.min;
        max = table.max;
        units = "";
        if (m_model == "R847") {
            caption = r847Electrodes[electrode - 1];
            // Activity quantities put "a" before the electrode's caption and replace the table's
            // limits with 0..1 mol/l, so quantity 7 answers "aPb".
            if (s.sensor > 5) {
                caption = "a" + caption;
                min = "0";
                max = "1";
                units = "mol/l";
            }
        } else if (m_model == "R807") {
            caption = electrode == 1 ? "NO3" : "Cl";
            units = "mg/l";
        } else {
            caption = m_model == "R861" ? "NO3" : "Cl";
        }
    }
    if (query == "MIN_VALUE")
        return Text(min);
    if (query == "MAX_VALUE")
        return Text(max);
    if (query == "CAPTION")
        return Text(caption);
    // Any other query, which here means "UNITS", answers the units.
    return Text(units);
}

std::optional<ModelReply> IonSensor::Answer(const QByteArray &command)
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    QByteArray rest;
    for (const char *key : {"SENSOR", "TABLE", "MIN_VALUE", "MAX_VALUE", "CAPTION", "UNITS"}) {
        if (!ChannelCommand(command, key, n, rest))
            continue;
        // A channel the model lacks is refused for both queries and sets.
        if (n >= m_channels)
            return Refuse();
        IonChannelState &s = m_state[n];
        const QByteArray name(key);
        if (rest == "?") {
            if (name == "SENSOR")
                return Text(QByteArray::number(s.sensor));
            if (name == "TABLE")
                return Byte(s.table);
            return AnswerChannel(n, name);
        }
        if (name == "SENSOR") {
            bool ok = false;
            const int q = rest.toInt(&ok);
            // The quantity must be an integer from 0 to Quantities() - 1, so R847 accepts 0..10.
            if (!ok || q < 0 || q >= Quantities())
                return Refuse();
            s.sensor = q;
            return Ack();
        }
        if (name == "TABLE" && (rest == "B" || rest == "U")) {
            s.table = rest[0];
            return Ack();
        }
        // Setting MIN_VALUEn, MAX_VALUEn, CAPTIONn or UNITSn, or setting TABLEn to any other
        // letter, is refused.
        return Refuse();
    }

    if (command.startsWith("OPEN")) {
        IonTableKey key;
        if (m_channels > 1) {
            // mid(5) skips "OPEN=". For example, "OPEN=1,U,2" opens channel 1's user table for
            // electrode 2. R847 allows electrodes 1..5 and R807 allows 1..2.
            const QList<QByteArray> fields = command.mid(5).split(',');
            bool okChannel = false, okElectrode = false;
            const int channel = fields.value(0).toInt(&okChannel);
            const int electrode = fields.value(2).toInt(&okElectrode);
            const int electrodes = m_model == "R847" ? 5 : 2;
            if (!command.startsWith("OPEN=") || fields.size() != 3 || !okChannel || channel < 0 ||
                channel >= m_channels || (fields[1] != "B" && fields[1] != "U") || !okElectrode ||
                electrode < 1 || electrode > electrodes)
                return Refuse();
            key = {channel, fields[1][0], electrode};
        } else {
            const QByteArray letter = command.mid(5);
            if (!command.startsWith("OPEN ") || (letter != "B" && letter != "U"))
                return Refuse();
            // One-channel sensors always open electrode 1 of channel 0, as in "OPEN B".
            key = {0, letter[0], 1};
        }
        // A new OPEN replaces the open table without needing a CLOSE, and only accepted OPENs are
        // logged.
        m_open = key;
        m_opened.append(command);
        return Ack();
    }
    if (command == "CLOSE") {
        m_open.reset();
        return Ack();
    }
    // Reads the open table's channel, or channel 0 when no table is open.
    if (command == "RAW")
        return Text(m_state[m_open ? std::get<0>(*m_open) : 0].raw);
    if (command == "MIN_VALUE=?" || command == "MAX_VALUE=?") {
        // Without an open table, these commands answer channel 0's live range. left(9) turns
        // either command into "MIN_VALUE" or "MAX_VALUE".
        if (!m_open)
            return AnswerChannel(0, command.left(9));
        const CalibrationTableData &table = TableAt(*m_open);
        // The second character is 'I' only for MIN_VALUE.
        return Text(command[1] == 'I' ? table.min : table.max);
    }
    // Table commands without an open table are refused, and any other unknown command gets no
    // reply.
    if (!m_open)
        return command == "LENGTH" || command.startsWith("GET ") || command == "CLEAR" ||
                       command.startsWith("POINT=") || command.startsWith("MIN_VALUE=") ||
                       command.startsWith("MAX_VALUE=")
                   ? Refuse()
                   : std::nullopt;
    CalibrationTableData &open = TableAt(*m_open);
    // The count goes out as a single byte, and SilentLength acknowledges without answering.
    if (command == "LENGTH")
        return SilentLength ? Ack() : Byte(char(open.points.size()));
    if (command.startsWith("GET ")) {
        bool ok = false;
        const int index = command.mid(4).toInt(&ok);
        if (!ok || index < 1 || index > open.points.size())
            return Refuse();
        return Text(open.points[index - 1].first + ',' + open.points[index - 1].second);
    }
    if (command == "CLEAR") {
        open.points.clear();
        m_pointsSinceClear = 0;
        return Ack();
    }
    for (const char *name : {"MIN_VALUE=", "MAX_VALUE="}) {
        if (command.startsWith(name)) {
            // Both prefixes are ten characters long. The "=?" queries were answered above, so this
            // value is a new limit.
            const QByteArray value = command.mid(10);
            if (!ReadsAsNumber(value))
                return Refuse();
            (command[1] == 'I' ? open.min : open.max) = value;
            return Ack();
        }
    }
    if (command.startsWith("POINT=")) {
        const QList<QByteArray> fields = command.mid(6).split(',');
        // The counter rises before the point is checked, so malformed points count too, and only
        // CLEAR resets it. With RefusePoint 3, the third POINT after a CLEAR is refused and later
        // ones are not.
        if (++m_pointsSinceClear == RefusePoint) {
            RefusePoint = 0; // once
            return Refuse();
        }
        // A point is refused once the table already holds MaxPoints points.
        if (fields.size() != 2 || !ReadsAsNumber(fields[0]) || !ReadsAsNumber(fields[1]) ||
            open.points.size() >= CalibrationTableSensor::MaxPoints)
            return Refuse();
        open.points.append({fields[0], fields[1]});
        return Ack();
    }
    return std::nullopt;
}

std::shared_ptr<IonSensor> MakeIonSensor(const QByteArray &model)
{
    return std::make_shared<IonSensor>(model);
}

} // namespace emu
