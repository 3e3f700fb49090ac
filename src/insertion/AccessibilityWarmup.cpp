#include "insertion/AccessibilityWarmup.h"

#include "core/log/Log.h"
#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "core/time/Clock.h"
#include "insertion/AccessibilityReaders.h"
#include "insertion/InsertionPlatform.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>

using namespace std::chrono_literals;
namespace N = AccessibilityNames;

bool TextInserter::AccessibilityWarmupState::needsManualRequest(qint32 pid, std::chrono::nanoseconds now) const
{
    const auto it = successfulManualRequests.constFind(pid);
    return it == successfulManualRequests.constEnd() || now - *it > accessibilityResendInterval;
}

void TextInserter::AccessibilityWarmupState::noteManualResult(qint32 pid, int result, std::chrono::nanoseconds now)
{
    if (result != 0)
        return;
    for (auto it = successfulManualRequests.begin(); it != successfulManualRequests.end();) {
        if (now - *it > accessibilityResendInterval)
            it = successfulManualRequests.erase(it);
        else
            ++it;
    }
    successfulManualRequests.insert(pid, now);
}

bool TextInserter::needsAccessibilityWarmup(std::optional<std::chrono::nanoseconds> lastSent,
                                            std::chrono::nanoseconds now)
{
    return !lastSent || now - *lastSent > accessibilityResendInterval;
}

int TextInserter::accessibilityResultCode(int status)
{
    switch (AccessibilityStatus(status)) {
    case AccessibilityStatus::success:
        return 0;
    case AccessibilityStatus::invalidElement:
        return -25202;
    case AccessibilityStatus::attributeUnsupported:
        return -25205;
    case AccessibilityStatus::noValue:
        return -25212;
    case AccessibilityStatus::cannotComplete:
        return -25204;
    case AccessibilityStatus::apiDisabled:
        return -25211;
    }
    return -25204;
}

bool TextInserter::detectChromiumFamily(const QString& bundlePath)
{
    // Linux has no application bundles: the folder the executable runs from
    // holds what Chromium, Electron and the Chromium Embedded Framework ship.
    const QDir folder(bundlePath);
    if (!folder.exists())
        return false;
    const QStringList markers{
        QStringLiteral("libcef.so"),          QStringLiteral("chrome_100_percent.pak"),
        QStringLiteral("chrome-sandbox"),     QStringLiteral("resources/electron.asar"),
        QStringLiteral("resources/app.asar"),
    };
    for (const QString& marker : markers) {
        if (QFileInfo::exists(folder.filePath(marker)))
            return true;
    }
    return false;
}

bool TextInserter::isChromiumFamily(const std::optional<QString>& bundlePath)
{
    if (!bundlePath)
        return false;
    const QString key = QDir::cleanPath(QFileInfo(*bundlePath).absoluteFilePath());
    auto& registry = AccessibilityWarmupRegistry::shared();
    if (const auto cached = registry.cachedFamily(key))
        return *cached;
    const bool family = detectChromiumFamily(key);
    registry.storeFamily(key, family);
    return family;
}

std::pair<std::optional<int>, std::optional<int>>
TextInserter::activateAccessibility(bool chromiumFamily, bool requestManual,
                                    const std::function<int()>& readApplicationRole,
                                    const std::function<int()>& setManualAccessibility)
{
    if (!chromiumFamily)
        return {};
    const int role = readApplicationRole();
    std::optional<int> manual;
    if (requestManual)
        manual = setManualAccessibility();
    return {role, manual};
}

void TextInserter::warmUpAccessibility(const InsertionPlatform& platform, const RunningApplication& application,
                                       bool force, std::optional<std::chrono::nanoseconds> now)
{
    if (!isChromiumFamily(application.bundlePath))
        return;
    const auto at = now.value_or(platform.clock->uptime());
    const qint32 pid = application.processIdentifier;
    auto& registry = AccessibilityWarmupRegistry::shared();
    const bool needsManual = force || registry.needsManualRequest(pid, at);
    Accessibility& ax = *platform.accessibility;
    const auto codes = activateAccessibility(
        true, needsManual,
        [&] {
            const auto app = ax.applicationElement(pid);
            if (!app)
                return accessibilityResultCode(int(AccessibilityStatus::invalidElement));
            app->setMessagingTimeout(focusReadTimeout);
            return accessibilityResultCode(int(ax.read(*app, N::role).status));
        },
        [&] {
            const int result = accessibilityResultCode(int(ax.requestFullTrees()));
            registry.noteManualResult(pid, result, at);
            return result;
        });
    Log::info(QStringLiteral("accessibility preparation for ")
              + application.bundleIdentifier.value_or(QStringLiteral("?")) + QStringLiteral(" (application role ")
              + QString::number(codes.first.value_or(-1)) + QStringLiteral(", manual ")
              + QString::number(codes.second.value_or(-1)) + QStringLiteral(")"));
}

