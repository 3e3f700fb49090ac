#include "hub/settings/connection/AccountOperations.h"

#include "core/error/CancellationError.h"
#include "core/error/ErrorText.h"

using namespace Qt::StringLiterals;

AccountOperations::AccountOperations(Links links, QObject* parent)
    : QObject(parent)
    , m_links(std::move(links))
{
}

AccountOperations::~AccountOperations()
{
    // The operation ends at its next wait; the flag it holds is given back
    // there too (the links outlive this view).
    cancel();
}

void AccountOperations::signIn()
{
    start(true);
}

void AccountOperations::signOut()
{
    start(false);
}

void AccountOperations::cancel()
{
    if (m_cancel)
        m_cancel->cancel();
}

void AccountOperations::setMessage(const QString& message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged(message);
}

void AccountOperations::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged(running);
}

void AccountOperations::start(bool signingIn)
{
    cancel();
    m_cancel = std::make_unique<CancellationSource>();
    run(signingIn, m_cancel->token(), m_alive);
}

QCoro::Task<void> AccountOperations::run(bool signingIn, CancellationToken cancel, std::weak_ptr<bool> alive)
{
    // A dictation or another account change owns the moment: end quietly.
    if (m_links.busy())
        co_return;
    // Copies, so the operation can finish after the view has gone.
    const Links links = m_links;
    links.setAccountChanging(true);
    setRunning(true);
    QString message;
    try {
        if (signingIn) {
            auto open = [this, alive](const QUrl& page, const QString&) {
                if (alive.expired())
                    return;
                setMessage(u"Finish signing in in your browser."_s);
                m_links.openPage(page);
            };
            co_await links.signIn(open, cancel);
            message = u"Signed in as "_s + links.email();
        } else {
            co_await links.signOut(cancel);
            message = u"Signed out. Your recordings and personal keys are preserved."_s;
        }
    } catch (const CancellationError&) {
        message = signingIn ? u"Sign-in cancelled."_s : CancellationError().userText();
    } catch (...) {
        message = ErrorText::userTextOf(std::current_exception());
    }
    links.setAccountChanging(false);
    if (alive.expired())
        co_return;
    setMessage(message);
    setRunning(false);
}
