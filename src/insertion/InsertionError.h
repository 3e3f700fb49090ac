#pragma once
// Why a dictation's text was not typed, with the sentence the user sees on
// the card and the word the log and the controller's card codes use.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

class InsertionError : public AppError {
public:
    enum class Kind { unavailable, applicationChanged, fieldUnreadable, targetChanged, targetUnknown, noTarget };

    static InsertionError unavailable(const QString& message);
    static InsertionError applicationChanged(const QString& original, const QString& current);
    static InsertionError fieldUnreadable(const QString& app);
    static InsertionError targetChanged();
    static InsertionError targetUnknown();
    static InsertionError noTarget();

    Kind kind() const { return m_kind; }
    // The case name: "unavailable", "applicationChanged", ...
    const QString& logCode() const { return code(); }
    // The display names an application switch carries (empty otherwise).
    const QString& original() const { return m_original; }
    const QString& current() const { return m_current; }

    static const QString fieldChangedMessage;
    static const QString noTargetMessage;
    static const QString targetUnknownMessage;
    static const QString copyInsteadMessage;
    static const QString waitingForFieldMessage;
    static const QString secureFieldMessage;
    static QString fieldUnreadableMessage(const QString& app);
    static QString followsEarlierTextMessage(const QString& app);
    static QString switchedApplicationMessage(const QString& original, const QString& current, bool willDeliver);

private:
    InsertionError(Kind kind, QString userText, QString original = {}, QString current = {});

    Kind m_kind;
    QString m_original;
    QString m_current;
};

struct InsertionErrorKindRow {
    InsertionError::Kind value;
    QStringView raw; // the error's code
};

template <>
struct EnumTable<InsertionError::Kind> {
    static constexpr std::array<InsertionErrorKindRow, 6> rows{{
        {InsertionError::Kind::unavailable, u"unavailable"},
        {InsertionError::Kind::applicationChanged, u"applicationChanged"},
        {InsertionError::Kind::fieldUnreadable, u"fieldUnreadable"},
        {InsertionError::Kind::targetChanged, u"targetChanged"},
        {InsertionError::Kind::targetUnknown, u"targetUnknown"},
        {InsertionError::Kind::noTarget, u"noTarget"},
    }};
};
static_assert(enumRowsInDeclarationOrder<InsertionError::Kind>());
