#pragma once
// The base of every window that lives in the main window's MDI area (measurement windows
// and the camera window). The caller places it in a QMdiSubWindow. It gives the windows
// their tool-bar area, the notice to the main window when the user or the window closes
// it, and two services for writing values into the processing table.
#include <QStringList>
#include <QWidget>

class ProcessTableView;
class QHBoxLayout;
class QToolBar;
class QVBoxLayout;
class TableGridView;

class TfmMDI : public QWidget
{
    Q_OBJECT
public:
    explicit TfmMDI(QWidget *parent = nullptr);
    ~TfmMDI() override;

    // The window's sensor-list index (-1 for the camera window); it names the window in
    // every notice to the main window.
    int Tag = 0;
    // Cleared by the main window while it closes a window itself, so that only closings by
    // the user or by the window are reported.
    bool NotifyOnClose = true;

    // Tool-bar area at the top; derived windows add their tool bars and controls to it.
    QWidget *cbMDI = nullptr;
    QToolBar *tbMDI = nullptr;

    // Runs at the start of destruction (on close, before the window is freed); the base
    // does nothing.
    virtual void BeforeDestroy();
    // Adds to `fields` the processing-table fields whose names begin with `prefix` (every
    // "-" removed from it first), in table order. Nothing without a list or a processing
    // table. `mapToTime` is for the measurement windows' own rule.
    virtual void CollectTableFields(QStringList *fields, const QString &prefix, bool mapToTime);

    // Writes `value` into the current row of the grid's data set and moves the grid's
    // selection to the next field of `fields` (after the last, the first). The value goes
    // into the selected field when it is listed, else into the first listed field that is
    // empty, else into the last listed field. Nothing unless the data set is being edited.
    static void EnterGridValue(TableGridView *grid, const QStringList &fields, double value);

    // Closes the window with its MDI frame; the window is freed afterwards.
    void Close();
    // Adds a widget to the tool-bar area, after the ones already there.
    void AddToControlBar(QWidget *widget);
    // Lets the tool-bar area line its controls up again from its left edge.
    void cbMDIDblClick();

protected:
    // The processing window's table; null while there is none.
    virtual ProcessTableView *ProcessTable() const;
    // The window's destroy event, after BeforeDestroy; measurement windows save their
    // settings here.
    virtual void FormDestroy();
    // Area below the tool-bar area for the window's own content.
    QVBoxLayout *FormLayout() const { return m_layout; }

    void closeEvent(QCloseEvent *event) override;
    // The texts of the current language are applied when the window is first shown, when
    // the derived windows have made their controls.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runDestroyHooks();

    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_barLayout = nullptr;
    bool m_destroyHooksRun = false;
    bool m_translated = false;
};
