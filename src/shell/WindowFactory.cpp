#include "shell/WindowFactory.h"

#include "core/Device.h"
#include "measure/BinMeasureMDIFM.h"
#include "measure/DatMeasureMDIFM.h"
#include "measure/MeasureMDIFM.h"
#include "multisensor/MultiSensorFM.h"
#include "multisensor/MultiSensorWindowClasses.h"
#include "platform/plot/XYPlot.h"
#include "sensors/SensorWindowClasses.h"
#include "shell/MainFM.h"
#include "shell/WindowFactoryTable.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <algorithm>
#include <map>

namespace
{

const QString kBase = QStringLiteral("TfmMeasureMDI");
const QString kBinaryBase = QStringLiteral("TfmBinMeasureMDI");
const QString kDecimalBase = QStringLiteral("TfmDatMeasureMDI");

std::map<QString, MeasureWindowCreator> &registry()
{
    static std::map<QString, MeasureWindowCreator> creators = [] {
        std::map<QString, MeasureWindowCreator> made = {
            {kBase, [] { return new TfmMeasureMDI; }},
            {kBinaryBase, []() -> TfmMeasureMDI * { return new TfmBinMeasureMDI; }},
            {kDecimalBase, []() -> TfmMeasureMDI * { return new TfmDatMeasureMDI; }},
        };
        for (const QString &name : SensorWindowClassNames())
            made[name] = [name] { return CreateSensorWindow(name).release(); };
        for (const QString &name : MultiSensorWindowClassNames())
            made[name] = [name] { return CreateMultiSensorWindow(name).release(); };
        return made;
    }();
    return creators;
}

// The next class on a class's way to the measurement window base. The gate and pulse
// windows read the binary two-state stream; every other model window reads the
// packed-decimal stream like the generic window.
QString nearerBase(const QString &className)
{
    static const std::map<QString, QString> bases = {
        {kBinaryBase, kBase},
        {QString::fromLatin1(UnknownSensorClass), kDecimalBase},
        {kDecimalBase, kBase},
    };
    if (className == kBase)
        return QString();
    const auto it = bases.find(className);
    return it == bases.end() ? QString::fromLatin1(UnknownSensorClass) : it->second;
}

// The first measurement window in the MDI area, in child order, whose Tag is `index`.
TfmMeasureMDI *windowOfIndex(TfmMain &main, int index)
{
    for (QMdiSubWindow *frame : main.MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        auto *window = qobject_cast<TfmMeasureMDI *>(frame->widget());
        if (window && window->Tag == index)
            return window;
    }
    return nullptr;
}

QTreeWidgetItem *lineOfIndex(TfmMain &main, int index)
{
    QTreeWidget *list = main.SensorList();
    return index >= 0 && index < list->topLevelItemCount() ? list->topLevelItem(index) : nullptr;
}

QString subSensorOf(const TfmMeasureMDI *window)
{
    return window->cbMultiSensor ? window->cbMultiSensor->currentText() : QString();
}

bool isHub(const TfmMeasureMDI *window)
{
    return window->GetModelCode().startsWith(QLatin1String("HX"));
}

// Closes a window without the closing notice that would clear its line again. The window
// is freed later; until then its Tag -3 keeps every lookup by list index away from it.
void closeQuietly(TfmMeasureMDI *window)
{
    window->NotifyOnClose = false;
    window->Close();
    window->NotifyOnClose = true;
    window->Tag = -3;
}

// Shows a new sub-window at the size its form was made with, widened to show its whole
// tool bar where the area has room. Left alone, the frame would take its size hint: the
// tool bar and no room for the plot.
void showAtFormSize(QMdiSubWindow *frame, QWidget *form, const QSize &formSize, int areaWidth)
{
    // Sized before it shows, so that no part of the form is ever laid out without room.
    const auto chrome = [frame] { return frame->size() - frame->contentsRect().size(); };
    QSize size = formSize.expandedTo(form->minimumSizeHint());
    size.setWidth(std::max(size.width(), std::min(form->sizeHint().width(), areaWidth - chrome().width())));
    frame->resize(size + chrome());
    frame->show();
    // The style may give the shown frame other borders.
    if (form->size() != size)
        frame->resize(size + chrome());
}

} // namespace

