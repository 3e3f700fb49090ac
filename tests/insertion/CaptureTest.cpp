#include "InsertionFixture.h"
#include "insertion/AccessibilityReaders.h"
#include "insertion/AccessibilityWarmup.h"
#include "insertion/TargetCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using namespace TextInserter;
namespace N = AccessibilityNames;

using Capture = InsertionFixture;

TEST_F(Capture, FocusedElementAcceptsOnlyTheFrontApplicationsOwn)
{
    const auto mine = AccessibilityElement(u"a"_s, u"/mine"_s);
    const auto foreign = AccessibilityElement(u"b"_s, u"/foreign"_s);
    const auto pidOf = [&](const AccessibilityElement& e) -> std::optional<qint32> { return e == mine ? 1 : 2; };
    int appReads = 0;
    const auto appRead = [&]() -> std::optional<AccessibilityElement> {
        ++appReads;
        return mine;
    };
    // A foreign system-wide focus is refused, never replaced by the application's own.
    EXPECT_EQ(resolveFocusedElement(
                  1, [&] { return std::optional(foreign); }, appRead, [] { return 1; }, pidOf),
              std::nullopt);
    EXPECT_EQ(appReads, 0);
    // No system-wide answer: the application's own focus.
    EXPECT_EQ(resolveFocusedElement(
                  1, [] { return std::optional<AccessibilityElement>(); }, appRead, [] { return 1; }, pidOf),
              mine);
    // Another application in front: nothing is asked.
    int systemReads = 0;
    EXPECT_EQ(resolveFocusedElement(
                  1,
                  [&] {
                      ++systemReads;
                      return std::optional(mine);
                  },
                  appRead, [] { return 2; }, pidOf),
              std::nullopt);
    EXPECT_EQ(systemReads, 0);
    // A switch during the read discards the reply.
    int calls = 0;
    EXPECT_EQ(resolveFocusedElement(
                  1, [&] { return std::optional(mine); }, appRead, [&] { return ++calls == 1 ? 1 : 2; }, pidOf),
              std::nullopt);
}

TEST_F(Capture, AttributeOfAnotherTypeReadsAsAbsent)
{
    const auto field = frontField(u"abc"_s, {1, 0});
    ax.set(field, N::title, qint64(5));
    EXPECT_EQ(stringAttribute(ax, field, N::title), std::nullopt);
    EXPECT_EQ(numberAttribute(ax, field, N::numberOfCharacters), 3);
}

TEST_F(Capture, IdentityOfTheFrontField)
{
    const auto field = frontField(u"Hello"_s, {5, 0});
    const auto target = captureIdentity(platform);
    EXPECT_EQ(target.processIdentifier, pid);
    EXPECT_EQ(target.bundleID, u"com.example.notes"_s);
    EXPECT_EQ(target.element, field);
    EXPECT_EQ(target.role, u"AXTextArea"_s);
    const auto light = captureFocusIdentity(platform);
    EXPECT_EQ(light.element, field);
    EXPECT_EQ(light.role, std::nullopt);
}

