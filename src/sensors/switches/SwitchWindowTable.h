#pragma once
// The switches of the calibrated model windows that add one setting of their sensor to the
// calibrated-sensor window: one row per control with its entries, the command each entry
// sends and the Y range each entry shows, and one row per window with its form caption,
// its initial query and a fixed Y range. tSwitchControl builds a row's control and answers
// for it; the windows keep only the behaviour that differs.
#include <QString>
#include <optional>
#include <vector>

class QComboBox;
class TfmCalibratedSensor;

struct SwitchEntry {
    const char *text;
    const char *command = nullptr; // sent with reply length 0 when the user picks the entry
    double yMin = 0, yMax = 0;     // the Y range the entry shows (when the row has ranges)
};

struct SwitchControlRow {
    const char *className;
    const char *name; // object name of the drop-down list
    std::vector<SwitchEntry> entries;
    int firstEntry = -1;    // selected at creation; -1 none
    bool hasRanges = false; // entries carry Y ranges
    bool hidden = false;    // hidden in the form (shown by the window when it wants)
};

struct SwitchWindowRow {
    const char *className;
    const char *formCaption = nullptr; // left-axis caption set by the constructor
    const char *query = nullptr;       // asked by Init after the base's queries
    int queryReplyLength = 1;
    bool fixedRange = false; // the Y range yMin..yMax, applied unless in raw counts
    double yMin = 0, yMax = 0;
};

const std::vector<SwitchControlRow> &SwitchControlRows();
const std::vector<SwitchWindowRow> &SwitchWindowRows();
const SwitchControlRow &SwitchControlOf(const char *className, const char *name);
const SwitchWindowRow &SwitchWindowOf(const char *className);
// The left-axis caption a voltage or current window gives a model code, or nothing when the
// sensor's own caption stays (R695 only for the window that asks for it).
std::optional<QString> VoltageCaptionOf(const QString &modelCode, bool r695Window);

// A drop-down switch of a window built from its row.
class tSwitchControl
{
public:
    tSwitchControl(TfmCalibratedSensor &window, const SwitchControlRow &row);

    QComboBox *Box() const { return m_box; }
    // The command of the selected entry; nullopt for no entry or an entry without one.
    std::optional<QString> Command() const;
    // The Y range of the selected entry; nullopt without ranges or without a selection.
    bool Range(double &min, double &max) const;
    // Selects an entry by index; an index that names none leaves no entry selected.
    void Select(int index);

private:
    const SwitchControlRow &m_row;
    QComboBox *m_box = nullptr;
};
