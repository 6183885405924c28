// The integration switch of the oscilloscope windows whose sensor also integrates its
// signal into a level: the button, the sensor's LEVEL reply and command, and the Y range
// that only the integrated level keeps.
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/scopes/ScopeWindow.h"

#include <QLabel>
#include <QToolButton>

QToolButton *TfmScopeWindow::AddLevelButton(const std::function<void()> &click)
{
    auto *button = new QToolButton(cbMDI);
    button->setObjectName(QStringLiteral("sbLevel"));
    button->setText(QStringLiteral("Интегрирование"));
    button->setCheckable(true);
    AddToControlBar(button);
    connect(button, &QToolButton::clicked, this, [this, click] { Guarded(click); });
    return button;
}

bool TfmScopeWindow::TakeLevelReply(QToolButton *button, const QString &reply)
{
    if (reply.size() != 1)
        return true;
    const QChar c = reply.at(0);
    if (c.unicode() == 1 || c == QLatin1Char('1')) {
        button->setChecked(true);
    } else if (c.unicode() == 0 || c == QLatin1Char('0')) {
        button->setChecked(false);
    } else {
        ShowMessageCaptioned(this, QStringLiteral("Unknown LEVEL response."), QStringLiteral("Warning"),
                             QMessageBox::Warning);
        return false;
    }
    return true;
}

void TfmScopeWindow::SendLevel(bool integrating)
{
    SendCommand(integrating ? QStringLiteral("LEVEL=1") : QStringLiteral("LEVEL=0"), 0);
    for (const char *query : {"MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"})
        SendCommand(QString::fromLatin1(query), 39);
}

void TfmScopeWindow::SetIntegratedYRange(bool integrating, double min, double max)
{
    if (!integrating)
        return;
    TfmDatMeasureMDI::SetYRange(min, max);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
}

void TfmScopeWindow::ClearReadout()
{
    SetStatusText(QString());
    lbData->clear();
    lbData->hide();
}
