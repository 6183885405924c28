#pragma once
// The camera window ("Устройство видеозахвата"): the live picture of a camera, recorded
// into AVI files, and on the page "&Файл" a recorded video or a still picture stepped
// frame by frame, measured with marks whose values go to four result lists, a text export
// and the processing table.
#include "catalogue/ExperimentWindows.h"
#include "measure/MDIFM.h"
#include "video/CameraProcessing.h"
#include "video/FramePlayer.h"
#include "video/MarkEditor.h"
#include "video/MarkListView.h"
#include "video/MarkPages.h"

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class LineMarker;
class MarkPicture;
class QAction;
class QActionGroup;
class QComboBox;
class QFileDialog;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TdxCaptureManager;
class TfmVideoCompress;
class XYPlot;

class TfmCamera : public TfmMDI, public tExperimentCameraWindow
{
    Q_OBJECT
public:
    explicit TfmCamera(QWidget *parent = nullptr);
    ~TfmCamera() override;

    // The current camera frame; an empty picture without one.
    void GetFrame(QImage &frame) const;
    // Feeds the current camera frame to `target` every 100 ms until StopImageFeed.
    void StartImageFeed(QLabel *target);
    void StopImageFeed();
    void SaveExperiment(IniFile &ini, const QString &section) override;
    void SetCompressor(const QString &name);

    void OpenVideoFile(const QString &path);
    void OpenPicture(const QString &path);
    void GrabFileFrame();
    void SyncStaticMarker(double position);
    void SyncLineMarker(double position);
    virtual void SendToProcessing();
    void UpdateListView(MarkListView *list);
    MarkListView *GetActiveListView() const;
    // Writes a list as tab-ended text lines (code page 1251, CR LF); false when the list is
    // empty (nothing written).
    static bool ExportListView(const MarkListView *list, const QString &fileName);

    // Shows the processing window of the current work and returns it; null when there is
    // none. Set by the main window.
    std::function<tCameraProcessTarget *()> ShowProcessing;

    const MarkEditor &Editor() const { return m_editor; }
    TdxCaptureManager *CaptureManager() const { return m_manager.get(); }
    FramePlayer *MediaPlayer() const { return m_player; }
    QString FileName() const { return m_fileName; }
    int Step() const;

    // Form.
    QComboBox *cbCamera;
    QTabWidget *pcMain;
    QWidget *tsCamera;
    QWidget *pnCamera;
    QWidget *tsFile;
    MarkPicture *Image1; // the picture, with the drawing box PaintBox1 over it
    QProgressBar *pbNavigate;
    QToolBar *tbViewControl;
    QTabWidget *pcFile;
    QToolBar *tbProcess;
    MarkListView *lvPoints;
    MarkListView *lvLines;
    MarkListView *lvAngles;
    MarkListView *lvCircle;
    QStatusBar *stbCamera;
    QLabel *stbPanels[3];
    QColor cdMain = Qt::yellow;
    XYPlot *Plot0; // hidden: it carries the markers
    LineMarker *LineMarker0;
    LineMarker *StaticMarker0;

    QTimer tm;
    QTimer tmUpdate;
    QTimer tmGrabFrame;
    QTimer tmPlayBack;
    QTimer tmResize;

    // Capture side.
    QAction *acViewRecord;
    QAction *acViewSave;
    QAction *acViewSetup;
    QAction *acViewCompress;
    QAction *acViewSource;
    // File side.
    QAction *acFileOpen;
    QAction *acFileClose;
    QAction *acVideoPlay;
    QAction *acVideoPause;
    QAction *acVideoStop;
    QAction *acVideoStep;
    QAction *acVideoBack;
    QAction *acVideoPlayStep;
    QAction *acVideoPlayStepBack;
    QAction *acVideoStepSize;
    QAction *acProcessInfo;
    // Marks.
    QAction *acActionsMove;
    QAction *acFiguresPoint;
    QAction *acFiguresLine;
    QAction *acFiguresAngle;
    QAction *acFiguresCircle;
    QAction *acFiguresAxis;
    QAction *acActionsPin;
    QAction *acFiguresRuler;
    QAction *acActionsDelete;
    QAction *acActionClear;
    QAction *acActionsHide;
    QAction *acActionsColor;
    QAction *acActionsExport;
    QAction *acActionProcess;

    TfmVideoCompress *CompressDialog() const { return m_compress; }
    // Brings every action's enabled state up to date (as the idle update would).
    void UpdateActions();

protected:
    void BeforeDestroy() override;
    ProcessTableView *ProcessTable() const override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *action(const char *name, const QString &caption, const QString &hint);
    // Executes an action as code does: its state is updated first, and only an enabled
    // action acts.
    void execute(QAction *action);
    void buildForm();
    void buildActions();
    void wireCapture();
    void wireFile();
    void wireMarks();

    // Capture side.
    void cameraChanged();
    void fitPanel();
    void resizeTick();
    void record();
    void saveFrame();
    void deviceSetup();
    void deviceSource();
    void compress();
    bool warnUnless(bool ok, const QString &text);

    // File side.
    bool isOpen() const;
    FramePlayer::Mode mode() const;
    bool pictureShown() const;
    void openFile();
    void closeFile();
    void notified(FramePlayer::NotifyValue value);
    void statusRefresh();
    void layoutStatus();
    void postMarker();
    void placeMarker();
    void stepForward();
    void stepBack();
    void playBackTick();
    void stepSize();
    void addDefaultAxes();

    // Marks.
    void click(int x, int y);
    void repaintBox();
    void clearList();
    void exportList();

    std::unique_ptr<TdxCaptureManager> m_manager;
    FramePlayer *m_player;
    TfmVideoCompress *m_compress;
    QActionGroup *m_tools;
    MarkEditor m_editor;
    MarkPages m_pages{m_editor};
    QString m_fileName;
    bool m_constructing = true;
    QPointer<QLabel> m_photoTarget;
    int m_playBackTarget = 0;
    bool m_closing = false;
    tCameraProcessTarget *m_target = nullptr; // while sending to processing
};

// The path shortened to at most `length` characters the way window captions show paths:
// the first folder, "...", and the file name, cut with "..." when even that is too long.
QString CompactPath(const QString &path, int length);
