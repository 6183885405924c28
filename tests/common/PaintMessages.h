#pragma once
// Collects, while it lives, what Qt and the plot library print when something is painted on
// a device without pixels ("QPainter::begin: Paint device returned engine == 0",
// "QCPLayer::drawToPaintBuffer() paint buffer returned inactive painter"). Every message
// still goes on to the handler before.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class PaintMessages
{
public:
    PaintMessages()
    {
        texts().clear();
        previous() = qInstallMessageHandler(&record);
    }
    ~PaintMessages() { qInstallMessageHandler(previous()); }
    PaintMessages(const PaintMessages &) = delete;
    PaintMessages &operator=(const PaintMessages &) = delete;

    QStringList Texts() const { return texts(); }
    QString Joined() const { return texts().join(QLatin1Char('\n')); }

private:
    static QStringList &texts()
    {
        static QStringList list;
        return list;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (text.contains(QLatin1String("QPainter")) || text.contains(QLatin1String("PaintBuffer")) ||
            text.contains(QLatin1String("activate painter")))
            texts().append(text);
        if (previous())
            previous()(type, context, text);
    }
};
