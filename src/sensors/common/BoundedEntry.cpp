/*
 * Parses and bounds-checks a typed number. It also asks for the number again and again until the
 * entry passes or the user cancels.
 */
#include "sensors/common/BoundedEntry.h"

#include "core/Functions.h"
#include "platform/StringTable.h"
#include "platform/widgets/InputQuery.h"
#include "platform/widgets/MessageBox.h"

#include <cmath>

BoundedEntry::Check BoundedEntry::Read(const QString &text, double &value) const
{
    double read = 0;
    if (kind == Kind::Integer) {
        bool ok = false;
        // Trimmed base-10 parsing rejects a decimal point or any other extra character.
        const qlonglong number = text.trimmed().toLongLong(&ok, 10);
        if (!ok)
            return Check::NotANumber;
        read = double(number);
    } else if (!TryStrToFloatLocal(FixDecimalSeparator(text.trimmed()), read) || !std::isfinite(read)) {
        return Check::NotANumber;
    }
    // The minimum may be excluded, while the maximum is always allowed: with min 0 not included, 0
    // is refused and max itself passes.
    const bool aboveMin = minIncluded ? read >= min : read > min;
    if (!aboveMin || read > max)
        return Check::OutOfRange;
    // On a refusal `value` keeps what it held before.
    value = read;
    return Check::Ok;
}

QString BoundedEntry::Warning(Check check) const
{
    if (check == Check::NotANumber && kind == Kind::Real)
        return LoadStr(1010);
    return rangeMessage;
}

bool AskBoundedEntry(QWidget *parent, const BoundedEntry &entry, QString &text, double &value)
{
    // `text` keeps the refused entry, so the next box offers it again for correction.
    for (;;) {
        if (!InputQuery(parent, LoadStr(Caption::Input), entry.prompt, text))
            return false;
        const BoundedEntry::Check check = entry.Read(text, value);
        if (check == BoundedEntry::Check::Ok)
            return true;
        ShowMessage(parent, entry.Warning(check), Caption::Warning, QMessageBox::Warning);
    }
}