void RegisterMeasureWindowClass(const QString &className, MeasureWindowCreator creator)
{
    registry()[className] = std::move(creator);
}

void UnregisterMeasureWindowClass(const QString &className)
{
    if (className != kBase)
        registry().erase(className);
}

bool IsMeasureWindowClassRegistered(const QString &className)
{
    return registry().count(className) != 0;
}

QString BuiltWindowClass(const QString &className)
{
    QString name = className;
    while (!name.isEmpty() && !IsMeasureWindowClassRegistered(name))
        name = nearerBase(name);
    return name.isEmpty() ? kBase : name;
}

TfmMeasureMDI *WindowFactory::CreateMeasureWindow(TfmMain &main, QTreeWidgetItem *line,
                                                  const QString &subSensor)
{
    const int index = line->text(0).toInt();
    const QString code = subSensor.isEmpty() ? line->text(1) : subSensor;
    SensorLineFacts facts;
    facts.code = code;
    facts.date = line->text(3);
    if (const tDevice *device = main.GetDeviceByIndex(index))
        facts.deviceName = device->GetName();
    const WindowChoice choice = ChooseWindowClass(facts);
    TfmMeasureMDI *window = registry().at(BuiltWindowClass(choice.className))();
    // A code that shares its class with others may name its quantity differently; the
    // sensor's own caption and units, asked by Init, still take precedence.
    if (!choice.leftAxisCaption.isEmpty()) {
        const QList<XYPlot *> plots = window->findChildren<XYPlot *>();
        if (plots.size() == 1)
            plots.first()->LeftAxis()->SetCaption(choice.leftAxisCaption);
    }
    window->setWindowTitle(line->text(0) + QStringLiteral(" : ") + code);
    window->SetSerial(line->text(4));
    window->Tag = index;
    window->SetDeviceDate(line->text(3));
    // The hub windows ask their device for its name and port count.
    SetHubDeviceLookup([&main](int listIndex) -> std::optional<HubDeviceFacts> {
        const tDevice *device = main.GetDeviceByIndex(listIndex);
        if (!device)
            return std::nullopt;
        return HubDeviceFacts{device->GetName(), device->GetPortCount(true), device->IsMeasuring()};
    });
    const QSize formSize = window->size();
    showAtFormSize(main.MdiArea()->addSubWindow(window), window, formSize,
                   main.MdiArea()->viewport()->width());
    window->Init();
    return window;
}

void WindowFactory::SensorChecked(TfmMain &main, QTreeWidgetItem *line)
{
    const int index = line->text(0).toInt();
    if (windowOfIndex(main, index))
        return;
    TfmMeasureMDI *window = CreateMeasureWindow(main, line);
    // A hub opens on the sub-sensor it reports as active: its window is made again for it.
    if (isHub(window) && window->cbMultiSensor && !window->cbMultiSensor->isHidden()) {
        const QString subSensor = subSensorOf(window);
        closeQuietly(window);
        CreateMeasureWindow(main, line, subSensor);
    }
}

void WindowFactory::SensorCleared(TfmMain &main, QTreeWidgetItem *line)
{
    const int index = line->text(0).toInt();
    TfmMeasureMDI *window = windowOfIndex(main, index);
    if (!window)
        return;
    if (isHub(window) && window->IsReopenRequested()) {
        RecreateWindow(main, index);
        return;
    }
    closeQuietly(window);
}

TfmMeasureMDI *WindowFactory::RecreateWindow(TfmMain &main, int index)
{
    TfmMeasureMDI *old = windowOfIndex(main, index);
    QTreeWidgetItem *line = lineOfIndex(main, index);
    if (!old || !line || !old->IsReopenRequested())
        return nullptr;
    const QString subSensor = subSensorOf(old);
    const QRect geometry = old->parentWidget() ? old->parentWidget()->geometry() : old->geometry();
    closeQuietly(old);
    TfmMeasureMDI *window = CreateMeasureWindow(main, line, subSensor);
    if (window->parentWidget())
        window->parentWidget()->setGeometry(geometry);
    line->setCheckState(0, Qt::Checked);
    return window;
}
