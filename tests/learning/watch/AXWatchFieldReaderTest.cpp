// The live watch reader over an in-memory accessibility tree.
#include "learning/watch/AXWatchFieldReader.h"
#include "learning/watch/SystemKnownWords.h"
#include "platform/AccessibilityNames.h"
#include "platform/fake/FakeAccessibility.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
namespace N = AccessibilityNames;

namespace {
constexpr qint32 pid = 31;

struct ReaderTest : ::testing::Test {
    FakeAccessibility ax;
    std::optional<qint32> frontmost = pid;
    int prepares = 0;
    AccessibilityElement app = ax.addApplication(pid);
    AccessibilityElement window = ax.addElement(pid, u"window"_s);
    AccessibilityElement field
        = ax.addTextField(pid, u"field"_s, u"AXTextArea"_s, u"Please ping Lorvik today."_s, TextRange{25, 0});

    void SetUp() override
    {
        ax.set(app, N::focusedWindow, window);
        focus(field);
        ax.set(field, N::position, QPoint(100, 500));
        ax.set(field, N::size, QSize(400, 60));
    }
    // The application reports its focused element as a handle of its own.
    void focus(const AccessibilityElement& element) { ax.set(app, N::focusedUIElement, element.separateHandle()); }

    WatchAXPrimitives primitives()
    {
        WatchAXPrimitives p;
        p.frontmostPID = [this] { return frontmost; };
        p.application = [this](qint32 id) { return ax.applicationElement(id); };
        p.setTimeout = [](const AccessibilityElement& e, std::chrono::milliseconds t) {
            e.setMessagingTimeout(t);
            return AccessibilityStatus::success;
        };
        p.copy = [this](const AccessibilityElement& e, QStringView a) { return ax.read(e, a); };
        p.copyParameterized = [this](const AccessibilityElement& e, QStringView a, const AccessibilityValue& v) {
            return ax.readParameterized(e, a, v);
        };
        p.prepare = [this](qint32) { ++prepares; };
        return p;
    }

    std::unique_ptr<AXWatchFieldReader> reader(std::optional<QString> role = u"AXTextArea"_s, bool chromium = false)
    {
        WatchDelivery delivery{
            InsertionReceipt::Method::accessibility, pid, std::nullopt, field,    role, std::nullopt, window,
            u"Please ping Lorvik today."_s,          0,   std::nullopt, chromium, false};
        return std::make_unique<AXWatchFieldReader>(delivery, primitives());
    }

    AccessibilityElement button(QPoint at)
    {
        auto b = ax.addElement(pid, u"button"_s + QString::number(at.x()) + u"-"_s + QString::number(at.y()));
        ax.set(b, N::role, u"AXButton"_s);
        ax.set(b, N::position, at);
        ax.set(b, N::size, QSize(40, 30));
        return b;
    }
};
}

TEST_F(ReaderTest, IdentityTellsWhereTheFocusIs)
{
    auto r = reader();
    EXPECT_EQ(r->identity(), WatchIdentity::same());
    // The reader's own handle carries the short call time-out; the
    // delivery's handle is left alone.
    EXPECT_EQ(field.messagingTimeout(), AccessibilityElement::defaultMessagingTimeout);
    EXPECT_EQ(r->read(WatchReadPlan::whole(20000)), (WatchRead{u"Please ping Lorvik today."_s, 0, 25}));
    EXPECT_EQ(r->read(WatchReadPlan::range(7, 4)), (WatchRead{u"ping"_s, 7, 25}));
    EXPECT_EQ(r->read(WatchReadPlan::range(7, 0)), std::nullopt);
    EXPECT_EQ(r->read(WatchReadPlan::whole(24)), std::nullopt);
    EXPECT_EQ(r->caret(), (TextRange{25, 0}));

    frontmost = 99;
    const int reads = ax.reads(N::role);
    EXPECT_EQ(r->identity(), WatchIdentity::moved(u"app"_s));
    EXPECT_EQ(ax.reads(N::role), reads);
    frontmost = pid;

    ax.set(app, N::focusedWindow, ax.addElement(pid, u"other-window"_s));
    EXPECT_EQ(r->identity(), WatchIdentity::moved(u"window"_s));
    ax.set(app, N::focusedWindow, window);

    ax.set(field, N::subrole, u"AXSecureTextField"_s);
    EXPECT_EQ(r->identity(), WatchIdentity::secure());
    ax.fail(field, N::subrole, AccessibilityStatus::noValue);

    EXPECT_EQ(reader(std::nullopt)->identity(), WatchIdentity::moved(u"role"_s));

    focus(ax.addTextField(pid, u"other"_s, u"AXTextField"_s, u""_s, {}));
    EXPECT_EQ(r->identity(), WatchIdentity::moved(u"focus"_s));
    ax.destroy(field);
    EXPECT_EQ(r->identity(), WatchIdentity::destroyed());

    r->release();
    EXPECT_EQ(r->count(), std::nullopt);
    EXPECT_EQ(r->read(WatchReadPlan::whole(20000)), std::nullopt);
}

