// The key field's decisions: what a commit writes or checks, which status it
// leaves, and when a late answer is dropped.
#include "hub/settings/keys/KeyFieldModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString key16 = u"sk-abcdefghijklm"_s; // 16 characters
const QString otherKey = u"sk-proj-0123456789ABCDEF"_s;

KeyFieldModel loaded(const std::optional<QString>& stored)
{
    KeyFieldModel model;
    model.load(stored);
    return model;
}

}

TEST(KeyFieldModelTest, LoadShowsTheStoredKeyByItsEndingOnly)
{
    KeyFieldModel model = loaded(otherKey);
    EXPECT_EQ(model.text(), otherKey);
    EXPECT_EQ(model.status(), u"Saved \u00B7 ends with CDEF"_s);
    EXPECT_TRUE(model.statusOK());
    EXPECT_FALSE(model.draftChanged());
    EXPECT_FALSE(model.showsRequired(true));
    // Read once: a second load changes nothing.
    model.setText(u"typed"_s);
    model.load(std::nullopt);
    EXPECT_EQ(model.text(), u"typed"_s);
    EXPECT_EQ(model.savedValue(), otherKey);

    KeyFieldModel empty = loaded(std::nullopt);
    EXPECT_TRUE(empty.status().isEmpty());
    EXPECT_TRUE(empty.showsRequired(true));
    EXPECT_FALSE(empty.showsRequired(false));

    // A short key written by other means loads, but cannot be checked.
    KeyFieldModel shortKey = loaded(u"abc"_s);
    EXPECT_EQ(shortKey.status(), u"Saved \u00B7 ends with abc"_s);
    EXPECT_FALSE(shortKey.canVerify());
}

