#pragma once
// Reads an ini file back with another reader (python3's configparser, code page 1251,
// keys kept as written, duplicate keys an error) into section -> key -> value.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

using IniSectionsRead = QMap<QString, QMap<QString, QString>>;

// False (with a failure added) when python3 is missing or could not read the file.
inline bool ReadBackIni(const QString &path, IniSectionsRead &out)
{
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        ADD_FAILURE() << "python3 not found";
        return false;
    }
    QProcess process;
    process.start(
        python,
        {QStringLiteral("-c"),
         QStringLiteral("import configparser, json, sys\n"
                        "p = configparser.ConfigParser(interpolation=None)\n"
                        "p.optionxform = str\n"
                        "p.read(sys.argv[1], encoding='cp1251')\n"
                        "out = {s: dict(p[s]) for s in p.sections()}\n"
                        "sys.stdout.buffer.write(json.dumps(out, ensure_ascii=False).encode('utf-8'))\n"),
         path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << process.readAllStandardError().toStdString();
        return false;
    }
    const QJsonObject sections = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    out.clear();
    for (auto s = sections.begin(); s != sections.end(); ++s) {
        const QJsonObject keys = s.value().toObject();
        for (auto k = keys.begin(); k != keys.end(); ++k)
            out[s.key()][k.key()] = k.value().toString();
    }
    return true;
}
