#pragma once
// The window of a sensor with two measuring channels behind one port: a channel switch binds
// the range replies that follow to that channel, the two channel streams are paired block by
// block into points of a quantity F (channel 0) against a quantity X (channel 1), shown on an
// F(X) page and on a time page with F(t) above X(t). Members differ only by their descriptor.
#include "measure/DatCMeasureMDIFM.h"
#include "platform/plot/LineMarker.h"
#include "sensors/twochannel/ChannelPairing.h"
#include "sensors/twochannel/SubChannelQueries.h"

#include <utility>
#include <vector>

class PlotAxis;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class XYLine;
class XYPlot;

struct TwoChannelDescriptor {
    const char *ChannelKey;   // e.g. "SRC_CHANNEL"
    const char *Items[2];     // channel combo items
    const char *Pages[2];     // page captions: F(X) page, time page
    int FirstPage;            // view item selected at construction
    const char *FCaption;     // left axis of the F plots
    const char *XCaption;     // bottom axis of the F(X) plot
    const char *XTimeCaption; // left axis of the X(t) plot
    const char *XMinName;     // work parameters of the X range
    const char *XMaxName;
    double XMinDefault;
    double XMaxDefault;
    const char *FormatY1;
    std::vector<std::pair<const char *, int>> ExtraQueries; // after each channel's queries
    // Queries of a channel change right after the switch, and after its "TABLE=?".
    std::vector<std::pair<const char *, int>> ChannelChangeLead = {};
    std::vector<std::pair<const char *, int>> ChannelChangeExtras = {};
    // Queries after each channel's limits when a mode reply re-reads them.
    std::vector<std::pair<const char *, int>> ModeExtras = {};
    // The work's interpolation "Mode" is applied before the work's stream settings.
    bool AppliesWorkMode = false;
    // Work parameter that replaces FormatY1; null: the work cannot change it.
    const char *FormatY1Name = "FormatY1";
    // Marker moves are told to the other windows.
    bool AnnouncesMarkers = true;
    // A point sent to the processing table asks the other windows to send theirs.
    bool PostsStoredPoint = true;
};

class TfmTwoChannel : public TfmDatCMeasureMDI
{
    Q_OBJECT
public:
    TfmTwoChannel(const TwoChannelDescriptor &descriptor, QWidget *parent = nullptr);

    const TwoChannelDescriptor &Descriptor() const { return m_d; }

    quint8 Channel = 0; // channel selected last, as confirmed by a reply handler
    double XMin = 0;
    double XMax = 15;
    QString FormatY1;

    QComboBox *cbChannel = nullptr;
    QComboBox *cbView = nullptr;
    QStackedWidget *nb = nullptr;
    int PageMark = 0; // 1 while a limit handler holds the F(X) page for the time page
    XYPlot *PlotFX = nullptr;
    XYPlot *PlotF = nullptr;
    XYPlot *PlotX = nullptr;
    XYLine *LineFX = nullptr;
    XYLine *LineF = nullptr;
    XYLine *LineX = nullptr;
    LineMarker *LineMarkerFX = nullptr;
    LineMarker *StaticMarkerFX = nullptr;
    LineMarker *LineMarkerF = nullptr;
    LineMarker *StaticMarkerF = nullptr;
    LineMarker *LineMarkerX = nullptr;
    LineMarker *StaticMarkerX = nullptr;
    QLabel *lbData = nullptr;
    QPushButton *bb0 = nullptr;
    QPushButton *bb1 = nullptr;
    QSplitter *Splitter1 = nullptr; // F(t) above X(t) on the time page

    const ChannelPairing &Pairing() const { return m_pairing; }

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void InitExperiment(const tMySensor &sensor) override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void SetXRange(double min, double max) override;
    void SetYRange(double min, double max) override;
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;
    void OnMode(const QString &command, const QString &reply, bool &handled) override;
    virtual void OnSetChannel(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetChannel(const QString &command, const QString &reply, bool &handled);

    void cbChannelChange();
    void cbViewChange();

    // A click at pixel (x, y) of one of the three plots: markers on the nearest point of
    // every line and the readout of that point (idle windows only).
    virtual void PlotMouseUp(XYPlot *plot, Qt::MouseButton button, int x, int y);
    // Undoes one zoom step on each axis of the plot.
    virtual void PlotDblClick(XYPlot *plot);
    virtual void PlotAxisZoom(XYPlot *plot, PlotAxis *axis);
    // The point buttons: the F(X) line marker's point to the processing table.
    virtual void bbClick();
    // Point buttons at the top right of their plots; F(t) gets half of the time page.
    virtual void FormResize();
    // The X-limits dialog: the time range on the time page, the range of the X quantity
    // (with its number format) on the F(X) page.
    void acChangeXLimitsExecute();

protected:
    // Sends the switch to channel n (reply length 0).
    void SwitchChannel(int n);
    // The member's queries after each channel's range queries.
    void SendExtraQueries();
    void SendQueries(const std::vector<std::pair<const char *, int>> &queries);
    // A paired point; V627 shifts F by its zero offset here.
    virtual double AdjustF(double f) { return f; }
    bool Measuring() const { return m_measuring; }
    // Line markers (line) or static markers of the three plots on point i of their lines,
    // the readout in lbData and the status line; announced when `announce`.
    void ShowPoint(int i, bool line, bool announce);
    // Point i of `line` nearest to (x, y) in axis units: in both coordinates, or in x alone;
    // the earliest of equal candidates; -1 for an empty line.
    static int NearestPoint(const XYLine *line, double x, double y, bool both);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A MIN_VALUE=?/MAX_VALUE=? reply of the channel selected last.
    virtual void OnLimit(const QString &reply, bool &handled, bool isMax);
    // Keeps the last points of the time lines in view; the X(t) line's values against the
    // range xLow..xHigh of the X quantity.
    void FitTimeLines(double xLow, double xHigh);

    ChannelPairing m_pairing;

private:
    void takeChannel(const QString &text, bool &handled);
    void applyLimits();
    void setChannelCombo(int n);
    void setYAxisActions();

    const TwoChannelDescriptor &m_d;
    SubChannelQueries m_queries;
    bool m_measuring = false;
};
