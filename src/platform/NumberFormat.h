#pragma once
// Number formatting with the pattern language the program's windows and files use
// ("0.0###", "0.000", "###0.##", "0", "#,##0.00", "0.00E+00", sections separated by ';',
// quoted literals), and the general 15-significant-digit form. The decimal separator is
// passed explicitly: "." for sensor commands and formulas, the system's one for display.
#include <QChar>
#include <QString>

QString FormatFloat(const QString &pattern, double value, QChar decimalSeparator = QLatin1Char('.'));
QString FloatToStrGeneral(double value, QChar decimalSeparator = QLatin1Char('.'));   // 15 significant digits
QChar SystemDecimalSeparator();

// The program's current decimal separator: the system's one, except while an operation
// sets "." for its own work (formulas, statistics, sensor commands). Process-wide, like
// the regional setting it stands for; set it from the user-interface thread only.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);

// Sets the current separator to "." for its lifetime and restores the previous one.
class DotDecimalSeparator {
public:
    DotDecimalSeparator() : m_previous(DecimalSeparator()) { SetDecimalSeparator(QLatin1Char('.')); }
    ~DotDecimalSeparator() { SetDecimalSeparator(m_previous); }
    DotDecimalSeparator(const DotDecimalSeparator &) = delete;
    DotDecimalSeparator &operator=(const DotDecimalSeparator &) = delete;

private:
    QChar m_previous;
};
