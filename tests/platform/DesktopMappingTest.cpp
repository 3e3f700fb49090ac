#include "platform/AccessibilityElement.h"
#include "platform/ApplicationIdentity.h"
#include "platform/linux/AtspiRoles.h"
#include "platform/linux/AtspiTextOffsets.h"

#include <atspi/atspi-constants.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(AtspiTextOffsets, CodePointsAndUtf16BothWays)
{
    const QString text = u"a😀漢🎉b"_s; // units: a 😀😀 漢 🎉🎉 b
    struct Case {
        qint64 points, units;
    };
    for (const auto& c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 4}, Case{4, 6}, Case{5, 7}}) {
        EXPECT_EQ(AtspiTextOffsets::toUtf16(text, c.points), c.units) << c.points;
        EXPECT_EQ(AtspiTextOffsets::toCodePoints(text, c.units), c.points) << c.units;
    }
    EXPECT_EQ(AtspiTextOffsets::toUtf16(text, 99), text.size());
    // Inside a surrogate pair: the pair's start.
    EXPECT_EQ(AtspiTextOffsets::toCodePoints(text, 2), 1);
}

TEST(AtspiRoles, OneTableWithPasswordsAlwaysSecure)
{
    const auto bit = [](int state) { return quint64(1) << state; };
    const quint64 editable = bit(ATSPI_STATE_EDITABLE);
    struct Case {
        quint32 role;
        quint64 states;
        QString mapped;
        std::optional<QString> subrole;
    };
    const Case cases[] = {
        {ATSPI_ROLE_TEXT, editable, u"AXTextField"_s, std::nullopt},
        {ATSPI_ROLE_TEXT, editable | bit(ATSPI_STATE_MULTI_LINE), u"AXTextArea"_s, std::nullopt},
        {ATSPI_ROLE_ENTRY, editable, u"AXTextField"_s, std::nullopt},
        {ATSPI_ROLE_TEXT, 0, u"AXStaticText"_s, std::nullopt},
        {ATSPI_ROLE_PASSWORD_TEXT, editable, u"AXSecureTextField"_s, u"AXSecureTextField"_s},
        {ATSPI_ROLE_PASSWORD_TEXT, 0, u"AXSecureTextField"_s, u"AXSecureTextField"_s},
        {ATSPI_ROLE_SECTION, editable, u"AXGroup"_s, u"AXContentEditable"_s},
        {ATSPI_ROLE_DOCUMENT_WEB, 0, u"AXWebArea"_s, std::nullopt},
        {ATSPI_ROLE_FRAME, 0, u"AXWindow"_s, std::nullopt},
        {ATSPI_ROLE_PUSH_BUTTON, 0, u"AXButton"_s, std::nullopt},
        {ATSPI_ROLE_COMBO_BOX, 0, u"AXComboBox"_s, std::nullopt},
        {ATSPI_ROLE_CANVAS, 0, u"AXUnknown"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto mapped = AtspiRoles::map(c.role, c.states);
        EXPECT_EQ(mapped.role, c.mapped) << c.role;
        EXPECT_EQ(mapped.subrole, c.subrole) << c.role;
    }
}

TEST(ApplicationIdentity, ReverseDomainIdentities)
{
    EXPECT_EQ(ApplicationIdentity::identify(u"Google-chrome"_s, u"google-chrome"_s), u"com.google.Chrome"_s);
    EXPECT_EQ(ApplicationIdentity::identify(u"firefox-esr"_s, u"Navigator"_s), u"org.mozilla.firefox"_s);
    EXPECT_EQ(ApplicationIdentity::identify(u"Code"_s, u"code"_s), u"com.microsoft.VSCode"_s);
    EXPECT_EQ(ApplicationIdentity::identify(u"My Editor"_s, u"myeditor"_s), u"x11.my-editor"_s);
    EXPECT_EQ(ApplicationIdentity::identify(u""_s, u""_s), u"x11.unknown"_s);
}

TEST(AccessibilityElementTest, EqualityAndSeparateHandles)
{
    const AccessibilityElement a(u":1.5"_s, u"/obj/1"_s);
    const AccessibilityElement copy = a;
    const AccessibilityElement separate = a.separateHandle();
    EXPECT_EQ(a, copy);
    EXPECT_EQ(a, separate);
    EXPECT_TRUE(a.isSameReference(copy));
    EXPECT_FALSE(a.isSameReference(separate));
    separate.setMessagingTimeout(std::chrono::milliseconds(15));
    EXPECT_EQ(a.messagingTimeout(), AccessibilityElement::defaultMessagingTimeout);
    copy.setMessagingTimeout(std::chrono::milliseconds(250));
    EXPECT_EQ(a.messagingTimeout(), std::chrono::milliseconds(250));
    EXPECT_FALSE(a == AccessibilityElement(u":1.6"_s, u"/obj/1"_s));
}
