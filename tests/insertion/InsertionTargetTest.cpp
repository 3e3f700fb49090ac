#include "insertion/InsertionTarget.h"
#include "insertion/InsertionError.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
InsertionTarget app(std::optional<QString> bundle, std::optional<QString> name)
{
    InsertionTarget target;
    target.bundleID = std::move(bundle);
    target.appName = std::move(name);
    return target;
}
}

TEST(InsertionTarget, DisplayNameRule)
{
    struct Case {
        std::optional<QString> bundle, name;
        QString shown;
    };
    const Case cases[] = {
        {u"com.openai.virad"_s, u"ChatGPT"_s, u"Virad"_s},
        {u"com.anthropic.claudefordesktop"_s, u"Claude"_s, u"Claude"_s},
        {std::nullopt, std::nullopt, u"another app"_s},
        {u"org.example.editor"_s, u""_s, u"org.example.editor"_s},
        {u""_s, std::nullopt, u""_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app(c.bundle, c.name).displayName(), c.shown);
        EXPECT_EQ(TextInserter::displayName(c.bundle, c.name), c.shown);
    }
}

TEST(InsertionTarget, DiagnosticNamesBundleAndRolesOnly)
{
    EXPECT_EQ(InsertionTarget().diagnostic(), u"?[-/-]"_s);
    InsertionTarget target = app(u"com.anthropic.claudefordesktop"_s, u"Claude"_s);
    target.role = u"AXTextArea"_s;
    target.windowTitle = u"Secret plans"_s;
    target.pageURL = u"https://example.org/x"_s;
    target.precedingText = u"hello"_s;
    EXPECT_EQ(target.diagnostic(), u"com.anthropic.claudefordesktop[AXTextArea/-]"_s);
}

TEST(InsertionTarget, SecureByRoleOrSubrole)
{
    InsertionTarget target;
    EXPECT_FALSE(target.isSecure());
    target.subrole = u"AXSecureTextField"_s;
    EXPECT_TRUE(target.isSecure());
    target.subrole.reset();
    target.role = u"AXSecureTextField"_s;
    EXPECT_TRUE(target.isSecure());
}

TEST(InsertionError, UserTextsAndLogCodes)
{
    const auto switched = InsertionError::applicationChanged(u"Claude"_s, u"Virad"_s);
    EXPECT_EQ(switched.userText(),
              u"You switched to Virad before your text was ready. It will be typed into Claude "
              u"when you go back \u2014 or copy it."_s);
    EXPECT_EQ(switched.logCode(), u"applicationChanged"_s);
    EXPECT_EQ(InsertionError::switchedApplicationMessage(u"Claude"_s, u"Virad"_s, false),
              u"You switched to Virad before your text was ready. Copy it and paste where you want."_s);

    const auto unreadable = InsertionError::fieldUnreadable(u"Notes"_s);
    EXPECT_TRUE(unreadable.userText().contains(u"Notes"_s));
    EXPECT_FALSE(unreadable.userText().contains(u"cursor"_s));
    EXPECT_FALSE(InsertionError::targetUnknown().userText().contains(u"cursor"_s));

    const std::pair<InsertionError, QString> codes[] = {
        {InsertionError::unavailable(u"x"_s), u"unavailable"_s},
        {InsertionError::targetChanged(), u"targetChanged"_s},
        {InsertionError::targetUnknown(), u"targetUnknown"_s},
        {InsertionError::noTarget(), u"noTarget"_s},
        {unreadable, u"fieldUnreadable"_s},
    };
    for (const auto& [error, code] : codes) {
        EXPECT_EQ(error.logCode(), code);
        EXPECT_FALSE(error.userText().contains(u"The text field changed"_s));
    }
    EXPECT_EQ(InsertionError::unavailable(u"as given"_s).userText(), u"as given"_s);
    EXPECT_EQ(InsertionError::noTarget().userText(), InsertionError::noTargetMessage);
}
