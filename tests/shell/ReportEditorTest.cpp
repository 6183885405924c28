/*
 * Tests the report editor against templates and pictures. An RTF template written into a temporary
 * program folder loads into an empty editor with its placeholders filled. Pictures offered by open
 * windows fill a menu and go in as document images. A saved report reads back through the RTF
 * reader. The tool bar both follows and changes the formatting at the caret. The fixture points
 * the program file name into the temporary folder so templates are found there by name, and its
 * BoxRecorder captures every message box so tests can check and answer them.
 */
#include "ShellFixture.h"
#include "measure/MeasureMDIFM.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "processing/ReportPictures.h"
#include "sensors/SensorWindowClasses.h"
#include "shell/ReportFM.h"
#include "shell/ReportFR.h"
#include "video/CaptureBackend.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

namespace
{

// The images of a document, in text order.
QList<QImage> imagesOf(const QTextDocument &document)
{
    // Walks every block and every fragment; an image fragment only names a resource, so the
    // picture is looked up in the document and turned into a QImage whether it was stored as an
    // image or a pixmap.
    QList<QImage> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QVariant resource = document.resource(
                    QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name()));
                images.append(resource.canConvert<QImage>() ? resource.value<QImage>()
                                                            : resource.value<QPixmap>().toImage());
            }
    return images;
}

// A window that prepared report pictures of single colours.
class PictureWindow : public QWidget, public tReportPictureList
{
public:
    // Each colour stands for one picture; captions use the zero-based index, which the menu test
    // compares against.
    explicit PictureWindow(QList<QColor> colours) : m_colours(std::move(colours)) {}
    int ReportPictureCount() const override { return int(m_colours.size()); }
    QString ReportPictureCaption(int index) const override { return QStringLiteral("Page %1").arg(index); }
    QImage ReportPicture(int index) const override
    {
        QImage picture(3, 2, QImage::Format_RGB888);
        // A single-colour fill lets one pixel show which picture was inserted.
        picture.fill(m_colours[index]);
        return picture;
    }

private:
    QList<QColor> m_colours;
};

// A capture backend with no devices: the list is empty and Open gives null, for the camera
// action's no-device path.
class NoCameras : public tCaptureBackend
{
public:
    QStringList EnumVideoCaptureDevices() override { return {}; }
    std::unique_ptr<tCaptureDevice> Open(const QString &, QString &) override { return nullptr; }
};

class ReportEditor : public ::testing::Test
{
protected:
    // Each test gets its own temporary folder as the program's place, so template names resolve
    // there; TearDown clears the name so it does not reach other tests.
    void SetUp() override { SetProgramFileName(m_dir.filePath(QStringLiteral("Veltrin"))); }
    void TearDown() override { SetProgramFileName(QString()); }

    // Writes plain text as RTF with the program's own writer; opening WriteOnly truncates, so each
    // loop case replaces the previous template, and the file is closed when QFile goes out of
    // scope, before the report reads it.
    void writeTemplate(const QString &text)
    {
        QTextDocument document;
        document.setPlainText(text);
        QFile file(m_dir.filePath(QStringLiteral("Template.rtf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WriteRtf(document));
    }

    QTemporaryDir m_dir;
    BoxRecorder m_boxes;
};

} // namespace

// Cases: %USER% with no user set becomes empty; lower-case %date% is replaced too, so matching
// ignores case; a placeholder joined to letters, as in x%DATE%y, is left alone.
TEST_F(ReportEditor, TemplatePlaceholdersAreFilledAsWholeWords)
{
    // The user's short date; without regional settings (the C locale) the Russian one.
    const QString date = QLocale::system().language() == QLocale::C
                             ? QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))
                             : QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("%EXPERIMENT% / %USER%"), QStringLiteral("Маятник / ")},
        {QStringLiteral("Дата: %DATE%, снова %date%"),
         QStringLiteral("Дата: ") + date + QStringLiteral(", снова ") + date},
        {QStringLiteral("x%DATE%y stays"), QStringLiteral("x%DATE%y stays")},
        {QStringLiteral("no placeholder"), QStringLiteral("no placeholder")},
    };
    for (const auto &c : cases) {
        writeTemplate(c.text);
        // A fresh report for each case, since a template loads only into an empty editor; filling
        // it must not mark the document modified.
        TfmReport report(nullptr, QStringLiteral("Template.rtf"));
        report.ExperimentName = QStringLiteral("Маятник");
        report.FormActivate();
        EXPECT_EQ(report.frReport1->Editor->toPlainText(), c.expected) << c.text.toStdString();
        EXPECT_FALSE(report.frReport1->Editor->document()->isModified());
    }
}

