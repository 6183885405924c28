#include "ShellFixture.h"
#include "core/EmulatedDevice.h"
#include "core/Exceptions.h"
#include "shell/FirmwareFlash.h"
#include "shell/FirmwareImage.h"
#include "shell/FirmwareUpdateFM.h"
#include "shell/MainFM.h"
#include "shell/ProgressFM.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>
#include <mutex>
#include <optional>

namespace
{

// An S-record line of the given type with a correct count and checksum.
QByteArray record(char type, quint32 address, const QByteArray &data, int checksumDelta = 0)
{
    const int addressBytes = type == '1' || type == '9' ? 2 : type == '2' || type == '8' ? 3 : 4;
    QByteArray body;
    body.append(char(addressBytes + data.size() + 1));
    for (int i = addressBytes - 1; i >= 0; --i)
        body.append(char(address >> (8 * i)));
    body.append(data);
    int sum = 0;
    for (char c : body)
        sum += uchar(c);
    body.append(char((0xFF - sum + checksumDelta) & 0xFF));
    return QByteArray("S") + type + body.toHex().toUpper() + "\r\n";
}

QByteArray bytes(int count, int first = 0)
{
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data.append(char(first + i));
    return data;
}

QString loadError(const QByteArray &text)
{
    tFirmwareImage image;
    try {
        image.LoadSRecords(text);
    } catch (const Exception &error) {
        return error.message();
    }
    return QString();
}

// A hub that reads a file when the first BOOT request reaches it: what the flashing left on
// the disk by the time its first chunk went out.
class FirstBootWitness : public emu::SensorEmulator
{
public:
    void Watch(const QString &path)
    {
        std::lock_guard lock(m_mutex);
        m_path = path;
    }
    // The file's bytes at the first BOOT; nullopt before it, or when there was no file.
    std::optional<QByteArray> Seen() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

protected:
    QByteArray Answer(const emu::Request &request) override
    {
        if (request.word == "BOOT" && !m_booted) {
            m_booted = true;
            QFile file(m_path);
            if (file.open(QIODevice::ReadOnly))
                m_seen = file.readAll();
        }
        return SensorEmulator::Answer(request);
    }

private:
    QString m_path;
    bool m_booted = false;
    std::optional<QByteArray> m_seen;
};

// A device on an emulated hub and a main window in a program folder of its own that holds an
// S-record file; the working folder is another folder, so what lands where shows.
struct MainWindowFlash {
    explicit MainWindowFlash(std::unique_ptr<emu::SensorEmulator> engine = nullptr)
        : emulated(emu::ProtocolForm::Hub, std::move(engine)), previous(QDir::currentPath())
    {
        QDir::setCurrent(work.path());
    }
    ~MainWindowFlash() { QDir::setCurrent(previous); }
    QString Fragment() const { return work.filePath(QStringLiteral("firmware.inc")); }
    // Opens the device, makes the folder and the main window and writes `records` to the
    // file `name` in the folder.
    void Prepare(const char *name, const QByteArray &records)
    {
        ASSERT_TRUE(emulated.Open());
        folder = std::make_unique<TestProgramFolder>(
            QStringList{"UseFTDI=0", "UseCDC=0", "UseHID=0", "UseBLE=0", "Timeout=0"});
        boxes.emplace();
        main = std::make_unique<TfmMain>();
        s19 = folder->path(QString::fromLatin1(name));
        QFile file(s19);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(records);
    }

    EmulatedDevice emulated;
    QString previous;
    QTemporaryDir work;
    std::unique_ptr<TestProgramFolder> folder;
    std::optional<BoxRecorder> boxes;
    std::unique_ptr<TfmMain> main;
    QString s19; // the file's path
};

} // namespace

