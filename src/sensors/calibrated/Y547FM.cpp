/*
 * Builds the pressure window on the generic one: a kPa axis, a second line and a legend drawn
 * after every plot paint. It also adds a range list, shown by Init only for Y347. The range list
 * is disabled during a run and re-enabled at the stop. Choosing a range runs the matching table
 * action, and each table action sets the list back to its own index.
 */
#include "sensors/calibrated/Y547FM.h"

#include "platform/plot/XYPlot.h"
#include "sensors/common/DrawLegend.h"

#include <QComboBox>
#include <QPainter>

TfmY547::TfmY547(QWidget *parent) : TfmUnknown(parent)
{
    Plot0->LeftAxis()->SetCaption(QStringLiteral("P, кПа"));
    Plot0->LeftAxis()->SetMinMax(50, 200);
    Plot0->LeftAxis()->SetTicks(16);
    Line1 = new XYLine(Plot0);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->SetPenColor(PlotColors::Fuchsia);
    Line1->SetPenWidth(2);
    cbRange = new QComboBox(cbMDI);
    cbRange->setObjectName(QStringLiteral("cbRange"));
    cbRange->addItems({QStringLiteral("0..200 кПа"), QStringLiteral("0..20 кПа")});
    cbRange->hide();
    AddToControlBar(cbRange);
    connect(cbRange, &QComboBox::activated, this, [this] { Guarded([this] { cbRangeChange(); }); });
    connect(Plot0, &XYPlot::DrawEnd, this, [this](QPainter *painter) {
        // The legend is drawn only when the signal supplies a painter.
        if (painter)
            DrawLegend(Plot0, *painter);
    });
}

void TfmY547::Init()
{
    TfmUnknown::Init();
    if (ModelCode == QLatin1String("Y347"))
        cbRange->show();
}

void TfmY547::StartMeasure()
{
    Line1->Clear();
    Line1->SetCaption(QString());
    cbRange->setEnabled(false);
    TfmUnknown::StartMeasure();
}

void TfmY547::StopMeasure()
{
    TfmUnknown::StopMeasure();
    cbRange->setEnabled(true);
}

void TfmY547::cbRangeChange()
{
    // Index 0 is the 0..200 kPa base table and index 1 the 0..20 kPa user table.
    if (cbRange->currentIndex() == 0)
        acTableBaseExecute();
    else
        acTableUserExecute();
}

void TfmY547::acTableBaseExecute()
{
    TfmUnknown::acTableBaseExecute();
    // Setting the index in code does not emit QComboBox::activated, so this does not lead back
    // into cbRangeChange.
    cbRange->setCurrentIndex(0);
}

void TfmY547::acTableUserExecute()
{
    TfmUnknown::acTableUserExecute();
    cbRange->setCurrentIndex(1);
}
