// Measurement modes and point taking: how measured values become points. In the manual
// modes each press of "Запомнить" marks one point as pending for every window, and each
// window turns its next value into a point at the abscissa the main window keeps.
#include "shell/MainFM.h"

#include "catalogue/MainDM.h"
#include "core/Functions.h"
#include "measure/AutoAddLink.h"
#include "measure/CalibratedSensorFM.h"
#include "measure/DatMeasureMDIFM.h"
#include "measure/PreProcessTplFM.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/InputQuery.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>

namespace
{

bool takesPointsByPress(int mode)
{
    return mode == MeasureMode::ByPress || mode == MeasureMode::VariableStep ||
           mode == MeasureMode::TypedAbscissa || mode == MeasureMode::OneOfOtherByPress;
}

// Windows whose time axis turns into the abscissa of the point-entry modes.
bool followsModes(const QWidget *window)
{
    return dynamic_cast<const TfmCalibratedSensor *>(window) || window->inherits("TfmJ547") ||
           window->inherits("TfmDatAMeasureMDI") || window->inherits("TfmR847") ||
           window->inherits("TfmR8X1");
}

void applyAxis(QWidget *window, const char *plot, const char *line, const QString &caption, bool marks)
{
    if (auto *p = window->findChild<XYPlot *>(QString::fromLatin1(plot)))
        p->BottomAxis()->SetCaption(caption);
    if (auto *l = window->findChild<XYLine *>(QString::fromLatin1(line)))
        l->SetPointsVisible(marks);
}

} // namespace

void TfmMain::createModes()
{
    SetAutoAddQuery([this] { return AutoAddPoints(); });
    connect(cbMode, &QComboBox::activated, this, [this] { guarded([this] { cbModeChange(); }); });
    connect(Action(QStringLiteral("acMeasureSavePoint")), &QAction::triggered, this,
            [this] { guarded([this] { acMeasureSavePointExecute(); }); });
    connect(Action(QStringLiteral("acMeasureDropPoint")), &QAction::triggered, this,
            [this] { guarded([this] { acMeasureDropPointExecute(); }); });
}

void TfmMain::modesMeasureStarted()
{
    if (!ContinueCurve())
        m_abscissa = 0;
}

int TfmMain::MeasureMode() const
{
    return cbMode ? cbMode->currentIndex() : MeasureMode::Time;
}

bool TfmMain::ContinueCurve() const
{
    const QAction *action = Action(QStringLiteral("acServiceContinue"));
    return action && action->isChecked();
}

QWidget *TfmMain::PresentationWindow() const
{
    return m_presentationWindow.data();
}

bool TfmMain::AutoAddPoints() const
{
    if (!m_processWindow || !dmMain)
        return false;
    const tMyExperiment *work = dmMain->Experiments.Find(m_experimentID);
    return work &&
           work->Process.Value(QStringLiteral("UseAutoAdd")).trimmed().toUpper() == QLatin1String("TRUE");
}

bool TfmMain::TakeSavePoint(double &abscissa, quint8 index, int final)
{
    const quint32 bit = 1u << (index % 32);
    const bool pending = (m_pendingPoints & bit) != 0;
    if (pending) {
        // Both channels of the R847 window take the point; its second clears the bit.
        const TfmMeasureMDI *window = FindMeasureWindow(index);
        if (!window || window->GetModelCode() != QLatin1String("R847") || final == 1)
            m_pendingPoints &= ~bit;
    }
    abscissa = m_abscissa;
    return pending;
}

void TfmMain::acMeasureSavePointUpdate()
{
    const QAction *stop = Action(QStringLiteral("acMeasureStop"));
    const bool enabled = stop && stop->isEnabled() && takesPointsByPress(MeasureMode());
    Action(QStringLiteral("acMeasureSavePoint"))->setEnabled(enabled);
    Action(QStringLiteral("acMeasureDropPoint"))->setEnabled(enabled);
}

