#include "cleanup/verification/RewriteRepair.h"

#include "cleanup/prompts/PromptOverrides.h"
#include "cleanup/prompts/PublicPromptDefaults.h"
#include "textrules/CharacterBoundaries.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/EmailAddressFormatting.h"
#include "textrules/MeaningGuard.h"
#include "textrules/MixedLanguageGuard.h"
#include "textrules/SpokenNumbers.h"
#include "textrules/UnicodeScalars.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace RewriteRepair {
namespace {

QString quoted(const QStringList& items)
{
    QStringList q;
    for (const QString& item : items)
        q.append(u'"' + item + u'"');
    return q.join(u", "_s);
}

const Regex& percentUnit()
{
    static const Regex r(u"(?i)per\\s*cent$"_s);
    return r;
}

const Regex& bareScale()
{
    static const Regex r(u"(?i)^(?:hundred|thousand|million|billion)(?![\\p{L}])"_s);
    return r;
}

const QStringList& spokenFillers()
{
    static const QStringList list{u"um"_s, u"uh"_s, u"uhm"_s, u"umm"_s, u"erm"_s, u"basically"_s};
    return list;
}

const std::vector<Regex>& fillerPhrases()
{
    static const QString amount = u"(?:a\\s+)?(?:couple|few|half|one|two|three|four|five|six|seven|eight|nine|ten|"
                                  "eleven|twelve|fifteen|twenty|thirty|forty|fifty|hundred|thousand)(?![\\p{L}])"_s;
    static const std::vector<Regex> list{
        Regex(u"(?i)(?<![\\p{L}])like(?:\\s*,|\\s+(?=[0-9]|"_s + amount + u"))"_s),
        Regex(u"(?i)(?:^|[.!?,;—–]\\s*)you\\s+know\\s*(?:[,;—–.!?]|$)"_s),
        Regex(u"(?i)(?:^|[.!?,;—–]\\s*)i\\s+mean\\s*[,;—–]"_s),
        Regex(u"(?i)(?<![\\p{L}])so,?\\s+yeah(?![\\p{L}])"_s),
        Regex(u"(?i),\\s*what\\s*,\\s*(?=[0-9]|"_s + amount + u")"_s),
    };
    return list;
}

const Regex& ordinalItem()
{
    static const Regex r(
        u"(?m)^[\\t ]*(?:[0-9]{1,2}[.)]|[-•*])[\\t ]+(?:第[一二三四五六七八九十]++(?![次天年名周週届屆期批轮輪位])|"
        "[一二三四五六七八九十]是|首先|其次|(?i:(?:the\\s+)?(?:first|second|third|fourth|fifth)(?![\\p{L}\\p{N}'’-])|"
        "number\\s+(?:one|two|three|four|five)(?![\\p{L}\\p{N}])|premi[eè]rement|deuxi[eè]mement|troisi[eè]mement))"_s);
    return r;
}

const QSet<QString>& verifierKinds()
{
    static const QSet<QString> set{u"fact"_s,      u"owner"_s,      u"request"_s,    u"question"_s,      u"negation"_s,
                                   u"condition"_s, u"limitation"_s, u"hedge"_s,      u"missing point"_s, u"missing"_s,
                                   u"guess"_s,     u"answered"_s,   u"translated"_s, u"tone"_s,          u"link"_s,
                                   u"number"_s,    u"name"_s,       u"added"_s,      u"dropped"_s,       u"intent"_s,
                                   u"scope"_s,     u"who"_s};
    return set;
}

const QSet<QString>& commonWords()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char* w :
             {"a",     "an",     "the",       "i",       "we",       "you",     "it",      "is",      "are",
              "was",   "were",   "be",        "been",    "to",       "of",      "and",     "that",    "this",
              "there", "in",     "on",        "for",     "with",     "as",      "or",      "but",     "by",
              "from",  "into",   "became",    "becomes", "dropped",  "added",   "missing", "changed", "removed",
              "lost",  "turned", "statement", "request", "question", "command", "point",   "word",    "words"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return set;
}

bool allIdeographic(const QString& token)
{
    const auto ucs = token.toUcs4();
    return !ucs.isEmpty()
        && std::all_of(ucs.begin(), ucs.end(), [](char32_t s) { return UnicodeScalars::isIdeographic(s); });
}

QString trimmedOf(const QString& text, const QString& characters)
{
    qsizetype a = 0, b = text.size();
    while (a < b && characters.contains(text[a]))
        ++a;
    while (b > a && characters.contains(text[b - 1]))
        --b;
    return text.mid(a, b - a);
}

// Keeps the items of `list` that also occur in `pool`, as a multiset.
QStringList keptIn(const QStringList& list, QStringList pool)
{
    QStringList kept;
    for (const QString& item : list) {
        const auto i = pool.indexOf(item);
        if (i >= 0) {
            pool.removeAt(i);
            kept.append(item);
        }
    }
    return kept;
}

QStringList numbersProblems(const QString& spoken, const QString& rewritten, bool bulletsAllowed)
{
    if (bulletsAllowed && RewriteVerification::onlyUnspokenListNumbersDiffer(spoken, rewritten))
        return {unspokenListNumbersProblem()};
    const auto differences = RewriteVerification::numberDifferences(spoken, rewritten);
    QStringList problems;
    // A number the speaker corrected away is not asked back.
    const QStringList missing = keptIn(
        differences.missing, RewriteVerification::numericTokens(MeaningGuard::resolveExplicitCorrections(spoken)));
    if (!missing.isEmpty())
        problems.append(u"number: "_s + quoted(missing) + u" from the transcript is missing or changed"_s);
    if (!differences.added.isEmpty())
        problems.append(u"number: "_s + quoted(differences.added)
                        + u" is not in the transcript; write each number as the transcript says it"_s);
    return problems;
}

QStringList mixedProblems(const QString& spoken, const QString& rewritten)
{
    const auto differences = MixedLanguageGuard::englishWordDifferences(spoken, rewritten);
    QStringList restore, addedChinese;
    if (MixedLanguageGuard::addsNoHan(spoken, rewritten)) {
        restore = differences.missing;
    } else {
        restore = MixedLanguageGuard::inTranscriptOrder(differences.missing, spoken)
            + MixedLanguageGuard::missingDiscourseWords(spoken, rewritten);
        if (!restore.isEmpty())
            addedChinese = MixedLanguageGuard::addedHan(spoken, rewritten);
    }
    addedChinese.removeDuplicates();
    QStringList problems;
    if (!restore.isEmpty())
        problems.append(u"translated: the English words "_s + quoted(restore)
                        + u" must stay in English, as spoken and in order"_s);
    if (!addedChinese.isEmpty())
        problems.append(u"added: the Chinese words "_s + quoted(addedChinese)
                        + u" are not in the transcript: remove them and put back what the speaker said at that spot "
                          "(the English word if they said one there, otherwise their own Chinese words)"_s);
    if (!differences.added.isEmpty())
        problems.append(u"added: the English words "_s + quoted(differences.added) + u" are not in the transcript"_s);
    else if (problems.isEmpty())
        problems.append(u"translated: every English word must stay English, unchanged and in the order spoken"_s);
    return problems;
}

QStringList literalProblems(const QString& spoken, const QString& rewritten)
{
    const auto differences = DictationPunctuation::literalDifferences(spoken, rewritten);
    QStringList bare, added;
    for (const QString& literal : differences.added) {
        const QString form = QString(literal).remove(u'`').trimmed();
        if (literal.contains(u'`') && !form.isEmpty() && spoken.contains(form))
            bare.append(form);
        else
            added.append(literal);
    }
    QStringList missing;
    for (const QString& literal : differences.missing)
        if (std::none_of(bare.begin(), bare.end(), [&literal](const QString& b) { return b.contains(literal); }))
            missing.append(literal);
    QStringList problems;
    if (!missing.isEmpty())
        problems.append(u"literal: "_s + quoted(missing) + u" must be copied exactly as in the transcript"_s);
    if (!added.isEmpty())
        problems.append(u"literal: "_s + quoted(added) + u" is not in the transcript"_s);
    if (!bare.isEmpty())
        problems.append(u"literal: remove the backticks around "_s + quoted(bare)
                        + u" (the transcript has none there)"_s);
    return problems;
}

QStringList emailProblems(const QString& spoken, const QString& rewritten)
{
    QStringList unconsumed = EmailAddressFormatting::addresses(rewritten);
    QStringList missing;
    for (const QString& address : EmailAddressFormatting::addresses(spoken)) {
        const auto i = unconsumed.indexOf(address);
        if (i >= 0)
            unconsumed.removeAt(i);
        else
            missing.append(address);
    }
    QStringList problems;
    if (!missing.isEmpty())
        problems.append(u"email: "_s + quoted(missing) + u" must be copied exactly"_s);
    if (!unconsumed.isEmpty())
        problems.append(u"email: "_s + quoted(unconsumed) + u" is not in the transcript"_s);
    return problems;
}

QHash<QString, int> fiveWordWindows(const QString& text)
{
    QStringList words;
    for (const QString& token : MeaningGuard::tokens(text))
        if (!MeaningGuard::fillerTokens().contains(token) && token != u"like"_s)
            words.append(token);
    QHash<QString, int> windows;
    for (qsizetype i = 0; i + 5 <= words.size(); ++i)
        ++windows[words.mid(i, 5).join(u' ')];
    return windows;
}

}

