#include "layout/LayoutIntent.h"
#include "layout/LayoutStructure.h"

#include "LayoutTestSupport.h"

using namespace LayoutStructure;

namespace {
// Spoken list cues a rebuild may drop; every other word must survive.
bool isCueWord(const QString& w)
{
    static const QSet<QString> cues{
        u"first"_s, u"second"_s, u"third"_s,  u"firstly"_s, u"secondly"_s, u"premièrement"_s, u"deuxièmement"_s,
        u"and"_s,   u"then"_s,   u"number"_s, u"one"_s,     u"two"_s,      u"the"_s,          u"is"_s,
        u"thing"_s, u"第"_s,     u"一"_s,     u"二"_s,      u"三"_s,       u"首先"_s,         u"其次"_s};
    return cues.contains(w);
}

// The words of the result are those of the accepted text, in order, with
// only spoken cue words taken out; a result that is not a fix is the
// accepted text itself.
void expectConserved(const QString& accepted, const LayoutStructure::Result& result)
{
    if (!result.check.slug().startsWith(u"fixed:"_s)) {
        EXPECT_EQ(result.text, accepted);
        return;
    }
    // List markers are layout, not words.
    const auto words = [](const QString& text) {
        QStringList out;
        for (const QString& line : text.split(u'\n')) {
            const auto m = marker(line);
            for (const auto& t : wordTokens(line.mid(m ? m->length : 0)))
                out << t.text.toLower();
        }
        return out;
    };
    const QStringList before = words(accepted);
    const QStringList after = words(result.text);
    qsizetype j = 0;
    for (const QString& w : before) {
        if (j < after.size() && after[j] == w) {
            ++j;
        } else {
            EXPECT_TRUE(isCueWord(w)) << "dropped " << w.toStdString() << " from " << accepted.toStdString();
        }
    }
    EXPECT_EQ(j, after.size()) << "added words in " << result.text.toStdString();
    EXPECT_EQ(accepted.count(u'?') + accepted.count(u'？'), result.text.count(u'?') + result.text.count(u'？'));
}

class LayoutRepairTest : public LayoutTest {
protected:
    // The transcript is also the accepted text unless one is given.
    LayoutStructure::Result run(const QString& transcript, const std::optional<QString>& accepted = std::nullopt,
                                Target target = {}, const QStringList& dictionary = {})
    {
        const QString text = accepted.value_or(transcript);
        const auto intent = LayoutIntent::analyze(transcript);
        const auto result = apply(text, transcript, intent, target, dictionary);
        expectConserved(text, result);
        // A repaired or refused text passes a second run unchanged.
        if (result.text.contains(u'\n') || result.check.slug().startsWith(u"refused:"_s)) {
            EXPECT_EQ(apply(result.text, transcript, intent, target, dictionary).text, result.text);
        }
        return result;
    }
};

struct Repair {
    QString transcript;
    std::optional<QString> accepted;
    QString text;
    QString slug;
};

TEST_F(LayoutRepairTest, OneLineRewritesAreRebuilt)
{
    const std::vector<Repair> cases{
        {u"Check the logs. Update the docs. Restart the worker."_s, std::nullopt,
         u"- Check the logs.\n- Update the docs.\n- Restart the worker."_s, u"fixed:task"_s},
        {u"Like, check the logs. Update the docs. Restart the worker."_s, std::nullopt,
         u"- Like, check the logs.\n- Update the docs.\n- Restart the worker."_s, u"fixed:task"_s},
        {u"I need two things. First, check the invoice. Second, send the receipt."_s, std::nullopt,
         u"I need two things:\n1. Check the invoice.\n2. Send the receipt."_s, u"fixed:ordinal"_s},
        {u"First, check the invoice. Second, send the receipt."_s, std::nullopt,
         u"1. Check the invoice.\n2. Send the receipt."_s, u"fixed:ordinal"_s},
        // A spoken address the rewrite wrote out is the same literal.
        {u"First, email john at example dot com. Second, send the receipt."_s,
         u"First, email john@example.com. Second, send the receipt."_s,
         u"1. Email john@example.com.\n2. Send the receipt."_s, u"fixed:ordinal"_s},
        {u"First, update the export. It must support CSV. Can you keep PDF too? Second, fix the login."_s, std::nullopt,
         u"1. Update the export. It must support CSV. Can you keep PDF too?\n2. Fix the login."_s, u"fixed:ordinal"_s},
        {u"First check the title, second update the footer, and third check the logo."_s, std::nullopt,
         u"1. Check the title\n2. Update the footer\n3. Check the logo."_s, u"fixed:ordinal"_s},
        {u"J'ai deux affaires. Premièrement, peux-tu vérifier la facture? Deuxièmement, vérifie le reçu."_s,
         u"J’ai deux affaires. Premièrement, peux-tu vérifier la facture? Deuxièmement, vérifie le reçu."_s,
         u"J’ai deux affaires :\n1. Peux-tu vérifier la facture?\n2. Vérifie le reçu."_s, u"fixed:ordinal"_s},
        {u"我有三件事。第一，改 slides。第二，修 login。第三，发给团队。哦对了，明天之前发。"_s, std::nullopt,
         u"我有三件事：\n1. 改 slides。\n2. 修 login。\n3. 发给团队。\n\n哦对了，明天之前发。"_s, u"fixed:ordinal"_s},
    };
    for (const auto& c : cases) {
        const auto r = run(c.transcript, c.accepted);
        EXPECT_EQ(r.text, c.text) << c.transcript.toStdString();
        EXPECT_EQ(r.check.slug(), c.slug) << c.transcript.toStdString();
    }
}

TEST_F(LayoutRepairTest, RefusalsKeepTheAcceptedText)
{
    const std::vector<Repair> cases{
        {u"I have two questions. Can you check the logs? Is the build green?"_s,
         std::nullopt,
         {},
         u"notApplicable:counted"_s},
        {u"I need two changes. First, check the title. Second, update the footer. The footer also needs a date."_s,
         std::nullopt,
         {},
         u"refused:trailing"_s},
        {u"It went well. First, send the deck. Second, book the room."_s, std::nullopt, {}, u"refused:intro"_s},
        {u"I need two things. First, check the invoice. Second, send the receipt."_s,
         u"I need two things. Check the invoice. Second, send the receipt."_s,
         {},
         u"refused:count"_s},
        {u"Check the logs. Update the docs. Restart the worker."_s,
         u"Review the logs. Update the docs. Restart the worker."_s,
         {},
         u"refused:count"_s},
        {u"Check the logs. Update the docs. Restart the worker."_s,
         u"Check the logs and update the docs. Restart it."_s,
         {},
         u"refused:count"_s},
        {u"First, the build is green. Second, the docs are done."_s, std::nullopt, {}, u"notApplicable"_s},
        {u"First we tried caching. Second we tried a bigger instance."_s, std::nullopt, {}, u"notApplicable"_s},
        {u""_s, std::nullopt, {}, u"notApplicable"_s},
    };
    for (const auto& c : cases) {
        const auto r = run(c.transcript, c.accepted);
        EXPECT_EQ(r.text, c.accepted.value_or(c.transcript)) << c.transcript.toStdString();
        EXPECT_EQ(r.check.slug(), c.slug) << c.transcript.toStdString();
    }
}

TEST_F(LayoutRepairTest, CapitalisationKeepsNamesToolsAndTerms)
{
    const QString transcript = u"First, check the invoice. Second, velto needs a restart."_s;
    EXPECT_EQ(run(transcript, std::nullopt, {}, {u"Velto"_s}).text,
              u"1. Check the invoice.\n2. velto needs a restart."_s);
    EXPECT_EQ(run(transcript).text, u"1. Check the invoice.\n2. Velto needs a restart."_s);
    EXPECT_EQ(run(u"First, check the invoice. Second, send the receipt."_s, std::nullopt, {.assistant = true}).text,
              u"1. check the invoice.\n2. send the receipt."_s);

    const Context ctx;
    const std::vector<std::pair<QString, QString>> words{
        {u"npm install it"_s, u"npm install it"_s},
        {u"iPhone first"_s, u"iPhone first"_s},
        {u"x86 builds"_s, u"x86 builds"_s},
        {u"ls the dir"_s, u"ls the dir"_s},
        {u"the docs"_s, u"The docs"_s},
        {u"éditer le texte"_s, u"Éditer le texte"_s},
        {u"改 slides"_s, u"改 slides"_s},
        {u"`make` it"_s, u"`make` it"_s},
    };
    for (const auto& [in, out] : words)
        EXPECT_EQ(capitalized(in, 0, in, ctx), out) << in.toStdString();
    EXPECT_EQ(capitalized(u"readme"_s, 1, u"\"readme\""_s, ctx), u"readme"_s);
}

TEST_F(LayoutRepairTest, LaidOutTextsAreValidated)
{
    const QString ordinal = u"I need two things. First, check the invoice. Second, send the receipt."_s;
    const QString noIntro = u"First, check the invoice. Second, send the receipt."_s;
    const QString counted = u"I need two changes. Fix the title. Update the footer. By the way, ship it Monday."_s;
    const std::vector<Repair> cases{
        {ordinal, u"I need two things:\n1. Check the invoice.\n2. Send the receipt."_s, {}, u"valid"_s},
        {ordinal,
         u"Here's the plan:\nI need two things:\n1. Check the invoice.\n2. Send the receipt."_s,
         {},
         u"mismatch:introAdded"_s},
        {noIntro, u"Tasks:\n1. Check the invoice.\n2. Send the receipt."_s, {}, u"mismatch:introAdded"_s},
        {noIntro, u"Tasks:\n1. Check the invoice."_s, {}, u"mismatch:itemCount"_s},
        {noIntro, u"1. Check the invoice.\n3. Send the receipt."_s, {}, u"mismatch:numbering"_s},
        {noIntro, u"1. Check the invoice.\n- Send the receipt."_s, {}, u"mismatch:numbering"_s},
        {noIntro, u"Check the invoice.\n\nSend the receipt."_s, {}, u"mismatch:itemCount"_s},
        {noIntro, u"- Check the invoice.\n\n- Send the receipt."_s, {}, u"mismatch:itemCount"_s},
        {noIntro, u"1. Check the invoice.\n2. Oh, and send the receipt."_s, {}, u"mismatch:afterthoughtAsItem"_s},
        {u"I need two changes. First, check the title. Second, update the footer. The footer also needs a date."_s,
         u"I need two changes:\n1. Check the title.\n2. Update the footer. The footer also needs a date."_s,
         {},
         u"valid"_s},
        {u"It is fine."_s, u"- One\n- Two"_s, {}, u"notApplicable"_s},
        {counted, u"I need two changes:\n- Fix the title.\n- Update the footer.\n- By the way, ship it Monday."_s,
         u"I need two changes:\n- Fix the title.\n- Update the footer.\n\nBy the way, ship it Monday."_s,
         u"fixed:detach"_s},
        {counted, u"I need two changes:\n1. Fix the title.\n2. Update the footer.\n3. By the way, ship it Monday."_s,
         u"I need two changes:\n1. Fix the title.\n2. Update the footer.\n\nBy the way, ship it Monday."_s,
         u"fixed:detach"_s},
        {counted,
         u"I need two changes:\n- Fix the title.\n- Update the footer.\n- By the way, update its date."_s,
         {},
         u"mismatch:afterthoughtAsItem"_s},
    };
    for (const auto& c : cases) {
        const auto r = run(c.transcript, c.accepted);
        EXPECT_EQ(r.text, c.text.isEmpty() ? *c.accepted : c.text) << c.accepted->toStdString();
        EXPECT_EQ(r.check.slug(), c.slug) << c.accepted->toStdString();
    }
}

TEST_F(LayoutRepairTest, Letters)
{
    const Target email{.letterLayout = true};
    const auto list
        = run(u"Hi Rowan, I need two changes. First, check the title. Second, update the footer. Thanks, Bram."_s,
              std::nullopt, email);
    EXPECT_EQ(list.text,
              u"Hi Rowan,\n\nI need two changes:\n1. Check the title.\n2. Update the footer.\n\nThanks,\nBram."_s);
    EXPECT_EQ(list.check, Check::fixed(Fix::letter));

    const auto plain = run(u"Hi Tamsin, the deck is attached. Thanks, Bram."_s, std::nullopt, email);
    EXPECT_EQ(plain.text, u"Hi Tamsin,\n\nThe deck is attached.\n\nThanks,\nBram."_s);
    EXPECT_EQ(plain.check, Check::fixed(Fix::letter));
    EXPECT_EQ(run(u"Hi Tamsin, the deck is attached. Thanks, Bram."_s).check, Check::notApplicable());
    EXPECT_EQ(run(u"Hi Tamsin, the deck is attached. Thanks Bram."_s, std::nullopt, email).check,
              Check::refused(Refusal::intro));

    const QString transcript
        = u"Hi Rowan, I need two changes. First, check the title. Second, update the footer. Thanks, Bram."_s;
    const auto body = run(
        transcript,
        u"Hi Rowan,\n\nI need two changes. First, check the title. Second, update the footer.\n\nThanks,\nBram."_s,
        email);
    EXPECT_EQ(body.text, list.text);
    EXPECT_EQ(body.check, Check::fixed(Fix::ordinal));
    const QString twoBodyLines
        = u"Hi Rowan,\n\nI need two changes.\nFirst, check the title. Second, update the footer.\n\nThanks,\nBram."_s;
    EXPECT_EQ(run(transcript, twoBodyLines, email).text, twoBodyLines);
}

TEST_F(LayoutRepairTest, RewriteGuardsRefuseTheRepair)
{
    // Each accepted text would be rebuilt as a list, but the rebuilt list
    // fails one of the rewrite's checks against what was said.
    const std::vector<Repair> cases{
        {u"First, check invoice 42. Second, send the receipt."_s,
         u"First, check invoice 43. Second, send the receipt."_s,
         {},
         u"refused:basic"_s},
        {u"First, check `config.json`. Second, send the receipt."_s,
         u"First, check the config. Second, send the receipt."_s,
         {},
         u"refused:basic"_s},
        {u"First, check the invoice before lunch. Second, send the receipt."_s, std::nullopt, {}, u"refused:scope"_s},
        {u"First, check the invoice. Second, only send the receipt if it is paid."_s,
         std::nullopt,
         {},
         u"refused:scope"_s},
    };
    for (const Repair& c : cases) {
        const auto r = run(c.transcript, c.accepted);
        EXPECT_EQ(r.check.slug(), c.slug) << c.transcript.toStdString() << " -> " << r.text.toStdString();
    }
}

TEST_F(LayoutRepairTest, TokenConservation)
{
    const QString accepted = u"First, check the invoice."_s;
    const std::vector<Regex::Range> ordinal{{0, 7}};
    EXPECT_TRUE(conservesTokens(accepted, ordinal, u"1. Check the invoice."_s));
    EXPECT_FALSE(conservesTokens(accepted, {}, u"1. Check the invoice."_s));
    EXPECT_FALSE(conservesTokens(accepted, ordinal, u"1. Check The invoice."_s));
    EXPECT_FALSE(conservesTokens(accepted, ordinal, u"1. Check invoice."_s));
    EXPECT_FALSE(conservesTokens(accepted, ordinal, u"1. Check the new invoice."_s));
    EXPECT_FALSE(conservesTokens(u"Is it done?"_s, {}, u"- Is it done."_s));
    EXPECT_FALSE(conservesTokens(u"Check the first time."_s, {{10, 6}}, u"- Check the time."_s));
    EXPECT_TRUE(conservesTokens(u"check it."_s, {}, u"- Check it."_s));
}

TEST_F(LayoutRepairTest, ShapesColonsAndSlices)
{
    EXPECT_TRUE(hasListShape(u"Intro:\n1. A\n2. B\n\nAfter."_s, 2, true));
    EXPECT_FALSE(hasListShape(u"1. A\n\n2. B"_s, 2, true));
    EXPECT_FALSE(hasListShape(u"1. A\n3. B"_s, 2, true));
    EXPECT_FALSE(hasListShape(u"- A\n- B"_s, 2, true));
    EXPECT_TRUE(hasListShape(u"- A\n- B"_s, 2, false));
    EXPECT_FALSE(hasListShape(u"- A\n- Oh, and B"_s, 2, false));
    EXPECT_FALSE(hasListShape(u""_s, 0, false));

    using LayoutIntent::Script;
    EXPECT_EQ(withColon(u"I need two things."_s, Script::latin), u"I need two things:"_s);
    EXPECT_EQ(withColon(u"J'ai deux affaires."_s, Script::french), u"J'ai deux affaires :"_s);
    EXPECT_EQ(withColon(u"我有三件事。"_s, Script::cjk), u"我有三件事："_s);
    EXPECT_EQ(withColon(u"Here:"_s, Script::latin), u"Here:"_s);
    EXPECT_EQ(withColon(u"Right?"_s, Script::latin), std::nullopt);
    EXPECT_EQ(withColon(u""_s, Script::latin), std::nullopt);

    const QString source = u"Go. And second, update it."_s;
    const Slice s = slice({4, 22}, {{4, 4}, {8, 8}}, source);
    EXPECT_EQ(s.text, u"update it."_s);
    EXPECT_EQ(s.start, 16);
}

TEST_F(LayoutRepairTest, BadInputNeverBreaksTheText)
{
    QString items;
    for (int i = 0; i < 500; ++i)
        items += u"Check item %1. "_s.arg(i);
    QString longSentence;
    while (longSentence.size() < 20000)
        longSentence += u"first check this, "_s;
    for (const QString& text :
         {items, longSentence, u"1. 2. 2. 4."_s, u"42 17 9."_s, u"Hi Anna, Thanks, Ben"_s,
          u"First, 检查 the logs，second, update 文档。"_s, u"He said \"she said 'first, go'\"."_s})
        run(text);
}

class NumberedNearVerbatimTest : public LayoutTest {
protected:
    bool accepts(const QString& source, const QString& candidate)
    {
        return acceptsNumberedNearVerbatim(source, candidate, LayoutIntent::analyze(source), std::nullopt);
    }
};

TEST_F(NumberedNearVerbatimTest, NumbersStandWhereOrdinalsWereSaid)
{
    EXPECT_TRUE(accepts(
        u"We need three fixes. First, bump the timeout to 30 seconds. Second, don't retry on 404. Third, log the request ID."_s,
        u"We need three fixes:\n1. Bump the timeout to 30 seconds.\n2. Don't retry on 404.\n3. Log the request ID."_s));
    EXPECT_TRUE(accepts(u"First, rename the branch. Second, push it to origin."_s,
                        u"1. Rename the branch.\n2. Push it to origin."_s));
    EXPECT_TRUE(accepts(u"Um, first, rename the branch. Second, push it to origin."_s,
                        u"1. Rename the branch.\n2. Push it to origin."_s));
    EXPECT_FALSE(accepts(u"First, rename the branch. Second, send the receipt."_s,
                         u"1. Rename the branch.\n2. Send the budget."_s));
    EXPECT_FALSE(accepts(u"First, rename the branch. Second, push it to origin."_s,
                         u"1. Rename the branch.\n3. Push it to origin."_s));
    EXPECT_FALSE(accepts(u"First, rename the branch. Second, push it to origin."_s,
                         u"1. Rename the branch.\n2. Push it to origin.\n3. Done."_s));
    EXPECT_FALSE(accepts(u"First, rename the branch. Second, push it to origin."_s,
                         u"1. Rename the\n2. branch. Push it to origin."_s));
    EXPECT_FALSE(accepts(u"First rename the branch, second push it to origin."_s,
                         u"1. Rename the branch,\n2. Push it to origin."_s));
    EXPECT_FALSE(accepts(u"The first one is, rename the branch. The second one is, push it."_s,
                         u"1. Rename the branch.\n2. Push it."_s));
    EXPECT_FALSE(accepts(u"First, rename the branch."_s, u"1. Rename the branch."_s));
}
}
