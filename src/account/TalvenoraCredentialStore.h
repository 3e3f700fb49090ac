#pragma once
// Keeps the signed-in account (TalvenoraCredentials) as one item of the
// desktop's secret service, so the sign-in survives restarts. Never a file:
// where no secret service answers, every call fails with the store error
// and nobody is signed in on this machine.
//
// The store is also the account's part of the application reset: once
// reset() has begun, no save succeeds again in this process.
//
// The secret service may take its time, so its calls run on the store's own
// queue. read(), save() and reset() wait for it (call them off the main
// thread, or at quit); the main thread and the session use the async forms.
#include "account/TalvenoraCredentials.h"

#include "core/store/ResetWriteGate.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class HostedServiceError;
class SecretStore;
class SerialQueue;

class TalvenoraCredentialStore {
public:
    static inline const QString accountName = QStringLiteral("device-session");
    // The product's reverse-domain identifier followed by ".account", with
    // ".preview" for the development build, whose sign-ins stay apart.
    static QString serviceName(bool developmentBuild);

    // `uiPreview`: a UI preview never sees or writes the real item.
    explicit TalvenoraCredentialStore(std::shared_ptr<SecretStore> secrets, bool uiPreview = false);
    ~TalvenoraCredentialStore();
    TalvenoraCredentialStore(const TalvenoraCredentialStore&) = delete;
    TalvenoraCredentialStore& operator=(const TalvenoraCredentialStore&) = delete;

    // The process's store over the desktop's secret service (QtKeychain).
    static TalvenoraCredentialStore& shared();
    static void resetForTests();

    // The stored sign-in, or none when nobody is signed in. Throws the store
    // error when the secret service fails, TalvenoraCredentialsError when the
    // item holds something else.
    std::optional<TalvenoraCredentials> read();
    // Stores the credentials, or deletes the item when given none. Throws the
    // store error on failure (the previous item stays), CancellationError once
    // the store has been reset.
    void save(const std::optional<TalvenoraCredentials>& credentials);
    // Closes the store for the rest of the process, then runs `clear` (by
    // default: delete the item).
    void reset(const std::function<void()>& clear = {});

    QCoro::Task<std::optional<TalvenoraCredentials>> readAsync();
    QCoro::Task<void> saveAsync(std::optional<TalvenoraCredentials> credentials);

    // The store's one error, whatever failed.
    static HostedServiceError failure();

private:
    void deleteItem();
    template <typename T>
    T onQueue(const std::function<T()>& work);

    std::shared_ptr<SecretStore> m_secrets;
    bool m_uiPreview;
    ResetWriteGate m_writes;
    std::unique_ptr<SerialQueue> m_queue; // last: drained first on destruction
};
