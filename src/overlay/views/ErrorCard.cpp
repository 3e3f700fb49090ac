#include "overlay/views/ErrorCard.h"

#include "overlay/model/OverlayModel.h"
#include "overlay/views/CardChrome.h"
#include "overlay/views/OverlayFont.h"
#include "overlay/views/OverlayIcon.h"
#include "overlay/views/OverlayText.h"
#include "overlay/views/PillButton.h"
#include "overlay/views/WrappedText.h"
#include "product/L10n.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr double inset = 16;

class WarningGlyph : public QWidget {
public:
    explicit WarningGlyph(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        OverlayIcon::paint(painter, QStringLiteral("warning"), QRectF(rect()), QColor::fromRgbF(1.0f, 0.62f, 0.42f));
    }
};

QColor border()
{
    QColor colour = QColor::fromRgbF(0.4666667f, 0.4666667f, 0.4666667f);
    colour.setAlphaF(0.3f);
    return colour;
}

QHBoxLayout* row(int spacing)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}

std::optional<QUrl> ErrorCard::firstLink(const QString& message)
{
    static const QRegularExpression link(QStringLiteral(R"((?:https?://|www\.)[^\s<>"]+[^\s<>".,;:!?)\]])"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = link.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    QString address = match.captured(0);
    if (address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        address.prepend(QStringLiteral("https://"));
    const QUrl url(address);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

ErrorCard::ErrorCard(const QString& title, const QString& message, OverlayModel& model, bool drawsChrome,
                     QWidget* parent)
    : QWidget(parent)
    , m_drawsChrome(drawsChrome)
{
    const double contentWidth = width - 2 * inset;
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(int(inset), int(inset), int(inset), int(inset));
    stack->setSpacing(10);
    stack->setSizeConstraint(QLayout::SetFixedSize);

    auto* titleRow = row(8);
    titleRow->addWidget(new WarningGlyph(this));
    titleRow->addWidget(new OverlayText(L10n::show(title), OverlayFont::make(13, QFont::DemiBold), Qt::white, this));
    titleRow->addStretch();
    stack->addLayout(titleRow);

    const QString shown = L10n::show(message);
    stack->addWidget(new WrappedText(shown, OverlayFont::make(12), OverlayFont::white(0.75), 8, contentWidth, this));

    const std::optional<QUrl> link = firstLink(message);
    QList<PillButton*> primary;
    if (model.canRetry()) {
        auto* retry = new PillButton(L10n::show(QStringLiteral("Retry")), {true}, this);
        connect(retry, &QAbstractButton::clicked, this, [&model] {
            if (model.onRetry)
                model.onRetry();
        });
        primary.append(retry);
    }
    if (link) {
        auto* open = new PillButton(L10n::show(QStringLiteral("Open link")), {true}, this);
        connect(open, &QAbstractButton::clicked, this, [&model, url = *link] {
            QDesktopServices::openUrl(url);
            if (model.onDismiss)
                model.onDismiss();
        });
        primary.append(open);
    }
    const QString accountLabel
        = model.signInAction() ? QStringLiteral("Sign in / create account") : QStringLiteral("Settings");
    auto* account = new PillButton(L10n::show(accountLabel), {primary.isEmpty()}, this);
    connect(account, &QAbstractButton::clicked, this, [&model] {
        if (model.onPrimaryAction)
            model.onPrimaryAction();
    });
    auto* dismiss = new PillButton(L10n::show(QStringLiteral("Dismiss")), {false}, this);
    connect(dismiss, &QAbstractButton::clicked, this, [&model] {
        if (model.onDismiss)
            model.onDismiss();
    });
    const QList<PillButton*> secondary{account, dismiss};

    double oneRow = 0;
    for (const PillButton* button : primary + secondary)
        oneRow += button->sizeHint().width() + 8;
    if (oneRow - 8 <= contentWidth) {
        auto* actions = row(8);
        for (PillButton* button : primary + secondary)
            actions->addWidget(button);
        actions->addStretch();
        stack->addLayout(actions);
    } else {
        if (!primary.isEmpty()) {
            auto* top = row(8);
            for (PillButton* button : primary)
                top->addWidget(button);
            top->addStretch();
            stack->addLayout(top);
        }
        auto* bottom = row(8);
        for (PillButton* button : secondary)
            bottom->addWidget(button);
        bottom->addStretch();
        stack->addLayout(bottom);
    }
}

QStringList ErrorCard::buttonSummary() const
{
    QStringList labels;
    for (const PillButton* button : findChildren<PillButton*>()) {
        labels.append(button->text() + (button->style().primary ? QStringLiteral("*") : QString()));
    }
    return labels;
}

void ErrorCard::paintEvent(QPaintEvent*)
{
    if (!m_drawsChrome)
        return;
    QPainter painter(this);
    CardChrome::paint(painter, QRectF(rect()), 8, border());
}
