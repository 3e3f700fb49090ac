#pragma once
// The state of one provider-key field without its widgets: the draft, what
// the key store holds, the status line and whether a check runs. The widget
// asks it what to show and which store or verifier call to make next, and
// hands the answers back; every text it returns is English (the widget shows
// it in the interface language).
//
// A key never appears in a status text: at most its last four characters do.
// Drafts are compared, saved and verified cleaned (printable ASCII only), so
// spaces and line breaks pasted around a key never count as a change.
#include <QString>
#include <optional>

class KeyFieldModel {
public:
    // The shortest text accepted as a key.
    static constexpr int minimumKeyLength = 16;

    // What a commit asks of the widget: a store write (an empty key removes
    // the account's entry), or a check of a key already stored, or nothing.
    struct CommitPlan {
        std::optional<QString> write;
        std::optional<QString> verify;
        bool operator==(const CommitPlan&) const = default;
    };
    enum class VerifyOutcome { dropped, failed, accepted };

    static QString endingOf(const QString& key);
    static QString savedText(const QString& key);

    // The stored key, read once: later calls change nothing.
    void load(const std::optional<QString>& stored);
    bool loaded() const { return m_loaded; }

    const QString& text() const { return m_text; }
    // The user typed or the field changed: the draft, as it is.
    void setText(const QString& text) { m_text = text; }
    const QString& savedValue() const { return m_savedValue; }
    bool draftChanged() const;

    bool reveal() const { return m_reveal; }
    void toggleReveal() { m_reveal = !m_reveal; }

    const QString& status() const { return m_status; }
    bool statusOK() const { return m_statusOK; }
    bool verifying() const { return m_verifying; }

    // "Required" shows while a required field has nothing stored.
    bool showsRequired(bool required) const { return required && m_savedValue.isEmpty(); }
    // The save button: "Remove key" while the field is empty over a stored
    // key (the raw draft decides the title), else "Save".
    QString commitTitle() const;
    bool canCommit() const { return draftChanged() && !m_verifying; }
    QString verifyTitle() const;
    bool canVerify() const;

    // Cleans the draft (the field shows the cleaned key from then on) and
    // says what to do: refuse a too-short key, write a changed one, or
    // check the stored one again.
    CommitPlan commit(bool verify);
    // The store's answer to `plan.write`; returns the key to check next, if
    // the commit asked for a check and the write succeeded.
    std::optional<QString> written(const QString& key, bool ok, bool verify);

    // A check of `key` starts; `title` is the provider's English name.
    void startVerify(const QString& title);
    // The check of `key` answered. An answer for a key the field no longer
    // holds is dropped and leaves the status as it was.
    VerifyOutcome finishVerify(const QString& key, bool accepted, const QString& answer);

    // The clipboard's text; true when it was taken as the new draft (the
    // widget then focuses the field).
    bool paste(const std::optional<QString>& clipboard);

private:
    void setStatus(const QString& text, bool ok);

    QString m_text;
    QString m_savedValue;
    QString m_status;
    bool m_statusOK = false;
    bool m_reveal = false;
    bool m_verifying = false;
    bool m_loaded = false;
};
