#pragma once
// The main window. Construction loads the settings file beside the program; a missing
// file raises EFOpenError with string 1004, which ends the start.
#include <QMainWindow>
#include <memory>

class tSettings;

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmMain(QWidget *parent = nullptr);
    ~TfmMain() override;

    // The program's settings, owned by the main window for its whole life.
    tSettings *Settings() const { return m_settings.get(); }

private:
    std::unique_ptr<tSettings> m_settings;
};

// The one main window, made by the start routine.
extern TfmMain *fmMain;
