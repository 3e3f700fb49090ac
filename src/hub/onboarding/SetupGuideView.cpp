#include "hub/onboarding/SetupGuideView.h"

#include "hub/onboarding/OnboardingIcon.h"
#include "hub/onboarding/OnboardingLinkButton.h"
#include "hub/onboarding/OnboardingSheet.h"
#include "hub/onboarding/SetupSettingsExample.h"
#include "product/L10n.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubPillButton.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The numbered badge of a step: the number on a faint green circle.
class StepBadge final : public QWidget {
public:
    explicit StepBadge(int number)
        : m_number(number)
    {
        setFixedSize(22, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Hub::green().resolve(this);
        fill.setAlphaF(float(fill.alphaF() * 0.1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        painter.setFont(HubFont::make(11, QFont::DemiBold));
        painter.setPen(Hub::green().resolve(this));
        painter.drawText(rect(), Qt::AlignCenter, L10n::show(QString::number(m_number)));
    }

private:
    int m_number;
};

}

SetupGuideView::SetupGuideView(SetupGuideKind kind, bool showsOpenButton, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_showsOpenButton(showsOpenButton)
{
    using namespace SharedProduct::Metrics;
    setObjectName(u"setup-guide-"_s + SetupGuideKinds::rawValue(kind));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(16);

    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    const QFont titleFont = HubFont::make(15, QFont::DemiBold);
    title->addWidget(new OnboardingIcon(SetupGuideKinds::symbol(kind), 15, Hub::ink()));
    title->addWidget(new PortalText(L10n::show(SetupGuideKinds::cardTitle(kind)), titleFont, Hub::ink()), 1);
    column->addLayout(title);
    if (showsOpenButton) {
        // At its natural width: an aligned pill would wrap its title.
        auto* row = new QHBoxLayout;
        row->addWidget(openButton(kind, u"setup-guide-open-"_s, false,
                                  [kind] { Permissions::open(SetupGuideKinds::pane(kind)); }));
        row->addStretch(1);
        column->addLayout(row);
    }
    column->addWidget(instructionSteps());
    column->addWidget(new SetupSettingsExample(kind, false));
    column->addWidget(enlargeRow());
    auto* note
        = new PortalText(L10n::show(SetupGuideKinds::closingNote(kind)), HubFont::make(helperSize), Hub::helper());
    note->setObjectName(u"setup-guide-note"_s);
    column->addWidget(note);
}

QWidget* SetupGuideView::openButton(SetupGuideKind kind, const QString& identifierPrefix, bool primary,
                                    std::function<void()> pressed)
{
    auto* button = new HubPillButton(SetupGuideKinds::openButtonTitle(kind),
                                     primary ? HubPillButton::Kind::primary : HubPillButton::Kind::secondary, !primary);
    button->setObjectName(identifierPrefix + SetupGuideKinds::rawValue(kind));
    QObject::connect(button, &QAbstractButton::clicked, button, [pressed = std::move(pressed)] { pressed(); });
    return button;
}

QWidget* SetupGuideView::instructionSteps()
{
    auto* steps = new QWidget;
    auto* column = new QVBoxLayout(steps);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    int number = 0;
    for (const SetupGuideStep& step : SetupGuideKinds::steps(m_kind)) {
        ++number;
        auto* row = new QWidget;
        row->setObjectName(u"setup-guide-step-"_s + QString::number(number));
        row->setAccessibleName(SetupGuideKinds::stepLabel(number, step));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(new StepBadge(number), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new PortalText(L10n::show(step.title), HubFont::make(13, QFont::DemiBold), Hub::body()));
        texts->addWidget(
            new PortalText(L10n::show(step.detail), HubFont::make(SharedProduct::Metrics::helperSize), Hub::helper()));
        line->addLayout(texts, 1);
        column->addWidget(row);
    }
    return steps;
}

QWidget* SetupGuideView::enlargeRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(
        new PortalText(L10n::show(u"Example screen · layout may vary"_s), HubFont::make(11), Hub::helper()));
    line->addSpacing(8);
    line->addStretch(1);
    auto* expand
        = new OnboardingLinkButton(u"arrow.up.left.and.arrow.down.right"_s, L10n::show(u"Show larger example"_s),
                                   HubFont::make(11, QFont::Medium), 5, 0);
    expand->setObjectName(u"setup-guide-expand-"_s + SetupGuideKinds::rawValue(m_kind));
    expand->setContentsMargins(0, 5, 0, 5);
    expand->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(expand, &QAbstractButton::clicked, this, &SetupGuideView::showLargeExample);
    line->addWidget(expand);
    return row;
}

QWidget* SetupGuideView::largeExampleContent(SetupGuideKind kind, bool showsOpenButton, std::function<void()> done)
{
    using namespace SharedProduct::Metrics;
    auto* content = new QWidget;
    content->setObjectName(u"setup-guide-large-example"_s);
    content->setWindowTitle(L10n::show(SetupGuideKinds::paneName(kind)));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(22);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(5);
    titles->addWidget(
        new PortalText(L10n::show(SetupGuideKinds::paneName(kind)), HubFont::make(23, QFont::DemiBold), Hub::ink()));
    titles->addWidget(new PortalText(L10n::show(u"Example screen — make this change in your desktop’s settings."_s),
                                     HubFont::make(13), Hub::helper()));
    header->addLayout(titles, 1);
    auto* doneButton = new HubPillButton(u"Done"_s, HubPillButton::Kind::secondary, true);
    doneButton->setObjectName(u"setup-guide-large-done"_s);
    QObject::connect(doneButton, &QAbstractButton::clicked, doneButton, [done] { done(); });
    header->addWidget(doneButton, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(new SetupSettingsExample(kind, true));
    column->addWidget(
        new PortalText(L10n::show(SetupGuideKinds::closingNote(kind)), HubFont::make(bodySize), Hub::helper()));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new PortalText(L10n::show(u"Illustration only. Your desktop’s wording and layout can vary."_s),
                                     HubFont::make(helperSize), Hub::helper()),
                      1);
    if (showsOpenButton)
        bottom->addWidget(openButton(kind, u"setup-guide-open-"_s, false,
                                     [kind] { Permissions::open(SetupGuideKinds::pane(kind)); }));
    column->addLayout(bottom);
    return content;
}

void SetupGuideView::showLargeExample()
{
    if (m_largeExample)
        return;
    QPointer<SetupGuideView> self(this);
    auto* content = largeExampleContent(m_kind, m_showsOpenButton, [self] {
        if (self && self->m_largeExample)
            self->m_largeExample->dismiss();
    });
    m_largeExample = OnboardingSheet::present(window(), content, QSize(700, 0), [self] {
        if (self)
            self->m_largeExample = nullptr;
    });
}

void SetupGuideView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Hub::cardRadius, Hub::cardRadius);
    painter.fillPath(shape, Hub::cream().resolve(this));
    painter.setPen(QPen(Hub::line2().resolve(this), 1));
    painter.drawPath(shape);
}