void TfmMain::cbModeChange()
{
    const int mode = MeasureMode();
    const bool byPress = takesPointsByPress(mode);
    for (const char *name : {"acMeasureSavePoint", "acMeasureDropPoint"}) {
        QAction *action = Action(QString::fromLatin1(name));
        action->setVisible(byPress);
        action->setEnabled(byPress);
    }
    if (byPress)
        acMeasureSavePointUpdate(); // pressed only while a measurement runs

    QString caption = QStringLiteral("t, c");
    bool marks = false;
    if (byPress) {
        caption = mode == MeasureMode::ByPress             ? QStringLiteral("Номер")
                  : mode == MeasureMode::OneOfOtherByPress ? QStringLiteral("t, с")
                                                           : QStringLiteral("Значение");
        marks = mode != MeasureMode::OneOfOtherByPress;
    }
    QList<QPointer<QWidget>> windows;
    for (QMdiSubWindow *frame : m_mdi->subWindowList(QMdiArea::CreationOrder))
        windows.append(frame->widget());
    for (const QPointer<QWidget> &window : windows) {
        if (!window)
            continue;
        auto *measure = qobject_cast<TfmMeasureMDI *>(window.data());
        // Points by press need a value per point: windows of two-state streams cannot give
        // one and close (their line is cleared through the closing notice).
        if (byPress && measure && measure->Tag >= 0 && !dynamic_cast<TfmDatMeasureMDI *>(measure)) {
            measure->Close();
            continue;
        }
        if (!followsModes(window))
            continue;
        applyAxis(window, "Plot0", "Line0", caption, marks);
        if (window->inherits("TfmR847"))
            applyAxis(window, "Plot1", "Line1", caption, marks);
    }

    if (mode == MeasureMode::OneOfOther || mode == MeasureMode::OneOfOtherByPress) {
        // Without a plot to choose or with the chooser cancelled the mode goes back to 0.
        if (!setUpYXWindow(mode)) {
            cbMode->setCurrentIndex(MeasureMode::Time);
            cbModeChange();
        }
        return;
    }
    // Modes 0 to 3 need no Y-versus-X window. Another presentation window (the one a work
    // asked for) stays: a mode change must not take it from its work. When the Y-versus-X
    // window had replaced the work's own window, the work gets that window back.
    if (qobject_cast<TfmPreProcessTpl *>(m_presentationWindow.data())) {
        SetPresentationWindow(nullptr);
        if (TfmPreProcess *restored = PresentationWindowForWork())
            restored->show();
    }
    SetXYListIndexes(-100, -100);
}

void TfmMain::ReapplyModeToNewWindows()
{
    // The box counts as offered while its tool-bar item is visible, also when the tool bar
    // folded it away for lack of room or the main window is not on the screen yet.
    bool offered = false;
    if (cbMode && tbMain) {
        for (QAction *item : tbMain->actions())
            if (item->objectName() == QLatin1String("cbMode"))
                offered = item->isVisible();
    }
    if (offered)
        cbModeChange();
}

void TfmMain::acMeasureSavePointExecute()
{
    const int mode = MeasureMode();
    QString prompt = QStringLiteral("Введите значение:");
    QString text;
    if (mode == MeasureMode::ByPress) {
        m_step = 1;
        m_abscissa += m_step;
    } else if (mode == MeasureMode::VariableStep) {
        prompt = QStringLiteral("Подтвердите значение шага:");
        text = FormatFloat(QStringLiteral("0.0"), m_step, DecimalSeparator());
    } else if (mode == MeasureMode::TypedAbscissa) {
        prompt = QStringLiteral("Введите значение абциссы:");
    }
    if (mode != MeasureMode::ByPress && mode != MeasureMode::OneOfOther &&
        mode != MeasureMode::OneOfOtherByPress) {
        double value = 0;
        for (;;) {
            if (!InputQuery(this, QStringLiteral("Ввод данных"), prompt, text))
                return; // no point, step and abscissa unchanged
            if (TryStrToFloatLocal(FixDecimalSeparator(text.trimmed()), value))
                break;
        }
        if (mode == MeasureMode::VariableStep) {
            m_abscissa += m_step;
            m_step = value;
        } else {
            m_abscissa = value;
        }
    }
    if (mode == MeasureMode::OneOfOtherByPress)
        storeYXPoints();
    if (mode == MeasureMode::ByPress || mode == MeasureMode::VariableStep ||
        mode == MeasureMode::TypedAbscissa) {
        for (QMdiSubWindow *frame : m_mdi->subWindowList(QMdiArea::CreationOrder))
            if (auto *window = qobject_cast<TfmMDI *>(frame->widget()); window && window->Tag >= 0)
                m_pendingPoints |= 1u << (window->Tag % 32);
    }
}

void TfmMain::acMeasureDropPointExecute()
{
    if (MeasureMode() == MeasureMode::OneOfOtherByPress) {
        dropYXPoints();
        return;
    }
    for (QMdiSubWindow *frame : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!frame->widget())
            continue;
        for (XYLine *line : frame->widget()->findChildren<XYLine *>())
            if (line->Count() > 1)
                line->Delete(line->Count() - 1);
    }
    m_abscissa -= m_step;
}
