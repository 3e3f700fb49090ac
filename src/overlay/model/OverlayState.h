#pragma once
// What the floating overlay shows at a given moment. The dictation controller
// sets it on the live OverlayModel; the bar, the cards, the chrome and the
// panel all choose by it.
#include <QString>

class OverlayState {
public:
    enum class Kind { idle, listening, transcribing, cleaning, success, notice, error, result, learned };

    OverlayState() = default;

    static OverlayState idle() { return OverlayState(Kind::idle); }
    static OverlayState listening() { return OverlayState(Kind::listening); }
    static OverlayState transcribing() { return OverlayState(Kind::transcribing); }
    static OverlayState cleaning() { return OverlayState(Kind::cleaning); }
    static OverlayState success() { return OverlayState(Kind::success); }
    static OverlayState notice(const QString& message) { return OverlayState(Kind::notice, message); }
    static OverlayState error(const QString& title, const QString& message)
    {
        return OverlayState(Kind::error, title, message);
    }
    static OverlayState result(const QString& text) { return OverlayState(Kind::result, text); }
    static OverlayState learned(const QString& term) { return OverlayState(Kind::learned, term); }

    Kind kind() const { return m_kind; }
    // The payload: the notice message, the result text, the learned term or
    // the error's title; empty for the other states.
    const QString& text() const { return m_text; }
    // The error's message; empty for the other states.
    const QString& message() const { return m_message; }

    // The error and result cards.
    bool isCard() const { return m_kind == Kind::error || m_kind == Kind::result; }
    // The six states shown in the bar; idle is neither bar nor card.
    bool isBar() const { return !isCard() && m_kind != Kind::idle; }
    // False for the bar states that show a one-off message instead of live detail.
    bool showsLiveDetail() const
    {
        return m_kind != Kind::success && m_kind != Kind::notice && m_kind != Kind::learned;
    }

    // Same case and payloads equal as texts (canonically equivalent forms compare equal).
    bool operator==(const OverlayState& other) const;

private:
    explicit OverlayState(Kind kind, QString text = {}, QString message = {})
        : m_kind(kind)
        , m_text(std::move(text))
        , m_message(std::move(message))
    {
    }

    Kind m_kind = Kind::idle;
    QString m_text;
    QString m_message;
};