QString systemPrompt()
{
    return PromptOverrides::repair().value_or(PublicPromptDefaults::rewriteRepair());
}

QString user(const QString& transcript, const QString& rewrite, const QStringList& problems)
{
    return u"<transcript>"_s + transcript + u"</transcript>\n<rewrite>"_s + rewrite + u"</rewrite>\n<problem>"_s
        + problems.join(u'\n') + u"</problem>\nReturn only the corrected rewrite."_s;
}

QString unspokenListNumbersProblem()
{
    return u"list: this message cannot use list numbers: start each item with \"- \" instead of its number and keep "
           "every item, its words and its order"_s;
}

std::optional<QStringList> basicProblems(const QString& code, const QString& raw, const QString& rewritten,
                                         bool bulletsAllowed)
{
    const QString spoken = DictationPunctuation::formatSpokenAddresses(raw);
    QStringList problems;
    if (code == u"numbers"_s)
        problems = numbersProblems(spoken, rewritten, bulletsAllowed);
    else if (code == u"mixed"_s)
        problems = mixedProblems(spoken, rewritten);
    else if (code == u"literal"_s)
        problems = literalProblems(spoken, rewritten);
    else if (code == u"email"_s)
        problems = emailProblems(spoken, rewritten);
    else if (code == u"brackets"_s) {
        const QStringList added = RewriteVerification::addedBrackets(spoken, rewritten);
        if (!added.isEmpty())
            problems.append(u"added: the characters "_s + quoted(added) + u" are not in the transcript: remove them"_s);
    }
    if (problems.isEmpty())
        return std::nullopt;
    return problems;
}

