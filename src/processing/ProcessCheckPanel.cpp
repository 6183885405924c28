/*
 * Builds a horizontal strip of check frames from the table list's `CheckValues<i>_` keys. The
 * strip is hidden when the table defines none. Each frame's `RightAnswer` is forwarded as the
 * panel's own signal. `UpdateCheckValues` evaluates the formulas of frames that are not yet right
 * and feeds the results in as expected values. Later queries (`Checks`, `ColumnWaits`,
 * `StatFrames`) read the frames in creation order.
 */
#include "processing/ProcessCheckPanel.h"

#include "platform/NumberFormat.h"
#include "processing/CalcFieldsFormula.h"
#include "processing/CheckValues.h"
#include "processing/ProcessCheckFR.h"

#include <QHBoxLayout>
#include <QLineEdit>

ProcessCheckPanel::ProcessCheckPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnCheck"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    hide();
}

void ProcessCheckPanel::Setup(const tNameValueList &table, int fieldCount)
{
    // Frames from an earlier `Setup` are deleted, so the panel can be rebuilt. Pointers returned
    // by `Checks` become invalid at this point.
    qDeleteAll(m_frames);
    m_frames.clear();
    // A negative or missing count becomes 0, which creates no frames and hides the panel.
    const int count = std::max(0, table.IntValue(QStringLiteral("CheckValuesCount"), 0));
    auto *row = static_cast<QHBoxLayout *>(layout());
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("CheckValues%1_").arg(i);
        auto *frame = new TfrProcessCheck(this);
        frame->setObjectName(QStringLiteral("frProcessCheck_%1").arg(i));
        frame->SetCaption(table.Value(key + QLatin1String("Caption")));
        frame->Check.SetPrecisionText(table.Value(key + QLatin1String("Precision")));
        frame->edCheck->clear();
        frame->Check.Formula = table.Value(key + QLatin1String("Func"));
        frame->Check.Required = table.IsTrue(key + QLatin1String("Required"));
        const int linked = table.IntValue(key + QLatin1String("LinkedColumn"), -1);
        // Only fields 1 to fieldCount−1 can be linked. For example, with fieldCount 5, a value of
        // 4 links the frame, while 0, 5 or −1 leave `Tag` at −1 and `LinkedColumn` unset.
        if (0 < linked && linked < fieldCount) {
            frame->Tag = linked;
            frame->Check.LinkedField = linked;
            frame->Check.LinkedColumn = true;
        }
        connect(frame, &TfrProcessCheck::RightAnswer, this, &ProcessCheckPanel::RightAnswer);
        // Inserting at index i places each frame before the constructor's stretch, so the frames
        // pack to the left.
        row->insertWidget(i, frame);
        m_frames.append(frame);
    }
    setVisible(count > 0);
}

QList<tProcessCheck *> ProcessCheckPanel::Checks() const
{
    QList<tProcessCheck *> checks;
    for (TfrProcessCheck *frame : m_frames)
        checks.append(&frame->Check);
    return checks;
}

void ProcessCheckPanel::UpdateCheckValues(const QString &variables)
{
    if (m_frames.isEmpty())
        return;
    for (TfrProcessCheck *frame : m_frames) {
        if (frame->IsRight())
            continue;
        // If the formula gives no value, the previous expected text is kept. The value is written
        // with '.' as its separator.
        if (const std::optional<double> value = FormulaValue(frame->Check.Formula, variables))
            frame->SetExpected(FloatToStrGeneral(*value, QLatin1Char('.')));
    }
}

bool ProcessCheckPanel::ColumnWaits(int field) const
{
    return !m_frames.isEmpty() && ColumnWaitsForCheck(Checks(), field);
}

QList<StatCheckFrame> ProcessCheckPanel::StatFrames() const
{
    QList<StatCheckFrame> frames;
    for (TfrProcessCheck *frame : m_frames)
        frames.append({frame->Check.Required, frame->IsRight(), frame->Check.LinkedColumn});
    return frames;
}
