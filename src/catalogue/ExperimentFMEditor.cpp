// The scenario editor of the experiment chooser: adding, deleting and editing works.
#include "catalogue/ExperimentFM.h"
#include "platform/SmallFile.h"

#include "catalogue/CatalogueFile.h"
#include "catalogue/ExperimentWindows.h"
#include "catalogue/MainDM.h"
#include "catalogue/ScenarioWriter.h"
#include "catalogue/TreeIcons.h"
#include "core/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/ReplaceFile.h"
#include "platform/TextCodec.h"
#include "platform/widgets/InputQuery.h"
#include "platform/widgets/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace
{

// Shared by every chooser; set through SetEditorHost and read by addWork and editWork.
tScenarioEditorHost *g_host = nullptr;

const QString kTitleCaption = QStringLiteral("Ввод данных");
const QString kTitlePrompt = QStringLiteral("Введите название эксперимента:");

// The number of a catalogue line, or false when its text before "=" is no integer.
bool lineNumber(const QString &line, int *number)
{
    // Example: "12=scenario/x.ini" gives 12, while a line without "=" fails at once.
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 && ParseDecimalInt(line.left(eq), number);
}

// Runs a command; a failed file operation ends it with a message box.
template <typename Command> void guarded(QWidget *parent, Command command)
{
    // IniFileError is caught on its own as well as Exception; both end the command with their
    // message, and other exception types pass through.
    try {
        command();
    } catch (const IniFileError &error) {
        ShowError(parent, error.message());
    } catch (const Exception &error) {
        ShowError(parent, error.message());
    }
}

} // namespace

void TfmExperiment::SetEditorHost(tScenarioEditorHost *host)
{
    g_host = host;
}

QString TfmExperiment::folder() const
{
    // The catalogue's folder is the base for every scenario path and for the scenario folder that
    // deleteWork checks.
    return QFileInfo(m_cataloguePath).absolutePath();
}

QStringList TfmExperiment::readCatalogueLines() const
{
    QByteArray bytes;
    QString error;
    // A failed read throws EFOpenError carrying the reader's message.
    if (!ReadSmallFile(m_cataloguePath, SmallFileLimit::Text, bytes, &error))
        throw EFOpenError(error);
    // The bytes are decoded from Windows-1251 before being split into lines.
    QStringList lines = SplitLines(FromCp1251(bytes));
    // A final line end gives no line of its own.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

void TfmExperiment::writeCatalogueLines(const QStringList &lines) const
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    QString error;
    // The text is encoded back to Windows-1251 and written through WriteFileReplacing; a failure
    // throws EFCreateError naming the path.
    if (!WriteFileReplacing(m_cataloguePath, ToCp1251(text), &error))
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2").arg(m_cataloguePath, error));
}

void TfmExperiment::sbAddClick()
{
    guarded(this, [this] { addWork(); });
}

void TfmExperiment::sbDeleteClick()
{
    guarded(this, [this] { deleteWork(); });
}

void TfmExperiment::sbEditClick()
{
    guarded(this, [this] { editWork(); });
}

void TfmExperiment::addWork()
{
    // The new number is one past the highest id and is never below 2: an empty catalogue, or one
    // whose ids are all at most 1, gives 2, and ids {0, 5, 9} give 10.
    int number = 1;
    for (const auto &[id, work] : dmMain->Experiments)
        number = std::max(number, id);
    ++number;
    QString title = QStringLiteral("Новый эксперимент");
    // Cancelling the title prompt ends the command before any file is touched.
    if (!InputQuery(this, kTitleCaption, kTitlePrompt, title))
        return;
    // Scenario files live beside the catalogue file, where the catalogue load looks.
    const QString relative = ScenarioWriter::ScenarioFileName(number);
    const QString path = folder() + u'/' + relative;

    // Without a host there are no windows, so the count stays 0 and SensorCount=0 is written.
    const std::vector<tScenarioChildWindow> children =
        g_host ? g_host->ChildWindows() : std::vector<tScenarioChildWindow>();
    int count = 0;
    for (const tScenarioChildWindow &child : children)
        if (child.Tag >= 0 || child.Tag == -1)
            ++count;

    // The General section is written before the set-up dialog, so a cancel there returns with this
    // file already written but no catalogue line added.
    IniFile ini(path);
    tNameValueList general;
    general.Add(QStringLiteral("ID"), QString::number(number));
    general.Add(QStringLiteral("ParentID"), QStringLiteral("-1"));
    // An empty title leaves the Name key out of the section.
    if (!title.isEmpty())
        general.Add(QStringLiteral("Name"), title);
    general.Add(QStringLiteral("Visible"), QStringLiteral("1"));
    general.Add(QStringLiteral("SensorCount"), QString::number(count));
    ScenarioWriter::WriteSection(ini, QStringLiteral("General"), general);

    if (count > 0) {
        if (!g_host)
            return;
        std::unique_ptr<tExperimentProcessSetup> setup = g_host->CreateProcessSetup(this);
        // Synchronising the markers is offered and ticked only when more than one window takes
        // part.
        setup->SetSynchronize(count > 1, count > 1);
        if (!setup->Execute())
            return;
        setup->SaveToFile(path);
        // The first window in child order writes the section of the highest index.
        int k = count;
        for (const tScenarioChildWindow &child : children) {
            if (child.Sensor) {
                --k;
                child.Sensor->SaveExperiment(ini, QStringLiteral("Sensor%1").arg(k));
            } else if (child.Camera) {
                --k;
                child.Camera->SaveExperiment(ini, QStringLiteral("Sensor%1").arg(k));
            }
        }
    }

    // The catalogue line is added only after the scenario file is complete, in the form
    // number=path relative to the catalogue's folder.
    QStringList lines = readCatalogueLines();
    lines << QStringLiteral("%1=%2").arg(number).arg(relative);
    writeCatalogueLines(lines);
    // Reading the new file puts the work into dmMain's catalogue with what the file now holds.
    ReadScenario(number, path);

    // The item is added at the top level with the work icon and the new number as its id, without
    // rebuilding the tree.
    auto *item = new QTreeWidgetItem(tvExperiments);
    item->setText(0, title);
    item->setData(0, Qt::UserRole, number);
    item->setIcon(0, WorkIcon());
}

