#include "hub/settings/SettingsRow.h"

#include "hub/settings/SettingsCopy.h"
#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/SettingsProbes.h"
#include "product/L10n.h"
#include "ui/controls/PortalText.h"
#include "ui/environment/PortalProbeTag.h"
#include "ui/layout/PortalAdaptiveRow.h"
#include "ui/layout/PortalTextMeasure.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/PortalTextStyle.h"

#include <QVBoxLayout>

SettingsRow::SettingsRow(const QString& title, const std::optional<QString>& help, Options options,
                         std::optional<SettingsControl> control, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_help(help)
    , m_stacked(options.stacked || !content)
    , m_content(content)
{
    using namespace Portal;
    setObjectName(QStringLiteral("settings-row-") + title);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* titleText = new PortalText(title, TextStyle::settingTitle, color(Tokens::ink1));
    column->addWidget(titleText);
    if (help) {
        m_helpText = new PortalText(*help, TextStyle::secondary, color(Tokens::ink3));
        m_helpText->setMaximumTextWidth(Metrics::rowHelpMaxWidth);
        column->addWidget(m_helpText);
    }
    QSizePolicy textPolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    textPolicy.setHeightForWidth(true);
    texts->setSizePolicy(textPolicy);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, int(Metrics::rowVerticalPadding), 0, int(Metrics::rowVerticalPadding));
    outer->setSpacing(int(Metrics::rowStackedGap));
    if (m_stacked) {
        outer->addWidget(texts);
        if (content)
            outer->addWidget(content, 0, Qt::AlignLeft);
    } else {
        if (options.wraps) {
            // Beside the texts only when both fit at their ideal widths.
            double ideal = titleText->idealWidth();
            if (m_helpText)
                ideal = std::max(ideal, m_helpText->idealWidth());
            m_minimumColumn = ideal;
        } else {
            m_minimumColumn = PortalTextMeasure::minimumTextWidth(
                minimumTextWidth, title, TextStyle::settingTitle.size, QFont::Medium,
                help ? QStringList{*help} : QStringList{}, TextStyle::secondary.size);
        }
        if (!options.wraps) {
            PortalProbeTag::attach(texts, QStringLiteral("settings-row-") + title,
                                   std::nullopt, SettingsProbes::content, true, m_minimumColumn);
        }
        auto* adaptive = new PortalAdaptiveRow(Metrics::rowControlGap, Metrics::rowStackedGap, m_minimumColumn);
        adaptive->addWidget(texts);
        adaptive->addWidget(content);
        outer->addLayout(adaptive);
    }
    if (content && content->accessibleName().isEmpty())
        content->setAccessibleName(title);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    SettingsDrawnControls::mark(this, control);
}

SettingsRow* SettingsRow::english(const QString& title, const QStringList& help, Options options,
                                  std::optional<SettingsControl> control, QWidget* content, QWidget* parent)
{
    const std::optional<QString> shownHelp
        = help.isEmpty() ? std::nullopt : std::optional(SettingsCopy::paragraph(help));
    return new SettingsRow(L10n::show(title), shownHelp, options, control, content, parent);
}

void SettingsRow::setHelp(const QString& help)
{
    m_help = help;
    if (m_helpText)
        m_helpText->setText(help);
}
