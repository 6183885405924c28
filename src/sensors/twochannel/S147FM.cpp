/*
 * Shows six sub-channels of one sensor, each on its own plot in a three-by-two grid, and keeps
 * each one's range, caption, units and block averager in Sensors. Every settings reply is credited
 * to Sensors[Channel], and Channel changes only when a SUB_CHANNEL command is sent or answered, so
 * each batch of queries starts with its switch. During a run, AddData turns one sub-channel's
 * samples into block means on that sub-channel's line. Log rows of all six lines are written only
 * as far as the shortest line reaches. StartMeasure opens the log and StopMeasure closes it.
 */
#include "sensors/twochannel/S147FM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "core/LogFile.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/common/ModalDialog.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace
{
const QString key = QStringLiteral("SUB_CHANNEL");
const QString logValueFormat = QStringLiteral("0.0##");
} // namespace

TfmS147::TfmS147(QWidget *parent) : TfmDatCMeasureMDI(parent)
{
    // cbInterpolChangeAll maps only items 0 to 2 to a mode command, so a fourth item would send
    // nothing.
    if (cbInterpol->count() > 3)
        cbInterpol->removeItem(3);
    // With index -1 no conversion is shown as chosen until the user picks one.
    cbInterpol->setCurrentIndex(-1);
    cbChannel = new QComboBox(cbMDI);
    cbChannel->setObjectName(QStringLiteral("cbChannel"));
    cbChannel->addItems({QStringLiteral("Температура"), QStringLiteral("Влажность"),
                         QStringLiteral("Давление"), QStringLiteral("Скорость ветра"),
                         QStringLiteral("Направление ветра"), QStringLiteral("Уровень осадков")});
    cbChannel->setCurrentIndex(0);
    AddToControlBar(cbChannel);

    pnFile = new QWidget(cbMDI);
    pnFile->setObjectName(QStringLiteral("pnFile"));
    auto *fileLayout = new QHBoxLayout(pnFile);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    auto *fileLabel = new QLabel(QStringLiteral("&Файл: "), pnFile);
    lbeFile = new QLineEdit(pnFile);
    lbeFile->setObjectName(QStringLiteral("lbeFile"));
    lbeFile->setReadOnly(true);
    lbeFile->setMinimumWidth(220);
    fileLabel->setBuddy(lbeFile);
    sbFile = new QToolButton(pnFile);
    sbFile->setObjectName(QStringLiteral("sbFile"));
    sbFile->setText(QStringLiteral("..."));
    fileLayout->addWidget(fileLabel);
    fileLayout->addWidget(lbeFile);
    fileLayout->addWidget(sbFile);
    AddToControlBar(pnFile);

    auto *grid = new QWidget(this);
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    // Each record gets its own plot, line and two hidden markers, and starts on the record's
    // default range of 0 to 1.
    for (int i = 0; i < SubChannels; ++i) {
        SensorInfo &s = Sensors[i];
        s.plot = new XYPlot(grid);
        s.plot->setObjectName(QStringLiteral("Plot%1").arg(i));
        for (PlotAxis *axis : {s.plot->LeftAxis(), s.plot->BottomAxis()}) {
            axis->SetTicks(6);
            axis->SetLabelFormat(QStringLiteral("###0.##"));
        }
        s.plot->LeftAxis()->SetCaption(QStringLiteral("a, °"));
        s.plot->BottomAxis()->SetCaption(QStringLiteral("t, c"));
        s.plot->LeftAxis()->SetMinMax(s.minimum, s.maximum);
        s.plot->BottomAxis()->SetMinMax(MinX, MaxX);
        s.line = new XYLine(s.plot);
        s.line->setObjectName(QStringLiteral("Line%1").arg(i));
        s.line->SetPenColor(PlotColors::Red);
        s.line->SetPenWidth(2);
        s.lineMarker = new LineMarker(s.plot, LineMarker::Vertical);
        s.lineMarker->setObjectName(QStringLiteral("LineMarker%1").arg(i));
        s.lineMarker->SetPenColor(PlotColors::Yellow);
        s.lineMarker->SetVisible(false);
        s.staticMarker = new LineMarker(s.plot, LineMarker::Vertical);
        s.staticMarker->setObjectName(QStringLiteral("StaticMarker%1").arg(i));
        s.staticMarker->SetPenColor(PlotColors::Lime);
        s.staticMarker->SetVisible(false);
        // Left column 0-2, right column 3-5, all six of one size.
        gridLayout->addWidget(s.plot, i % 3, i / 3);
    }
    // Equal stretch on three rows and two columns keeps the six plots the same size when the
    // window is resized.
    for (int r = 0; r < 3; ++r)
        gridLayout->setRowStretch(r, 1);
    for (int c = 0; c < 2; ++c)
        gridLayout->setColumnStretch(c, 1);
    ClientLayout()->addWidget(grid, 1);

    // The conversion and the calibration action work on all six sub-channels or on the
    // chosen one; they replace the base's handlers.
    disconnect(cbInterpol, &QComboBox::activated, this, nullptr);
    connect(cbInterpol, &QComboBox::activated, this, [this] { Guarded([this] { cbInterpolChangeAll(); }); });
    disconnect(acCalibrateTable, &QAction::triggered, this, nullptr);
    connect(acCalibrateTable, &QAction::triggered, this,
            [this] { Guarded([this] { acCalibrateTableExecuteChosen(); }); });
    connect(sbFile, &QToolButton::clicked, this, [this] { Guarded([this] { sbFileClick(); }); });

    // A reply to "SUB_CHANNEL=?" carries the sensor's current sub-channel, so OnGetChannel reads
    // the reply text.
    ExactReplies.Add(key + QStringLiteral("=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetChannel(c, r, h); });
    // A sent "SUB_CHANNEL=n" goes to OnSetChannel, which parses the value after '='. If "=?"
    // reaches it, "?" is not a number and Channel stays as it was.
    PrefixReplies.Add(key, [this](const QString &c, const QString &r, bool &h) { OnSetChannel(c, r, h); });
}

void TfmS147::queryAll()
{
    for (int i = 0; i < SubChannels; ++i) {
        // The switch is sent before the four queries of sub-channel i, so Channel points at record
        // i when their replies are handled. CAPTION comes before UNITS because OnGetUnits builds
        // the axis caption from both.
        SendCommand(key + u'=' + QString::number(i), 0);
        for (const char *query : {"MIN_VALUE=?", "MAX_VALUE=?", "CAPTION=?", "UNITS=?"})
            SendCommand(QString::fromLatin1(query), 39);
    }
}

void TfmS147::Init()
{
    TfmDatCMeasureMDI::Init();
    queryAll();
    // queryAll leaves the sensor on sub-channel 5, so the sensor is switched back to sub-channel
    // 0.
    SendCommand(key + QStringLiteral("=0"), 0);
}

void TfmS147::cbInterpolChangeAll()
{
    // The combo index picks the command: item 0 sends "MODE=L", item 2 sends "MODE=A".
    static const char *const modes[] = {"MODE=L", "MODE=S", "MODE=A"};
    const int item = cbInterpol->currentIndex();
    if (item < 0 || item > 2)
        return;
    SendCommand(QString::fromLatin1(modes[item]), 0);
    queryAll();
}

void TfmS147::acCalibrateTableExecuteChosen()
{
    SendCommand(key + u'=' + QString::number(cbChannel->currentIndex()), 0);
    acCalibrateTableExecute();
}

void TfmS147::takeChannel(const QString &text, bool &handled)
{
    bool ok = false;
    // For example, " 3 " gives 3, while "6", "-1" or "?" leave Channel and handled unchanged.
    const int n = text.trimmed().toInt(&ok);
    // A number outside the six records is ignored: Channel indexes them.
    if (!ok || n < 0 || n >= SubChannels)
        return;
    Channel = quint8(n);
    handled = true;
}

void TfmS147::OnSetChannel(const QString &command, const QString &, bool &handled)
{
    const int eq = command.indexOf(u'=');
    if (eq >= 0)
        takeChannel(command.mid(eq + 1), handled);
}

void TfmS147::OnGetChannel(const QString &, const QString &reply, bool &handled)
{
    takeChannel(reply, handled);
}

void TfmS147::OnGetMinValue(const QString &, const QString &reply, bool &handled)
{
    if (Editor)
        Editor->lbeMin->setText(reply.trimmed());
    // While tmCalibrate runs, only the editor's field shows the reply, and the sub-channel's
    // stored range is left untouched.
    if (!tmCalibrate->isActive())
        Sensors[Channel].minimum = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    handled = true;
}

void TfmS147::OnGetMaxValue(const QString &, const QString &reply, bool &handled)
{
    if (Editor)
        Editor->lbeMax->setText(reply.trimmed());
    if (!tmCalibrate->isActive())
        Sensors[Channel].maximum = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    handled = true;
}

void TfmS147::OnGetCaption(const QString &, const QString &reply, bool &handled)
{
    ValueCaption = reply.trimmed();
    Sensors[Channel].caption = ValueCaption;
    handled = true;
}

void TfmS147::OnGetUnits(const QString &, const QString &reply, bool &handled)
{
    Units = reply.trimmed();
    SensorInfo &s = Sensors[Channel];
    s.units = Units;
    // For example, caption "T" with units "K" gives "T, K", and empty units give "T" alone. The
    // same caption becomes this sub-channel's column title in header().
    s.plot->LeftAxis()->SetCaption(s.units.isEmpty() ? s.caption
                                                     : s.caption + QStringLiteral(", ") + s.units);
    // MIN_VALUE and MAX_VALUE replies come before UNITS in queryAll, so the range stored from them
    // is applied to the axis here.
    s.plot->LeftAxis()->SetMinMax(s.minimum, s.maximum);
    handled = true;
}

void TfmS147::SetYRange(double min, double max)
{
    TfmDatCMeasureMDI::SetYRange(min, max);
    SensorInfo &s = Sensors[Channel];
    // MinY and MaxY are read after the base call rather than the arguments, so the record keeps
    // whatever range the base left in force.
    s.minimum = MinY;
    s.maximum = MaxY;
    s.plot->LeftAxis()->SetMinMax(s.minimum, s.maximum);
}

QString TfmS147::header() const
{
    QString text = QStringLiteral("t, c");
    for (const SensorInfo &s : Sensors)
        text += u'\t' + s.plot->LeftAxis()->Caption();
    return text;
}

// The time column comes from sub-channel 0's X. The index must be below every line's count, which
// writeLogRows and GetDataAsText make sure of.
QString TfmS147::row(int index) const
{
    const QChar sep = DecimalSeparator();
    QString text = FormatFloat(FormatX, Sensors[0].line->X(index), sep);
    for (const SensorInfo &s : Sensors)
        text += u'\t' + FormatFloat(logValueFormat, s.line->Y(index), sep);
    return text;
}

void TfmS147::sbFileClick()
{
    // The dialog is made once and kept, so the next choice opens with the previous folder and
    // filter.
    if (!sd) {
        sd = new QFileDialog(this);
        sd->setObjectName(QStringLiteral("sd"));
        sd->setAcceptMode(QFileDialog::AcceptSave);
        sd->setFileMode(QFileDialog::AnyFile);
        sd->setOption(QFileDialog::DontUseNativeDialog);
        // Replacing is asked below, with the program's own message box.
        sd->setOption(QFileDialog::DontConfirmOverwrite);
        sd->setNameFilters({QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("CSV файлы (*.csv)"),
                            QStringLiteral("Все файлы (*.*)")});
    }
    if (RunModal(sd) != QDialog::Accepted)
        return;
    const QString name = sd->selectedFiles().value(0);
    if (name.isEmpty())
        return;
    // The folder part of the chosen path must be an existing directory, or the choice is dropped
    // with an error.
    if (!QFileInfo(QFileInfo(name).absolutePath()).isDir()) {
        ShowError(this, QStringLiteral("Папка файла %1 не существует.").arg(name));
        return;
    }
    if (QFileInfo::exists(name)) {
        if (ShowMessage(this, QStringLiteral("Файл %1 уже существует. Заменить его?").arg(name),
                        Caption::Confirmation, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::No) != QMessageBox::Yes)
            return;
        // The file the user agreed to replace is remembered, so StartMeasure does not ask about it
        // a second time.
        m_agreedFile = name;
    } else {
        // A file that does not yet exist needs no agreement, and any earlier one is forgotten.
        m_agreedFile.clear();
    }
    lbeFile->setText(name);
}

void TfmS147::StartMeasure()
{
    const QString file = lbeFile->text();
    // A run replaces the log file; an earlier log is kept unless the user agrees. Asked
    // first, so that a refused start leaves the window as it was.
    if (!file.isEmpty() && QFileInfo::exists(file) && file != m_agreedFile &&
        ShowMessage(this, QStringLiteral("Файл журнала %1 уже существует. Заменить его?").arg(file),
                    Caption::Confirmation, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No) != QMessageBox::Yes)
        throw Exception(
            QStringLiteral("Измерение не начато: файл журнала %1 сохранён. Выберите другой файл.").arg(file));
    // Everything after the base call runs only if it did not refuse. The overwrite question above
    // is asked before it, so a refusal there leaves nothing changed.
    TfmDatCMeasureMDI::StartMeasure(); // refuses an averaging count below 1
    // The agreement covers one run only: once this run has written the file, a later run with the
    // same name asks again.
    m_agreedFile.clear();
    const int count = AveragingCount();
    // Every action of the window is disabled for the run, and StopMeasure enables them all again.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(false);
    for (SensorInfo &s : Sensors) {
        for (LineMarker *marker : {s.lineMarker, s.staticMarker}) {
            marker->SetVisible(false);
            marker->SetTag(0);
        }
        // Each averager starts a fresh block of AveragingCount samples, so no partial sum carries
        // over from an earlier run.
        s.averager.Start(count);
        s.line->Clear();
        s.plot->BottomAxis()->SetMinMax(MinX, MaxX);
        s.plot->LeftAxis()->SetMinMax(s.minimum, s.maximum);
        s.plot->SetZoomEnabled(false);
        s.plot->SetPanEnabled(false);
    }
    m_stored.Reset();
    sbFile->setEnabled(false);
    // A log that cannot be opened is reported, but the run goes on without it.
    if (!file.isEmpty() && !m_log.Begin(file, header()))
        reportLogFailure();
}

void TfmS147::StopMeasure()
{
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(true);
    m_log.End();
    for (SensorInfo &s : Sensors) {
        s.plot->SetZoomEnabled(true);
        s.plot->SetPanEnabled(true);
        // Only the static markers are moved back to 0 and untagged. The line markers keep the tag
        // of the last point.
        s.staticMarker->SetPosition(0);
        s.staticMarker->SetTag(0);
    }
    sbFile->setEnabled(true);
    // The base stop runs last, after the window's own controls are unlocked and the log is closed.
    TfmDatCMeasureMDI::StopMeasure();
}

void TfmS147::reportLogFailure()
{
    // Once per run: the log stops, the measurement goes on.
    const QString text = m_log.Error() + QStringLiteral(". Журнал больше не пишется.");
    SetStatusText(text);
    LogToProgramLog(QStringLiteral("TfmS147: ") + text);
}

void TfmS147::AddData(const std::vector<double> &values, quint8 channel)
{
    // Data for a sub-channel above 5 has no record and is dropped.
    if (channel >= SubChannels)
        return;
    SensorInfo &s = Sensors[channel];
    // The block size and sample period are read once before Add, so every mean completed by this
    // call is timed with the same values.
    const int n = s.averager.Count();
    const double t = SampleSeconds();
    // Add may return no mean, one, or several, depending on how many blocks the new values
    // complete. Each is placed by the main window's measurement mode through the shared stored
    // point.
    for (double mean : s.averager.Add(values))
        PlacePointByMode(m_stored.For(channel, MeasureModeHost::Get()), *s.line, mean,
                         BlockMiddleTime(s.line->Count(), n, t), quint8(Tag));
    if (s.line->Count() > 0) {
        const int last = s.line->Count() - 1;
        // The line marker's tag follows the newest point's index, and the axes are fitted around
        // that point.
        s.lineMarker->SetTag(last);
        FitXAxis(s.line, s.line->X(last));
        FitYAxis(s.line, s.line->Y(last));
    }
    if (m_log.Active())
        writeLogRows();
}

void TfmS147::writeLogRows()
{
    // Only rows that exist on all six lines are written. For example, with counts 10,10,9,10,10,10
    // and 7 rows already logged, rows 7 and 8 go out now and row 9 waits for sub-channel 2.
    int complete = Sensors[0].line->Count();
    for (const SensorInfo &s : Sensors)
        complete = std::min(complete, s.line->Count());
    QStringList rows;
    for (int j = m_log.Rows(); j < complete; ++j)
        rows.append(row(j));
    // A failed append is reported, and the run carries on.
    if (!rows.isEmpty() && !m_log.Append(rows))
        reportLogFailure();
}

void TfmS147::GetDataAsText(QStringList &lines)
{
    int complete = Sensors[0].line->Count();
    for (const SensorInfo &s : Sensors)
        complete = std::min(complete, s.line->Count());
    // When any line is still empty there is no complete row, so not even the header is added.
    if (complete == 0)
        return;
    lines.append(header());
    for (int j = 0; j < complete; ++j)
        lines.append(row(j));
}
