/*
 * Matches a window's model code against a sensor entry and then its alternatives in order; the
 * first entry whose Name equals the code exactly is the one returned.
 */
#include "catalogue/MySensor.h"

bool tMySensor::AcceptsModel(const QString &modelCode) const
{
    if (Name == modelCode)
        return true;
    for (const tMySensor &alternative : Alternatives) {
        if (alternative.Name == modelCode)
            return true;
    }
    return false;
}

tMySensor tMySensor::BindTo(const QString &modelCode) const
{
    if (Name == modelCode)
        return *this;
    for (const tMySensor &alternative : Alternatives) {
        if (alternative.Name == modelCode)
            return alternative;
    }
    return tMySensor();
}