TEST_F(ReaderTest, OnlyAButtonRightOfTheFieldAndBelowItsTopIsASendButton)
{
    struct Case {
        QPoint at;
        bool nearby;
    };
    // The field spans x 100-500, y 500-560.
    const Case cases[] = {
        {{600, 500}, true}, // 100 points right of the right edge
        {{630, 500}, false}, // 130 points away
        {{600, 490}, false}, // its top above the field's
        {{120, 500}, false}, // left of the field's centre
    };
    for (const Case& c : cases) {
        auto r = reader();
        ASSERT_EQ(r->identity(), WatchIdentity::same());
        EXPECT_FALSE(r->movedFocusIsNearbyButton());
        focus(button(c.at));
        EXPECT_EQ(r->identity(), WatchIdentity::moved(u"focus"_s));
        EXPECT_EQ(r->movedFocusIsNearbyButton(), c.nearby) << c.at.x() << "," << c.at.y();
        focus(field);
    }
    auto r = reader();
    r->identity();
    auto link = button({600, 500});
    ax.set(link, N::role, u"AXLink"_s);
    focus(link);
    r->identity();
    EXPECT_FALSE(r->movedFocusIsNearbyButton());
}

TEST_F(ReaderTest, RebindAdoptsARecreatedFieldThatHoldsTheText)
{
    auto r = reader();
    ASSERT_EQ(r->identity(), WatchIdentity::same());
    ax.destroy(field);
    const auto recreated
        = ax.addTextField(pid, u"recreated"_s, u"AXTextArea"_s, u"Please ping Lorvick today."_s, TextRange{0, 0});
    focus(recreated);
    EXPECT_EQ(r->identity(), WatchIdentity::destroyed());
    EXPECT_FALSE(r->rebind([](const QString&) { return false; }));
    EXPECT_TRUE(r->rebind([](const QString& text) { return text.contains(u"Lorvick"_s); }));
    EXPECT_EQ(r->identity(), WatchIdentity::same());
    EXPECT_EQ(r->read(WatchReadPlan::whole(20000))->text, u"Please ping Lorvick today."_s);

    EXPECT_FALSE(reader(std::nullopt)->rebind([](const QString&) { return true; }));
}

TEST_F(ReaderTest, ChromiumTargetsArePreparedOnce)
{
    auto chromium = reader(u"AXTextArea"_s, true);
    chromium->prepare();
    chromium->prepare();
    EXPECT_EQ(prepares, 1);
    reader()->prepare();
    EXPECT_EQ(prepares, 1);
}

TEST(SystemKnownWords, LanguagesMatchExactlyOrByPrefix)
{
    const QStringList available{u"en"_s, u"en_US"_s, u"fr_CA"_s, u"en_GB"_s};
    EXPECT_EQ(SystemKnownWords::spellLanguages({u"en-US"_s, u"fr"_s}, available),
              (QStringList{u"en_US"_s, u"fr_CA"_s}));
    EXPECT_EQ(SystemKnownWords::checkedLanguages({u"en-US"_s, u"fr"_s}, available),
              (QStringList{u"en_US"_s, u"fr_CA"_s, u"en"_s}));
    EXPECT_EQ(SystemKnownWords::spellLanguages({u"en-GB"_s, u"de"_s, u"en-GB"_s}, available), QStringList{u"en_GB"_s});
}
