#pragma once
// The still-picture window ("Фотография"): measures a picture of the processing table with
// the marks (points, segments, angles, circles, the axes with their scale segment) and
// lists their values in four result lists, which the processing window takes after OK.
// Every mark here has frame 0 and time 0.
#include "video/MarkEditor.h"
#include "video/MarkListView.h"
#include "video/MarkPages.h"

#include <QDialog>
#include <QTimer>

class MarkPicture;
class QAction;
class QActionGroup;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;

class TfmImgProcess : public QDialog
{
    Q_OBJECT
public:
    explicit TfmImgProcess(QWidget *owner = nullptr);
    ~TfmImgProcess() override;

    // Shows a picture with only the axes kept (their place and scale length survive);
    // nothing for an empty picture.
    void LoadPicture(const QImage &picture);
    void ClearMarks();
    void RefreshList(MarkListView *list);
    const MarkEditor &Editor() const { return m_editor; }

    QToolBar *tbProcess;
    QWidget *pnView;
    MarkPicture *imImage; // the picture, with the drawing box pbObjects over it
    QSplitter *slMain;
    QTabWidget *pcFile;
    MarkListView *lvPoints;
    MarkListView *lvLines;
    MarkListView *lvAngles;
    MarkListView *lvCircle;
    QPushButton *btnOK;
    QTimer tmUpdate;
    QColor cdMain = Qt::yellow;

    QAction *acActionsMove;
    QAction *acActionsPin;
    QAction *acFiguresPoint;
    QAction *acFiguresLine;
    QAction *acFiguresAngle;
    QAction *acFiguresCircle;
    QAction *acFiguresAxis;
    QAction *acFiguresRuler;
    QAction *acActionsDelete;
    QAction *acActionsHide;
    QAction *acActionsColor;
    QAction *acCopyToClipboard;
    QAction *acCopyToFile;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAction *action(const char *name, const QString &caption, const QString &hint);
    void repaintBox();
    void updateActions();
    void click(int x, int y);
    void saveToFile();
    void okClicked();

    MarkEditor m_editor;
    MarkPages m_pages{m_editor};
    QActionGroup *m_tools;
};
