#pragma once
// The about box: the program's description, version and legal notice beside its logo.
#include <QDialog>

class QLabel;
class QPushButton;

class TfmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfmAbout(QWidget *owner);

    QLabel *lbFileName = nullptr;
    QLabel *lbVersion = nullptr;
    QLabel *lbLegal = nullptr;
    QLabel *imLogo = nullptr;
    QPushButton *bnOk = nullptr;

    // String 5002 followed by the version, or by "<?>.<?>.<?>.<?>" when there is none.
    static QString VersionText(const QString &fileVersion);
};
