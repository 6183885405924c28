#include "catalogue/MainDM.h"

#include "catalogue/BuiltinCatalogue.h"

TdmMain *dmMain = nullptr;

TdmMain::TdmMain()
{
    DataModuleCreate();
}

TdmMain::~TdmMain()
{
    Cleanup();
}

void TdmMain::Cleanup()
{
    // The module keeps no database connection; nothing to close.
}

void TdmMain::DataModuleCreate()
{
    FillBuiltinCatalogue(Experiments);
}
