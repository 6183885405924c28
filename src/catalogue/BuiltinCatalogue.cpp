/*
 * Describes the built-in laboratory works as a table of rows and copies that table into a
 * catalogue. builtinWorks returns one WorkRow per work, holding SensorRow entries and Measure
 * lines. FillBuiltinCatalogue walks the rows in order, fetches each work's record through Put
 * under the row's key, converts every SensorRow with makeSensor, adds the Measure lines and then
 * calls AddBuiltinTemplate, so each template is appended after the sensors and Measure lines are
 * in place. oscilloscopeParams, dischargeOscilloscopeParams and camera supply parameter lists and
 * entries that several rows share.
 */
#include "catalogue/BuiltinCatalogue.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace
{

// One sensor entry written as an aggregate: name, ID and frequency must be given, and any limit
// left as an empty optional is not written by makeSensor, so {"G348", 3, 500, -0.1, 1.1, {}, {},
// {...}} sets Min and Max but leaves MinX and MaxX at their defaults.
struct SensorRow {
    const char *name;
    int id;
    int freq;
    std::optional<double> min = {}; // camera entries keep the defaults
    std::optional<double> max = {};
    std::optional<double> minX = {};
    std::optional<double> maxX = {};
    QStringList params = {};
};

// key is the catalogue key handed to Put; measure holds the work's Measure lines and is empty in
// most rows.
struct WorkRow {
    int key;
    const char *name;
    std::vector<SensorRow> sensors;
    QStringList measure = {};
};

// The parameters of the two-channel oscilloscope sensor in the alternating-current works.
QStringList oscilloscopeParams()
{
    return {"Mode=1",           "TimePerCell=6",   "StartChannel=0",  "StartLevel=0.1",
            "StartDirection=0", "StartPosition=1", "Channel0=1",      "DrawChannel0=1",
            "DrawZero0=1",      "Gain0=2",         "ZeroPosition0=5", "Channel1=1",
            "DrawChannel1=1",   "DrawZero1=1",     "Gain1=2",         "ZeroPosition1=5"};
}

// The discharge curves of work 15 need a finer time base and the signal type per channel.
QStringList dischargeOscilloscopeParams()
{
    // Each indexOf runs after the previous change, so positions already include the earlier
    // insert: ZeroPosition0=5 sits at 10 and SignalType0=0 goes to 11, which moves ZeroPosition1=5
    // from 15 to 16, and SignalType1=0 lands at 17; with Checked1=0 appended the list has 19
    // entries.
    QStringList params = oscilloscopeParams();
    params.replace(params.indexOf("TimePerCell=6"), "TimePerCell=5");
    params.insert(params.indexOf("ZeroPosition0=5") + 1, "SignalType0=0");
    params.insert(params.indexOf("ZeroPosition1=5") + 1, "SignalType1=0");
    params.append("Checked1=0");
    return params;
}

SensorRow camera()
{
    // Only name, ID 7 and frequency 20000 are given, so all four limits stay unset.
    return {"CAMERA", 7, 20000};
}

// In the order the works are built; the catalogue keeps them in key order.
std::vector<WorkRow> builtinWorks()
{
    // The same Measure line is shared by works 18 to 21; work 5 writes it out next to its own
    // window lines.
    const QStringList cameraAutoOpen = {"Sensor_CAMERA_AutoOpen=True"};
    // In work 14 the << appends Checked1=0 to the list that oscilloscopeParams has just returned,
    // so works 16 and 17, which call it separately, get the list without it.
    return {
        {0,
         "Кинематика и динамика поступательного движения",
         {{"G348", 3, 500, -0.1, 1.1, {}, {}, {"Cooperative=1"}}}},
        {1,
         "Определение скорости тела методом баллистического маятника",
         {{"G347", 0, 100, -0.1, 1.1}, {"V341", 1, 20000, 0, 280}}},
        {2, "Соударение шаров", {{"G341", 3, 500, -0.1, 1.1, {}, {}, {"Cooperative=0"}}}},
        {3,
         "Измерение ускорения свободного падения с помощью метематическогои физического маятников",
         {{"G347", 0, 100, -0.1, 1.1}}},
        {4,
         "Динамика вращательного движения",
         {{"G547", 2, 100000, 0, 3.14 * 10, {}, {}, {"RadiansPerSecond=1"}}}},
        {5,
         "Движение электронов в магнитном поле",
         {{"E747", 5, 20000, -3, 3}, {"V841", 6, 20000, -10, 10}, camera()},
         {"Sensor_E747_Window=Minimize", "Sensor_V841_Window=Minimize", "Sensor_CAMERA_AutoOpen=True"}},
        {6,
         "Исследование изохорного процесса",
         {{"K347", 11, 100000, 50, 200, {}, {}, {"T_MIN=-55", "T_MAX=120", "Average=10"}}}},
        {7,
         " 8. Изучение адиабатного процесса",
         {{"Y547", 12, 500, 50, 200, {}, {}, {"Mode=3", "PacketCount=1", "Deflection=10", "Timeout=0.02"}}}},
        {8,
         " 5. Исследование теплообмена между двумя жидкостями",
         {{"D347", 13, 100000, 20, 80, 0, 600, {"Average=200"}},
          {"D347", 13, 100000, 20, 80, 0, 600, {"Average=200"}}},
         {"UsePreProcess=True"}},
        {9,
         " 2. Изучение динамики движения связанных грузов на блоке",
         {{"G347", 0, 100, -0.1, 1}, {"Q347", 14, 20000, 0, 5, {}, {}, {"Newtons=1"}}}},
        {10,
         " 3. Исследование преобразования энергии при движении связанных грузов на блоке",
         {{"G347", 1, 100, -0.1, 1.1}}},
        {11,
         "Уравнение состояния (изохора)",
         {{"K347", 11, 100000, 50, 200, {}, {}, {"T_MIN=-55", "T_MAX=120", "Average=1", "Page=1"}}}},
        {12,
         " 7. Проверка уравнения состояния газа",
         {{"Y547", 12, 100000, 50, 200}, {"D347", 12, 100000, 20, 80}}},
        {13,
         " 4. Изучение колебания груза на пружинах разной жесткости",
         {{"Q347", 14, 10000, 0, 3.5, {}, {}, {"Newtons=1"}}}},
        {14,
         "12. Изучение резонанса в колебательном контуре",
         {{"R541", 29, 500, -5, 5, 0, 2, oscilloscopeParams() << "Checked1=0"}}},
        {15,
         " 9. Измерение электроемкости конденсатора по кривым его разрядки",
         {{"R541", 29, 50, -5, 5, 0, 2, dischargeOscilloscopeParams()}}},
        {16,
         "11. Изучение индуктивности и омического сопротивления катушки в цепи переменного тока",
         {{"R541", 29, 500, -5, 5, 0, 2, oscilloscopeParams()}}},
        {17,
         "10. Изучение емкостного сопротивления конденсатора в цепи переменного тока",
         {{"R541", 29, 500, -5, 5, 0, 2, oscilloscopeParams()}}},
        {18,
         "13. Изучение преломления света на границе раздела воздух -- оргстекло",
         {camera()},
         cameraAutoOpen},
        {19, "14. Изучение спектров излучения лазера и белого светодиода", {camera()}, cameraAutoOpen},
        {20, "16. Изучение интерференции лазерного излучения на двух щелях", {camera()}, cameraAutoOpen},
        {21,
         "15. Изучение спектров излучения красного и инфракрасного светодиодов",
         {camera()},
         cameraAutoOpen},
        {100, " 1. Измерение ускорения свободного падения тела", {{"G347", 1, 100, -0.1, 1.1}}},
        {22,
         " 6. Изучение взаимосвязи между давлением и объемом газа при постоянной температуре",
         {{"Y547", 12, 20000, 50, 200, 0, 30, {"Mode=0"}}}},
        {24,
         "Исследование изобарного процесса",
         {{"V627-1", 24, 1000, 300, 730, {}, {}, {"Average=100"}},
          {"V627-2", 25, 1000, 0, 80, {}, {}, {"Average=100"}}}},
        {25,
         "Исследование изотермического процесса",
         {{"Y541", 26, 1000, 50, 200, {}, {}, {"Average=100"}},
          {"V647", 27, 1000, 30, 150, {}, {}, {"Average=100"}}}},
        {26,
         "Определение теплопроводности воздуха",
         {{"D141", 26, 100000, 0, 70}, {"R647", 16, 500, 0, 1200, {}, {}, {"Average=200"}}}},
    };
}

tMySensor makeSensor(const SensorRow &row)
{
    tMySensor sensor;
    sensor.ID = row.id;
    sensor.Name = QString::fromUtf8(row.name);
    sensor.Freq = row.freq;
    // A limit is written only when the row sets it: work 8's D347 rows write MinX 0 and MaxX 600,
    // while camera rows write none of the four.
    if (row.min)
        sensor.Min = *row.min;
    if (row.max)
        sensor.Max = *row.max;
    if (row.minX)
        sensor.MinX = *row.minX;
    if (row.maxX)
        sensor.MaxX = *row.maxX;
    // Params lines are added in list order, so dischargeOscilloscopeParams' inserted SignalType
    // lines keep their place after each ZeroPosition line.
    for (const QString &line : row.params)
        sensor.Params.Add(line);
    return sensor;
}

} // namespace

void FillBuiltinCatalogue(tExperimentCatalogue &catalogue)
{
    // builtinWorks builds the whole table on every call; the returned vector lives until the loop
    // ends.
    for (const WorkRow &row : builtinWorks()) {
        // The record is filled in place through the reference that Put returns.
        tMyExperiment &work = catalogue.Put(row.key);
        work.Name = QString::fromUtf8(row.name);
        for (const SensorRow &sensor : row.sensors)
            work.Sensors.push_back(makeSensor(sensor));
        for (const QString &line : row.measure)
            work.Measure.Add(line);
        // Called last, after the sensors and Measure lines have been added.
        AddBuiltinTemplate(work);
    }
}