// User text survives a second activation; once the editor is cleared, activation loads the
// template again.
TEST_F(ReportEditor, TemplateLoadsOnlyIntoAnEmptyEditor)
{
    writeTemplate(QStringLiteral("Отчет %DATE%"));
    TfmReport report(nullptr, QStringLiteral("Template.rtf"));
    report.FormActivate();
    QTextEdit *editor = report.frReport1->Editor;
    editor->setPlainText(QStringLiteral("my own text"));
    report.FormActivate();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("my own text"));
    editor->clear();
    report.FormActivate();
    EXPECT_TRUE(editor->toPlainText().startsWith(QStringLiteral("Отчет ")));

    // A missing template leaves the editor empty and shows exactly one box naming the file.
    TfmReport missing(nullptr, QStringLiteral("NoSuchTemplate.rtf"));
    missing.FormActivate();
    EXPECT_TRUE(missing.frReport1->Editor->document()->isEmpty());
    ASSERT_EQ(BoxRecorder::boxes().size(), 1);
    EXPECT_TRUE(BoxRecorder::boxes()[0].text.contains(QStringLiteral("NoSuchTemplate.rtf")));
}

TEST_F(ReportEditor, ProcessingPicturesFillTheMenuAndInsertTheChosenOne)
{
    writeTemplate(QStringLiteral("T"));
    TfmReport report(nullptr, QStringLiteral("Template.rtf"));
    {
        // The picture window exists only inside these braces; offering zero pictures disables the
        // menu.
        PictureWindow none({});
        report.FormActivate();
        EXPECT_FALSE(report.frReport1->miProcess->isEnabled());
    }
    PictureWindow three({Qt::red, Qt::green, Qt::blue});
    report.FormActivate();
    QMenu *menu = report.frReport1->miProcess;
    EXPECT_TRUE(menu->isEnabled());
    ASSERT_EQ(menu->actions().size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Each item carries its picture index as data and the window's caption as text.
        EXPECT_EQ(menu->actions()[i]->data().toInt(), i);
        EXPECT_EQ(menu->actions()[i]->text(), QStringLiteral("Page %1").arg(i));
    }
    // Activating again rebuilds the items, not adds to them.
    report.FormActivate();
    EXPECT_EQ(menu->actions().size(), 3);

    // The second item inserts the green picture; pixel (2,1) is the bottom-right corner of the 3×2
    // image.
    menu->actions()[1]->trigger();
    const QList<QImage> images = imagesOf(*report.frReport1->Editor->document());
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].size(), QSize(3, 2));
    EXPECT_EQ(images[0].pixelColor(2, 1), QColor(Qt::green));
}

