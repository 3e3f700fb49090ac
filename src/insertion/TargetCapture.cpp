#include "insertion/TargetCapture.h"

#include "core/time/Clock.h"
#include "insertion/AccessibilityReaders.h"
#include "insertion/AccessibilityWarmup.h"
#include "insertion/InsertionPlatform.h"
#include "insertion/TargetDecision.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/Workspace.h"

#include <QTextBoundaryFinder>

using namespace std::chrono_literals;
namespace N = AccessibilityNames;

namespace {
std::optional<qint32> foregroundOf(Workspace& workspace)
{
    const auto front = workspace.frontmostApplication();
    if (!front)
        return std::nullopt;
    return front->processIdentifier;
}

InsertionTarget withoutField(InsertionTarget t)
{
    t.element.reset();
    t.role.reset();
    t.subrole.reset();
    return t;
}
}

QString TextInserter::firstCharacter(const QString& text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

QString TextInserter::lastCharacter(const QString& text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype start = finder.toPreviousBoundary();
    return text.mid(start >= 0 ? start : text.size() - 1);
}

InsertionTarget TextInserter::captureIdentity(const InsertionPlatform& platform,
                                              const std::optional<RunningApplication>& app, bool includeAttributes)
{
    InsertionTarget target;
    if (!app)
        return target;
    target.processIdentifier = app->processIdentifier;
    target.bundleID = app->bundleIdentifier;
    target.appName = displayName(app->bundleIdentifier, app->localizedName);
    target.isChromiumFamily = isChromiumFamily(app->bundlePath);
    Accessibility& ax = *platform.accessibility;
    const auto element = focusedElement(ax, *platform.workspace, app->processIdentifier);
    if (!element)
        return target;
    if (includeAttributes) {
        target.role = stringAttribute(ax, *element, N::role);
        target.subrole = stringAttribute(ax, *element, N::subrole);
    }
    if (foregroundOf(*platform.workspace) == app->processIdentifier)
        target.element = element;
    return target;
}

InsertionTarget TextInserter::captureIdentity(const InsertionPlatform& platform)
{
    return captureIdentity(platform, platform.workspace->frontmostApplication(), true);
}

InsertionTarget TextInserter::captureFocusIdentity(const InsertionPlatform& platform)
{
    return captureIdentity(platform, platform.workspace->frontmostApplication(), false);
}

InsertionTarget TextInserter::captureTarget(const InsertionPlatform& platform)
{
    return enrichTarget(*platform.accessibility, captureIdentity(platform));
}

InsertionTarget TextInserter::captureRecordingTarget(const InsertionPlatform& platform)
{
    const auto app = platform.workspace->frontmostApplication();
    const auto started = platform.clock->uptime();
    if (app)
        warmUpAccessibility(platform, *app, false, started);
    const bool family = app && isChromiumFamily(app->bundlePath);
    return captureReadyIdentity(
        app ? std::optional(app->processIdentifier) : std::nullopt, family, started, {},
        [&] { return platform.clock->uptime(); }, [&] { return foregroundOf(*platform.workspace); },
        [&] { return captureIdentity(platform, app, true); },
        [&] {
            if (app)
                primeWebAccessibility(platform, *app);
        },
        platform.sleep);
}

InsertionTarget TextInserter::captureReadyIdentity(
    std::optional<qint32> expectedPID, bool chromiumFamily, std::optional<std::chrono::nanoseconds> started,
    ReadyIdentityLimits limits, const std::function<std::chrono::nanoseconds()>& now,
    const std::function<std::optional<qint32>()>& foregroundPID, const std::function<InsertionTarget()>& read,
    const std::function<void()>& prepareWebTree, const std::function<void(std::chrono::nanoseconds)>& sleep)
{
    if (!expectedPID)
        return {};
    InsertionTarget onlyApp;
    onlyApp.processIdentifier = expectedPID;
    if (foregroundPID() != expectedPID)
        return onlyApp;
    const auto start = started.value_or(now());
    if (foregroundPID() != expectedPID)
        return onlyApp;
    int readsAllowed = std::max(limits.attempts, 0) + 1;
    bool prepared = false;
    for (;;) {
        InsertionTarget t = read();
        if (t.processIdentifier != expectedPID || foregroundPID() != expectedPID)
            return withoutField(t);
        if (!chromiumFamily)
            return t;
        if (now() - start > limits.budget)
            return withoutField(t);
        const bool ready = t.role == N::secureTextField || t.subrole == N::secureTextField
            || (t.element && t.subrole == N::contentEditable)
            || (t.element && t.role && !placeholderRoles().contains(*t.role));
        if (ready)
            return t;
        if (--readsAllowed <= 0)
            return t;
        if (!prepared) {
            prepared = true;
            prepareWebTree();
        }
        if (foregroundPID() != expectedPID)
            return withoutField(t);
        if (now() - start + limits.delay > limits.budget)
            return withoutField(t);
        sleep(limits.delay);
        if (foregroundPID() != expectedPID)
            return withoutField(t);
    }
}

bool TextInserter::sameVisibleText(const QString& a, const QString& b)
{
    return a.trimmed() == b.trimmed();
}

bool TextInserter::isPlaceholderContext(const InsertionTarget& target)
{
    if (!target.placeholderValue || target.placeholderValue->trimmed().isEmpty() || !target.precedingText)
        return false;
    return sameVisibleText(*target.precedingText, *target.placeholderValue);
}

InsertionTarget TextInserter::enrichTarget(Accessibility& ax, InsertionTarget target)
{
    if (!target.element || target.isSecure())
        return target;
    const AccessibilityElement& element = *target.element;
    const auto selection = rangeAttribute(ax, element, N::selectedTextRange);
    if (!selection || selection->location < 0 || selection->length < 0)
        return target;
    const qint64 s = selection->location;
    const qint64 l = selection->length;
    const auto count = numberAttribute(ax, element, N::numberOfCharacters);
    std::optional<QString> preceding;
    std::optional<QString> following;
    if (s > 0)
        preceding
            = string(ax, element,
                     TextRange{s - std::min<qint64>(s, precedingTextLimit), std::min<qint64>(s, precedingTextLimit)});
    if (count && s + l < *count)
        following = string(ax, element, TextRange{s + l, 1});
    std::optional<QString> value;
    const bool smallEnough = !count || *count <= wholeValueLimit;
    if (!preceding && smallEnough) {
        value = stringAttribute(ax, element, N::value);
        if (value) {
            if (value->size() >= s)
                preceding = value->mid(std::max<qint64>(0, s - precedingTextLimit),
                                       s - std::max<qint64>(0, s - precedingTextLimit));
            if (s + l < value->size() && !following)
                following = value->mid(s + l, 1);
        }
    }
    std::optional<QString> placeholder;
    bool showsPlaceholder = false;
    if (const auto read = stringAttribute(ax, element, N::placeholderValue); read && !read->isEmpty()) {
        placeholder = read;
        if (!value && smallEnough)
            value = stringAttribute(ax, element, N::value);
        if (value && sameVisibleText(*value, *placeholder))
            showsPlaceholder = true;
    }
    if (showsPlaceholder) {
        target.precedingText.reset();
        target.charBefore.reset();
        target.charAfter.reset();
    } else {
        target.precedingText = preceding;
        target.charBefore
            = preceding && !preceding->isEmpty() ? std::optional(lastCharacter(*preceding)) : std::nullopt;
        target.charAfter
            = following && !following->isEmpty() ? std::optional(firstCharacter(*following)) : std::nullopt;
    }
    target.selectionLocation = s;
    target.selectedLength = l;
    target.characterCount = count;
    target.placeholderValue = placeholder;
    if (isPlaceholderContext(target)) {
        target.precedingText.reset();
        target.charBefore.reset();
    }
    return target;
}

InsertionTarget TextInserter::captureWindowContext(const InsertionPlatform& platform, InsertionTarget target)
{
    target.window.reset();
    target.windowTitle.reset();
    target.pageURL.reset();
    target.windowContextComplete = false;
    if (!target.processIdentifier)
        return target;
    Accessibility& ax = *platform.accessibility;
    const auto app = ax.applicationElement(*target.processIdentifier);
    if (!app)
        return target;
    app->setMessagingTimeout(focusReadTimeout);
    const auto window = ax.read(*app, N::focusedWindow).as<AccessibilityElement>();
    if (!window)
        return target;
    target.window = window;
    window->setMessagingTimeout(focusReadTimeout);
    const auto title = ax.read(*window, N::title);
    if (title.status == AccessibilityStatus::noValue || title.status == AccessibilityStatus::attributeUnsupported) {
        target.windowTitle = QString();
        target.windowContextComplete = true;
    } else if (title.succeeded()) {
        target.windowTitle = title.as<QString>().value_or(QString());
        target.windowContextComplete = true;
    }
    if (target.element) {
        const auto page = webAreaURL(ax, *target.element, 40, 200ms, [&] { return platform.clock->uptime(); });
        if (page.kind == PageLookup::Kind::found)
            target.pageURL = page.address;
        else if (page.kind == PageLookup::Kind::unknown)
            target.windowContextComplete = false;
    }
    return target;
}

TextInserter::PageLookup TextInserter::webAreaURL(Accessibility& ax, const AccessibilityElement& from, int maxDepth,
                                                  std::chrono::nanoseconds budget,
                                                  const std::function<std::chrono::nanoseconds()>& now)
{
    if (maxDepth <= 0)
        return PageLookup::unknown();
    const auto deadline = now() + budget;
    // A handle of our own: the climb's short time-out must not stick to the caller's.
    AccessibilityElement element = from.separateHandle();
    for (int level = 0; level < maxDepth; ++level) {
        if (now() >= deadline)
            return PageLookup::unknown();
        element.setMessagingTimeout(100ms);
        const auto role = ax.read(element, N::role).as<QString>();
        if (!role)
            return PageLookup::unknown();
        if (*role == N::webArea) {
            const auto url = ax.read(element, N::url);
            if (url.succeeded())
                return PageLookup::found(url.as<QString>());
            if (url.status == AccessibilityStatus::noValue || url.status == AccessibilityStatus::attributeUnsupported)
                return PageLookup::found(std::nullopt);
            return PageLookup::unknown();
        }
        if (*role == N::window || *role == N::application)
            return PageLookup::none();
        const auto parent = ax.read(element, N::parent);
        if (parent.succeeded()) {
            if (const auto up = parent.as<AccessibilityElement>()) {
                element = *up;
                continue;
            }
            return PageLookup::none();
        }
        if (parent.status == AccessibilityStatus::noValue || parent.status == AccessibilityStatus::attributeUnsupported)
            return PageLookup::none();
        return PageLookup::unknown();
    }
    return PageLookup::unknown();
}

bool TextInserter::elementIsDestroyed(Accessibility& ax, const AccessibilityElement& element)
{
    element.setMessagingTimeout(focusReadTimeout);
    return ax.read(element, N::role).status == AccessibilityStatus::invalidElement;
}
