// The progress windows and the about box.
#include "ShellFixture.h"

#include "shell/AboutFM.h"
#include "shell/CancellableProgressFM.h"
#include "shell/ProgressFM.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Checks the plain progress window's fixed geometry, its frameless always-on-top flags and its
// centred label, then that the bar keeps the value it is given.
TEST(TfmProgress, FormAndParts)
{
    TfmProgress progress(nullptr);
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Прогресс"));
    EXPECT_EQ(progress.size(), QSize(434, 65));
    EXPECT_TRUE(progress.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(progress.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(progress.lbText->height(), 33);
    EXPECT_EQ(progress.lbText->alignment(), Qt::AlignCenter);
    EXPECT_EQ(progress.Tag(), 0);
    progress.lbText->setText(QStringLiteral("Запись"));
    progress.pb->setMaximum(10);
    progress.pb->setValue(4);
    EXPECT_EQ(progress.pb->value(), 4);
}

TEST(TfmCancellableProgress, CancelOnlyAfterConfirmation)
{
    BoxRecorder boxes;
    // BoxRecorder captures each confirmation box, and the answer set before each close decides
    // that box's result.
    TfmCancellableProgress progress(nullptr);
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Подождите..."));
    EXPECT_EQ(progress.size(), QSize(428, 78));
    EXPECT_EQ(progress.pb->height(), 41);
    progress.show();

    // Answering No refuses the close: the window stays shown, Tag stays 0, and exactly one
    // question box with Yes and No was recorded.
    BoxRecorder::answers() = {QMessageBox::No};
    EXPECT_FALSE(progress.close());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.Tag(), 0);
    ASSERT_EQ(BoxRecorder::boxes().size(), 1);
    EXPECT_EQ(BoxRecorder::boxes()[0].text, QStringLiteral("Вы уверены что хотите отменить процесс?"));
    EXPECT_EQ(BoxRecorder::boxes()[0].caption, QStringLiteral("Подтверждение"));
    EXPECT_EQ(BoxRecorder::boxes()[0].icon, QMessageBox::Question);
    EXPECT_EQ(BoxRecorder::boxes()[0].buttons, QMessageBox::Yes | QMessageBox::No);

    // Answering Yes lets the close through, hides the window and sets Tag to 1.
    BoxRecorder::answers() = {QMessageBox::Yes};
    EXPECT_TRUE(progress.close());
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.Tag(), 1);
}

TEST(TfmAbout, VersionFromTheBuild)
{
    // An empty version yields four placeholder parts; a given version follows the prefix as it
    // stands, so "1.2.3" is not padded to four parts.
    EXPECT_EQ(TfmAbout::VersionText(QString()), QStringLiteral("Версия: <?>.<?>.<?>.<?>"));
    EXPECT_EQ(TfmAbout::VersionText(QStringLiteral("1.2.3")), QStringLiteral("Версия: 1.2.3"));

    // The program's own file answers with the project version.
    SetProgramFileName(QCoreApplication::applicationFilePath());
    // The program file name is set only around construction, so the about box takes its version
    // while it is built; clearing it right after keeps it from reaching later tests.
    TfmAbout about(nullptr);
    SetProgramFileName(QString());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе..."));
    EXPECT_EQ(about.lbVersion->text(), QStringLiteral("Версия: " VELTRIN_VERSION));
    EXPECT_FALSE(about.lbFileName->text().isEmpty());
    EXPECT_FALSE(about.lbLegal->text().isEmpty());
    EXPECT_FALSE(about.imLogo->pixmap().isNull());
    EXPECT_TRUE(about.bnOk->isDefault());
}