QStringList stickyProblems(const QList<RewriteVerification::StickyWord>& words)
{
    QStringList problems;
    for (const auto& word : words) {
        if (word.label == u"number"_s) {
            problems.append(numberProblem(word.spoken));
        } else if (!word.contexts.isEmpty()) {
            QStringList contexts;
            for (const QString& c : word.contexts)
                contexts.append(u'"' + c + u'"');
            problems.append(u"missing word: \""_s + word.spoken + u"\", said in "_s + contexts.join(u" and in "_s)
                            + u" (put it back into "_s
                            + (word.contexts.size() == 1 ? u"that phrase"_s : u"those phrases"_s)
                            + u" and nowhere else)"_s);
        } else {
            problems.append(u"missing word: \""_s + word.spoken
                            + u"\" (the speaker said it; put it back where it belongs)"_s);
        }
    }
    return problems;
}

QString longerText(const QString& transcript, const QString& rewrite)
{
    const qsizetype transcriptLength = CharacterBoundaries(transcript).characters().size();
    return transcriptLength >= CharacterBoundaries(rewrite).characters().size() ? transcript : rewrite;
}

QString numberProblem(const QString& spoken)
{
    const auto phrases = SpokenNumbers::phrases(spoken);
    const QString digits = phrases.empty() ? spoken : QString::number(phrases.front().value);
    QString text = u"number: \""_s + spoken + u"\" must stay in words as spoken ("_s;
    if (bareScale().contains(spoken))
        text += u"\"a "_s + spoken + u"\", "_s;
    text += u"never "_s;
    if (percentUnit().contains(spoken))
        text += u"\""_s + digits + u"%\" or \""_s + digits + u" percent\""_s;
    else
        text += u'"' + digits + u'"';
    return text + u")"_s;
}

