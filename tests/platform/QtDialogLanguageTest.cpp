// Qt's own dialogs in the program's language: the translation from Qt's translations folder
// turns the file dialog's labels and the standard buttons Russian. A picture of the dialog
// is written to screenshots/file-dialog-ru.png in the test build folder.
#include "platform/widgets/QtDialogLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class QtDialogLanguage : public ::testing::Test
{
protected:
    void TearDown() override { RemoveQtDialogLanguage(); }
};

QString labelText(const QFileDialog &dialog, const char *name)
{
    const auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text().remove(u'&') : QStringLiteral("<none>");
}

QString buttonText(QMessageBox::StandardButton which)
{
    QMessageBox box;
    box.setStandardButtons(which);
    return box.button(which)->text().remove(u'&');
}

} // namespace

TEST_F(QtDialogLanguage, FileDialogAndStandardButtonsReadRussian)
{
    ASSERT_TRUE(InstallQtDialogLanguage());
    EXPECT_TRUE(QApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    const struct {
        QMessageBox::StandardButton button;
        const char *text;
    } buttons[] = {{QMessageBox::Yes, "Да"},
                   {QMessageBox::No, "Нет"},
                   {QMessageBox::Cancel, "Отмена"},
                   {QMessageBox::Save, "Сохранить"}};
    for (const auto &b : buttons)
        EXPECT_EQ(buttonText(b.button), QString::fromUtf8(b.text));

    QTemporaryDir folder;
    QFile(folder.filePath(QStringLiteral("опыт 1.txt"))).open(QIODevice::WriteOnly);
    QFileDialog dialog(nullptr, QStringLiteral("Сохранить таблицу"), folder.path(),
                       QStringLiteral("Текст (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.resize(640, 400);
    dialog.show();
    EXPECT_EQ(labelText(dialog, "lookInLabel"), QStringLiteral("Перейти к:"));
    EXPECT_EQ(labelText(dialog, "fileNameLabel"), QStringLiteral("Имя файла:"));
    EXPECT_EQ(labelText(dialog, "fileTypeLabel"), QStringLiteral("Типы файлов:"));
    const QString dir = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(dialog.grab().save(dir + QStringLiteral("/file-dialog-ru.png")));
}

// Without the translation file the texts stay Qt's English ones; nothing fails.
TEST_F(QtDialogLanguage, AMissingTranslationLeavesEnglish)
{
    QTemporaryDir empty;
    EXPECT_FALSE(InstallQtDialogLanguage(QLocale(QLocale::Russian, QLocale::Russia), empty.path()));
    EXPECT_EQ(buttonText(QMessageBox::Yes), QStringLiteral("Yes"));
    // Removing the translation gives the English texts back.
    ASSERT_TRUE(InstallQtDialogLanguage());
    RemoveQtDialogLanguage();
    EXPECT_EQ(buttonText(QMessageBox::Yes), QStringLiteral("Yes"));
}