void TfmExperiment::deleteWork()
{
    const QList<QTreeWidgetItem *> selected = tvExperiments->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *node = selected.front();
    const QString question = QStringLiteral("Вы действительно хотите удалить эксперимент\r\n'") +
                             node->text(0) + QStringLiteral("'?");
    // Any answer but Yes ends the command.
    if (ShowMessage(this, question, Caption::Confirmation, QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const int number = node->data(0, Qt::UserRole).toInt();
    QStringList lines = readCatalogueLines();
    int index = -1;
    // The first catalogue line whose number matches is taken; the loop stops as soon as index is
    // set.
    for (int i = 0; i < lines.size() && index < 0; ++i) {
        int n = 0;
        if (lineNumber(lines[i], &n) && n == number)
            index = i;
    }
    // A work with no catalogue line is left as it is in the tree, the catalogue and the files.
    if (index < 0)
        return;

    // Only a regular file inside the scenario folder is removed: the catalogue line may
    // name any path, and a work's entry must not take another file with it.
    const QString target =
        CatalogueFile::ResolvePath(folder(), tNameValueList::ValueOf(lines[index]).trimmed());
    const QFileInfo info(target);
    const QString scenarioFolder = QFileInfo(folder() + QStringLiteral("/scenario")).canonicalFilePath();
    // Comparing canonical paths resolves links and "..", so a file reached through "scenario/../"
    // does not match; a missing scenario folder gives an empty path, and then nothing is removed.
    if (info.isFile() && !info.isSymLink() && !scenarioFolder.isEmpty() &&
        QFileInfo(info.canonicalPath()).canonicalFilePath() == scenarioFolder)
        QFile::remove(target);

    // The record and the tree item are removed before the rewrite, so if the write fails they stay
    // removed while the file still lists the work.
    dmMain->Experiments.Erase(number);
    lines.removeAt(index);
    // Deleting the item takes it, with any children, out of the tree widget.
    delete node;
    writeCatalogueLines(lines);
}

void TfmExperiment::editWork()
{
    const QList<QTreeWidgetItem *> selected = tvExperiments->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *node = selected.front();
    const int number = node->data(0, Qt::UserRole).toInt();
    QString title = node->text(0);
    if (!InputQuery(this, kTitleCaption, kTitlePrompt, title))
        return;

    // The file the catalogue names for the work, which is the one the loader reads; the
    // name rule's file when no line names one.
    QString path = folder() + u'/' + ScenarioWriter::ScenarioFileName(number);
    for (const QString &line : readCatalogueLines()) {
        int n = 0;
        if (lineNumber(line, &n) && n == number) {
            path = CatalogueFile::ResolvePath(folder(), tNameValueList::ValueOf(line).trimmed());
            break;
        }
    }
    IniFile ini(path);
    // The General section is kept as raw lines, so its other keys and their order survive the
    // rewrite.
    QStringList general = ini.readSectionLines(QStringLiteral("General"));

    // A work missing from the catalogue is created here, so the new title has a record to go to.
    tMyExperiment *work = dmMain->Experiments.Find(number);
    if (!work)
        work = &dmMain->Experiments.Put(number);
    work->Name = title;
    tNameValueList lines(general);
    const int nameIndex = lines.IndexOfName(QStringLiteral("Name"));
    // An empty title removes the Name line, an existing Name line is rewritten with the key taken
    // from that line, and otherwise a Name line is appended.
    if (title.isEmpty()) {
        if (nameIndex >= 0)
            general.removeAt(nameIndex);
    } else if (nameIndex >= 0) {
        general[nameIndex] = lines.Name(nameIndex) + u'=' + title;
    } else {
        general << QStringLiteral("Name=") + title;
    }
    ScenarioWriter::WriteSection(ini, QStringLiteral("General"), tNameValueList(general));
    node->setText(0, title);

    // SensorCount is read from the section as it has just been written; a missing key gives 0, and
    // then no set-up dialog is shown.
    const int count = tNameValueList(general).IntValue(QStringLiteral("SensorCount"), 0);
    if (count != 0 && g_host) {
        std::unique_ptr<tExperimentProcessSetup> setup = g_host->CreateProcessSetup(this);
        // The dialog starts from the catalogue's copy of the record, which still holds the
        // processing set-up read before this edit.
        setup->LoadFromExperiment(dmMain->Experiments.Get(number));
        if (setup->Execute())
            setup->SaveToFile(path);
    }
    // Rereading the file refreshes the record, its Name and any saved set-up included, whether or
    // not the dialog was confirmed.
    ReadScenario(number, path);
}
