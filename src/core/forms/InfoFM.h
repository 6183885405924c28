#pragma once
// The device information window: one tab per device with the fields of its INFO reply.
// The owner adds a tab per answering device and shows the window only when it holds any.
#include "core/Device.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TfmInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfmInfo(QWidget *owner);

    // Adds a tab titled `caption` showing `info` (its Speed is not shown).
    void AddDevice(const QString &caption, const tDeviceInfo &info);
    // Tabs of the page control, the hidden template tab included.
    int PageCount() const;

    QTabWidget *pcDevice = nullptr;
    QTableWidget *vleHub = nullptr; // the template of the device tabs, on the hidden tab
    QPushButton *bbOk = nullptr;

private:
    static QTableWidget *makeValueList(QWidget *parent, const QString &name);
};
