#include "account/TalvenoraAccount.h"

#include "account/TalvenoraCredentialStore.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"

#include <QCoreApplication>
#include <QThread>
#include <memory>

namespace {
SharedSlot<TalvenoraAccount>& sharedAccount()
{
    static SharedSlot<TalvenoraAccount> slot;
    return slot;
}
}

TalvenoraAccount::TalvenoraAccount()
    : TalvenoraAccount(Options{})
{
}

TalvenoraAccount::TalvenoraAccount(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    if (!m_options.readCredentials)
        m_options.readCredentials = [] { return TalvenoraCredentialStore::shared().readAsync(); };
    loadInitialEmail();
}

TalvenoraAccount::~TalvenoraAccount() = default;

TalvenoraAccount& TalvenoraAccount::shared()
{
    Q_ASSERT(QCoreApplication::instance() == nullptr
             || QThread::currentThread() == QCoreApplication::instance()->thread());
    SharedInstances::registerReset(&TalvenoraAccount::resetForTests);
    return sharedAccount().get([] { return std::make_unique<TalvenoraAccount>(); });
}

void TalvenoraAccount::resetForTests()
{
    const auto account = sharedAccount().take();
}

TalvenoraSession& TalvenoraAccount::session()
{
    return m_options.session ? *m_options.session : TalvenoraSession::shared();
}

void TalvenoraAccount::setEmail(const QString& email)
{
    ++m_emailVersion;
    if (email == m_email)
        return;
    const bool wasSignedIn = signedIn();
    m_email = email;
    emit emailChanged(m_email);
    if (wasSignedIn != signedIn())
        emit signedInChanged(signedIn());
}

QCoro::Task<void> TalvenoraAccount::loadInitialEmail()
{
    const auto alive = m_guard.watch();
    const quint64 version = m_emailVersion;
    std::optional<TalvenoraCredentials> stored;
    try {
        stored = co_await m_options.readCredentials();
    } catch (...) {
        // An unreadable store reads as signed out.
    }
    // A sign-in, sign-out or expiry published meanwhile is newer than this read.
    if (!alive.alive() || m_emailVersion != version)
        co_return;
    if (stored)
        setEmail(stored->email);
}

QCoro::Task<bool> TalvenoraAccount::hasSignIn()
{
    if (signedIn())
        co_return true;
    const auto alive = m_guard.watch();
    std::optional<TalvenoraCredentials> stored;
    try {
        stored = co_await m_options.readCredentials();
    } catch (...) {
        co_return false;
    }
    if (!alive.alive() || !stored)
        co_return false;
    setEmail(stored->email);
    co_return true;
}

QCoro::Task<void> TalvenoraAccount::signIn(TalvenoraSession::OpenPage open, CancellationToken cancel)
{
    const auto alive = m_guard.watch();
    const QString email = co_await session().signIn(std::move(open), std::move(cancel));
    if (alive.alive())
        setEmail(email);
}

QCoro::Task<void> TalvenoraAccount::signOut(CancellationToken cancel)
{
    const auto alive = m_guard.watch();
    co_await session().signOut(std::move(cancel));
    if (alive.alive())
        setEmail(QString());
}

void TalvenoraAccount::refreshExpiredIdentity()
{
    clearWhenGone();
}

QCoro::Task<void> TalvenoraAccount::clearWhenGone()
{
    const auto alive = m_guard.watch();
    const quint64 version = m_emailVersion;
    bool gone = false;
    try {
        gone = !(co_await m_options.readCredentials());
    } catch (...) {
        gone = true;
    }
    if (alive.alive() && gone && m_emailVersion == version)
        setEmail(QString());
}