std::optional<QString> listIntroProblem(const QString& raw, const QString& rewritten)
{
    const auto ucs = raw.toUcs4();
    if (std::none_of(ucs.begin(), ucs.end(), [](char32_t s) { return UnicodeScalars::isIdeographic(s); }))
        return std::nullopt;
    const QStringList introWords{u"如下"_s, u"以下"_s};
    QStringList added;
    for (const QString& word : introWords) {
        if (raw.contains(word))
            return std::nullopt;
        if (rewritten.contains(word))
            added.append(word);
    }
    if (added.isEmpty())
        return std::nullopt;
    return u"added: the Chinese words "_s + quoted(added)
        + u" are not in the transcript: the list introduction keeps the speaker's own words (for example "
          "\"有几个问题：\", never \"问题如下：\")"_s;
}

QString unquotedDropProblem(const QString& reply)
{
    QString text = u"missing point: the fidelity check says the rewrite dropped a point"_s;
    const QStringList spans = RewriteVerification::quotedSpans(reply);
    if (!spans.isEmpty())
        text += u" that it describes in its own words as "_s + quoted(spans);
    return text
        + u" (not the speaker's words): put back any point, request, condition or detail of the transcript that the "
          "rewrite lost, in the speaker's words; if the rewrite already says everything the transcript says, return "
          "it unchanged"_s;
}

std::optional<QString> verifierProblem(const QString& reply, const QString& transcript)
{
    const QString trimmed = reply.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 400 || RewriteVerification::isPass(trimmed)
        || RewriteVerification::isRetractedPass(trimmed))
        return std::nullopt;
    const QString body = trimmed.toUpper().startsWith(u"FAIL"_s) ? trimmedOf(trimmed.mid(4), u" \t:：-—"_s) : trimmed;
    if (body.isEmpty())
        return std::nullopt;
    const QStringList spans = RewriteVerification::quotedSpans(body);
    QString evidence;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < body.size() && colon < 0; ++i)
        if (body[i] == u':' || body[i] == u'：')
            colon = i;
    if (colon >= 0 && verifierKinds().contains(trimmedOf(body.left(colon), u" \t"_s).toLower())) {
        evidence = spans.isEmpty() ? body.mid(colon + 1) : spans.join(u' ');
    } else {
        if (spans.isEmpty())
            return std::nullopt;
        evidence = spans.join(u' ');
    }
    const QStringList transcriptTokens = MeaningGuard::tokens(transcript);
    const QSet<QString> heard(transcriptTokens.begin(), transcriptTokens.end());
    for (const QString& word : MeaningGuard::tokens(evidence)) {
        if (commonWords().contains(word) || (word.toUcs4().size() <= 1 && !allIdeographic(word)))
            continue;
        if (heard.contains(word))
            return body;
    }
    return std::nullopt;
}

bool addsFiller(const QString& repaired, const QString& candidate)
{
    const QStringList repairedTokens = MeaningGuard::tokens(repaired);
    const QStringList candidateTokens = MeaningGuard::tokens(candidate);
    for (const QString& filler : spokenFillers())
        if (repairedTokens.count(filler) > candidateTokens.count(filler))
            return true;
    for (const Regex& phrase : fillerPhrases())
        if (phrase.allMatches(repaired).size() > phrase.allMatches(candidate).size())
            return true;
    return false;
}

bool duplicatesText(const QString& repaired, const QString& candidate, const QString& transcript)
{
    const auto candidateWindows = fiveWordWindows(candidate);
    const auto transcriptWindows = fiveWordWindows(transcript);
    const auto windows = fiveWordWindows(repaired);
    for (auto it = windows.cbegin(); it != windows.cend(); ++it)
        if (it.value() >= 2 && candidateWindows.value(it.key()) < it.value()
            && transcriptWindows.value(it.key()) < it.value())
            return true;
    return false;
}

bool addsOrdinalItems(const QString& repaired, const QString& candidate)
{
    return ordinalItem().allMatches(repaired).size() > ordinalItem().allMatches(candidate).size();
}

std::optional<QString> repairDefect(const QString& repaired, const QString& candidate, const QString& transcript)
{
    if (addsFiller(repaired, candidate))
        return u"filler"_s;
    if (duplicatesText(repaired, candidate, transcript))
        return u"duplicate"_s;
    if (addsOrdinalItems(repaired, candidate))
        return u"ordinal"_s;
    const auto before = RewriteVerification::missingStickyWords(transcript, candidate);
    for (const auto& word : RewriteVerification::missingStickyWords(transcript, repaired)) {
        const bool known = std::any_of(before.begin(), before.end(), [&word](const auto& w) {
            return w.label == word.label && w.spoken == word.spoken;
        });
        if (!known)
            return u"sticky"_s;
    }
    return std::nullopt;
}

}
