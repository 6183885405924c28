#include "sensors/motion/N483FM.h"

#include "platform/StringTable.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/motion/TimeOffset.h"

#include <QComboBox>
#include <QInputDialog>
#include <QToolButton>

namespace
{
// Shared by all N483 windows; while it is empty, sbOffsetClick falls back to QInputDialog.
TfmN483::OffsetPrompt g_prompt;
}

void TfmN483::SetOffsetPrompt(OffsetPrompt prompt)
{
    g_prompt = std::move(prompt);
}

TfmN483::TfmN483(QWidget *parent)
    : TfmSixAxisWindow(std::span<const MotionLineRow, 6>(OffsetSixAxisLines), true, parent)
{
    // Replaces the base's ±35, 11-tick gyro scale until the sensor's limit replies call
    // ApplyGyroLimits.
    GyroAxis()->SetMinMax(-160, 160);
    GyroAxis()->SetTicks(9);
    for (int line = 0; line < 3; ++line)
        Lines[size_t(line)]->SetActive(false);
    for (int line = 3; line < 6; ++line)
        AddRelativeItem(line);
    cbAccRange->hide();
    sbOffset = new QToolButton(cbMDI);
    sbOffset->setObjectName(QStringLiteral("sbOffset"));
    sbOffset->setText(QStringLiteral("dT=0"));
    AddToControlBar(sbOffset);
    connect(sbOffset, &QToolButton::clicked, this, [this] { Guarded([this] { sbOffsetClick(); }); });
}

double TfmN483::PointTime(int n) const
{
    return OffsetPointTime(n, Period, TimeOffset);
}

std::vector<int> TfmN483::ChoosableLines() const
{
    return {3, 4, 5};
}

void TfmN483::StartMeasure()
{
    TfmSixAxisWindow::StartMeasure();
    sbOffset->setEnabled(false);
}

void TfmN483::StopMeasure()
{
    TfmSixAxisWindow::StopMeasure();
    sbOffset->setEnabled(true);
}

void TfmN483::InitExperiment(const tMySensor &sensor)
{
    BindWork(sensor, false, {3, 4, 5});
}

void TfmN483::sbOffsetClick()
{
    const QString caption = LoadStr(Caption::Input);
    const QString prompt = QStringLiteral("Введите смещение времени, мс:");
    // Returns false on cancel and leaves text untouched; on OK the entered text replaces it.
    auto ask = [&](QString &text) {
        if (g_prompt)
            return g_prompt(caption, prompt, text);
        bool ok = false;
        const QString entered = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, text, &ok);
        if (ok)
            text = entered;
        return ok;
    };
    auto warn = [this](const QString &message) {
        ShowMessage(this, message, Caption::Warning, QMessageBox::Warning);
    };
    // The current value is the button text after its three-character "dT=" prefix; for example,
    // "dT=0" gives "0". An empty result leaves the offset and caption unchanged.
    const std::optional<double> offset = AskTimeOffset(sbOffset->text().mid(3), ask, warn);
    if (!offset)
        return;
    TimeOffset = *offset;
    sbOffset->setText(TimeOffsetCaption(TimeOffset));
}
