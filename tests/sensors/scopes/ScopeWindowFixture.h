#pragma once
// What the oscilloscope window tests share: a window made by class name and initialised
// against a scripted sensor, its commands on the wire, dialogs answered by the test, and
// packed-decimal blocks of known sweeps.
#include "measure/MeasureWindowFixture.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/common/ModalDialog.h"

#include <QDialog>
#include <functional>

// The next dialogs a window shows are handed to `answer`, which fills them and returns the
// dialog's result.
class ModalAnswers
{
public:
    ModalAnswers() { SetModalDialogHook(&ModalAnswers::hook); }
    ~ModalAnswers()
    {
        SetModalDialogHook(nullptr);
        answer() = nullptr;
    }
    static std::function<int(QDialog *)> &answer()
    {
        static std::function<int(QDialog *)> a;
        return a;
    }

private:
    static int hook(QDialog *dialog) { return answer() ? answer()(dialog) : int(QDialog::Rejected); }
};

class ScopeWindowTest : public MeasureWindowTest
{
protected:
    ScopeWindowTest() { host.replies = {{"MIN_FREQ=?", "10"}, {"MAX_FREQ=?", "100000"}, {"FREQ=?", "10"}}; }
    template <class T> std::unique_ptr<T> Make(const char *className, const QString &model)
    {
        host.models[3] = model;
        std::unique_ptr<TfmMeasureMDI> made = CreateSensorWindow(QString::fromLatin1(className));
        EXPECT_NE(made, nullptr) << className;
        std::unique_ptr<T> window(dynamic_cast<T *>(made.release()));
        window->setWindowTitle(QStringLiteral("3 : ") + model);
        window->SetSerial(QStringLiteral("5"));
        window->Tag = 3;
        window->Init();
        window->resize(800, 560);
        window->show();
        QCoreApplication::processEvents();
        return window;
    }
    // Commands sent since the last call.
    std::vector<SentCommand> Take()
    {
        std::vector<SentCommand> taken;
        taken.swap(host.sent);
        return taken;
    }

    ModalAnswers modal;
};

// A packed-decimal block: channel byte, then whole numbers.
QByteArray DecimalBlock(int channel, const std::vector<double> &values);
// Sweep k of a channel: first sample k, then a ramp of codes from 1000 + 100 channel.
std::vector<double> CodeSweep(int k, int channel, int n);
// The framework's queries and period that every decimal-stream window sends at Init.
std::vector<SentCommand> FrameworkInit(int period);
