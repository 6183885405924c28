// sensor-emulator: serves an emulated sensor or hub on a pseudo-terminal until interrupted.
// The printed path is what the program's settings key SerialPorts should name.
#include "emulator/CalibrationTableModels.h"
#include "emulator/ClassroomModels.h"
#include "emulator/PtyEmulator.h"
#include "emulator/sensors/scopes/OscilloscopeModels.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{

// Printed to standard output for --help or -h, after which main returns 0 without serving
// anything.
const char *const HelpText =
    "Usage: sensor-emulator [options]\n"
    "Serves an emulated sensor or hub on a pseudo-terminal and prints its path.\n"
    "Name that path in the settings key SerialPorts (';'-separated) to use it.\n"
    "A pseudo-terminal has no modem lines: the program sees the hub form unless its\n"
    "setting IgnoreCD is 1, which selects the older single-letter form.\n"
    "\n"
    "Options:\n"
    "  --form hub|older        protocol form to answer (default hub)\n"
    "  --info TEXT             INFO reply text, six fields separated by ',' or TAB:\n"
    "                          name,version,date,ports,serial,speed\n"
    "                          (default EMUHUB,1.0,01.01.2024,4,00000001,0)\n"
    "  --ports LIST            hub ports as model codes separated by ',', in port order;\n"
    "                          NULL marks an empty port (a command for it is answered\n"
    "                          \"CONNECT: Error #14\", as a hub does), ERROR a failed one\n"
    "                          (default S001,NULL,S002,ERROR)\n"
    "  --connect CMD=TEXT[:N]  answer TEXT to the sensor command CMD sent through CONNECT\n"
    "                          (a length byte, TEXT, and zeros up to N bytes; repeatable)\n"
    "  --fault WORD=KIND       fault on the request word WORD (INFO, LIST, ID, RESET, FREQ,\n"
    "                          CONNECT, TEST, BOOT, N, or I, R, F, C, B in the older form);\n"
    "                          KIND is silence, short:N (first N bytes only) or status:N\n"
    "                          (older form: status byte N; hub form: an error reply);\n"
    "                          repeatable\n"
    "  --scope P=MODEL[:lag][:plain]\n"
    "                          one oscilloscope (S941, S981, S961, F341, F541, R541, F547,\n"
    "                          R547, F347, S947) on hub port P, streaming its sweeps; ':lag'\n"
    "                          sends channel 1 one sweep late (give a --packet-size that\n"
    "                          carries the sweeps, e.g. 2048); ':plain' draws the first\n"
    "                          sample of a sweep on its waveform instead of the sweep number\n"
    "  --thermometer P         the sensor on hub port P answers as a thermometer (caption\n"
    "                          and units in Russian) and streams a slowly varying room\n"
    "                          temperature in packed decimal\n"
    "  --caption P=TEXT        the sensor on hub port P answers CAPTION=? with TEXT\n"
    "  --units P=TEXT          the sensor on hub port P answers UNITS=? with TEXT (both sent\n"
    "                          in code page 1251, as sensors send their texts)\n"
    "  --packet-size N         size of the hub's measurement frames (default 64)\n"
    "  --rate N                bytes per second of the measurement stream (default 92160,\n"
    "                          the fastest link; 0: as fast as the port takes them)\n"
    "  --calibration PORT      the sensor on PORT keeps calibration tables (a base and a\n"
    "                          user table of a few points) and answers the table commands\n"
    "  --help                  show this text\n"
    "\n"
    "Stop with Ctrl+C. At its end the emulator lists on standard error every command that\n"
    "went to an empty port.\n";

// Reports a bad command line on standard error and returns exit status 2, which main passes on
// directly. Every parse error therefore ends the run before signals are blocked or the
// pseudo-terminal is opened.
int Usage(const char *message)
{
    std::fprintf(stderr, "sensor-emulator: %s\nTry 'sensor-emulator --help'.\n", message);
    return 2;
}

// Splits a --fault value at its first '=' into the request word and a fault kind. Returns false
// when there is no '=', the word is empty, the kind is unknown or its number does not parse.
// Example: "FREQ=short:3" gives the word FREQ and Fault::Short(3).
bool ParseFault(const QByteArray &option, QByteArray &word, emu::Fault &fault)
{
    const int equals = option.indexOf('=');
    // indexOf gives -1 when there is no '=' and 0 when the word is empty; both are refused.
    if (equals <= 0)
        return false;
    word = option.left(equals);
    const QByteArray kind = option.mid(equals + 1);
    bool ok = true;
    if (kind == "silence")
        fault = emu::Fault::Silence();
    else if (kind.startsWith("short:"))
        fault = emu::Fault::Short(kind.mid(6).toInt(&ok));
    else if (kind.startsWith("status:")) {
        // mid(7) skips "status:". The range check runs before the uint8_t cast, so "status:300" is
        // refused instead of wrapping to 44.
        const int status = kind.mid(7).toInt(&ok);
        ok = ok && status >= 0 && status <= 255;
        fault = emu::Fault::WithStatus(uint8_t(status));
    } else
        ok = false;
    return ok;
}

} // namespace

