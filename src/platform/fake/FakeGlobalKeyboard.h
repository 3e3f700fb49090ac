#pragma once
// A keyboard for tests: the test raises events through the open tap and reads
// back what the handler took and which keys the tap was told to take.
#include "platform/GlobalKeyboard.h"

#include <QList>
#include <QSet>

class FakeKeyboardTap;

class FakeGlobalKeyboard final : public GlobalKeyboard {
public:
    bool canOpen = true; // openTap gives a tap
    bool opensEnabled = true; // the tap it gives can be enabled
    QSet<QPair<qint64, quint64>> heldElsewhere; // chords another application holds
    QHash<qint64, QString> labels; // layout labels by key code
    int tapsOpened = 0;
    QSet<qint64> down; // key codes held now
    bool canTellHeld = true; // isHeld answers at all

    std::unique_ptr<KeyboardTap> openTap(Handler handler) override;
    bool isFree(qint64 keyCode, quint64 modifiers) override { return !heldElsewhere.contains({keyCode, modifiers}); }
    std::optional<QString> layoutLabel(qint64 keyCode) override
    {
        const auto it = labels.constFind(keyCode);
        return it == labels.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }

    // Reads a native scan code as the product key code itself, without flags.
    std::unique_ptr<KeyReader> makeKeyReader() override
    {
        struct Reader final : KeyReader {
            KeyboardEvent read(quint32 code, quint32, bool press, bool isAutoRepeat) override
            {
                return {press ? quint32(InputEvent::keyDown) : quint32(InputEvent::keyUp), qint64(code), 0,
                        isAutoRepeat};
            }
            void reset() override { }
        };
        return std::make_unique<Reader>();
    }

    std::optional<bool> isHeld(qint64 keyCode) override
    {
        if (!canTellHeld)
            return std::nullopt;
        return down.contains(keyCode);
    }

    // The tap opened last, while it lives.
    FakeKeyboardTap* tap() const { return m_tap; }

private:
    friend class FakeKeyboardTap;
    FakeKeyboardTap* m_tap = nullptr;
};

class FakeKeyboardTap final : public KeyboardTap {
public:
    FakeKeyboardTap(FakeGlobalKeyboard& keyboard, GlobalKeyboard::Handler handler, bool canEnable)
        : m_keyboard(&keyboard)
        , m_handler(std::move(handler))
        , m_canEnable(canEnable)
    {
    }
    ~FakeKeyboardTap() override
    {
        if (m_keyboard && m_keyboard->m_tap == this)
            m_keyboard->m_tap = nullptr;
    }

    // Runs the handler as the live tap would; returns whether it took the event.
    bool raise(const KeyboardEvent& event) { return m_valid && m_enabled && m_handler ? m_handler(event) : false; }
    // The connection was lost: the tap turns invalid and reports it.
    void lose()
    {
        m_valid = false;
        m_enabled = false;
        if (m_handler)
            m_handler(KeyboardEvent{KeyboardEvent::tapDisabledByTimeout});
    }

    bool isValid() const override { return m_valid; }
    bool isEnabled() const override { return m_valid && m_enabled; }
    void enable() override
    {
        if (m_valid && m_canEnable)
            m_enabled = true;
    }
    void invalidate() override
    {
        m_valid = false;
        m_enabled = false;
        ++invalidations;
    }
    void setTakenKeys(const QList<KeyboardChord>& keys) override { takenKeys = keys; }

    QList<KeyboardChord> takenKeys;
    int invalidations = 0;

private:
    FakeGlobalKeyboard* m_keyboard;
    GlobalKeyboard::Handler m_handler;
    bool m_canEnable;
    bool m_valid = true;
    bool m_enabled = false;
};

inline std::unique_ptr<KeyboardTap> FakeGlobalKeyboard::openTap(Handler handler)
{
    if (!canOpen)
        return nullptr;
    ++tapsOpened;
    auto tap = std::make_unique<FakeKeyboardTap>(*this, std::move(handler), opensEnabled);
    m_tap = tap.get();
    return tap;
}
