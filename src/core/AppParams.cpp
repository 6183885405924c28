#include "core/AppParams.h"

#include <QFile>
#include <memory>
#include <mutex>
#include <optional>

namespace
{

std::mutex g_mutex;
std::optional<QStringList> g_override;

// The arguments as the system passed them, readable before any application object exists.
QStringList realParams()
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> parts = file.readAll().split('\0');
    QStringList params;
    // The program's name comes first, and the data ends with a terminator.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (i == parts.size() - 1 && parts[i].isEmpty())
            break;
        params.append(QString::fromLocal8Bit(parts[i]));
    }
    return params;
}

} // namespace

QStringList CommandLineParams()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_override)
            return *g_override;
    }
    return realParams();
}

void SetCommandLine(const QStringList &params)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_override = params;
    }
    GetAppParams()->Refill();
}

void ResetCommandLine()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_override.reset();
    }
    GetAppParams()->Refill();
}

bool FindCmdLineSwitch(const QString &name)
{
    for (const QString &param : CommandLineParams()) {
        if (param.size() < 1 || (param[0] != u'-' && param[0] != u'/'))
            continue;
        if (QString::compare(param.mid(1), name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

tAppParams::tAppParams()
{
    Refill();
}

void tAppParams::Refill()
{
    const QStringList params = CommandLineParams();
    m_params.clear();
    for (qsizetype i = params.size() - 1; i >= 0; --i) {
        QString param = params[i];
        if (param.startsWith(u'-') || param.startsWith(u'/'))
            param.remove(0, 1);
        m_params.append(param);
    }
}

tAppParams *GetAppParams()
{
    // Made at the first call (the program makes it before any thread starts) and freed
    // when the program ends.
    static const std::unique_ptr<tAppParams> instance = std::make_unique<tAppParams>();
    return instance.get();
}
