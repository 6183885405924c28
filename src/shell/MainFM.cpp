#include "shell/MainFM.h"

#include "core/Settings.h"
#include "platform/AppMessage.h"
#include "platform/ProgramPath.h"

TfmMain *fmMain = nullptr;

TfmMain::TfmMain(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Велтрин"));
    resize(1024, 700);
    m_settings = std::make_unique<tSettings>(ProgramFileWithExtension(QStringLiteral(".cfg")), false);
    m_settings->Load();
    SetAppMessageReceiver(this);
}

TfmMain::~TfmMain()
{
    if (AppMessageReceiver() == this)
        SetAppMessageReceiver(nullptr);
}
