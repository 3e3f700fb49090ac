// The local rules and guards over a corpus of varied dictation (numbers,
// addresses, quotes, lists, French, mixed Chinese), compared with what they
// gave when the stored outputs were written. Any change to a rule's meaning
// shows here as a difference; a rewrite for speed must leave none.
// VORLENTIC_WRITE_DICTATION_OUTPUTS=1 writes the stored outputs afresh.
#include "cleanup/rules/LocalCleanup.h"
#include "cleanup/verification/RewriteVerification.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/MeaningGuard.h"
#include "textrules/MixedLanguageGuard.h"
#include "textrules/NearVerbatim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString readText(const char* path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// One line per value: line breaks and backslashes escaped.
QString escaped(const QString& value)
{
    QString out = value;
    out.replace(u'\\', u"\\\\"_s);
    out.replace(u'\n', u"\\n"_s);
    return out;
}

QString flag(bool value)
{
    return value ? u"yes"_s : u"no"_s;
}

QString ranges(const std::vector<Regex::Range>& list)
{
    QStringList out;
    for (const auto& r : list)
        out << u"%1+%2"_s.arg(r.start).arg(r.length);
    return out.join(u' ');
}

QString nearVerbatimTokens(const QString& text)
{
    auto tokens = NearVerbatim::tokens(text);
    NearVerbatim::markFree(tokens, text);
    QStringList out;
    for (const auto& t : tokens)
        out << t.text + (t.free ? u"*"_s : QString()) + u"@%1"_s.arg(t.range.start);
    return out.join(u' ');
}

// Rewrites a checker must judge besides the plain light cleanup: a word
// dropped, a comma turned into a question, a number changed.
QStringList variants(const QString& cleaned)
{
    QStringList out{cleaned};
    QStringList words = cleaned.split(u' ');
    if (words.size() > 2) {
        words.removeAt(words.size() / 2);
        out << words.join(u' ');
    }
    if (const qsizetype comma = cleaned.indexOf(u','); comma >= 0)
        out << QString(cleaned).replace(comma, 1, u"?"_s);
    for (qsizetype i = 0; i < cleaned.size(); ++i) {
        if (cleaned[i].isDigit() && cleaned[i].unicode() < 0x80) {
            out << QString(cleaned).replace(i, 1, cleaned[i] == u'7' ? u"8"_s : u"7"_s);
            break;
        }
    }
    return out;
}

void describe(QStringList& out, const QString& raw)
{
    const std::optional<QStringList> english{{u"en"_s}};
    const std::optional<QStringList> several{{u"en"_s, u"fr"_s, u"zh"_s}};
    const auto add = [&](const QString& key, const QString& value) { out << key + u": "_s + escaped(value); };
    out << u"== "_s + escaped(raw);
    const QString light = LocalCleanup::light(raw, true);
    add(u"light"_s, light);
    add(u"light literal"_s, LocalCleanup::light(raw, false, false, true, english));
    add(u"fallback"_s, LocalCleanup::fullRewriteFallback(raw, true, AppCategory::email, several));
    add(u"normalize"_s, LocalCleanup::normalize(raw, true));
    add(u"presentation"_s, LocalCleanup::presentation(raw, false));
    add(u"literals"_s, ranges(DictationPunctuation::literalRanges(raw)));
    add(u"prose"_s, DictationPunctuation::proseWithoutLiterals(raw));
    add(u"addresses"_s, DictationPunctuation::formatSpokenAddresses(raw));
    add(u"flags"_s,
        QStringList{flag(LocalCleanup::looksFrench(raw)), flag(LocalCleanup::hasAdjacentRepeat(raw)),
                    flag(LocalCleanup::hasIMeanMarker(raw)), flag(LocalCleanup::isShort(raw)),
                    flag(LocalCleanup::isEmptyOrHesitationOnly(raw, english)), flag(MixedLanguageGuard::isMixed(raw))}
            .join(u' '));
    add(u"tokens"_s, MeaningGuard::comparisonTokens(raw).join(u' '));
    add(u"explicit"_s, MeaningGuard::resolveExplicitCorrections(raw));
    add(u"values"_s, MeaningGuard::resolveValueCorrections(raw));
    add(u"near tokens"_s, nearVerbatimTokens(raw));
    add(u"numbers"_s, RewriteVerification::numericTokens(raw).join(u' '));
    for (const QString& output : variants(light)) {
        const auto verdict = MeaningGuard::evaluate(raw, output, 0.35, {});
        add(u"-> "_s, output);
        add(u"meaning"_s,
            u"%1 %2 %3 %4"_s.arg(flag(verdict.accepted))
                .arg(verdict.ratio, 0, 'f', 6)
                .arg(verdict.reason, flag(verdict.canVerifyFalseStart)));
        add(u"near"_s,
            QStringList{flag(NearVerbatim::matches(raw, output)),
                        flag(RewriteVerification::isNearVerbatim(raw, output, {}, std::nullopt)),
                        flag(RewriteVerification::isNearVerbatim(raw, output, {}, english)),
                        flag(RewriteVerification::isNearVerbatim(raw, output, {}, several))}
                .join(u' '));
        add(u"checks"_s,
            QStringList{RewriteVerification::basicCheckFailure(raw, output).value_or(u"-"_s),
                        flag(RewriteVerification::requiresLayoutVerification(raw, output)),
                        flag(DictationPunctuation::preservesLiterals(raw, output)),
                        flag(MixedLanguageGuard::preservesEnglishWords(raw, output)),
                        flag(MeaningGuard::keepsContentWords(raw, output))}
                .join(u' '));
    }
}

TEST(DictationCorpus, RulesAndGuardsGiveTheStoredOutputs)
{
    const QString corpus = readText(VORLENTIC_DICTATION_CORPUS);
    ASSERT_FALSE(corpus.isEmpty());
    QStringList lines = corpus.split(u'\n', Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& line : lines)
        describe(out, line);
    // The whole corpus as one dictation, and a few lines as paragraphs.
    describe(out, lines.join(u' '));
    describe(out, lines.mid(10, 8).join(u'\n'));
    // Spoken repairs of a word ("Anna, sorry, Hanna"), which the corpus
    // seldom says, with the characters outside ASCII around them.
    const QString repairsPath
        = QFileInfo(QString::fromUtf8(VORLENTIC_DICTATION_EXPECTED)).dir().filePath(u"spoken-repairs.txt"_s);
    const QString repairs = readText(repairsPath.toUtf8().constData());
    ASSERT_FALSE(repairs.isEmpty());
    for (const QString& line : repairs.split(u'\n', Qt::SkipEmptyParts))
        describe(out, line);
    const QString actual = out.join(u'\n') + u'\n';

    if (qEnvironmentVariableIsSet("VORLENTIC_WRITE_DICTATION_OUTPUTS")) {
        QFile file(QString::fromUtf8(VORLENTIC_DICTATION_EXPECTED));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.toUtf8());
        return;
    }
    const QStringList expected = readText(VORLENTIC_DICTATION_EXPECTED).split(u'\n');
    const QStringList got = actual.split(u'\n');
    ASSERT_GT(expected.size(), 1) << "no stored outputs";
    QString entry;
    for (qsizetype i = 0; i < std::max(expected.size(), got.size()); ++i) {
        const QString want = expected.value(i);
        const QString have = got.value(i);
        if (have.startsWith(u"== "_s))
            entry = have;
        ASSERT_EQ(have.toStdString(), want.toStdString()) << "line " << i + 1 << " of " << entry.toStdString();
    }
}

}
