#pragma once
// The field-map presentation window: the induction B against the distance r as a sensor is
// moved, one curve per measuring height Z, so that passes at several heights can be
// compared, read with cross-hair markers and exported. The position window hands over each
// averaged distance (SetR), the calibrated-sensor windows each averaged induction (SetB);
// a point is added once both have arrived. Each start asks for the height of a new pass.
#include "measure/FieldMap.h"
#include "measure/PreProcessFM.h"
#include "measure/PresentationFeeds.h"
#include "platform/plot/PlotColor.h"

#include <QList>
#include <functional>

class TfmBX : public TfmPreProcess, public tFieldMapFeed
{
    Q_OBJECT
public:
    explicit TfmBX(QWidget *owner, PresentationHost *host = nullptr);

    XYLine *Line0 = nullptr;
    LineMarker *pV = nullptr; // vertical cross-hair
    LineMarker *pH = nullptr; // horizontal cross-hair
    QAction *tbDropLine = nullptr;
    QAction *tbClearLines = nullptr;

    // The height question of a start: true with the entered text when confirmed. Tests
    // answer it themselves; by default it is the input box.
    std::function<bool(QString &text)> HeightQuery;

    void SetR(double value) override;
    void SetB(double value) override;
    // Asks for the height and prepares the pass's curve. With no colour left for a new
    // curve it throws Exception, and the measurement does not start.
    void StartMeasure() override;
    void StopMeasure() override;

    void tbDropLineClick();
    void tbClearLinesClick();

    XYLine *CurrentCurve() const { return m_current; }
    double Z() const { return m_z; }
    QList<PlotColor> FreeColors() const { return m_freeColors; }

    QStringList ExportLines() const override;
    // The left button puts the cross-hair at the clicked point and shows its values.
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;

protected:
private:
    bool askHeight(QString &text);
    void preparePass();
    void addPoint(const std::optional<QPointF> &point);

    XYLine *m_current = nullptr;
    QList<PlotColor> m_freeColors;
    double m_z = 0;
    FieldMapPoint m_point;
};
