#pragma once
// The program's command line: switches ("-LOG", "/log") and the list of parameters.
#include <QString>
#include <QStringList>

// True when some parameter after the program's name is "-" or "/" followed by the name,
// compared without regard to letter case. Tested anew at every call.
bool FindCmdLineSwitch(const QString &name);

// The parameters after the program's name, as the program was started.
QStringList CommandLineParams();
// Replaces the parameters (tests; an empty list of a program started without any is the
// same). ResetCommandLine goes back to the real command line.
void SetCommandLine(const QStringList &params);
void ResetCommandLine();

class tAppParams
{
public:
    tAppParams(); // fills the list from the command line
    // The parameters from the last to the first, each without one leading "-" or "/".
    const QStringList &Params() const { return m_params; }
    void Refill();

private:
    QStringList m_params;
};

// The one instance, made at the first call and freed when the program ends.
tAppParams *GetAppParams();