TEST_F(ReportEditor, PlotPicturesOfMeasurementWindowsAndSilentCameraWithoutDevice)
{
    // Uses the template shipped with the program and a real sensor window inside an MDI area,
    // shown and laid out before the report is activated.
    QFile::copy(QStringLiteral(VELTRIN_TEST_DATA_DIR "/../../resources/Template.rtf"),
                m_dir.filePath(QStringLiteral("Template.rtf")));
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    std::unique_ptr<TfmMeasureMDI> window = CreateSensorWindow(QStringLiteral("TfmD377"));
    ASSERT_TRUE(window);
    area->addSubWindow(window.release())->resize(500, 400);
    main.resize(900, 700);
    main.show();
    QApplication::processEvents();
    TfmReport report(&main, QStringLiteral("Template.rtf"));
    report.FormActivate();
    EXPECT_TRUE(report.frReport1->acData->isEnabled());
    // With a plot window open, the data action is enabled and inserts exactly one image.
    report.frReport1->acData->trigger();
    EXPECT_EQ(imagesOf(*report.frReport1->Editor->document()).size(), 1);
    {
        // A picture for people to look at: the template, a plot and a processing picture.
        PictureWindow processing({QColor(40, 120, 200)});
        report.FormActivate();
        report.frReport1->miProcess->actions().value(0)->trigger();
        report.resize(900, 700);
        report.show();
        QApplication::processEvents();
        QDir().mkpath(QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots"));
        report.grab().save(QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots/report-editor.png"));
        report.hide();
    }

    // With a backend that has no cameras, the camera action changes nothing and shows no box; the
    // backend is removed afterwards.
    tCaptureBackend::Install(std::make_shared<NoCameras>());
    const QString before = report.frReport1->Editor->toPlainText();
    report.frReport1->acCamera->trigger();
    tCaptureBackend::Install(nullptr);
    EXPECT_EQ(report.frReport1->Editor->toPlainText(), before);
    EXPECT_TRUE(BoxRecorder::boxes().isEmpty());
}

TEST_F(ReportEditor, SavedReportReadsBackAndChangesAreNeverDroppedUnasked)
{
    writeTemplate(QStringLiteral("T"));
    TfmReport report(nullptr, QStringLiteral("Template.rtf"));
    report.FormActivate();
    // With no changes, QueryDiscard asks nothing and allows discarding.
    EXPECT_TRUE(report.QueryDiscard(true)); // nothing changed: no question
    EXPECT_TRUE(BoxRecorder::boxes().isEmpty());

    QTextEdit *editor = report.frReport1->Editor;
    editor->clear();
    editor->textCursor().insertText(QStringLiteral("Измерения: 9,81")); // typed, so modified
    // Typing marks the document modified, and the second status panel shows it.
    EXPECT_EQ(report.frReport1->StatusPanel[1]->text(), QStringLiteral("Изменен"));
    // Cancel keeps the changes and No discards them, one box each, so two boxes in all.
    BoxRecorder::answers() = {QMessageBox::Cancel};
    EXPECT_FALSE(report.QueryDiscard(true));
    BoxRecorder::answers() = {QMessageBox::No};
    EXPECT_TRUE(report.QueryDiscard(true));
    EXPECT_EQ(BoxRecorder::boxes().size(), 2);

    const QString file = m_dir.filePath(QStringLiteral("report.rtf"));
    // A successful save clears the status text, and the file reads back with the typed text
    // unchanged.
    ASSERT_TRUE(report.frReport1->SaveToFile(file));
    EXPECT_TRUE(report.frReport1->StatusPanel[1]->text().isEmpty());
    EXPECT_TRUE(report.QueryDiscard(false));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(saved.readAll(), back));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Измерения: 9,81"));

    // A folder that cannot take the file: the error is shown and the report stays modified.
    editor->textCursor().insertText(QStringLiteral(" more"));
    // A path into missing folders fails to save, and the document stays modified.
    EXPECT_FALSE(report.frReport1->SaveToFile(m_dir.filePath(QStringLiteral("no/such/folder/r.rtf"))));
    EXPECT_TRUE(editor->document()->isModified());
}

TEST_F(ReportEditor, ToolBarFollowsSelectionAndSetsAttributes)
{
    writeTemplate(QStringLiteral("T"));
    TfmReport report(nullptr, QStringLiteral("Template.rtf"));
    TfrReport *frame = report.frReport1;
    frame->Editor->setPlainText(QStringLiteral("first line\nsecond word"));
    QTextCursor cursor = frame->Editor->textCursor();
    // The first line plus its newline take positions 0 to 10, so the second line starts at 11;
    // position 18 is column 7 from zero, shown as 8, right before "word".
    cursor.setPosition(18); // inside "word" of the second line
    frame->Editor->setTextCursor(cursor);
    EXPECT_EQ(frame->StatusPanel[0]->text(), QStringLiteral("Line:   2   Col:   8"));
    frame->tbBold->click();
    frame->tbAlignCenter->click();
    QTextCursor probe(frame->Editor->document());
    // A cursor's format is that of the character before it, so position 19 probes the "w" of
    // "word" and position 14 a letter of "second".
    probe.setPosition(19);
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold); // the word at the caret
    probe.setPosition(14);
    EXPECT_NE(probe.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(frame->Editor->document()->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter);
    // Moving into the first line must show its state: not bold and aligned left.
    cursor.setPosition(2);
    frame->Editor->setTextCursor(cursor);
    EXPECT_FALSE(frame->tbBold->isChecked());
    EXPECT_TRUE(frame->tbAlignLeft->isChecked());
}
