#pragma once
// The sign-in and sign-out of one connection view: at most one operation at
// a time (a new one cancels the one before), the controller's account-change
// flag held while it runs, and the status line it leaves. Leaving the view
// cancels a running operation. Main thread only.
#include "account/TalvenoraSession.h"
#include "core/async/CancellationSource.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class AccountOperations : public QObject {
    Q_OBJECT
public:
    struct Links {
        // Whether a dictation, a background job or an account change runs.
        std::function<bool()> busy = [] { return false; };
        std::function<void(bool)> setAccountChanging = [](bool) {};
        std::function<QCoro::Task<void>(TalvenoraSession::OpenPage, CancellationToken)> signIn;
        std::function<QCoro::Task<void>(CancellationToken)> signOut;
        // The e-mail the account published after signing in.
        std::function<QString()> email = [] { return QString(); };
        std::function<void(const QUrl&)> openPage = [](const QUrl&) {};
    };

    explicit AccountOperations(Links links, QObject* parent = nullptr);
    ~AccountOperations() override;

    void signIn();
    void signOut();
    // Cancels the running operation, if any.
    void cancel();
    bool running() const { return m_running; }

    // The last status line (English); empty: none.
    const QString& message() const { return m_message; }
    void setMessage(const QString& message);

signals:
    void messageChanged(const QString& message);
    void runningChanged(bool running);

private:
    QCoro::Task<void> run(bool signingIn, CancellationToken cancel, std::weak_ptr<bool> alive);
    void start(bool signingIn);
    void setRunning(bool running);

    Links m_links;
    QString m_message;
    bool m_running = false;
    std::unique_ptr<CancellationSource> m_cancel;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
