#pragma once
// The arithmetic of the ion-selective windows: the quantities the one-electrode window
// derives from the sensor's pX value, and the standard-addition method, which finds the
// sample's concentration from the potentials in the sample and after two equal additions
// of a standard solution without knowing the electrode's slope.
#include <QString>
#include <optional>

// Quantity items of the one-electrode window.
namespace IonQuantity
{
constexpr int Potential = 0;     // "Потенциал электрода"
constexpr int Exponent = 1;      // "Показатель активности"
constexpr int Activity = 2;      // "Активность"
constexpr int Concentration = 3; // "Концентрация"
} // namespace IonQuantity

// Molar mass of the ion measured by a sensor model, g/mol (R881 chloride 35.5, R861
// nitrate 62); 1 for any other model.
double IonMolarMass(const QString &modelCode);

// A sample (or range value) v of the sensor as the quantity shows it: the potential and
// the exponent unchanged, the activity 10^-v mol/l, the concentration 10^-v * 1000 * the
// molar mass mg/l; 0 for no quantity (-1) or an unknown one.
double ConvertIonValue(int quantity, double v, const QString &modelCode);

// The concentration step of one addition: co * vo / (vx + vo). Nothing when vx + vo is 0.
std::optional<double> AdditionDeltaC(double co, double vo, double vx);

// Z = (e2 - ex) / (e1 - ex); nothing when e1 equals ex (no response to the first addition).
std::optional<double> AdditionRatioZ(double ex, double e1, double e2);

// (1 + r)^z - (1 + 2r).
double AdditionResidual(double r, double z);

// The r > 0 with (1 + r)^z = 1 + 2r, r = step / Cx, searched by bisection on [0.01, 28]
// until the residual is within 1e-6 (at most 1001 halvings). Nothing when the residual
// does not change sign on that interval: there is then no root to find, and the interval's
// end would be a made-up answer.
std::optional<double> SolveAdditionRatio(double z);
