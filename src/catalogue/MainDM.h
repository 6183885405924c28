#pragma once
// The data module: owns the catalogue of laboratory works, the mode and the user string.
// One instance, dmMain, is made by the start routine before the main window and lives
// until the end of the program. It is used on the user-interface thread only.
#include "catalogue/ExperimentCatalogue.h"

#include <QString>

class TdmMain
{
public:
    // Sets the mode and the user and fills the catalogue with the built-in works.
    TdmMain();
    virtual ~TdmMain();
    TdmMain(const TdmMain &) = delete;
    TdmMain &operator=(const TdmMain &) = delete;

    int GetMode() const { return Mode; }     // 2: the main window is navy
    QString GetUser() const { return User; } // put in place of "%USER%" in reports
    virtual void Cleanup();

    // Fills the catalogue with the built-in works; the constructor runs it once.
    void DataModuleCreate();

    tExperimentCatalogue Experiments;

private:
    int Mode = 2;
    QString User;
};

extern TdmMain *dmMain;