TEST_F(Capture, ReadyIdentityWaitsOnlyForLateChromiumFields)
{
    struct Read {
        std::optional<QString> role;
        bool element = true;
        std::optional<QString> subrole = {};
    };
    struct Case {
        const char* name;
        bool chromium;
        std::vector<Read> reads;
        std::chrono::milliseconds readCost;
        int expectedReads;
        std::optional<QString> role;
        bool hasElement;
        int prepared;
    };
    const Case cases[] = {
        {"native field at first read", false, {{u"AXTextArea"_s}}, 0ms, 1, u"AXTextArea"_s, true, 0},
        {"native unreadable: one read", false, {{std::nullopt, false}}, 0ms, 1, std::nullopt, false, 0},
        {"chromium composer after web area",
         true,
         {{u"AXWebArea"_s}, {u"AXTextArea"_s}},
         0ms,
         2,
         u"AXTextArea"_s,
         true,
         1},
        {"secure accepted at once",
         true,
         {{u"AXTextField"_s, true, u"AXSecureTextField"_s}},
         0ms,
         1,
         u"AXTextField"_s,
         true,
         0},
        {"button accepted at once", true, {{u"AXButton"_s}}, 0ms, 1, u"AXButton"_s, true, 0},
        {"never ready: 13 reads, last placeholder kept", true, {{u"AXWebArea"_s}}, 0ms, 13, u"AXWebArea"_s, true, 1},
        {"slow reads end within the budget", true, {{u"AXWebArea"_s}}, 200ms, 4, std::nullopt, false, 1},
    };
    for (const auto& c : cases) {
        std::chrono::nanoseconds now{};
        int reads = 0;
        int prepared = 0;
        const auto result = captureReadyIdentity(
            pid, c.chromium, std::nullopt, {}, [&] { return now; }, [] { return pid; },
            [&] {
                const Read& r = c.reads.at(std::min<size_t>(reads, c.reads.size() - 1));
                ++reads;
                now += c.readCost;
                InsertionTarget t;
                t.processIdentifier = pid;
                t.role = r.role;
                t.subrole = r.subrole;
                if (r.element)
                    t.element = AccessibilityElement(u"a"_s, u"/f"_s);
                return t;
            },
            [&] { ++prepared; }, [&](std::chrono::nanoseconds d) { now += d; });
        EXPECT_EQ(reads, c.expectedReads) << c.name;
        EXPECT_EQ(result.role, c.role) << c.name;
        EXPECT_EQ(result.element.has_value(), c.hasElement) << c.name;
        EXPECT_EQ(result.processIdentifier, pid) << c.name;
        EXPECT_EQ(prepared, c.prepared) << c.name;
        EXPECT_LE(now, 900ms + c.readCost) << c.name;
    }
}

TEST_F(Capture, ReadyIdentityNeverTakesAnotherApplicationsReply)
{
    int reads = 0;
    // Switched before the capture: no read at all.
    auto t = captureReadyIdentity(
        pid, false, std::nullopt, {}, [] { return 0ns; }, [] { return 7; },
        [&] {
            ++reads;
            return InsertionTarget();
        },
        [] {}, [](auto) {});
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(t.processIdentifier, pid);
    // A reply of another process is not the field.
    t = captureReadyIdentity(
        pid, false, std::nullopt, {}, [] { return 0ns; }, [] { return pid; },
        [&] {
            InsertionTarget other;
            other.processIdentifier = 7;
            other.element = AccessibilityElement(u"b"_s, u"/x"_s);
            other.role = u"AXTextArea"_s;
            return other;
        },
        [] {}, [](auto) {});
    EXPECT_FALSE(t.element);
    EXPECT_FALSE(t.role);
}

TEST_F(Capture, EnrichmentReadsTheCaretContext)
{
    struct Case {
        const char* name;
        QString value;
        TextRange selection;
        std::optional<QString> placeholder;
        bool rangedReads;
        std::optional<QString> preceding, before, after;
    };
    const QString longText = QString(500, u'x') + u"yz"_s;
    const Case cases[] = {
        {"middle of text", u"Hello world"_s, {5, 0}, std::nullopt, true, u"Hello"_s, u"o"_s, u" "_s},
        {"caret at start", u"Hello"_s, {0, 0}, std::nullopt, true, u""_s, std::nullopt, u"H"_s},
        {"preceding text cut to 400 units",
         longText,
         {502, 0},
         std::nullopt,
         true,
         longText.right(400),
         u"z"_s,
         std::nullopt},
        {"only the placeholder shows",
         u"Write a message"_s,
         {15, 0},
         u" Write a message "_s,
         true,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"real text with a placeholder",
         u"Draft already typed"_s,
         {19, 0},
         u"Write a message"_s,
         true,
         u"Draft already typed"_s,
         u"d"_s,
         std::nullopt},
        {"no ranged reads: the value", u"Hi 😀 there"_s, {5, 0}, std::nullopt, false, u"Hi 😀"_s, u"😀"_s, u" "_s},
    };
    for (const auto& c : cases) {
        const auto field = frontField(c.value, c.selection);
        if (c.placeholder)
            ax.set(field, N::placeholderValue, *c.placeholder);
        if (!c.rangedReads)
            ax.fail(field, N::stringForRange, AccessibilityStatus::attributeUnsupported);
        const auto t = enrichTarget(ax, captureIdentity(platform));
        EXPECT_EQ(t.precedingText, c.preceding) << c.name;
        EXPECT_EQ(t.charBefore, c.before) << c.name;
        EXPECT_EQ(t.charAfter, c.after) << c.name;
        EXPECT_EQ(t.selectionLocation, c.selection.location) << c.name;
        EXPECT_EQ(t.characterCount, c.value.size()) << c.name;
    }
}

