// Window arrangement, help, the about box, the interface language and the choice of a
// laboratory work.
#include "shell/MainFM.h"

#include "catalogue/ExperimentFM.h"
#include "catalogue/MainDM.h"
#include "catalogue/TemplateCounts.h"
#include "core/LogFile.h"
#include "core/SettingValue.h"
#include "core/Settings.h"
#include "measure/MeasureMDIFM.h"
#include "measure/PreProcessFM.h"
#include "platform/LanguageFile.h"
#include "platform/LanguageName.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/FormTranslator.h"
#include "platform/widgets/MessageBox.h"
#include "processing/ProcessFM.h"
#include "shell/AboutFM.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QUrl>

void TfmMain::acWindowCascadeExecute()
{
    m_mdi->cascadeSubWindows();
}

// Integer strips abut without gaps and the remainder goes to the later ones: with 3 windows and a
// height of 601, the tops are 0, 200 and 400 and the heights 200, 200 and 201.
void TfmMain::tile(Qt::Orientation orientation)
{
    // Minimised children keep their state; the others share the area in strips, one above
    // the other (horizontal) or side by side (vertical).
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isVisible() && !window->isMinimized())
            windows.append(window);
    }
    if (windows.isEmpty())
        return;
    // The viewport's own rectangle, with its origin at 0,0, is the coordinate space of the child
    // windows.
    const QRect area = m_mdi->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *window = windows[i];
        // A maximised window is restored first so that the strip geometry set below is what it
        // shows.
        if (window->isMaximized())
            window->showNormal();
        QRect strip;
        if (orientation == Qt::Horizontal) {
            const int top = area.height() * i / n;
            strip = QRect(0, top, area.width(), area.height() * (i + 1) / n - top);
        } else {
            const int left = area.width() * i / n;
            strip = QRect(left, 0, area.width() * (i + 1) / n - left, area.height());
        }
        window->setGeometry(strip);
    }
}

void TfmMain::acWindowTileHorizontalExecute()
{
    tile(Qt::Horizontal);
}

void TfmMain::acWindowTileVerticalExecute()
{
    tile(Qt::Vertical);
}

void TfmMain::acWindowCloseAllExecute()
{
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    // Windows are closed newest first, the reverse of creation order.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        (*it)->close();
}

void TfmMain::acHelpContentExecute()
{
    // The user pressed F1 and must see why no help appears.
    const QString path = ProgramFileWithExtension(QStringLiteral(".hlp"));
    // A missing file gets its own message; an existing one is handed to the system's handler for
    // its extension, and a refusal there gives the second message.
    if (!QFileInfo(path).isFile())
        ShowError(this, QStringLiteral("Файл справки \"%1\" не найден.").arg(QDir::toNativeSeparators(path)));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowError(
            this,
            QStringLiteral("Не удается открыть файл справки \"%1\".").arg(QDir::toNativeSeparators(path)));
}

void TfmMain::acHelpAboutExecute()
{
    TfmAbout about(this);
    about.exec();
}

// The languages are scanned from the program folder and the one saved under LanguageID is chosen,
// with the built-in language when the setting is absent. Each language gets one checkable,
// mutually exclusive menu item, and the chosen one is applied.
void TfmMain::FormCreate()
{
    m_languages = std::make_unique<LanguageCatalog>();
    m_languages->scan(ProgramFolder());
    const int id =
        IntSetting(m_settings.get(), QStringLiteral("LanguageID"), LanguageFile::BuiltInLanguageID);
    // An ID not found in the catalogue gives a negative index, which falls back to 0.
    const int current = std::max(m_languages->indexOf(id), 0);

    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setExclusive(true);
    for (int i = 0; i < m_languages->count(); ++i) {
        QAction *item = miFileLanguage->addAction(LanguageName(m_languages->at(i).id));
        item->setObjectName(QStringLiteral("miFileLanguage%1").arg(i));
        item->setCheckable(true);
        item->setChecked(i == current);
        m_languageGroup->addAction(item);
        // i is captured by value, so each menu item carries its own catalogue index.
        connect(item, &QAction::triggered, this, [this, i] { guarded([this, i] { miChangeLanguage(i); }); });
    }
    ApplyLanguage(current);
}

