/*
 * Holds the static tables that describe the drop-down switches and per-window settings of the
 * calibrated model windows, and builds a switch from its row. SwitchControlOf and SwitchWindowOf
 * search the tables by class name (and control name) and throw std::logic_error when nothing
 * matches, so a window must be listed before it asks. tSwitchControl keeps a reference into the
 * static control table, which lives for the whole program, and reads the selected entry's command
 * or Y range from it on demand.
 */
#include "sensors/switches/SwitchWindowTable.h"

#include "measure/CalibratedSensorFM.h"

#include <QComboBox>
#include <stdexcept>

const std::vector<SwitchControlRow> &SwitchControlRows()
{
    // Shared by both voltage rows; the entry index is the item index, so item 0 sends "VOLTAGE=D"
    // and item 1 "VOLTAGE=A".
    static const std::vector<SwitchEntry> voltage = {{"Постоянный ток", "VOLTAGE=D"},
                                                     {"Переменный ток", "VOLTAGE=A"}};
    // Entries with a null command only change the displayed Y range; firstEntry -1 leaves the box
    // without a selection.
    static const std::vector<SwitchControlRow> rows = {
        {"TfmR6XX", "cbVoltage", voltage, 0},
        {"TfmR695", "cbVoltage", voltage, 0},
        {"TfmR695",
         "cbRange",
         {{"До 2 В", nullptr, -2, 2},
          {"До 5 В", nullptr, -5, 5},
          {"До 10 В", nullptr, -10, 10},
          {"До 15 В", nullptr, -15, 15}},
         3,
         true},
        {"TfmH549",
         "cbRange",
         {{"0-0.2 мСм/см", "RANGE=0", 0, 0.2},
          {"0-2 мСм/см", "RANGE=0", 0, 2},
          {"0-20 мСм/см", "RANGE=1", 0, 20}},
         -1,
         true},
        {"TfmV846", "cbSensor", {{"±80 мТл", "SENSOR=M"}, {"±5 мТл", "SENSOR=E"}}, -1},
        {"TfmY540",
         "cbRange",
         {{"0..200 кПа", nullptr, 0, 200}, {"0..500 кПа", nullptr, 0, 500}},
         1,
         true,
         true},
    };
    return rows;
}

const std::vector<SwitchWindowRow> &SwitchWindowRows()
{
    // Fields left out keep the struct defaults: no caption, no query, reply length 1 and no fixed
    // range, as in the TfmY540 row.
    static const std::vector<SwitchWindowRow> rows = {
        {"TfmR6XX", nullptr, "VOLTAGE=?"},
        {"TfmR695", nullptr, "VOLTAGE=?"},
        {"TfmH549", "G, мСм/см", "RANGE=?"},
        {"TfmV846", nullptr, "SENSOR=?"},
        {"TfmS447", nullptr, "MAGNET=?", 39},
        {"TfmY540", "P, кПа"},
        {"TfmJ648", "Значение", nullptr, 1, true, -40, 40},
    };
    return rows;
}

const SwitchControlRow &SwitchControlOf(const char *className, const char *name)
{
    for (const SwitchControlRow &row : SwitchControlRows())
        if (qstrcmp(row.className, className) == 0 && qstrcmp(row.name, name) == 0)
            return row;
    throw std::logic_error("no switch row");
}

const SwitchWindowRow &SwitchWindowOf(const char *className)
{
    for (const SwitchWindowRow &row : SwitchWindowRows())
        if (qstrcmp(row.className, className) == 0)
            return row;
    throw std::logic_error("no switch window row");
}

// R695 is matched first, and only when r695Window is true; otherwise R695 falls through the table,
// matches nothing and yields nullopt.
std::optional<QString> VoltageCaptionOf(const QString &modelCode, bool r695Window)
{
    static const struct {
        const char *code;
        const char *caption;
    } captions[] = {{"R687", "U, мВ"}, {"R681", "U, В"}, {"R667", "I, мА"}, {"R661", "I, А"}};
    if (r695Window && modelCode == QLatin1String("R695"))
        return QStringLiteral("U, В");
    for (const auto &c : captions)
        if (modelCode == QLatin1String(c.code))
            return QString::fromUtf8(c.caption);
    return std::nullopt;
}

tSwitchControl::tSwitchControl(TfmCalibratedSensor &window, const SwitchControlRow &row) : m_row(row)
{
    m_box = new QComboBox(window.cbMDI);
    m_box->setObjectName(QString::fromLatin1(row.name));
    for (const SwitchEntry &entry : row.entries)
        m_box->addItem(QString::fromUtf8(entry.text));
    m_box->setCurrentIndex(row.firstEntry);
    window.AddToControlBar(m_box);
    if (row.hidden)
        m_box->hide();
}

std::optional<QString> tSwitchControl::Command() const
{
    const int index = m_box->currentIndex();
    // A null command, as in every TfmR695 range entry, yields nullopt so the caller sends nothing.
    if (index < 0 || index >= int(m_row.entries.size()) || !m_row.entries[size_t(index)].command)
        return std::nullopt;
    return QString::fromLatin1(m_row.entries[size_t(index)].command);
}

bool tSwitchControl::Range(double &min, double &max) const
{
    const int index = m_box->currentIndex();
    if (!m_row.hasRanges || index < 0 || index >= int(m_row.entries.size()))
        return false;
    min = m_row.entries[size_t(index)].yMin;
    max = m_row.entries[size_t(index)].yMax;
    return true;
}

void tSwitchControl::Select(int index)
{
    // An out-of-range index, e.g. a stored 5 for a two-entry box, maps to -1, which clears the
    // selection so Command and Range then answer nothing.
    m_box->setCurrentIndex(index >= 0 && index < m_box->count() ? index : -1);
}