TEST_F(Capture, EnrichmentLeavesSecureAndHugeFieldsAlone)
{
    auto field = frontField(u"secret"_s, {6, 0}, u"AXTextField"_s);
    ax.set(field, N::subrole, u"AXSecureTextField"_s);
    const int before = ax.reads(N::value) + ax.reads(N::selectedTextRange);
    const auto secure = enrichTarget(ax, captureIdentity(platform));
    EXPECT_EQ(ax.reads(N::value) + ax.reads(N::selectedTextRange), before);
    EXPECT_FALSE(secure.selectionLocation);

    const auto huge = frontField(QString(20001, u'a'), {5, 0});
    ax.fail(huge, N::stringForRange, AccessibilityStatus::attributeUnsupported);
    const int values = ax.reads(N::value);
    const auto t = enrichTarget(ax, captureIdentity(platform));
    EXPECT_EQ(ax.reads(N::value), values);
    EXPECT_EQ(t.precedingText, std::nullopt);
}

TEST_F(Capture, WindowContextAndPageAddress)
{
    const auto field = frontField(u"x"_s, {0, 0});
    const auto app = *ax.applicationElement(pid);
    const auto window = ax.addElement(pid, u"window"_s);
    ax.set(app, N::focusedWindow, window);
    ax.set(window, N::role, u"AXWindow"_s);
    const auto web = ax.addElement(pid, u"web"_s);
    ax.set(web, N::role, u"AXWebArea"_s);
    ax.set(web, N::url, u"https://example.org/thread/1"_s);
    ax.set(field, N::parent, web);

    // No title attribute: an empty title, still complete.
    auto t = captureWindowContext(platform, captureIdentity(platform));
    EXPECT_EQ(t.window, window);
    EXPECT_EQ(t.windowTitle, u""_s);
    EXPECT_EQ(t.pageURL, u"https://example.org/thread/1"_s);
    EXPECT_TRUE(t.windowContextComplete);

    // A web area without address is found with none; a field outside any web area has none.
    ax.fail(web, N::url, AccessibilityStatus::noValue);
    EXPECT_EQ(webAreaURL(ax, field, 40, 200ms, [&] { return clock.uptime(); }), PageLookup::found(std::nullopt));
    ax.set(field, N::parent, window);
    EXPECT_EQ(webAreaURL(ax, field, 40, 200ms, [&] { return clock.uptime(); }), PageLookup::none());

    // A climb that runs out of time makes the context incomplete.
    ax.set(field, N::parent, web);
    ax.onCall = [&](QStringView call) {
        if (call == N::parent)
            clock.advance(250ms);
    };
    ax.set(web, N::role, u"AXGroup"_s);
    ax.set(web, N::parent, field);
    t = captureWindowContext(platform, captureIdentity(platform));
    EXPECT_FALSE(t.windowContextComplete);
    EXPECT_EQ(t.pageURL, std::nullopt);
}

TEST_F(Capture, DestroyedElement)
{
    const auto field = frontField(u"x"_s, {0, 0});
    EXPECT_FALSE(elementIsDestroyed(ax, field));
    ax.destroy(field);
    EXPECT_TRUE(elementIsDestroyed(ax, field));
}