void TfmMain::ApplyLanguage(int index)
{
    // The mode chosen in cbMode is read before the texts change and set back afterwards, so
    // applying a language leaves the mode as it was.
    const int mode = cbMode->currentIndex();
    std::shared_ptr<LanguageFile> language;
    // Index 0, an index out of range and a file that fails to load all leave the language empty,
    // and then no form texts are applied.
    if (index > 0 && index < m_languages->count()) {
        language = std::make_shared<LanguageFile>();
        if (!language->load(m_languages->at(index).fileName))
            language.reset();
    }
    SetCurrentLanguage(language);
    if (language)
        ApplyFormTexts(this, *language);
    m_languageIndex = index;
    cbMode->setCurrentIndex(mode);
}

// Only the saved choice changes here: an out-of-range index falls back to 0, choosing the current
// language just keeps its check mark, and any other choice is saved and takes effect after a
// restart.
void TfmMain::miChangeLanguage(int index)
{
    if (index < 0 || index >= m_languages->count())
        index = 0;
    const QList<QAction *> items = m_languageGroup->actions();
    if (index == m_languageIndex) {
        items[index]->setChecked(true);
        return;
    }
    m_settings->SetSettingByName(QStringLiteral("LanguageID"), QString::number(m_languages->at(index).id));
    m_settings->Save();
    m_languageIndex = index;
    items[index]->setChecked(true);
    ShowMessage(this, QStringLiteral("Reastart application to apply changes."), Caption::Warning,
                QMessageBox::Information);
}

// The chooser is built before anything is torn down, so a catalogue error leaves the current
// work's windows in place. After the dialog, a cancel, an ID of -1 or a damaged template leaves no
// work chosen; otherwise the title, tooltip and windows are built for the chosen work.
void TfmMain::acMeasureChooseExperimentExecute()
{
    if (!dmMain)
        return;
    // An unreadable catalogue file ends the action with its error.
    TfmExperiment chooser(this, m_catalogueFileName);
    // A new choice starts from nothing: the previous work's processing window and column
    // choosers go.
    delete m_processWindow.data();
    SetPresentationWindow(nullptr);
    m_savedTableHandler = {};
    const QList<TfmMeasureMDI *> windows = MeasureWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        (*it)->ResetTableChooser();
    // An accepted dialog with ID -1 counts as no choice.
    bool chosen = chooser.exec() == QDialog::Accepted && chooser.SelectedID() != -1;
    if (chosen) {
        // A damaged template is refused before any window is built from it.
        const QString damage = DamagedTemplateCount(dmMain->Experiments.Get(chooser.SelectedID()));
        if (!damage.isEmpty()) {
            LogToProgramLog(damage);
            ShowError(this, damage);
            chosen = false;
        }
    }
    if (!chosen) {
        m_experimentID = -1;
        setWindowTitle(GetTitle());
        FreeReportWindow(true);
        UpdateActions();
        return;
    }
    // Choosing the same work again keeps its report window.
    if (chooser.SelectedID() != m_experimentID)
        FreeReportWindow(false); // the report belonged to the work chosen before
    m_experimentID = chooser.SelectedID();
    const tMyExperiment work = dmMain->Experiments.Get(m_experimentID);
    setWindowTitle(GetTitle() + QStringLiteral(" - [") + work.Name + QLatin1Char(']'));
    const QString hint = work.Process.Value(QStringLiteral("ExternalAppHint"));
    QAction *runExt = Action(QStringLiteral("acServiceRunExt"));
    // With no hint the default tooltip is used; the status tip always mirrors the tooltip.
    runExt->setToolTip(hint.isEmpty() ? QStringLiteral("Запустить внешнюю программу") : hint);
    runExt->setStatusTip(runExt->toolTip());
    // The camera window comes first, so that the processing window finds it for its photo.
    if (work.Measure.IsTrue(QStringLiteral("Sensor_CAMERA_AutoOpen")))
        acMeasureCameraExecute();
    // The work's presentation window shows before its processing window exists.
    if (TfmPreProcess *presentation = PresentationWindowForWork())
        presentation->show();
    // The processing window exists from now on, whatever the work's options say.
    GetProcessForm();
    ApplyExperiment();
    // The value is compared in upper case, so its case does not matter; any other value leaves the
    // windows where they were placed.
    const QString arrange = work.Process.Value(QStringLiteral("WindowArrange")).toUpper();
    if (arrange == QLatin1String("TILE_VERTICAL"))
        Action(QStringLiteral("acWindowTileVertical"))->trigger();
    else if (arrange == QLatin1String("TILE_HORIZONTAL"))
        Action(QStringLiteral("acWindowTileHorizontal"))->trigger();
    else if (arrange == QLatin1String("CASCADE"))
        Action(QStringLiteral("acWindowCascade"))->trigger();
    // Refreshed at the end so the actions reflect the new work at once.
    UpdateActions();
}
