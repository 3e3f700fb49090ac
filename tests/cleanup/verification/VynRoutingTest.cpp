#include "cleanup/verification/VynRouting.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QString clean = u"We ship the release on Friday. The notes are ready."_s;

CleanupContext fullContext()
{
    CleanupContext c;
    c.rewriteStyle = RewriteStyle::full;
    c.languages = QStringList{u"en"_s};
    return c;
}

struct Case {
    const char* name;
    QString source;
    std::function<void(CleanupContext&)> change;
    bool eligible;
};

TEST(VynRoutingTest, EligibilityTable)
{
    const auto none = [](CleanupContext&) {};
    const Case cases[] = {
        {"clean English section", clean, none, true},
        {"light rewrite", clean, [](CleanupContext& c) { c.rewriteStyle = RewriteStyle::light; }, false},
        {"continues a sentence", clean, [](CleanupContext& c) { c.continuesSentence = true; }, false},
        {"saved style", clean, [](CleanupContext& c) { c.rewritePromptOverride = u"Be terse."_s; }, false},
        {"blank saved style", clean, [](CleanupContext& c) { c.rewritePromptOverride = u" \n "_s; }, true},
        {"custom instructions", clean, [](CleanupContext& c) { c.customInstructions = u"Use British spelling."_s; },
         false},
        {"blank custom instructions", clean, [](CleanupContext& c) { c.customInstructions = u"  \n\t"_s; }, true},
        {"French sentence among English ones",
         u"We ship on Friday. Nous ne sommes pas du tout prêts pour la réunion de demain matin avec toute l'équipe "
         "et les clients. Thanks."_s,
         [](CleanupContext& c) {
             c.languages = QStringList{u"en"_s, u"fr"_s};
         },
         false},
        {"spoken list", u"First we ship the release. Second we write the notes."_s, none, false},
        {"self-correction", u"We ship on Friday, I mean Monday."_s, none, false},
        {"letter", u"Hi Anna,\n\nThe release ships on Friday.\n\nBest,\nTom"_s,
         [](CleanupContext& c) { c.appCategory = AppCategory::email; }, false},
        {"fillers", u"Um, we ship the release on Friday."_s, none, false},
        {"spoken command with commands off", u"We ship the release on Friday new line the notes are ready."_s,
         [](CleanupContext& c) { c.spokenCommands = false; }, false},
        {"no sentence punctuation", u"we ship the release on friday and the notes are ready too"_s, none, false},
        {"empty", QString(), none, false},
    };
    for (const Case& row : cases) {
        CleanupContext context = fullContext();
        row.change(context);
        EXPECT_EQ(VynRouting::eligible(row.source, context), row.eligible) << row.name;
    }
}
}
