#include "controller/connection/KeyPresence.h"

#include "product/Keychain.h"

#include <QCoro/QCoroFuture>

namespace {

QCoro::Task<void> whenAnswered(QFuture<std::optional<QString>> reply, std::weak_ptr<bool> alive,
                               std::function<void(bool)> done)
{
    const std::optional<QString> key = co_await reply;
    if (!alive.expired())
        done(key.has_value());
}

}

KeyPresence::KeyPresence(QString account, std::function<void()> answered, std::function<Keychain&()> keys)
    : m_account(std::move(account))
    , m_answered(std::move(answered))
    , m_keys(keys ? std::move(keys) : std::function<Keychain&()>(&Keychain::shared))
{
}

bool KeyPresence::hasKey()
{
    if (const auto known = m_keys().apiKeyKnown(m_account))
        return *known;
    if (m_reply)
        return *std::exchange(m_reply, std::nullopt);
    if (!m_asking)
        ask();
    return false;
}

void KeyPresence::ask()
{
    m_asking = true;
    whenAnswered(m_keys().apiKeyAsync(m_account), m_alive, [this](bool found) {
        m_asking = false;
        m_reply = found;
        m_answered();
    });
}
