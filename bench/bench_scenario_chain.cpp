// Reading a scenario file whose first sensor has a long chain of alternative sensors, as
// the catalogue load does on the interface thread. Prints the time for chains of 5,000 and
// 20,000 links; reading must grow with the file's size (the 20,000-link time a few times
// the 5,000-link time) and stay under a second.
#include "catalogue/ScenarioReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

// Sensor0 (model M0) and its alternatives A1..An, each section naming the next.
QByteArray chainScenario(int links)
{
    QByteArray text = "[General]\r\nName=Chain\r\nSensorCount=1\r\n[Sensor0]\r\nName=M0\r\nAltSensor=A1\r\n";
    for (int i = 1; i <= links; ++i) {
        text += "[A" + QByteArray::number(i) + "]\r\nName=M" + QByteArray::number(i) + "\r\n";
        if (i < links)
            text += "AltSensor=A" + QByteArray::number(i + 1) + "\r\n";
    }
    return text;
}

// The best of up to three reads, in seconds; exits with an error when a read goes wrong.
double readTime(const QString &path, int links)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        tExperimentCatalogue catalogue;
        QElapsedTimer timer;
        timer.start();
        const QString error = ScenarioReader::ReadScenario(catalogue, 1, path);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!error.isEmpty() || catalogue.Find(1)->Sensors.at(0).Alternatives.size() != size_t(links)) {
            std::fprintf(stderr, "reading the %d-link chain failed: %s\n", links, qPrintable(error));
            std::exit(1);
        }
        best = std::min(best, seconds);
        if (seconds > 1.0)
            break; // slow enough that one read is the figure
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    double times[2] = {};
    const int chains[2] = {5000, 20000};
    for (int i = 0; i < 2; ++i) {
        const QString path = dir.filePath(QStringLiteral("chain%1.ini").arg(chains[i]));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray text = chainScenario(chains[i]);
        file.write(text);
        file.close();
        times[i] = readTime(path, chains[i]);
        std::printf("%6d links (%4.2f MB): %8.3f s\n", chains[i], double(text.size()) / 1e6, times[i]);
    }
    std::printf("ratio 20,000 / 5,000 links: %.1f\n", times[1] / times[0]);
    return times[1] < 1.0 ? 0 : 2;
}
