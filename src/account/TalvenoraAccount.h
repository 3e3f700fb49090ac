#pragma once
// The interface's view of the maker's account: who is signed in (the e-mail,
// empty when nobody is). Pages, onboarding and the dictation controller bind
// to `email`; sign-in and sign-out go through here. It holds no tokens: the
// session (TalvenoraSession) and the credential store keep those.
//
// Main thread only. The stored sign-in is read from the secret service
// without blocking: the e-mail is published when the first read answers.
#include "account/SignInRequests.h"
#include "account/TalvenoraCredentials.h"
#include "account/TalvenoraSession.h"

#include "core/shared/LifetimeGuard.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class TalvenoraAccount : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
public:
    struct Options {
        TalvenoraSession::ReadCredentials readCredentials; // null: the shared credential store
        TalvenoraSession* session = nullptr; // null: TalvenoraSession::shared()
    };

    TalvenoraAccount();
    explicit TalvenoraAccount(Options options, QObject* parent = nullptr);
    ~TalvenoraAccount() override;

    static TalvenoraAccount& shared();
    static void resetForTests();

    const QString& email() const { return m_email; }
    bool signedIn() const { return !m_email.isEmpty(); }
    SignInRequests& signInRequests() { return m_signInRequests; }

    // True when someone is signed in, asking the secret service when the
    // published state says nobody is (and publishing what it finds).
    QCoro::Task<bool> hasSignIn();
    // The session's device sign-in; publishes the e-mail on success and
    // leaves it as it was on failure. A cancelled sign-in ends with a
    // CancellationError while it waits for the browser.
    QCoro::Task<void> signIn(TalvenoraSession::OpenPage open, CancellationToken cancel = {});
    QCoro::Task<void> signOut(CancellationToken cancel = {});
    // Re-reads the secret service and publishes the signed-out state when the
    // sign-in has gone (the session's `expired` action).
    void refreshExpiredIdentity();

signals:
    void emailChanged(const QString& email);
    void signedInChanged(bool signedIn);

private:
    QCoro::Task<void> loadInitialEmail();
    QCoro::Task<void> clearWhenGone();
    TalvenoraSession& session();
    void setEmail(const QString& email);

    Options m_options;
    QString m_email;
    quint64 m_emailVersion = 0; // moves on with every published change
    SignInRequests m_signInRequests;
    LifetimeGuard m_guard;
};
