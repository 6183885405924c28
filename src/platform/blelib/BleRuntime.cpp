#include "BleRuntime.h"
#include <QMetaObject>

BleRuntime &BleRuntime::Instance()
{
    static BleRuntime runtime;
    return runtime;
}

BleRuntime::BleRuntime()
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("BLE library"));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
}

BleRuntime::~BleRuntime()
{
    // Runs when the library is unloaded: the objects of the library thread are deleted on
    // that thread, then the thread ends.
    QObject *context = m_context;
    Post([context] {
        context->deleteLater();
        QThread::currentThread()->quit();
    });
    m_thread->wait(5000);
    delete m_thread;
}

void BleRuntime::Post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}