TEST(FirmwareImage, FaultsNameTheirLine)
{
    const QByteArray good = record('1', 0x1000, bytes(4));
    const struct {
        QByteArray text;
        const char *error;
    } cases[] = {
        {good + record('1', 0x1004, bytes(4), 1), "S-record checksum error at line 2\n"},
        {good + record('3', 0x40000000, bytes(2)), "Address out of range at line 2\n"},
        {"S0030000FC\r\n" + record('9', 0, {}), "S-record contains no valid data!\n"},
        {"S1ZZ1000AA\r\n", "S-record parse error at line 1\n"},
        {"S1021000EC\r\n", "S-record parse error at line 1\n"}, // count below address bytes + 1
        {"S107100001GG0203\r\n", "S-record data parse error at line 1\n"},
        {good + "S1" + QByteArray(600, 'A') + "\r\n",
         "S-record parse error at line 2\n"},                               // over 511 characters
        {"S104100001\r\n", "S-record checksum error at line 1\n"},          // no checksum
        {good + record('9', 0, {}) + record('1', 0x2000, bytes(2), 1), ""}, // nothing is read after the end
        {"junk line\r\nS5030001FB\r\n" + good, ""},
        // A record must end below the limit, and share no byte with another record.
        {record('3', 0x3FFFFFFF, bytes(2)), "Address out of range at line 1\n"},
        {record('3', 0x3FFFFFFE, bytes(2)), ""},
        {good + record('1', 0x1003, bytes(4)), "S-record overlaps an earlier record at line 2\n"},
        {good + record('1', 0x0FFE, bytes(3)), "S-record overlaps an earlier record at line 2\n"},
        {good + record('3', 0x0F20, bytes(240)), "S-record overlaps an earlier record at line 2\n"},
        {good + record('1', 0x0FFC, bytes(4)) + record('1', 0x1004, bytes(1)), ""}, // adjacent
        {good + record('1', 0x1000, bytes(8)), ""}, // the same address replaces the block
    };
    for (const auto &c : cases)
        EXPECT_EQ(loadError(c.text), QString::fromLatin1(c.error)) << c.text.left(60).toStdString();

    tFirmwareImage image;
    EXPECT_THROW(image.LoadSRecordFile(QStringLiteral("/no/such/firmware.s19")), Exception);
}

TEST(FirmwareImage, SourceFragmentAndChunks)
{
    tFirmwareImage image;
    image.LoadSRecords(record('1', 0x1000, bytes(16, 0xA0)) + record('9', 0, {}));
    EXPECT_EQ(image.MinAddress, 0x1000u);
    EXPECT_EQ(image.MaxAddress, 0x100Fu);
    EXPECT_EQ(image.ByteCount, 16u);
    EXPECT_EQ(image.SourceFragment(),
              QByteArray("static DWORD Addr = 0x1000;\r\nstatic BYTE Data[] = {\r\n"
                         " 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB,\r\n"
                         " 0xAC, 0xAD, 0xAE, 0xAF\r\n};\r\n"));
    std::vector<tFirmwareChunk> chunks = FirmwareChunks(image);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].Address, 4096);
    EXPECT_EQ(chunks[0].Hex.size(), 32);
    EXPECT_EQ(chunks[1].Address, -1);
    EXPECT_EQ(chunks[1].Hex, QStringLiteral("00"));

    // Twelve bytes fill a line, which keeps its comma; 120 bytes go as 56, 56 and 8.
    image.LoadSRecords(record('1', 0, bytes(12)));
    EXPECT_TRUE(image.SourceFragment().endsWith(" 0x0B,\r\n};\r\n"));
    QByteArray big;
    for (int i = 0; i < 4; ++i)
        big += record('1', quint16(i * 30), bytes(30, i * 30));
    image.LoadSRecords(big);
    image.Blocks = {{0, image.Memory()}};
    chunks = FirmwareChunks(image);
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ((std::vector<int>{chunks[0].Address, chunks[1].Address, chunks[2].Address}),
              (std::vector<int>{0, 56, 112}));
    EXPECT_EQ((std::vector<int>{chunks[0].Bytes(), chunks[1].Bytes(), chunks[2].Bytes()}),
              (std::vector<int>{56, 56, 8}));
}

// Two one-byte records 64 MiB apart: the fragment holds the two bytes, not the span.
TEST(FirmwareImage, SpreadImageWritesItsBlocksWithoutTheGap)
{
    const struct {
        quint32 second;
        qsizetype bytesInFragment;
    } cases[] = {
        {0x4000000, 2},
        {tFirmwareImage::MaxFilledSpan, 2},
        {tFirmwareImage::MaxFilledSpan - 1, tFirmwareImage::MaxFilledSpan}, // zeros fill the gap
    };
    for (const auto &c : cases) {
        tFirmwareImage image;
        image.LoadSRecords(record('3', 0, QByteArray(1, '\x11')) +
                           record('3', c.second, QByteArray(1, '\x22')));
        EXPECT_EQ(image.FillsGaps(), c.bytesInFragment > 2) << c.second;
        const QByteArray fragment = image.SourceFragment();
        EXPECT_EQ(fragment.count(" 0x") - 1, c.bytesInFragment) << c.second; // Addr's digits are one
        EXPECT_TRUE(fragment.startsWith("static DWORD Addr = 0x0000;\r\nstatic BYTE Data[] = {\r\n 0x11,"));
        EXPECT_TRUE(fragment.endsWith(" 0x22\r\n};\r\n"));
        if (c.bytesInFragment > 2) {
            EXPECT_EQ(fragment, [&] {
                // The fragment written from the whole memory, as a reference.
                QByteArray text = "static DWORD Addr = 0x0000;\r\nstatic BYTE Data[] = {\r\n";
                const QByteArray memory = image.Memory();
                for (qsizetype i = 0; i < memory.size(); ++i)
                    text += " 0x" +
                            QByteArray::number(uchar(memory[i]), 16).toUpper().rightJustified(2, '0') +
                            (i + 1 == memory.size() ? "\r\n" : (i % 12 == 11 ? ",\r\n" : ","));
                return text + "};\r\n";
            }());
        }
    }
}

