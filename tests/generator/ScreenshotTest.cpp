// Pictures of the window, intervals folded and unfolded, for people to look at: written
// to screenshots/ in the test build folder.
#include "GeneratorFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>

TEST_F(GeneratorTest, Screenshots)
{
    const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folder);
    TfmGenerator &w = window();
    w.show();
    for (const bool expanded : {false, true}) {
        if (expanded) {
            w.cbWaveFormL->setCurrentIndex(1);
            w.chContinuesL->click();
        }
        QApplication::processEvents();
        const QPixmap picture = w.grab();
        EXPECT_EQ(picture.size(), w.size());
        const QString file = folder + (expanded ? QStringLiteral("/generator-expanded.png")
                                                : QStringLiteral("/generator-collapsed.png"));
        ASSERT_TRUE(picture.save(file));
        std::printf("screenshot: %s\n", qPrintable(file));
    }
}
