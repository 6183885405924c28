#pragma once
// The report editor window: a rich-text report begun from a template in which the work's
// name, the user and the date are filled in, with the live plots, a camera picture and the
// processing window's report pictures inserted on demand. Closing only hides it; the main
// window frees it when another work is chosen and at shut-down, after QueryDiscard.
#include <QWidget>

class TfrReport;

class TfmReport : public QWidget
{
    Q_OBJECT
public:
    // `templateName` is relative to the program's folder.
    TfmReport(QWidget *owner, const QString &templateName);

    TfrReport *frReport1 = nullptr;
    const QString TemplatePath;
    // The name of the chosen work, put in place of "%EXPERIMENT%".
    QString ExperimentName;

    // Runs whenever the window is shown or activated: tool bar, picture items, and the
    // template while the editor is empty.
    void FormActivate();
    // Inserts the plot pictures of the measurement and presentation windows.
    void acDataExecute();
    // Inserts the current frame of the first camera window, or of a preview the user picks.
    void acCameraExecute();
    // Inserts the processing window's report picture of that index.
    void miProcessClick(int index);
    // True when the report may be freed: unmodified, or the user saved it or chose not to.
    // `allowCancel` offers Cancel (the caller then keeps the report).
    bool QueryDiscard(bool allowCancel);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void loadTemplate();
    void insertFromClipboard(const QImage &picture);
};