// srec_cat writes the S-records of a random binary with a hole; our image and the C
// fragment compiled by gcc give back what srec_cat's own binary output holds.
TEST(FirmwareImage, AgreesWithAnotherSRecordToolAndACompiler)
{
    const QString srecCat = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (srecCat.isEmpty() || gcc.isEmpty())
        GTEST_SKIP() << "srec_cat (srecord) or gcc is not installed";
    QTemporaryDir dir;
    auto path = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    QByteArray first(300, '\0'), second(77, '\0');
    for (char &c : first)
        c = char(QRandomGenerator::global()->bounded(256));
    for (char &c : second)
        c = char(QRandomGenerator::global()->bounded(256));
    auto write = [&](const char *name, const QByteArray &data) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    write("a.bin", first);
    write("b.bin", second);
    auto run = [&](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    };
    run(srecCat, {path("a.bin"), "-binary", "-offset", "0x2000", path("b.bin"), "-binary", "-offset",
                  "0x2200", "-o", path("fw.s19"), "-motorola"});
    run(srecCat, {path("fw.s19"), "-motorola", "-offset", "-0x2000", "-o", path("expected.bin"), "-binary"});
    QFile expectedFile(path("expected.bin"));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
    const QByteArray expected = expectedFile.readAll();

    tFirmwareImage image;
    image.LoadSRecordFile(path("fw.s19"));
    EXPECT_EQ(image.MinAddress, 0x2000u);
    EXPECT_EQ(image.ByteCount, 377u);
    EXPECT_EQ(image.Memory(), expected);

    write("firmware.inc", image.SourceFragment());
    write(
        "dump.c",
        "#include <stdio.h>\ntypedef unsigned int DWORD;\ntypedef unsigned char BYTE;\n"
        "#include \"firmware.inc\"\n"
        "int main(void) { fwrite(&Addr, 4, 1, stdout); fwrite(Data, 1, sizeof Data, stdout); return 0; }\n");
    run(gcc, {"-o", path("dump"), path("dump.c")});
    const QByteArray dumped = run(path("dump"), {});
    ASSERT_GE(dumped.size(), 4);
    EXPECT_EQ(qFromLittleEndian<quint32>(dumped.constData()), 0x2000u);
    EXPECT_EQ(dumped.mid(4), expected);
}

TEST(FirmwareFlash, RefusedChunkIsResentOrEndsWithoutClosingBlock)
{
    QByteArray file = record('1', 0x1000, bytes(16)) + record('9', 0, {});
    tFirmwareImage image;
    image.LoadSRecords(file);
    EmulatedDevice emulated;
    ASSERT_TRUE(emulated.Open());
    QStringList questions;
    int progressBytes = 0;
    auto flashWith = [&](bool yes) {
        tFirmwareFlash flash(
            image,
            [&](int address, const QString &hex, QString &reply) {
                return emulated.device->Boot(address, hex, reply);
            },
            [&](const QString &question) {
                questions.append(question);
                return yes;
            },
            [&](const QString &, int bytes) { progressBytes += bytes; });
        while (flash.Step() == tFirmwareFlash::State::Running) {
        }
        return flash.Current();
    };
    const QString data = QString::fromLatin1(bytes(16).toHex().toUpper());

    EXPECT_EQ(flashWith(true), tFirmwareFlash::State::Done);
    EXPECT_EQ(emulated.engine().BootLines(), (QList<QByteArray>{"4096 " + data.toLatin1(), "-1 00"}));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(progressBytes, 17);

    emulated.engine().ClearRequests();
    emulated.engine().SetFault("BOOT", emu::Fault::WithStatus(1).Times(1));
    EXPECT_EQ(flashWith(true), tFirmwareFlash::State::Done);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(
        QStringLiteral("Writting at address 0x001000 data size 16 failed\r\nBOOT: Error")));
    EXPECT_TRUE(questions[0].endsWith(QStringLiteral("\r\nContinue?")));
    // The refused chunk went again, to the same address, before the closing block.
    EXPECT_EQ(emulated.engine().BootLines().mid(2),
              (QList<QByteArray>{"4096 " + data.toLatin1(), "4096 " + data.toLatin1(), "-1 00"}));

    const int before = int(emulated.engine().BootLines().size());
    emulated.engine().SetFault("BOOT", emu::Fault::WithStatus(1).Times(1));
    EXPECT_EQ(flashWith(false), tFirmwareFlash::State::Failed);
    EXPECT_EQ(emulated.engine().BootLines().size(), before + 1); // no closing block
}

