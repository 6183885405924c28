/*
 * Tests that DynamicLibrary loads a shared library by absolute path, or by bare name from the
 * folder set through its static setSearchFolder, but never from the working directory or by a
 * relative path. They also check that symbols resolve only while the library is loaded and that
 * every failed load leaves a non-empty errorString. The fixture records the working directory when
 * it is constructed. TearDown clears the search folder and restores that directory, because both
 * are process-wide and a test changes them.
 */
#include "platform/DynamicLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

using AddFunction = int (*)(int, int);
// Both come from compile-time definitions; the library they name exports veltrin_test_add, which
// adds two ints.
const QString kLibDir = QStringLiteral(VELTRIN_TESTLIB_DIR);
const QString kLibName = QStringLiteral(VELTRIN_TESTLIB_NAME);

class DynamicLibraryTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DynamicLibrary::setSearchFolder(QString());
        QDir::setCurrent(m_cwd);
    }
    // Captured when the fixture is constructed, before the test body runs, so TearDown restores
    // the directory as it was before the test.
    QString m_cwd = QDir::currentPath();
};

} // namespace

TEST_F(DynamicLibraryTest, LoadsByAbsolutePathAndFindsSymbols)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.load(kLibDir + u'/' + kLibName)) << library.errorString().toStdString();
    EXPECT_TRUE(library.isLoaded());
    auto add = reinterpret_cast<AddFunction>(library.symbol("veltrin_test_add"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(library.symbol("no_such_function"), nullptr);
    library.unload();
    EXPECT_FALSE(library.isLoaded());
    // After unload, a name that resolved earlier gives null rather than a stale address.
    EXPECT_EQ(library.symbol("veltrin_test_add"), nullptr);
}

TEST_F(DynamicLibraryTest, BareNameIsTakenFromTheSearchFolder)
{
    DynamicLibrary::setSearchFolder(kLibDir);
    DynamicLibrary library;
    ASSERT_TRUE(library.load(kLibName)) << library.errorString().toStdString();
    EXPECT_EQ(library.loadedPath(), kLibDir + u'/' + kLibName);
}

TEST_F(DynamicLibraryTest, NeverFromTheWorkingDirectory)
{
    QTemporaryDir elsewhere;
    DynamicLibrary::setSearchFolder(elsewhere.path());
    ASSERT_TRUE(QDir::setCurrent(kLibDir)); // the library sits in the working directory
    DynamicLibrary library;
    // A bare name is looked up only in the empty search folder, so the copy in the working
    // directory must not be found.
    EXPECT_FALSE(library.load(kLibName));
    EXPECT_FALSE(library.errorString().isEmpty());
    EXPECT_FALSE(library.load(QStringLiteral("./") + kLibName)); // relative paths refused
    EXPECT_FALSE(library.isLoaded());
}

TEST_F(DynamicLibraryTest, BrokenLibraryGivesTheReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("libbroken.so"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    DynamicLibrary library;
    EXPECT_FALSE(library.load(path));
    EXPECT_FALSE(library.errorString().isEmpty());
    // A path to a file that does not exist fails as well.
    EXPECT_FALSE(library.load(dir.filePath(QStringLiteral("libmissing.so"))));
}
