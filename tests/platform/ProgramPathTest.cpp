/*
 * Checks that SetProgramFileName replaces the path used to derive files beside the program and its
 * folder. An empty name returns to the running test executable.
 */
#include "platform/ProgramPath.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ProgramPath, FilesBesideTheProgram)
{
    struct Case {
        const char *program, *extension, *expected;
    } cases[] = {
        {"/opt/veltrin/Veltrin", ".cfg", "/opt/veltrin/Veltrin.cfg"}, // no extension: appended
        {"/opt/veltrin/Veltrin", ".log", "/opt/veltrin/Veltrin.log"},
        {"/opt/v.1/prog.exe", ".ini", "/opt/v.1/prog.ini"}, // replaced; dots of folders stay
    };
    // ProgramFolder afterwards reflects only the last name set, the third case.
    for (const Case &c : cases) {
        SetProgramFileName(QString::fromUtf8(c.program));
        EXPECT_EQ(ProgramFileWithExtension(QString::fromUtf8(c.extension)), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/opt/v.1"));
    // The empty name brings back the real executable, whose canonical folder is the test build
    // folder.
    SetProgramFileName(QString());
    EXPECT_EQ(QFileInfo(ProgramFileName()).fileName(), QStringLiteral("test_platform"));
    EXPECT_EQ(ProgramFolder(), QFileInfo(QStringLiteral(VELTRIN_TEST_BIN_DIR)).canonicalFilePath());
}