TEST(FirmwareFlash, MainWindowWritesFragmentIntoTheWorkingFolderAndReportsFailure)
{
    MainWindowFlash flash;
    ASSERT_NO_FATAL_FAILURE(flash.Prepare("fw.s19", record('1', 0x1000, bytes(16)) + record('9', 0, {})));
    flash.main->FlashDevice(*flash.emulated.device, flash.s19);
    EXPECT_FALSE(QFile::exists(flash.folder->path(QStringLiteral("firmware.inc"))));
    QFile fragment(flash.Fragment());
    ASSERT_TRUE(fragment.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fragment.readAll().startsWith("static DWORD Addr = 0x1000;"));
    EXPECT_EQ(flash.emulated.engine().BootLines().size(), 2);

    flash.emulated.engine().SetFault("BOOT", emu::Fault::WithStatus(1));
    BoxRecorder::answers() = {QMessageBox::No};
    EXPECT_THROW(flash.main->FlashDevice(*flash.emulated.device, flash.s19), Exception);
}

TEST(FirmwareFlash, TheDialogsFirstFileNameIsTheFileInTheWorkingFolder)
{
    MainWindowFlash flash;
    ASSERT_NO_FATAL_FAILURE(
        flash.Prepare("firmware.s19", record('1', 0x1000, bytes(16)) + record('9', 0, {})));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(flash.s19).absolutePath()));
    // OK without browsing flashes the file the edit names at first.
    TfmFirmwareUpdate dialog(flash.main.get());
    EXPECT_NO_THROW(flash.main->FlashDevice(*flash.emulated.device, dialog.edFileName->text()));
    QDir::setCurrent(before);
    EXPECT_EQ(flash.emulated.engine().BootLines().size(), 2);
}

// The fragment is on the disk, whole, when the first chunk reaches the device. The image spans
// nearly the widest gap the fragment fills, so its text runs to megabytes and a write still
// under way then would show.
TEST(FirmwareFlash, FragmentIsWrittenBeforeTheFirstChunk)
{
    auto engine = std::make_unique<FirstBootWitness>();
    FirstBootWitness *witness = engine.get();
    MainWindowFlash flash(std::move(engine));
    const QByteArray records =
        record('3', 0, bytes(16)) + record('3', tFirmwareImage::MaxFilledSpan - 16, bytes(16));
    ASSERT_NO_FATAL_FAILURE(flash.Prepare("fw.s19", records));
    witness->Watch(flash.Fragment());
    tFirmwareImage image;
    image.LoadSRecords(records);
    const QByteArray expected = image.SourceFragment();

    flash.main->FlashDevice(*flash.emulated.device, flash.s19);
    EXPECT_EQ(flash.emulated.engine().BootLines().size(), 3);
    const std::optional<QByteArray> seen = witness->Seen();
    ASSERT_TRUE(seen.has_value()) << "no firmware.inc when the first chunk came";
    EXPECT_EQ(seen->size(), expected.size());
    EXPECT_TRUE(*seen == expected);
}

// The fragment cannot be written (a folder of that name is in the way): the failure is
// reported with its reason, and nothing goes to the device.
TEST(FirmwareFlash, FragmentThatCannotBeWrittenStopsTheFlashBeforeAnyChunk)
{
    MainWindowFlash flash;
    ASSERT_NO_FATAL_FAILURE(flash.Prepare("fw.s19", record('1', 0x1000, bytes(16)) +
                                                        record('1', 0x2000, bytes(8)) + record('9', 0, {})));
    ASSERT_TRUE(QDir().mkpath(flash.Fragment() + QStringLiteral("/inside")));
    try {
        flash.main->FlashDevice(*flash.emulated.device, flash.s19);
        ADD_FAILURE() << "no error reported";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.message().startsWith("firmware.inc: ")) << error.message().toStdString();
        EXPECT_GT(error.message().size(), QStringLiteral("firmware.inc: ").size());
    }
    EXPECT_TRUE(flash.emulated.engine().BootLines().isEmpty());
    EXPECT_TRUE(flash.main->findChildren<TfmProgress *>().isEmpty());
}
