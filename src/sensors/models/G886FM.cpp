/*
 * Adapts the G881 range window to the G886 model. After the listing it selects index 2 and sends
 * that choice. A "0,200000" range reply and a successful MAX_VALUE reply on the third range both
 * reach the base handling with 180000 as the upper limit.
 */
#include "sensors/models/G886FM.h"

#include "core/Functions.h"
#include "measure/ReplyDispatcher.h"

#include <QComboBox>

namespace
{
constexpr int ThirdRange = 2;
}

TfmG886::TfmG886(QWidget *parent) : TfmG881(*FindModelWindowRow(QStringLiteral("TfmG886")), parent) {}

void TfmG886::Init()
{
    TfmG881::Init();
    // Fewer than three ranges: the range the sensor reported stays chosen.
    if (cbRange->count() <= ThirdRange)
        return;
    cbRange->setCurrentIndex(ThirdRange);
    cbRangeChange();
}

void TfmG886::OnReply(const QString &command, const QString &reply, bool showErrors)
{
    if (command == QLatin1String("MAX_VALUE=?") && cbRange->currentIndex() == ThirdRange &&
        !ReplyDispatcher::IsErrorReply(reply))
        return TfmG881::OnReply(command, QStringLiteral("180000"), showErrors);
    TfmG881::OnReply(command, reply, showErrors);
}

void TfmG886::OnMinMax(const QString &command, const QString &reply, bool &handled)
{
    if (TrimBlanks(reply) == QLatin1String("0,200000"))
        return TfmG881::OnMinMax(command, QStringLiteral("0,180000"), handled);
    TfmG881::OnMinMax(command, reply, handled);
}
