#include "insertion/AccessibilityInsertion.h"

#include "core/log/Log.h"
#include "insertion/AccessibilityReaders.h"
#include "insertion/InsertionError.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"

#include <QSet>

namespace N = AccessibilityNames;

const QString TextInserter::uncertainWriteMessage
    = QStringLiteral("The text box did not take your text as expected. Copy your text and paste it where you want.");

const QSet<QString>& TextInserter::editableRoles()
{
    static const QSet<QString> roles{N::textArea.toString(), N::textField.toString(), N::comboBox.toString(),
                                     N::searchField.toString()};
    return roles;
}

const QSet<QString>& TextInserter::nonEditableRoles()
{
    static const QSet<QString> roles = [] {
        QSet<QString> set;
        for (const auto name : {u"AXWindow",
                                u"AXGroup",
                                u"AXButton",
                                u"AXStaticText",
                                u"AXList",
                                u"AXTable",
                                u"AXImage",
                                u"AXScrollArea",
                                u"AXSplitGroup",
                                u"AXToolbar",
                                u"AXMenu",
                                u"AXMenuItem",
                                u"AXMenuBar",
                                u"AXMenuBarItem",
                                u"AXTabGroup",
                                u"AXOutline",
                                u"AXRow",
                                u"AXCell",
                                u"AXLink",
                                u"AXCheckBox",
                                u"AXRadioButton",
                                u"AXRadioGroup",
                                u"AXPopUpButton",
                                u"AXSlider",
                                u"AXDisclosureTriangle",
                                u"AXApplication",
                                u"AXWebArea",
                                u"AXSheet",
                                u"AXDrawer",
                                u"AXBrowser",
                                u"AXColumn",
                                u"AXHeading",
                                u"AXIncrementor",
                                u"AXProgressIndicator",
                                u"AXRuler",
                                u"AXSplitter",
                                u"AXLayoutArea",
                                u"AXLayoutItem",
                                u"AXHandle",
                                u"AXGrid",
                                u"AXDockItem",
                                u"AXMatte",
                                u"AXValueIndicator",
                                u"AXGrowArea",
                                u"AXHelpTag",
                                u"AXBusyIndicator",
                                u"AXLevelIndicator",
                                u"AXRuleMarker",
                                u"AXTimeline",
                                u"AXSelection",
                                u"AXUnknown"})
            set.insert(QString::fromUtf16(name));
        return set;
    }();
    return roles;
}

const QStringList& TextInserter::pasteOnlyPrefixes()
{
    static const QStringList prefixes{
        QStringLiteral("com.google.Chrome"),
        QStringLiteral("org.chromium"),
        QStringLiteral("com.microsoft.Edge"),
        QStringLiteral("com.brave.Browser"),
        QStringLiteral("company.thebrowser"),
        QStringLiteral("com.vivaldi"),
        QStringLiteral("org.mozilla"),
        QStringLiteral("com.apple.Safari"),
        QStringLiteral("com.microsoft.VSCode"),
        QStringLiteral("com.tinyspeck.slackmacgap"),
        QStringLiteral("notion.id"),
        QStringLiteral("com.hnc.Discord"),
        QStringLiteral("com.microsoft.teams"),
        QStringLiteral("us.zoom"),
        QStringLiteral("com.apple.Terminal"),
        QStringLiteral("com.googlecode.iterm2"),
        QStringLiteral("dev.warp"),
        QStringLiteral("com.figma"),
        QStringLiteral("com.electron"),
        QStringLiteral("com.todesktop"),
        QStringLiteral("md.obsidian"),
        QStringLiteral("com.linear"),
        QStringLiteral("com.spotify"),
        QStringLiteral("com.openai"),
        QStringLiteral("com.anthropic"),
        QStringLiteral("com.microsoft.Outlook"),
        QStringLiteral("com.microsoft.Word"),
        QStringLiteral("com.microsoft.Excel"),
        QStringLiteral("com.tencent"),
        QStringLiteral("com.alibaba"),
        QStringLiteral("com.jetbrains"),
        QStringLiteral("com.sublimetext"),
        QStringLiteral("io.zed"),
        QStringLiteral("com.exafunction.windsurf"),
        QStringLiteral("com.cursor"),
        QStringLiteral("com.readdle.smartemail"),
        QStringLiteral("com.superhuman"),
        QStringLiteral("com.apple.dt.Xcode"),
    };
    return prefixes;
}

bool TextInserter::isEditableTarget(Accessibility& ax, const InsertionTarget& target)
{
    if (qEnvironmentVariable("VORLENTIC_FORCE_NO_TARGET") == QStringLiteral("1"))
        return false;
    if (!target.element)
        return false;
    if (target.role && editableRoles().contains(*target.role))
        return true;
    if (target.subrole == N::contentEditable)
        return true;
    if (ax.isSettable(*target.element, N::selectedText).as<bool>().value_or(false))
        return true;
    if (target.role && nonEditableRoles().contains(*target.role))
        return false;
    return ax.isSettable(*target.element, N::value).as<bool>().value_or(false);
}

bool TextInserter::canUseAccessibility(const InsertionTarget& target)
{
    if (target.role != N::textArea && target.role != N::textField)
        return false;
    if (!target.bundleID)
        return false;
    for (const QString& prefix : pasteOnlyPrefixes()) {
        if (target.bundleID->startsWith(prefix))
            return false;
    }
    return true;
}

bool TextInserter::axInsert(Accessibility& ax, const AccessibilityElement& element, const QString& text,
                            const InsertionTarget& target, const std::function<bool()>& targetIsCurrent)
{
    if (!ax.isSettable(element, N::selectedText).as<bool>().value_or(false))
        return false;
    const auto before = numberAttribute(ax, element, N::numberOfCharacters);
    if (!targetIsCurrent())
        return false;
    if (ax.write(element, N::selectedText, text) != AccessibilityStatus::success)
        return false;
    if (!before)
        return true;
    const auto after = numberAttribute(ax, element, N::numberOfCharacters);
    if (!after)
        return true;
    const qint64 expected = *before - target.selectedLength + text.size();
    if (std::abs(*after - expected) >= 3) {
        Log::warn(QStringLiteral("Accessibility insert returned success with a different character count (")
                  + QString::number(*before) + QStringLiteral("\u2192") + QString::number(*after)
                  + QStringLiteral(", expected ") + QString::number(expected) + QStringLiteral(")"));
        // Nothing landed: the paste may still deliver the text.
        if (*after == *before)
            return false;
        // Something else landed. Reporting success would let the recording be
        // deleted; pasting again could type the text twice.
        throw InsertionError::unavailable(uncertainWriteMessage);
    }
    return true;
}
