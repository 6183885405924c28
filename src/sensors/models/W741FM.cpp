/*
 * Adds the heater's controls to the single-value window: power and time buttons, forced stop and
 * cooling buttons, and the horizontal-marker switch, all on the control bar. Power and time are
 * queried at Init, and their replies, routed through ExactReplies, write the value after each
 * button's caption. Clicking either button asks for a new bounded value, sends it and shows it.
 * While measuring, the settings, cooling and marker switch are disabled. With the marker switch
 * checked, plot clicks set horizontal markers instead of the base readout.
 */
#include "sensors/models/W741FM.h"

#include "core/Functions.h"
#include "core/LogFile.h"
#include "measure/MeasureHost.h"
#include "measure/ReplyDispatcher.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace
{
const QString PowerCaption = QStringLiteral("Мощность : ");
const QString TimeCaption = QStringLiteral("Время эксперимента : ");
const QString StopFailed = QStringLiteral("Датчик не выполнил команду остановки нагревателя.");

// Creates a text-less push button that carries a standard style icon and a tool tip.
QPushButton *glyphButton(QWidget *parent, const char *name, QStyle::StandardPixmap glyph, const QString &hint)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolTip(hint);
    return button;
}
} // namespace

TfmW741::TfmW741(QWidget *parent) : TfmDatSensor(*FindModelWindowRow(QStringLiteral("TfmW741")), parent)
{
    btnPower = new QPushButton(PowerCaption, cbMDI);
    btnPower->setObjectName(QStringLiteral("btnPower"));
    btnTime = new QPushButton(TimeCaption, cbMDI);
    btnTime->setObjectName(QStringLiteral("btnTime"));
    bbStop =
        glyphButton(cbMDI, "bbStop", QStyle::SP_DialogNoButton, QStringLiteral("Принудительная остановка"));
    bbCooling = glyphButton(cbMDI, "bbCooling", QStyle::SP_BrowserReload,
                            QStringLiteral("Принудительное охлаждение"));
    // The horizontal-marker switch inherited from the base is given a dash caption and shown,
    // since this window offers it.
    sbMarker->setText(QStringLiteral("—"));
    sbMarker->show();
    for (QWidget *widget : std::initializer_list<QWidget *>{btnPower, btnTime, bbStop, bbCooling, sbMarker})
        AddToControlBar(widget);
    connect(btnPower, &QPushButton::clicked, this, [this] { Guarded([this] { btnPowerClick(); }); });
    connect(btnTime, &QPushButton::clicked, this, [this] { Guarded([this] { btnTimeClick(); }); });
    connect(bbStop, &QPushButton::clicked, this, [this] { Guarded([this] { bbStopClick(); }); });
    connect(bbCooling, &QPushButton::clicked, this, [this] { Guarded([this] { bbCoolingClick(); }); });
    ExactReplies.Add(QStringLiteral("TIME=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetTime(c, r, h); });
    ExactReplies.Add(QStringLiteral("POWER=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetPower(c, r, h); });
}

BoundedEntry TfmW741::PowerEntry()
{
    BoundedEntry entry;
    entry.min = 1;
    entry.max = 100;
    entry.prompt = QStringLiteral("Введите мощность (1..100):");
    entry.rangeMessage = QStringLiteral("Значение должно лежать в пределах от 1 до 100 ед.");
    return entry;
}

BoundedEntry TfmW741::TimeEntry()
{
    BoundedEntry entry;
    entry.min = 1;
    entry.max = 30;
    entry.prompt = QStringLiteral("Введите время эксперимента (1..30):");
    entry.rangeMessage = QStringLiteral("Значение должно лежать в пределах от 1 до 30 c.");
    return entry;
}

void TfmW741::Init()
{
    TfmDatSensor::Init();
    // Both settings are read back at start-up so that the buttons show the sensor's current
    // values.
    SendCommand(QStringLiteral("POWER=?"), 39);
    SendCommand(QStringLiteral("TIME=?"), 39);
}

void TfmW741::StartMeasure()
{
    // bbStop is left out of this list, so a forced stop stays available while measuring.
    for (QWidget *widget : std::initializer_list<QWidget *>{btnPower, btnTime, bbCooling, sbMarker})
        widget->setEnabled(false);
    // The horizontal markers are hidden and their tags reset before the base starts the
    // measurement.
    for (LineMarker *marker : {hLineMarker0, hStaticMarker0}) {
        marker->SetVisible(false);
        marker->SetTag(0);
    }
    TfmDatSensor::StartMeasure();
}

void TfmW741::StopMeasure()
{
    for (QWidget *widget : std::initializer_list<QWidget *>{btnPower, btnTime, bbCooling, sbMarker})
        widget->setEnabled(true);
    TfmDatSensor::StopMeasure();
}

void TfmW741::OnGetPower(const QString &, const QString &reply, bool &handled)
{
    btnPower->setText(PowerCaption + TrimBlanks(reply));
    handled = true;
}

void TfmW741::OnGetTime(const QString &, const QString &reply, bool &handled)
{
    btnTime->setText(TimeCaption + TrimBlanks(reply));
    handled = true;
}

void TfmW741::AskAndSend(QPushButton *button, const QString &caption, const BoundedEntry &entry,
                         const QString &command)
{
    const QString current = button->text();
    const qsizetype colon = current.indexOf(QStringLiteral(": "));
    // The current value is the button text after ": ", cut to 255 characters. Example: "Мощность :
    // 50" gives "50". With no colon the entry starts empty.
    QString text = colon < 0 ? QString() : current.mid(colon + 2).left(255);
    double value = 0;
    // When AskBoundedEntry returns false, nothing is sent and the caption stays as it was.
    if (!AskBoundedEntry(this, entry, text, value))
        return;
    // The entry goes out as typed: the check only decides whether it goes ("050" stays "050").
    SendCommand(command + text, 0);
    button->setText(caption + text);
}

void TfmW741::btnPowerClick()
{
    AskAndSend(btnPower, PowerCaption, PowerEntry(), QStringLiteral("POWER="));
}

void TfmW741::btnTimeClick()
{
    AskAndSend(btnTime, TimeCaption, TimeEntry(), QStringLiteral("TIME="));
}

void TfmW741::bbStopClick()
{
    // The flag is cleared before sending; OnReply sets it when any reply to "STOP" arrives during
    // SendCommand. If it is still false afterwards, no reply came, and this is logged and shown.
    m_stopAnswered = false;
    // While measuring, the measurement is ended first so that the link is free for the
    // command; the measured points stay.
    if (MeasureHost *host = MeasureHost::Get())
        host->EndMeasurementFor(Tag);
    SendCommand(QStringLiteral("STOP"), 0);
    if (!m_stopAnswered) {
        LogToProgramLog(QStringLiteral("TfmW741::bbStopClick: \"STOP\" not sent"));
        ShowMessage(this, StopFailed, Caption::Warning, QMessageBox::Warning);
    }
}

void TfmW741::OnReply(const QString &command, const QString &reply, bool showErrors)
{
    // Replies to other commands pass straight to the base.
    if (command != QLatin1String("STOP"))
        return TfmDatSensor::OnReply(command, reply, showErrors);
    m_stopAnswered = true;
    // A non-error reply to "STOP" also goes to the base. An error reply is logged and shown with
    // its text, and is not passed on.
    if (!ReplyDispatcher::IsErrorReply(reply))
        return TfmDatSensor::OnReply(command, reply, showErrors);
    LogToProgramLog(QStringLiteral("TfmW741::bbStopClick: \"STOP\" <- \"") + TrimBlanks(reply) +
                    QLatin1Char('"'));
    ShowMessage(this, StopFailed + QStringLiteral("\r\n") + TrimBlanks(reply), Caption::Warning,
                QMessageBox::Warning);
}

void TfmW741::bbCoolingClick()
{
    SendCommand(QStringLiteral("COOLING"), 0);
}

void TfmW741::Plot0MouseUp(Qt::MouseButton button, int x, int y)
{
    // The horizontal readout applies only while the marker switch is both checked and shown;
    // otherwise the base handles the click.
    if (sbMarker->isChecked() && !sbMarker->isHidden())
        return HorizontalReadout(button, y);
    TfmDatSensor::Plot0MouseUp(button, x, y);
}

void TfmW741::HorizontalReadout(Qt::MouseButton button, int pixelY)
{
    // Only the vertical pixel matters here; it is converted through the left axis.
    const double y = Plot0->LeftAxis()->PixelToValue(pixelY);
    const QString caption = LeftCaption() + QStringLiteral(" = ");
    if (button == Qt::LeftButton) {
        hLineMarker0->SetPosition(y);
        hLineMarker0->SetVisible(true);
        // With the reference shown, the d value is the line minus the reference. Example:
        // reference at 20 and a click at 25 show d = 5.
        lbData->setText(hStaticMarker0->Visible() ? QStringLiteral(" d") + caption +
                                                        Formatted(FormatY, y - hStaticMarker0->Position())
                                                  : QStringLiteral(" ") + caption + Formatted(FormatY, y));
    } else if (button == Qt::RightButton) {
        hStaticMarker0->SetPosition(y);
        hStaticMarker0->SetVisible(true);
        // Moving the reference keeps the same sign: the line's position minus the new reference.
        lbData->setText(hLineMarker0->Visible() ? QStringLiteral(" d") + caption +
                                                      Formatted(FormatY, hLineMarker0->Position() - y)
                                                : QStringLiteral(" ") + caption + Formatted(FormatY, y));
    }
    lbData->show();
    // The status bar always shows the clicked value, never the difference.
    SetStatusText(caption + Formatted(FormatY, y));
}
