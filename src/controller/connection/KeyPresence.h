#pragma once
// Whether a provider's key exists, answered on the main thread without ever
// waiting for the key store: from its cache or the environment at once.
// While the store has not answered yet, the answer is "no" for now, the store
// is asked in the background, and `answered` runs once it has replied; that
// reply counts for the next question (a store that refused to answer is then
// asked again at the one after, never in a loop).
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Keychain;

class KeyPresence {
public:
    // `keys` gives the store to ask (the process's by default).
    KeyPresence(QString account, std::function<void()> answered, std::function<Keychain&()> keys = {});

    bool hasKey();

private:
    void ask();

    QString m_account;
    std::function<void()> m_answered;
    std::function<Keychain&()> m_keys;
    std::optional<bool> m_reply;
    bool m_asking = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