TEST(ChromiumFamily, DetectedFromTheFolderItRunsFrom)
{
    struct Case {
        QStringList files;
        bool family;
    };
    const Case cases[] = {
        {{u"libcef.so"_s}, true},
        {{u"chrome_100_percent.pak"_s, u"app"_s}, true},
        {{u"resources/app.asar"_s}, true},
        {{u"resources/electron.asar"_s}, true},
        {{u"chrome-sandbox"_s}, true},
        {{u"editor"_s, u"resources/icons.png"_s}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        for (const QString& file : c.files) {
            QDir().mkpath(QFileInfo(dir.filePath(file)).absolutePath());
            QFile f(dir.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(detectChromiumFamily(dir.path()), c.family) << c.files.join(u',').toStdString();
    }
    EXPECT_FALSE(isChromiumFamily(std::nullopt));
    EXPECT_FALSE(detectChromiumFamily(u"/nonexistent/folder"_s));
}

TEST_F(Capture, WarmUpAsksForFullTreesAtMostEveryTenMinutes)
{
    QTemporaryDir dir;
    QFile marker(dir.filePath(u"libcef.so"_s));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    ax.addApplication(pid);
    auto app = notes();
    app.bundlePath = dir.path();
    QStringList calls;
    ax.onCall = [&](QStringView call) { calls.append(call.toString()); };

    warmUpAccessibility(platform, app, false, 0s);
    EXPECT_EQ(calls, (QStringList{u"AXRole"_s, u"AXManualAccessibility"_s}));
    warmUpAccessibility(platform, app, false, 300s);
    EXPECT_EQ(ax.fullTreeRequests, 1);
    EXPECT_EQ(calls.count(u"AXRole"_s), 2);
    warmUpAccessibility(platform, app, false, 601s);
    EXPECT_EQ(ax.fullTreeRequests, 2);
    warmUpAccessibility(platform, app, true, 602s);
    EXPECT_EQ(ax.fullTreeRequests, 3);

    // A failed request is not recorded: the next capture asks again.
    ax.available = false;
    warmUpAccessibility(platform, app, true, 700s);
    ax.available = true;
    AccessibilityWarmupState state;
    state.noteManualResult(pid, -25205, 0s);
    EXPECT_TRUE(state.needsManualRequest(pid, 1s));
    state.noteManualResult(pid, 0, 0s);
    EXPECT_FALSE(state.needsManualRequest(pid, 600s));
    EXPECT_TRUE(state.needsManualRequest(pid, 601s));

    // A native application receives no call at all.
    calls.clear();
    warmUpAccessibility(platform, notes(), true, 800s);
    EXPECT_TRUE(calls.isEmpty());
}

TEST(WebTreeWalk, BoundedBreadthFirst)
{
    // A tree: root -> 3 groups, each -> web area (whose children are never read) + 20 leaves.
    QHash<QString, QList<AccessibilityElement>> children;
    QHash<QString, QString> roles;
    const auto el = [](const QString& p) { return AccessibilityElement(u"s"_s, p); };
    roles[u"/root"_s] = u"AXWindow"_s;
    for (int g = 0; g < 3; ++g) {
        const QString group = u"/g"_s + QString::number(g);
        roles[group] = u"AXGroup"_s;
        children[u"/root"_s].append(el(group));
        const QString web = group + u"/web"_s;
        roles[web] = u"AXWebArea"_s;
        children[group].append(el(web));
        children[web].append(el(u"/never"_s));
        for (int i = 0; i < 20; ++i)
            children[group].append(el(group + u"/leaf"_s + QString::number(i)));
    }
    children[u"/g0"_s].append(el(u"/root"_s)); // a cycle
    std::chrono::nanoseconds now{};
    QStringList visited;
    const auto readRole = [&](const AccessibilityElement& e) -> std::optional<QString> {
        visited.append(e.path());
        return roles.contains(e.path()) ? std::optional(roles.value(e.path())) : std::nullopt;
    };
    const auto readChildren = [&](const AccessibilityElement& e) { return children.value(e.path()); };
    const int count = primeWebAccessibility(
        el(u"/root"_s), 200ms, 48, 8, [&] { return now; }, [] { return true; }, readRole, readChildren);
    EXPECT_EQ(count, 48);
    EXPECT_EQ(visited.mid(0, 4), (QStringList{u"/root"_s, u"/g0"_s, u"/g1"_s, u"/g2"_s}));
    EXPECT_FALSE(visited.contains(u"/never"_s));
    EXPECT_EQ(visited.count(u"/root"_s), 1);

    // Slow role reads end within the budget; a lost foreground stops at once.
    visited.clear();
    const int slow = primeWebAccessibility(
        el(u"/root"_s), 200ms, 48, 8, [&] { return now; }, [] { return true; },
        [&](const AccessibilityElement& e) {
            now += 60ms;
            return readRole(e);
        },
        readChildren);
    EXPECT_EQ(slow, 4);
    visited.clear();
    int checks = 0;
    primeWebAccessibility(
        el(u"/root"_s), 200ms, 48, 8, [&] { return now; }, [&] { return ++checks < 3; }, readRole, readChildren);
    EXPECT_EQ(visited.size(), 1);
}