// Each option except --help takes the next argument as its value. Options go into the engine or
// into local lists, and the stream, thermometers and sensor texts are applied after parsing. The
// emulator then serves until SIGINT, SIGTERM or SIGHUP arrives.
int main(int argc, char **argv)
{
    auto engine = std::make_unique<emu::SensorEmulator>();
    // A port without a sensor answers as a real hub's does.
    engine->SetRefuseEmptyPorts(true);
    emu::StreamConfig stream;
    int calibrationPort = -1;
    QList<int> thermometers;
    struct SensorTextOption {
        int port;
        bool caption; // else units
        QString text;
    };
    QList<SensorTextOption> texts;
    // Set before parsing, so a --rate given later overrides it.
    stream.bytesPerSecond = 92160;
    // Nothing here reads back the samples sent; a run by hand may last hours.
    stream.recordSent = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(HelpText, stdout);
            return 0;
        }
        // Even a known option is refused when it comes last without a value.
        if (i + 1 >= argc)
            return Usage(("option " + option + " needs a value").c_str());
        // ++i consumes the value, so the loop continues with the next option.
        const QByteArray value = QByteArray(argv[++i]);
        if (option == "--form") {
            if (value == "hub")
                engine->SetForm(emu::ProtocolForm::Hub);
            else if (value == "older")
                engine->SetForm(emu::ProtocolForm::Older);
            else
                return Usage("--form takes hub or older");
        } else if (option == "--info") {
            engine->SetInfoText(value);
        } else if (option == "--ports") {
            QList<emu::PortConfig> ports;
            // Serial numbers start at 101 and are taken only by sensor ports, padded to eight
            // digits. "S001,NULL,S002" gives 00000101 and 00000102; empty and failed ports take
            // none.
            int serial = 100;
            for (const QByteArray &code : value.split(',')) {
                if (code == "NULL")
                    ports.append(emu::PortConfig::Empty());
                else if (code == "ERROR")
                    ports.append(emu::PortConfig::Failed());
                else
                    ports.append(
                        emu::PortConfig::Sensor(code, QByteArray::number(++serial).rightJustified(8, '0')));
            }
            // The count is checked after the whole list is built, so a list of five is refused and
            // the engine keeps its ports.
            if (ports.size() > 4)
                return Usage("a hub has at most 4 ports");
            engine->SetPorts(ports);
        } else if (option == "--connect") {
            const int equals = value.indexOf('=');
            if (equals <= 0)
                return Usage("--connect takes CMD=TEXT[:N]");
            QByteArray text = value.mid(equals + 1);
            int padTo = -1;
            // Only a final ":N" that parses as a number is taken as padding. "A:B:8" gives the
            // text "A:B" padded to 8, while "OK:x" keeps "OK:x" whole with padTo -1.
            const int colon = text.lastIndexOf(':');
            bool ok = false;
            if (colon >= 0) {
                const int n = text.mid(colon + 1).toInt(&ok);
                if (ok) {
                    padTo = n;
                    text = text.left(colon);
                }
            }
            engine->SetConnectAnswer(value.left(equals), emu::SensorEmulator::ConnectAnswer(text, padTo));
        } else if (option == "--fault") {
            QByteArray word;
            emu::Fault fault;
            if (!ParseFault(value, word, fault))
                return Usage("--fault takes WORD=silence, WORD=short:N or WORD=status:N");
            engine->SetFault(word, fault);
        } else if (option == "--scope") {
            // The value must split into exactly two parts, so a model containing '=' is refused.
            // For example, "2=S941:lag" gives port 2, model S941 and lagChannel1 set.
            const QList<QByteArray> parts = value.split('=');
            bool ok = false;
            const int port = parts.value(0).toInt(&ok);
            if (parts.size() != 2 || !ok || port < 0 || port > 3)
                return Usage("--scope takes P=MODEL[:lag][:plain] with a port from 0 to 3");
            const QList<QByteArray> model = parts[1].split(':');
            emu::ScopeOptions options;
            // Flags after the model match in any order, and unknown flags are ignored.
            options.lagChannel1 = model.mid(1).contains("lag");
            options.plainSweeps = model.mid(1).contains("plain");
            // The scope is installed during parsing, while thermometers and sensor texts wait
            // until after SetStream.
            emu::InstallScope(*engine, port, model[0], options);
        } else if (option == "--thermometer") {
            bool ok = false;
            const int port = value.toInt(&ok);
            if (!ok || port < 0 || port > 3)
                return Usage("--thermometer takes a port from 0 to 3");
            // Only collected here; the thermometers are installed once the stream settings are in
            // place.
            thermometers.append(port);
        } else if (option == "--caption" || option == "--units") {
            const int equals = value.indexOf('=');
            bool ok = false;
            // Without '=', left(-1) is the whole value, so a bare number parses; the equals check
            // is what refuses it.
            const int port = value.left(equals).toInt(&ok);
            if (equals <= 0 || !ok || port < 0 || port > 3)
                return Usage((option + " takes P=TEXT with a port from 0 to 3").c_str());
            // The text is read in the local 8-bit encoding of the command line.
            texts.append({port, option == "--caption", QString::fromLocal8Bit(value.mid(equals + 1))});
        } else if (option == "--packet-size" || option == "--rate") {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (option == "--packet-size") {
                if (!ok || number < 5 || number > 65536)
                    return Usage("--packet-size takes a number from 5 to 65536");
                stream.packetSize = number;
            } else {
                if (!ok || number < 0)
                    return Usage("--rate takes a number of bytes per second, 0 or more");
                stream.bytesPerSecond = number;
            }
        } else if (option == "--calibration") {
            bool ok = false;
            // Only negative ports are refused here, unlike the 0 to 3 range the other port options
            // check.
            calibrationPort = value.toInt(&ok);
            if (!ok || calibrationPort < 0)
                return Usage("--calibration takes a port number");
        } else {
            return Usage(("unknown option " + option).c_str());
        }
    }
    // Applied once after all options, so --packet-size and --rate may come in any order.
    engine->SetStream(stream);
    for (int port : thermometers)
        emu::InstallThermometer(*engine, port);
    // Over what a model answers by itself.
    for (const SensorTextOption &option : texts) {
        // Starts from the settings already installed for the port and replaces only the caption or
        // the units. These run after InstallThermometer, so they override a thermometer's texts,
        // and a later option for the same port overrides an earlier one.
        emu::SensorSettings sensor = engine->Sensor(option.port);
        (option.caption ? sensor.caption : sensor.units) = emu::SensorText(option.text);
        engine->SetSensor(option.port, sensor);
    }

    // Block the stop signals before the serving thread starts, then wait for one here.
    sigset_t stopSignals;
    // Threads created later inherit this blocked mask, so none of them takes a signal's default
    // action and only sigwait below receives it.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The emulator takes the engine; from here on it is reached only through pty.Engine().
    emu::PtyEmulator pty(std::move(engine));
    std::unique_ptr<emu::CalibrationTableSensor> calibration;
    if (calibrationPort >= 0) {
        emu::CalibrationSensorState tables;
        // The base table has four points and the user table two, each table followed by two
        // further values.
        tables.base = {{{"0.1", "0"}, {"1.0", "25"}, {"2.0", "50"}, {"3.2", "80"}}, "0", "80"};
        tables.user = {{{"0.5", "10"}, {"2.5", "60"}}, "0", "60"};
        // Declared after pty, so it is destroyed before the emulator whose engine it refers to.
        calibration = std::make_unique<emu::CalibrationTableSensor>(pty.Engine(), calibrationPort, tables);
    }
    QString error;
    // A failed start prints the error and returns 1, distinct from 2 for a bad command line.
    if (!pty.Start(&error)) {
        std::fprintf(stderr, "sensor-emulator: %s\n", qPrintable(error));
        return 1;
    }
    // Flushed at once, so a script reading standard output through a pipe sees the path while the
    // emulator waits.
    std::printf("%s\n", qPrintable(pty.Path()));
    std::fflush(stdout);
    int received = 0;
    // The signal number received is not used; all three stop the emulator the same way.
    sigwait(&stopSignals, &received);
    // Serving ends before the connect log is walked.
    pty.Stop();
    // Commands that went to a port without a sensor point at a fault of the program.
    const QList<emu::PortConfig> ports = pty.Engine().Ports();
    for (const emu::ConnectRecord &record : pty.Engine().ConnectLog()) {
        // A record whose port lies beyond the configured list is not reported. A port counts as
        // empty when its list name is "NULL".
        if (record.port < ports.size() && ports[record.port].listName == "NULL")
            std::fprintf(stderr, "sensor-emulator: command for empty port %d: %s\n", record.port,
                         record.command.constData());
    }
    return 0;
}
