#include "core/store/QtKeychainSecretStore.h"

#include "core/queue/SerialQueue.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {
SecretStore::Result resultOf(const QKeychain::Job& job)
{
    using Status = SecretStore::Status;
    switch (job.error()) {
    case QKeychain::NoError:
        return {Status::ok, {}, {}};
    case QKeychain::EntryNotFound:
        return {Status::notFound, {}, {}};
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        return {Status::unavailable, {}, job.errorString()};
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry:
        break;
    }
    return {Status::failed, {}, job.errorString()};
}

// Runs the job and waits for it at most `timeout`. A job that has not
// finished by then is left to delete itself when it ends.
SecretStore::Result run(QKeychain::Job* job, std::chrono::milliseconds timeout)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    job->start();
    if (!finished) {
        timer.start(timeout);
        loop.exec();
    }
    if (!finished) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
        return {SecretStore::Status::unavailable, {}, QStringLiteral("the secret service did not answer in time")};
    }
    auto result = resultOf(*job);
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job); read && result.status == SecretStore::Status::ok)
        result.value = read->textData();
    delete job;
    return result;
}

// QtKeychain's job machinery is one object shared by the process and bound
// to the thread that first used it; jobs made on other threads meet it with
// freed pointers. Every job therefore runs on this one thread, which lives
// for the process.
SerialQueue& keychainThread()
{
    static auto* thread = new SerialQueue(QStringLiteral("com.vek.vorlentic.secret-service"));
    return *thread;
}

template <typename MakeJob>
SecretStore::Result runOnKeychainThread(MakeJob makeJob, std::chrono::milliseconds timeout)
{
    auto& thread = keychainThread();
    if (thread.isCurrent())
        return run(makeJob(), timeout);
    return thread.sync<SecretStore::Result>([&] { return run(makeJob(), timeout); });
}
}

QtKeychainSecretStore::QtKeychainSecretStore(QString serviceName, std::chrono::milliseconds timeout)
    : m_serviceName(std::move(serviceName))
    , m_timeout(timeout)
{
}

SecretStore::Result QtKeychainSecretStore::read(const QString& account)
{
    return runOnKeychainThread(
        [&] {
            auto* job = new QKeychain::ReadPasswordJob(m_serviceName);
            job->setKey(account);
            return job;
        },
        m_timeout);
}

SecretStore::Result QtKeychainSecretStore::write(const QString& account, const QString& secret)
{
    return runOnKeychainThread(
        [&] {
            auto* job = new QKeychain::WritePasswordJob(m_serviceName);
            job->setKey(account);
            job->setTextData(secret);
            return job;
        },
        m_timeout);
}

SecretStore::Result QtKeychainSecretStore::remove(const QString& account)
{
    auto result = runOnKeychainThread(
        [&] {
            auto* job = new QKeychain::DeletePasswordJob(m_serviceName);
            job->setKey(account);
            return job;
        },
        m_timeout);
    if (result.status == Status::notFound)
        result.status = Status::ok;
    return result;
}