int TextInserter::primeWebAccessibility(
    const AccessibilityElement& root, std::chrono::nanoseconds budget, int maxElements, int maxDepth,
    const std::function<std::chrono::nanoseconds()>& now, const std::function<bool()>& stillOriginalApp,
    const std::function<std::optional<QString>(const AccessibilityElement&)>& readRole,
    const std::function<QList<AccessibilityElement>(const AccessibilityElement&)>& readChildren)
{
    const auto start = now();
    QList<std::pair<AccessibilityElement, int>> queue{{root, 0}};
    QList<AccessibilityElement> visited;
    qsizetype next = 0;
    while (next < queue.size() && visited.size() < maxElements && budget > now() - start && stillOriginalApp()) {
        const auto [element, level] = queue.at(next++);
        if (visited.contains(element))
            continue;
        visited.append(element);
        const auto role = readRole(element);
        if (!stillOriginalApp() || !(budget > now() - start))
            break;
        if (role != N::webArea && level < maxDepth) {
            const auto children = readChildren(element);
            const qsizetype room = std::max<qsizetype>(maxElements - (queue.size() - next), 0);
            const qsizetype k = std::min<qsizetype>(children.size(), room);
            for (qsizetype i = 0; i < k; ++i)
                queue.append({children.at(i), level + 1});
        }
    }
    return int(visited.size());
}

void TextInserter::primeWebAccessibility(const InsertionPlatform& platform, const RunningApplication& application)
{
    const qint32 pid = application.processIdentifier;
    const auto stillFront = [&] {
        const auto front = platform.workspace->frontmostApplication();
        return front && front->processIdentifier == pid;
    };
    if (!stillFront())
        return;
    Accessibility& ax = *platform.accessibility;
    const auto app = ax.applicationElement(pid);
    if (!app)
        return;
    constexpr std::chrono::milliseconds walkTimeout{50};
    app->setMessagingTimeout(walkTimeout);
    const auto window = ax.read(*app, N::focusedWindow).as<AccessibilityElement>();
    if (!window)
        return;
    primeWebAccessibility(
        *window, 200ms, 48, 8, [&] { return platform.clock->uptime(); }, stillFront,
        [&](const AccessibilityElement& element) {
            element.setMessagingTimeout(walkTimeout);
            return stringAttribute(ax, element, N::role);
        },
        [&](const AccessibilityElement& element) {
            return ax.read(element, N::children)
                .as<QList<AccessibilityElement>>()
                .value_or(QList<AccessibilityElement>{});
        });
}

namespace {
SharedSlot<TextInserter::AccessibilityWarmupRegistry>& registrySlot()
{
    static SharedSlot<TextInserter::AccessibilityWarmupRegistry> slot;
    return slot;
}
}

TextInserter::AccessibilityWarmupRegistry& TextInserter::AccessibilityWarmupRegistry::shared()
{
    SharedInstances::registerReset(&AccessibilityWarmupRegistry::resetForTests);
    return registrySlot().get([] { return std::make_unique<AccessibilityWarmupRegistry>(); });
}

void TextInserter::AccessibilityWarmupRegistry::resetForTests()
{
    const auto instance = registrySlot().take();
}

std::optional<bool> TextInserter::AccessibilityWarmupRegistry::cachedFamily(const QString& path)
{
    QMutexLocker lock(&m_chromiumLock);
    const auto it = m_chromiumCache.constFind(path);
    if (it == m_chromiumCache.constEnd())
        return std::nullopt;
    return *it;
}

void TextInserter::AccessibilityWarmupRegistry::storeFamily(const QString& path, bool family)
{
    QMutexLocker lock(&m_chromiumLock);
    m_chromiumCache.insert(path, family);
}

bool TextInserter::AccessibilityWarmupRegistry::needsManualRequest(qint32 pid, std::chrono::nanoseconds now)
{
    QMutexLocker lock(&m_warmupLock);
    return m_warmupState.needsManualRequest(pid, now);
}

void TextInserter::AccessibilityWarmupRegistry::noteManualResult(qint32 pid, int result, std::chrono::nanoseconds now)
{
    QMutexLocker lock(&m_warmupLock);
    m_warmupState.noteManualResult(pid, result, now);
}
