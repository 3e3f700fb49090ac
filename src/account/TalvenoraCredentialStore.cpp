#include "account/TalvenoraCredentialStore.h"

#include "account/TalvenoraSession.h"
#include "product/HostedServiceError.h"

#include "core/async/Continuation.h"
#include "core/log/Log.h"
#include "core/queue/SerialQueue.h"
#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "core/store/QtKeychainSecretStore.h"
#include "core/store/SecretStore.h"
#include "product/UITestEnvironment.h"

#include <QMutex>
#include <atomic>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {
SharedSlot<TalvenoraCredentialStore>& sharedSlot()
{
    static SharedSlot<TalvenoraCredentialStore> slot;
    return slot;
}

// Its queue must finish while the application still delivers its quit message.
void endSharedStore()
{
    const auto store = sharedSlot().take();
}

void logFailure(const QString& operation, const SecretStore::Result& result)
{
    // The detail names what the service said, never the item's content.
    Log::warn(u"Account store: "_s + operation + u" failed: "_s + result.detail);
}
}

QString TalvenoraCredentialStore::serviceName(bool developmentBuild)
{
    return developmentBuild ? u"com.vek.vorlentic.account.preview"_s : u"com.vek.vorlentic.account"_s;
}

TalvenoraCredentialStore::TalvenoraCredentialStore(std::shared_ptr<SecretStore> secrets, bool uiPreview)
    : m_secrets(std::move(secrets))
    , m_uiPreview(uiPreview)
    , m_queue(std::make_unique<SerialQueue>(u"com.vek.vorlentic.account-store"_s))
{
}

TalvenoraCredentialStore::~TalvenoraCredentialStore() = default;

TalvenoraCredentialStore& TalvenoraCredentialStore::shared()
{
    SharedInstances::registerReset(&TalvenoraCredentialStore::resetForTests);
    return sharedSlot().get([] {
        auto store = std::make_unique<TalvenoraCredentialStore>(
            std::make_shared<QtKeychainSecretStore>(serviceName(TalvenoraSession::developmentBuild())),
            UITestEnvironment::active());
        SharedInstances::endWithApplication(endSharedStore);
        return store;
    });
}

void TalvenoraCredentialStore::resetForTests()
{
    endSharedStore();
}

HostedServiceError TalvenoraCredentialStore::failure()
{
    return HostedServiceError::unavailable(
        u"Your Talvenora session could not be saved securely. Try signing in again."_s);
}

template <typename T>
T TalvenoraCredentialStore::onQueue(const std::function<T()>& work)
{
    // Every secret-service call and every use of the gate happens on the
    // queue, so a save and a reset never wait for each other across threads.
    if (m_queue->isCurrent())
        return work();
    if constexpr (std::is_void_v<T>)
        m_queue->sync(work);
    else
        return m_queue->sync<T>(work);
}

std::optional<TalvenoraCredentials> TalvenoraCredentialStore::read()
{
    if (m_uiPreview)
        return std::nullopt;
    const auto result = onQueue<SecretStore::Result>([this] { return m_secrets->read(accountName); });
    switch (result.status) {
    case SecretStore::Status::ok:
        return TalvenoraCredentials::decoded(result.value.toUtf8());
    case SecretStore::Status::notFound:
        return std::nullopt;
    case SecretStore::Status::unavailable:
    case SecretStore::Status::failed:
        break;
    }
    logFailure(u"read"_s, result);
    throw failure();
}

void TalvenoraCredentialStore::save(const std::optional<TalvenoraCredentials>& credentials)
{
    onQueue<void>([&] {
        m_writes.write([&] {
            if (m_uiPreview)
                throw failure();
            if (!credentials) {
                deleteItem();
                return;
            }
            // The secret service replaces an existing item in place.
            const auto result = m_secrets->write(accountName, QString::fromUtf8(credentials->encoded()));
            if (result.status != SecretStore::Status::ok) {
                logFailure(u"save"_s, result);
                throw failure();
            }
        });
    });
}

void TalvenoraCredentialStore::reset(const std::function<void()>& clear)
{
    onQueue<void>([&] {
        m_writes.reset([&] {
            if (clear)
                clear();
            else
                deleteItem();
        });
    });
}

// On the queue only.
void TalvenoraCredentialStore::deleteItem()
{
    const auto result = m_secrets->remove(accountName);
    if (result.status != SecretStore::Status::ok && result.status != SecretStore::Status::notFound) {
        logFailure(u"delete"_s, result);
        throw failure();
    }
}

QCoro::Task<std::optional<TalvenoraCredentials>> TalvenoraCredentialStore::readAsync()
{
    Continuation<std::optional<TalvenoraCredentials>> done;
    m_queue->async([this, resumer = done.resumer()] {
        try {
            resumer.resume(read());
        } catch (...) {
            resumer.fail(std::current_exception());
        }
    });
    co_return co_await done;
}

QCoro::Task<void> TalvenoraCredentialStore::saveAsync(std::optional<TalvenoraCredentials> credentials)
{
    Continuation<void> done;
    m_queue->async([this, credentials = std::move(credentials), resumer = done.resumer()] {
        try {
            save(credentials);
            resumer.resume();
        } catch (...) {
            resumer.fail(std::current_exception());
        }
    });
    co_await done;
}
