#include "ui/controls/PortalEmptyState.h"

#include "product/L10n.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include <QVBoxLayout>

namespace {

constexpr double messageSize = 13.5;
constexpr int spacing = 6;

}

PortalEmptyState::PortalEmptyState(const QString& title, const std::optional<QString>& message, QWidget* parent)
    : QWidget(parent)
{
    using namespace Portal;
    auto* column = new QVBoxLayout(this);
    const int vertical = int(Metrics::emptyVerticalPadding);
    const int horizontal = int(Metrics::emptyHorizontalPadding);
    column->setContentsMargins(horizontal, vertical, horizontal, vertical);
    column->setSpacing(spacing);
    auto* titleText = new PortalText(L10n::show(title), TextStyle::emptyTitle, color(Tokens::ink1));
    titleText->setCentred(true);
    column->addWidget(titleText);
    QString spoken = titleText->text();
    if (message) {
        auto* messageText = new PortalText(L10n::show(*message), HubFont::make(messageSize), color(Tokens::ink3));
        messageText->setCentred(true);
        column->addWidget(messageText);
        spoken += QStringLiteral(". ") + messageText->text();
    }
    // One element for assistive technologies: title and message together.
    setAccessibleName(spoken);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}