TEST(KeyFieldModelTest, CommitCleansTheDraftAndDecidesWhatToDo)
{
    using Plan = KeyFieldModel::CommitPlan;
    struct Case {
        const char* name;
        std::optional<QString> stored;
        QString draft;
        bool verify;
        QString commitTitle;
        bool canCommit;
        Plan plan;
        QString status; // after the commit, before any answer
        QString text;
    };
    const QString saved = u"Saved \u00B7 ends with CDEF"_s;
    const Case cases[] = {
        {"pasted with spaces and a line break", std::nullopt, u"  sk-abc defghij\nklm \n"_s, false, u"Save"_s, true,
         Plan{.write = key16, .verify = std::nullopt}, QString(), key16},
        {"fifteen characters are refused", std::nullopt, key16.chopped(1), false, u"Save"_s, true,
         Plan{.write = std::nullopt, .verify = std::nullopt}, u"That is too short to be an API key"_s,
         key16.chopped(1)},
        {"cleared field removes the key", otherKey, QString(), false, u"Remove key"_s, true,
         Plan{.write = QString(), .verify = std::nullopt}, saved, QString()},
        {"spaces only: titled Save, still removes", otherKey, u"   "_s, false, u"Save"_s, true,
         Plan{.write = QString(), .verify = std::nullopt}, saved, QString()},
        {"unchanged draft writes nothing", otherKey, otherKey, false, u"Save"_s, false,
         Plan{.write = std::nullopt, .verify = std::nullopt}, saved, otherKey},
        {"verify on the saved key checks it again", otherKey, u" "_s + otherKey, true, u"Save"_s, false,
         Plan{.write = std::nullopt, .verify = otherKey}, saved, otherKey},
        {"verify on a new key writes first", otherKey, key16, true, u"Save"_s, true,
         Plan{.write = key16, .verify = std::nullopt}, saved, key16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyFieldModel model = loaded(c.stored);
        model.setText(c.draft);
        EXPECT_EQ(model.commitTitle(), c.commitTitle);
        EXPECT_EQ(model.canCommit(), c.canCommit);
        EXPECT_EQ(model.commit(c.verify), c.plan);
        EXPECT_EQ(model.status(), c.status);
        EXPECT_EQ(model.text(), c.text);
    }
}

TEST(KeyFieldModelTest, WrittenKeysBecomeTheSavedValueOnlyWhenTheStoreAccepted)
{
    KeyFieldModel model = loaded(otherKey);
    model.setText(key16);
    ASSERT_EQ(model.commit(true).write, key16);

    EXPECT_EQ(model.written(key16, false, true), std::nullopt);
    EXPECT_EQ(model.status(), u"Could not save the key"_s);
    EXPECT_FALSE(model.statusOK());
    EXPECT_EQ(model.savedValue(), otherKey);
    EXPECT_TRUE(model.draftChanged());

    EXPECT_EQ(model.written(key16, true, true), key16); // then checked
    EXPECT_EQ(model.status(), u"Saved \u00B7 ends with jklm"_s);
    EXPECT_TRUE(model.statusOK());
    EXPECT_FALSE(model.draftChanged());

    model.setText(QString());
    ASSERT_EQ(model.commit(false).write, QString());
    EXPECT_EQ(model.written(QString(), true, true), std::nullopt); // nothing left to check
    EXPECT_EQ(model.status(), u"Key removed"_s);
    EXPECT_TRUE(model.showsRequired(true));
}

TEST(KeyFieldModelTest, AnAnswerIsShownOnlyWhileTheFieldStillHoldsTheCheckedKey)
{
    KeyFieldModel model = loaded(otherKey);
    model.startVerify(u"OpenAI"_s);
    EXPECT_TRUE(model.verifying());
    EXPECT_FALSE(model.canVerify());
    EXPECT_FALSE(model.canCommit());
    EXPECT_EQ(model.verifyTitle(), u"Verifying\u2026"_s);
    EXPECT_EQ(model.status(), u"Checking with OpenAI\u2026"_s);

    EXPECT_EQ(model.finishVerify(otherKey, true, u"OpenAI accepted the key"_s), KeyFieldModel::VerifyOutcome::accepted);
    EXPECT_EQ(model.status(), u"OpenAI accepted the key \u00B7 ends with CDEF"_s);
    EXPECT_TRUE(model.statusOK());
    EXPECT_FALSE(model.verifying());

    model.startVerify(u"OpenAI"_s);
    EXPECT_EQ(model.finishVerify(otherKey, false, u"OpenAI refused this key."_s), KeyFieldModel::VerifyOutcome::failed);
    EXPECT_EQ(model.status(), u"OpenAI refused this key."_s);
    EXPECT_FALSE(model.statusOK());
    EXPECT_EQ(model.savedValue(), otherKey); // a refusal keeps the saved key

    // Edited meanwhile: the answer is dropped and the checking text stays.
    model.startVerify(u"OpenAI"_s);
    model.setText(otherKey + u"X"_s);
    EXPECT_EQ(model.finishVerify(otherKey, true, u"OpenAI accepted the key"_s), KeyFieldModel::VerifyOutcome::dropped);
    EXPECT_EQ(model.status(), u"Checking with OpenAI\u2026"_s);
    EXPECT_FALSE(model.verifying());
    EXPECT_TRUE(model.canVerify());
}

TEST(KeyFieldModelTest, PasteTakesOnlyPrintableText)
{
    KeyFieldModel model = loaded(std::nullopt);
    for (const std::optional<QString>& nothing : {std::optional<QString>(), std::optional<QString>(u" \n\t "_s)}) {
        EXPECT_FALSE(model.paste(nothing));
        EXPECT_EQ(model.status(), u"The clipboard has no text on it"_s);
        EXPECT_FALSE(model.statusOK());
    }
    EXPECT_TRUE(model.paste(u"\n sk-abcdefghijklm \n"_s));
    EXPECT_EQ(model.text(), key16);
    EXPECT_TRUE(model.status().isEmpty());
    EXPECT_TRUE(model.draftChanged()); // nothing saved yet
}
