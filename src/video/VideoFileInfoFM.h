#pragma once
// The file-information dialog ("Информация о файле "): the rows of VideoFileInfoRows in a
// two-column list.
#include "video/VideoFileInfo.h"

#include <QDialog>

class QTableWidget;

class TfmVideoFileInfo : public QDialog
{
    Q_OBJECT
public:
    TfmVideoFileInfo(QWidget *owner, const tVideoFileInfo &info, const QString &fileName);

    QTableWidget *vleData;
};
