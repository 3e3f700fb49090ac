#include "hub/settings/SettingsRewriteExample.h"

#include "hub/settings/SettingsNote.h"
#include "product/DictationMode.h"
#include "product/L10n.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The rounded, lightly filled box behind the two columns.
class ExampleBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Portal::color(Portal::Tokens::fillThin).resolve(this));
        painter.drawRoundedRect(QRectF(rect()), Portal::Radius::exampleBox, Portal::Radius::exampleBox);
    }
};

PortalText* addColumn(QHBoxLayout* row, const QString& title, const QString& text, DynamicColor colour)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(
        new PortalText(L10n::show(title), HubFont::make(11.5, QFont::DemiBold), Portal::color(Portal::Tokens::ink3)));
    auto* body = new PortalText(L10n::show(text), HubFont::make(13), colour);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    body->setSizePolicy(policy);
    column->addWidget(body);
    column->addStretch();
    row->addLayout(column, 1);
    return body;
}

}

QString SettingsRewriteExample::writtenExample(DictationMode mode)
{
    switch (mode) {
    case DictationMode::rewrite:
        return SharedProduct::Copy::fullRewriteExample;
    case DictationMode::clean:
        return SharedProduct::Copy::lightRewriteExample;
    case DictationMode::light:
    case DictationMode::verbatim:
        break;
    }
    return SharedProduct::Copy::verbatimExample;
}

QString SettingsRewriteExample::note(DictationMode mode)
{
    return mode == DictationMode::verbatim ? SharedProduct::Copy::exampleVerbatimHelp
                                           : SharedProduct::Copy::examplePreservation;
}

SettingsRewriteExample::SettingsRewriteExample(DictationMode mode, QWidget* parent)
    : QWidget(parent)
    , m_box(new ExampleBox)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(8);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    addColumn(row, QStringLiteral("You say"), SharedProduct::Copy::verbatimExample,
              Portal::color(Portal::Tokens::ink2));
    m_written = addColumn(row, QStringLiteral("Talvenora Quive writes"), writtenExample(mode),
                          Portal::color(Portal::Tokens::ink1));
    layout->addWidget(m_box);
    m_note = new SettingsNote(L10n::show(note(mode)));
    layout->addWidget(m_note);
    setMode(mode);
}

void SettingsRewriteExample::setMode(DictationMode mode)
{
    m_written->setText(L10n::show(writtenExample(mode)));
    m_note->setText(L10n::show(note(mode)));
    setAccessibleName(L10n::show(QStringLiteral("You say")));
}

QString SettingsRewriteExample::shownWritten() const
{
    return m_written->text();
}
