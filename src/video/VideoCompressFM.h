#pragma once
// The compressor dialog ("Параметры сжатия"): the list of compressors, OK, "Отмена" and
// "Настройки", which asks the camera window to use the selected compressor and show its
// settings. Cancel puts the selection back as it was when the dialog opened.
#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;

class TfmVideoCompress : public QDialog
{
    Q_OBJECT
public:
    explicit TfmVideoCompress(QWidget *owner);

    // The text of the selected entry; empty when none.
    QString GetSelectedCompressor() const;
    int exec() override;

    // Run by "Настройки" with the selected entry.
    std::function<void(const QString &)> SetCompressor;

    QListWidget *lbVideoCompress;
    QPushButton *bbParams;
};
