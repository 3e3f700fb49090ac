#include "controller/cards/FailureMessage.h"

#include "core/text/Regex.h"

namespace FailureMessage {
namespace {
const Regex& savedClaim()
{
    static const Regex pattern(
        QStringLiteral(u"[;,]?\\s*\\b(?:your|the)\\s+(?:captured\\s+)?(?:recording|audio)\\s+(?:stays|is|remains)\\s+"
                       u"(?:saved|kept)\\b[^.;!?。！？]*[.!?。！？]?"),
        Regex::Option::CaseInsensitive);
    return pattern;
}

const Regex& retrySavedClaim()
{
    static const Regex pattern(
        QStringLiteral(u"[;,]?\\s*\\b(?:please\\s+)?retry\\s+your\\s+saved\\s+recording\\b[^.;!?。！？]*[.!?。！？]?"),
        Regex::Option::CaseInsensitive);
    return pattern;
}

const Regex& recoverClaim()
{
    static const Regex pattern(QStringLiteral(u"[;,]?\\s*\\buse\\s+retry\\s+to\\s+recover\\s+it\\b[.!?]?"),
                               Regex::Option::CaseInsensitive);
    return pattern;
}
}

bool endsSentence(const QString& text)
{
    static const QString marks = QStringLiteral(u".!?…。！？");
    return !text.isEmpty() && marks.contains(text.back());
}

QString withoutSavedClaims(const QString& message)
{
    const QString trimmed = message.trimmed();
    QString result = trimmed;
    for (const Regex* pattern : {&savedClaim(), &retrySavedClaim(), &recoverClaim()})
        result = pattern->replace(result, QString());
    result = result.trimmed();
    if (result != trimmed && !result.isEmpty() && !endsSentence(result))
        result += u'.';
    return result;
}

QString compose(const QString& message, bool saved, bool canRetry)
{
    QString base = withoutSavedClaims(message);
    if (!saved)
        return base;
    const QString& note = canRetry ? savedRecordingNote : savedNote;
    if (base.isEmpty())
        return note;
    if (!endsSentence(base))
        base += u'.';
    return base + u' ' + note;
}
}
