#pragma once
// The frames that are one drop-down list of ranges whose chosen index goes to the
// sub-sensor as a number ("RANGE=2"), optionally with a zero check box. The models differ
// only in command word, settings key, items and start choice: one row each.
#include "multisensor/SettingsFR.h"

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLabel;

struct RangeFrameRow {
    const char *Model;       // model code the factory builds the frame for; "" for the base row
    const char *ClassName;   // object name of the frame
    const char *Key;         // "RANGE" or "SCOPE"
    const char *SettingsKey; // key in a work's sensor parameters; null when the frame has none
    std::initializer_list<const char *> Items;
    int StartIndex;      // chosen at start; -1 none
    bool ZeroBox;        // "Установить ноль" sends "0,ZERO"
    bool NonDigitIsZero; // a reply that is no digit chooses item 0
};

// The rows, the base "0..100 °C" row first.
extern const RangeFrameRow RangeFrameRows[8];
const RangeFrameRow *FindRangeFrameRow(const QString &model);

class TfrRangeSettings : public TfrSettings
{
    Q_OBJECT
public:
    explicit TfrRangeSettings(const RangeFrameRow &row, QWidget *parent = nullptr);

    QLabel *lbRange = nullptr;
    QComboBox *cbRange = nullptr;
    QCheckBox *chSetZero = nullptr; // only on frames with a zero box

    void GetQueryCommands(QStringList *list) override;
    void SaveState() override;
    void RestoreState() override;
    void GetSetCommands(QStringList *list) override;
    void LoadSettings(const tNameValueList &params) override;
    void ParseReply(const QString &command, const QString &reply) override;

private:
    const RangeFrameRow &m_row;
    int m_savedRange = -1;
};

// Item index a one-character reply names ('0' → 0); -1 when it names no item.
int DigitReplyIndex(const QString &reply, int itemCount);
