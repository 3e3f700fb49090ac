#include "cleanup/verification/RewriteVerification.h"

#include "support/TextTestPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace RewriteVerification;

namespace {

struct Pair {
    QString raw;
    QString rewritten;
    std::optional<QString> failure;
};

TEST(RewriteVerificationTest, BasicChecksTable)
{
    const Pair pairs[] = {
        {u"um, uh"_s, u"  \n "_s, std::nullopt},
        {u"call me"_s, u"  \n "_s, u"empty"_s},
        {u"meet at 3 pm"_s, u"Meet at 3:00 PM."_s, std::nullopt},
        {u"meet at 3 pm"_s, u"Meet at 3:30 PM."_s, u"numbers"_s},
        {u"I need twenty copies"_s, u"I need 20 copies."_s, std::nullopt},
        {u"I need twenty copies"_s, u"I need 25 copies."_s, u"numbers"_s},
        {u"we need 12 chairs"_s, u"We need 15 chairs."_s, u"numbers"_s},
        {u"book 4, no, 5 rooms"_s, u"Book 5 rooms."_s, std::nullopt},
        {u"first the docs second the tests third the notes"_s, u"1. The docs\n2. The tests\n3. The notes"_s,
         std::nullopt},
        {u"first the docs second the tests third the notes"_s, u"1. The docs\n3. The tests\n4. The notes"_s,
         u"numbers"_s},
        {u"see [notes]"_s, u"See [notes]."_s, std::nullopt},
        {u"see [notes]"_s, u"See [notes] [final]."_s, u"brackets"_s},
        {u"see the notes"_s, u"See the notes (final)."_s, std::nullopt},
        {u"write to anna@example.com about 12 chairs"_s, u"Write to ana@example.com about 15 chairs."_s, u"email"_s},
        {u"run `make test` now"_s, u"Run make now."_s, u"literal"_s},
        {u"我们明天用 Docker 部署"_s, u"我们明天用容器部署。"_s, u"mixed"_s},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(basicCheckFailure(p.raw, p.rewritten), p.failure) << (p.raw + u" -> "_s + p.rewritten).toStdString();
        EXPECT_EQ(passesBasicChecks(p.raw, p.rewritten), !p.failure);
    }
}

TEST(RewriteVerificationTest, NumberReadings)
{
    EXPECT_EQ(numericTokens(u"at 3:30 p.m. and 3 pm, 1,000 and 2024-01-01"_s),
              (QStringList{u"1,000"_s, u"2024-01-01"_s, u"3"_s, u"3:30"_s}));
    const auto d = numberDifferences(u"we need 12 chairs"_s, u"We need 15 chairs."_s);
    EXPECT_EQ(d.missing, QStringList{u"12"_s});
    EXPECT_EQ(d.added, QStringList{u"15"_s});
    EXPECT_EQ(addedBrackets(u"see [notes]"_s, u"See [notes] [final]."_s), (QStringList{u"["_s, u"]"_s}));

    const QString list = u"1. Draft\n2. Review"_s;
    EXPECT_TRUE(onlyUnspokenListNumbersDiffer(u"draft it and review it"_s, list));
    EXPECT_FALSE(onlyUnspokenListNumbersDiffer(u"step two is draft step three is review"_s, list));
    EXPECT_FALSE(onlyUnspokenListNumbersDiffer(u"and the second thing is draft then review"_s, list));
    EXPECT_FALSE(onlyUnspokenListNumbersDiffer(u"draft it and review it"_s, u"1. Draft\n3. Review"_s));
}

struct LayoutCase {
    QString raw;
    QString rewritten;
    bool needsCheck;
};

TEST(RewriteVerificationTest, LayoutScopeTable)
{
    const LayoutCase cases[] = {
        {u"send the logs and restart the server"_s, u"- send the logs\n- restart the server"_s, false},
        {u"call support if the build fails send the logs and restart the server"_s,
         u"Call support if the build fails:\n- send the logs\n- restart the server"_s, true},
        {u"we do not ship on Friday. The release needs three things. Tests. Docs. Notes."_s,
         u"We do not ship on Friday. The release needs three things.\n- Tests.\n- Docs.\n- Notes."_s, false},
        {u"we do not ship on Friday. The release needs three things. Tests. Docs. Notes."_s,
         u"We do not ship\n- on Friday. The release needs three things. Tests. Docs. Notes."_s, true},
        {u"only if:\n- tests pass\n- docs done"_s, u"only if:\n- tests pass\n- docs done"_s, false},
        {u"only if:\n- tests pass\n- docs done"_s, u"only if tests pass:\n- docs done"_s, true},
        {u"do not open site.example.com now please"_s, u"Do not open site.\n- example.com now please"_s, true},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(requiresLayoutVerification(c.raw, c.rewritten), c.needsCheck)
            << (c.raw + u" -> "_s + c.rewritten).toStdString();
}

// Where a list line may start when only a negation is in play: exactly at a
// word position where one of the speaker's sentences began. The positions
// count words from the start, skipping hesitation sounds, across every kind
// of sentence end.
TEST(RewriteVerificationTest, LayoutScopeAtSentenceBoundaries)
{
    const LayoutCase cases[] = {
        // Hesitation sounds do not shift the positions.
        {u"um we do not ship today. uh tests pass. docs done."_s,
         u"We do not ship today.\n- Tests pass.\n- Docs done."_s, false},
        {u"um we do not ship today. uh tests pass. docs done."_s,
         u"We do not ship today. Tests\n- pass.\n- Docs done."_s, true},
        // A Latin mark ends a sentence only before a space or at the end.
        {u"we are not there yet!really done"_s, u"We are not there yet!\n- really done"_s, true},
        {u"we are not there yet! really done"_s, u"We are not there yet!\n- really done"_s, false},
        {u"we never ship on friday; tests first"_s, u"We never ship on Friday;\n- tests first"_s, false},
        // Full-width marks and line breaks end one wherever they stand.
        {u"我们不去。明天再说"_s, u"我们不去。\n- 明天再说"_s, false},
        {u"我们不去。明天再说"_s, u"我们不\n- 去。明天再说"_s, true},
        {u"we do not ship\ntests first"_s, u"We do not ship\n- tests first"_s, false},
        {u"we do not ship\ntests first"_s, u"We do not\n- ship tests first"_s, true},
        // Characters of several code units before and after the mark.
        {u"we do not want cafe\u0301. tests now 👍🏽. docs later"_s,
         u"We do not want café.\n- tests now 👍🏽.\n- docs later"_s, false},
        {u"we do not want cafe\u0301. tests now 👍🏽. docs later"_s,
         u"We do not want café.\n- tests\n- now 👍🏽. docs later"_s, true},
        // A mark inside a literal ends nothing.
        {u"do not say \"wait. go\" today. tests now"_s, u"Do not say \"wait.\n- go\" today.\n- tests now"_s, true},
        {u"do not say \"wait. go\" today. tests now"_s, u"Do not say \"wait. go\" today.\n- tests now"_s, false},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(requiresLayoutVerification(c.raw, c.rewritten), c.needsCheck)
            << (c.raw + u" -> "_s + c.rewritten).toStdString();

    // Many sentences: every list line at a sentence start passes; one moved
    // by a word anywhere in the text needs the check.
    QString raw;
    QString rewritten;
    for (int i = 0; i < 400; ++i) {
        raw += u"um we do not ship part %1 yet. "_s.arg(i);
        rewritten += u"\n- We do not ship part %1 yet."_s.arg(i);
    }
    EXPECT_FALSE(requiresLayoutVerification(raw, rewritten));
    for (const int moved : {0, 1, 200, 399}) {
        QString shifted = rewritten;
        const QString line = u"\n- We do not ship part %1 yet."_s.arg(moved);
        shifted.replace(line, u"\nWe\n- do not ship part %1 yet."_s.arg(moved));
        EXPECT_TRUE(requiresLayoutVerification(raw, shifted)) << moved;
    }
}

TEST(RewriteVerificationTest, NearVerbatimTable)
{
    const QStringList english{u"en"_s};
    EXPECT_TRUE(isNearVerbatim(u"um we ship the build today"_s, u"We ship the build today."_s, {}, english));
    EXPECT_FALSE(isNearVerbatim(u"can you send it today"_s, u"Can you send it today?"_s, {}, english));
    EXPECT_TRUE(isNearVerbatim(u"can you send it today"_s, u"Can you send it today?"_s, {}, std::nullopt));
    EXPECT_FALSE(isNearVerbatim(u"we need 12 chairs"_s, u"We need 15 chairs."_s, {}, english));
    EXPECT_FALSE(isNearVerbatim(u"we ship the build today"_s, u"The team ships nothing tomorrow."_s, {}, english));
    EXPECT_FALSE(isNearVerbatim(u"call support if the build fails send the logs and restart the server"_s,
                                u"Call support if the build fails:\n- send the logs\n- restart the server"_s, {},
                                english));
    const QList<Replacement> rules{Replacement{u"r1"_s, u"vee el"_s, u"VL"_s}};
    EXPECT_TRUE(isNearVerbatim(u"we ship vee el today"_s, u"We ship VL today."_s, rules, english));
    // What each question asks about: the words before its mark.
    EXPECT_TRUE(isNearVerbatim(u"is it ready? we ship today"_s, u"Is it ready? We ship today."_s, {}, english));
    EXPECT_FALSE(isNearVerbatim(u"is it ready we ship today?"_s, u"Is it ready? We ship today."_s, {}, english));
    // A clock time said across the mark reads "p" before it, "pm" after.
    EXPECT_FALSE(isNearVerbatim(u"we meet at 5 p? m"_s, u"We meet at 5 pm?"_s, {}, english));
    EXPECT_TRUE(isNearVerbatim(u"we meet at 5 p? m ok"_s, u"We meet at 5 p? M ok"_s, {}, english));
}

struct StickyCase {
    QString raw;
    QString rewritten;
    QStringList labels;
    QStringList spoken;
};

TEST(RewriteVerificationTest, StickyWordsTable)
{
    const StickyCase cases[] = {
        {u"I don't want the blue one"_s, u"I want the blue one."_s, {u"negation"_s}, {u"don't"_s}},
        {u"That's not ready"_s, u"That is never ready."_s, {}, {}},
        {u"We never said that"_s, u"We said that."_s, {}, {}},
        {u"I think we should wait"_s, u"We should wait, I believe."_s, {}, {}},
        {u"I think we should wait"_s, u"We should wait."_s, {u"hedge"_s}, {u"I think"_s}},
        {u"maybe we go, honestly I am tired"_s,
         u"We go. I am tired."_s,
         {u"hedge"_s, u"hedge"_s},
         {u"maybe"_s, u"honestly"_s}},
        {u"Okay, I'll call her then."_s, u"I'll call her."_s, {u"reply"_s}, {u"Okay"_s}},
        {u"Okay, I'll call her then."_s, u"Sure, I'll call her."_s, {}, {}},
        {u"open https://example.com/only/not now"_s, u"Open https://example.com/only/not now."_s, {}, {}},
        {u"we sold twenty five percent more"_s,
         u"We sold 25 percent more."_s,
         {u"number"_s},
         {u"twenty five percent"_s}},
        {u"we need a hundred chairs"_s, u"We need 100 chairs."_s, {u"number"_s}, {u"a hundred"_s}},
        {u"we need ten chairs"_s, u"We need 10 chairs."_s, {}, {}},
        {u"we need 12 chairs"_s, u"We need 12 chairs."_s, {}, {}},
        {u"the weather is fine today"_s, QString(), {}, {}},
        {u"please also send it"_s, QString(), {u"also"_s, u"please"_s}, {u"also"_s, u"please"_s}},
    };
    for (const StickyCase& c : cases) {
        QStringList labels, spoken;
        for (const auto& w : missingStickyWords(c.raw, c.rewritten)) {
            labels.append(w.label);
            spoken.append(w.spoken);
        }
        EXPECT_EQ(labels, c.labels) << (c.raw + u" -> "_s + c.rewritten).toStdString();
        EXPECT_EQ(spoken, c.spoken) << (c.raw + u" -> "_s + c.rewritten).toStdString();
    }
}

TEST(RewriteVerificationTest, StickyContexts)
{
    const auto negation = missingStickyWords(u"I don't want the blue one"_s, u"I want the blue one."_s);
    ASSERT_EQ(negation.size(), 1);
    EXPECT_EQ(negation.first().contexts, QStringList{u"I don't want the blue one"_s});

    const auto repeated = missingStickyWords(
        u"We also ship. We also ship. We also test. We also write the long release notes for everyone here today."_s,
        u"We ship and test."_s);
    ASSERT_EQ(repeated.size(), 1);
    EXPECT_EQ(repeated.first().contexts, (QStringList{u"We also ship"_s, u"We also test"_s}));
    EXPECT_EQ(
        spokenContext(u"one two three four five six seven eight nine ten eleven twelve thirteen"_s, {28, 5}, 5, 6),
        u"two three four five six seven eight nine ten eleven twelve thirteen"_s);
    EXPECT_EQ(spokenContext(u"abc"_s, {2, 5}, 5, 6), QString());
}

TEST(RewriteVerificationTest, ClauseWordsAndSqueezed)
{
    EXPECT_EQ(clauseWords(u"the main issue is the budget"_s), (QStringList{u"main"_s, u"issue"_s, u"budget"_s}));
    EXPECT_EQ(squeezed(u"ＡＢＣ！ Ｄ-1"_s), u"abcd1"_s);
    EXPECT_FALSE(phrasePattern(u"  "_s));
    ASSERT_TRUE(phrasePattern(u"don't stop"_s));
    EXPECT_TRUE(phrasePattern(u"don't stop"_s)->contains(u"I DON’T,  stop now"_s));
    EXPECT_FALSE(phrasePattern(u"don't stop"_s)->contains(u"I don't stopped"_s));
}

struct FrenchCase {
    QString raw;
    QString rewritten;
    std::optional<QString> fixed;
};

TEST(RewriteVerificationTest, FrenchRegisterTable)
{
    const QString raw = u"c'est pas clair pour nous, on sait pas"_s;
    EXPECT_TRUE(isFrench(raw));
    EXPECT_FALSE(isFrench(u"we do not know it yet"_s));
    EXPECT_EQ(registerProblem(raw, u"Ce n'est pas clair pour nous, on ne sait pas."_s),
              u"tone: \"ne\" added to a negation the speaker said without it: \"c'est pas clair pour nous\", "
              "\"on sait pas\" must stay as said"_s);
    EXPECT_EQ(registerProblem(raw, u"C'est pas clair pour nous, on sait pas."_s), std::nullopt);
    EXPECT_EQ(registerProblem(u"we do not know"_s, u"We do not know."_s), std::nullopt);

    const FrenchCase cases[] = {
        {raw, u"Ce n'est pas clair pour nous, on ne sait pas."_s, u"C'est pas clair pour nous, on sait pas."_s},
        {u"je sais pas pour nous c'est bon"_s, u"Je ne sais pas, pour nous c'est bon."_s,
         u"Je sais pas, pour nous c'est bon."_s},
        {u"ne t'inquiète pas je suis là pour toi c'est bon"_s, u"Ne t'inquiète pas, je suis là pour toi, c'est bon."_s,
         std::nullopt},
        {u"t'inquiète pas je suis là pour toi c'est bon"_s, u"Ne t'inquiète pas, je suis là pour toi, c'est bon."_s,
         u"T'inquiète pas, je suis là pour toi, c'est bon."_s},
        {u"j'ai pas le temps pour ça c'est trop"_s, u"Je n'ai pas le temps pour ça, c'est trop."_s,
         u"J'ai pas le temps pour ça, c'est trop."_s},
        {u"il a pas le temps pour nous c'est dommage"_s, u"Il n'a pas le temps pour nous, c'est dommage."_s,
         u"Il a pas le temps pour nous, c'est dommage."_s},
        {u"je ne sais pas pour nous"_s, u"Je ne sais pas pour nous."_s, std::nullopt},
        {u"we need the ne corner on the map for the demo"_s, u"We need the NE corner on the map for the demo."_s,
         std::nullopt},
        {u"je sais pas, j'ai pas reçu le mail pour la réunion, c'est pas normal"_s,
         u"Je sais pas. Je n'ai pas reçu le mail pour la réunion, c'est pas normal."_s,
         u"Je sais pas. J'ai pas reçu le mail pour la réunion, c'est pas normal."_s},
        {u"c'est pas pour nous, on dit n'importe quoi"_s, u"Ce n'est pas pour nous, on dit n'importe quoi."_s,
         u"C'est pas pour nous, on dit n'importe quoi."_s},
    };
    for (const FrenchCase& c : cases)
        EXPECT_EQ(withoutAddedNe(c.raw, c.rewritten), c.fixed) << c.rewritten.toStdString();
}

TEST(RewriteVerificationTest, VerifierReplies)
{
    for (const QString& pass : {u"pass"_s, u"Pass."_s, u"PASS!"_s, u"PASS。"_s})
        EXPECT_TRUE(isPass(pass)) << pass.toStdString();
    for (const QString& notPass : {u"PASS - looks good"_s, u"I think it is a PASS"_s})
        EXPECT_FALSE(isPass(notPass)) << notPass.toStdString();

    EXPECT_TRUE(isRetractedPass(u"FAIL: the number changed. Wait, the number is preserved.\nPASS"_s));
    EXPECT_FALSE(isRetractedPass(u"FAIL: the number changed. Wait, the number is preserved PASS"_s));
    EXPECT_FALSE(isRetractedPass(u"FAIL: the number was not preserved; wait. PASS"_s));
    EXPECT_FALSE(isRetractedPass(u"FAIL: the number changed. Wait, the number is preserved.\npass"_s));
    EXPECT_FALSE(isRetractedPass(u"PASS"_s));

    EXPECT_EQ(loggableReason(u"FAIL: the number was not preserved; wait. PASS"_s), u"number"_s);
    EXPECT_EQ(loggableReason(u"FAIL: the rewrite drops the negation"_s), u"dropped+negation"_s);
    EXPECT_EQ(loggableReason(u"FAIL: number changed"_s), u"number"_s);
    EXPECT_EQ(loggableReason(u"FAIL: changed"_s), u"changed"_s);
    EXPECT_EQ(loggableReason(u"FAIL: style"_s), u"other"_s);
    EXPECT_EQ(loggableReason(u"  "_s), u"unspecified"_s);
    EXPECT_EQ(loggableReason(u"FAIL: question dropped, tone and the order"_s), u"question+dropped+tone"_s);

    EXPECT_EQ(quotedSpans(u"missing point: «la page» and “the button”"_s),
              (QStringList{u"la page"_s, u"the button"_s}));
    EXPECT_TRUE(quotedSpans(u"\""_s + QString(201, u'a') + u"\""_s).isEmpty());
}

TEST(RewriteVerificationTest, VerifierMessageIsCompactAndSorted)
{
    EXPECT_EQ(verifierMessage(u"a/b"_s, u"é"_s, {}), QByteArray(R"({"original":"a\/b","rewrite":"é"})"));
    EXPECT_EQ(verifierMessage(u"x"_s, u"y"_s, {u"Vorl"_s}),
              QByteArray(R"({"original":"x","rewrite":"y","vocabulary":["Vorl"]})"));
}

TEST(RewriteVerificationTest, BadInputNeverCrashes)
{
    const QString longText = QString(u"we need twelve chairs and 3 tables, not four. "_s).repeated(1100).left(50000);
    const QString inputs[] = {
        QString(),
        longText,
        u"Nous ne savons pas pourquoi c'est pas prêt."_s,
        u"我们明天 3 点开会，不是四点。"_s,
        u"run ```rm -rf``` <b>now</b> {x} [y]"_s,
        u"\r\n\t\u2028"_s,
    };
    for (const QString& a : inputs)
        for (const QString& b : inputs) {
            (void)basicCheckFailure(a, b);
            (void)isNearVerbatim(a, b, {}, QStringList{u"en"_s});
            (void)missingStickyWords(a, b);
            (void)withoutAddedNe(a, b);
            (void)registerProblem(a, b);
            (void)requiresLayoutVerification(a, b);
        }
    EXPECT_EQ(basicCheckFailure(longText, longText), std::nullopt);
    EXPECT_EQ(basicCheckFailure(longText, longText.left(25000)), u"numbers"_s);
}

}
