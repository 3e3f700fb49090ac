#include "insertion/InsertionError.h"

const QString InsertionError::fieldChangedMessage = QStringLiteral(
    "The cursor moved to a different text box before your text was ready. Copy it and paste where you want.");
const QString InsertionError::noTargetMessage
    = QStringLiteral("No text box was selected. Copy your text and paste it where you want.");
const QString InsertionError::targetUnknownMessage = QStringLiteral(
    "Couldn't confirm the text box you started in, so nothing was typed. Copy your text and paste it where you "
    "want.");
const QString InsertionError::copyInsteadMessage = QStringLiteral("Copy your text and paste it where you want.");
const QString InsertionError::waitingForFieldMessage
    = QStringLiteral("Click the text box you started in and it will be typed there \u2014 or copy it.");
const QString InsertionError::secureFieldMessage
    = QStringLiteral("Select a regular text field. Dictation is unavailable in password fields.");

QString InsertionError::fieldUnreadableMessage(const QString& app)
{
    return QStringLiteral("Couldn't read the text box in ") + app
        + QStringLiteral(", so nothing was typed. Copy your text and paste it where you want.");
}

QString InsertionError::followsEarlierTextMessage(const QString& app)
{
    return QStringLiteral("Your earlier dictation goes first. This text will be typed into ") + app
        + QStringLiteral(" after it \u2014 or copy it.");
}

QString InsertionError::switchedApplicationMessage(const QString& original, const QString& current, bool willDeliver)
{
    const QString start
        = QStringLiteral("You switched to ") + current + QStringLiteral(" before your text was ready. ");
    if (willDeliver)
        return start + QStringLiteral("It will be typed into ") + original
            + QStringLiteral(" when you go back \u2014 or copy it.");
    return start + QStringLiteral("Copy it and paste where you want.");
}

InsertionError::InsertionError(Kind kind, QString userText, QString original, QString current)
    : AppError(QStringLiteral("insertion"), rawValue(kind), userText, userText)
    , m_kind(kind)
    , m_original(std::move(original))
    , m_current(std::move(current))
{
}

InsertionError InsertionError::unavailable(const QString& message)
{
    return InsertionError(Kind::unavailable, message);
}

InsertionError InsertionError::applicationChanged(const QString& original, const QString& current)
{
    return InsertionError(Kind::applicationChanged, switchedApplicationMessage(original, current, true), original,
                          current);
}

InsertionError InsertionError::fieldUnreadable(const QString& app)
{
    return InsertionError(Kind::fieldUnreadable, fieldUnreadableMessage(app), app);
}

InsertionError InsertionError::targetChanged()
{
    return InsertionError(Kind::targetChanged, fieldChangedMessage);
}

InsertionError InsertionError::targetUnknown()
{
    return InsertionError(Kind::targetUnknown, targetUnknownMessage);
}

InsertionError InsertionError::noTarget()
{
    return InsertionError(Kind::noTarget, noTargetMessage);
}
