#include "core/io/ProcessContext.h"

#include <QCoreApplication>
#include <QMutex>
#include <QProcessEnvironment>

namespace {
struct Saved {
    QMutex mutex;
    bool saved = false;
    QStringList arguments;
    QHash<QString, QString> environment;
};

Saved& saved()
{
    static Saved s;
    return s;
}

QHash<QString, QString> currentEnvironment()
{
    QHash<QString, QString> env;
    const auto system = QProcessEnvironment::systemEnvironment();
    for (const auto& key : system.keys())
        env.insert(key, system.value(key));
    return env;
}
}

namespace ProcessContext {

void save(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    setForTests(args, currentEnvironment());
}

QStringList arguments()
{
    auto& s = saved();
    QMutexLocker lock(&s.mutex);
    if (s.saved)
        return s.arguments;
    return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}

QHash<QString, QString> environment()
{
    auto& s = saved();
    QMutexLocker lock(&s.mutex);
    if (s.saved)
        return s.environment;
    return currentEnvironment();
}

void setForTests(const QStringList& arguments, const QHash<QString, QString>& environment)
{
    auto& s = saved();
    QMutexLocker lock(&s.mutex);
    s.saved = true;
    s.arguments = arguments;
    s.environment = environment;
}

}
