#pragma once
// The program's message boxes: modal, on top of every window, captioned with a text of
// the string table (20000 "Ошибка", 20001 "Внимание", 20002 "Информация",
// 20003 "Подтверждение", 20004 "Выход из программы", 20005 "Ввод данных", 20006 "Данные").
#include <QMessageBox>
#include <QString>

namespace Caption {
constexpr int Error = 20000;
constexpr int Warning = 20001;
constexpr int Information = 20002;
constexpr int Confirmation = 20003;
constexpr int Exit = 20004;
constexpr int Input = 20005;
constexpr int Data = 20006;
} // namespace Caption

QMessageBox::StandardButton ShowMessage(QWidget *parent, const QString &text, int captionId,
                                        QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// The same with a caption of its own (a few sensor messages carry an English caption).
QMessageBox::StandardButton ShowMessageCaptioned(QWidget *parent, const QString &text, const QString &caption,
                                                 QMessageBox::Icon icon,
                                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
void ShowError(QWidget *parent, const QString &text);    // error icon, caption 20000
// Tests replace the box with a recorder, so no modal loop blocks them.
using MessageBoxHook = QMessageBox::StandardButton (*)(const QString &text, const QString &caption,
                                                       QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);
void SetMessageBoxHook(MessageBoxHook hook);
