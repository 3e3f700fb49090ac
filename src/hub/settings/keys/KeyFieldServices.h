#pragma once
// What a key field reaches outside itself: the key store, the provider check,
// the controller's reconnect, the process-wide set of unsaved inline edits
// and the clipboard. Tests give a private store, a loopback verifier and a
// clipboard of their own; the defaults are the live ones.
#include "llm/KeyVerification.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class Keychain;
class Settings;

struct KeyFieldServices {
    Settings* settings = nullptr;
    // Null: the process's key store.
    Keychain* keys = nullptr;
    // Rebuilds the warm connection so the next dictation uses the new key.
    std::function<void()> retryProviders = [] {};
    // Checks a key for an account; null: the provider check over the
    // network with `settings`.
    std::function<QCoro::Task<KeyVerification>(QString account, QString key)> verify;
    // This field's entry in the process-wide set of unsaved edits; the
    // field's last call is false (when it goes).
    std::function<void(bool unsaved)> setUnsaved = [](bool) {};
    // Null: the desktop's clipboard.
    std::function<std::optional<QString>()> clipboardText;
};
