#include "ui/controls/PortalRow.h"

#include "product/L10n.h"
#include "ui/controls/PortalText.h"
#include "ui/layout/PortalAdaptiveRow.h"
#include "ui/layout/PortalTextMeasure.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"

#include <QVBoxLayout>

namespace {

// The sizes the text column is measured at: the title's and the help's.
constexpr double titleMeasureSize = 14;
constexpr double helpMeasureSize = 13;
constexpr int textSpacing = 2;

}

PortalRow::PortalRow(const QString& title, const std::optional<QString>& help, bool stacked, bool labelsControl,
                     QWidget* control, QWidget* parent)
    : QWidget(parent)
    , m_control(control)
{
    using namespace Portal;
    const QString shownTitle = L10n::show(title);
    const std::optional<QString> shownHelp = help ? std::optional(L10n::show(*help)) : std::nullopt;

    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(textSpacing);
    textColumn->addWidget(new PortalText(shownTitle, TextStyle::settingTitle, color(Tokens::ink1)));
    if (shownHelp) {
        auto* helpText = new PortalText(*shownHelp, TextStyle::secondary, color(Tokens::ink3));
        helpText->setMaximumTextWidth(Metrics::rowHelpMaxWidth);
        textColumn->addWidget(helpText);
    }
    QSizePolicy textPolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    textPolicy.setHeightForWidth(true);
    texts->setSizePolicy(textPolicy);
    if (labelsControl)
        control->setAccessibleName(shownTitle);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, int(Metrics::rowVerticalPadding), 0, int(Metrics::rowVerticalPadding));
    outer->setSpacing(0);
    if (stacked) {
        outer->setSpacing(int(Metrics::rowStackedGap));
        outer->addWidget(texts);
        outer->addWidget(control, 0, Qt::AlignLeft);
    } else {
        const double minimum
            = PortalTextMeasure::minimumTextWidth(minimumTextWidth, shownTitle, titleMeasureSize, QFont::Medium,
                                                  shownHelp ? QStringList{*shownHelp} : QStringList{}, helpMeasureSize);
        m_adaptive = new PortalAdaptiveRow(Metrics::rowControlGap, Metrics::rowStackedGap, minimum);
        m_adaptive->addWidget(texts);
        m_adaptive->addWidget(control);
        outer->addLayout(m_adaptive);
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

double PortalRow::minimumLeadingWidth() const
{
    return m_adaptive ? m_adaptive->minimumLeadingWidth() : 0;
}
