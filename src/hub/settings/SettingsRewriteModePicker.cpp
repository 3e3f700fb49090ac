#include "hub/settings/SettingsRewriteModePicker.h"

#include "hub/settings/SettingsDrawnControls.h"
#include "product/DictationMode.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/controls/PillSegmented.h"

#include <QAbstractButton>
#include <QHBoxLayout>

SettingsRewriteModePicker::SettingsRewriteModePicker(Settings& settings, const QString& probe, bool reportsBasicCleanup,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_probe(probe)
    , m_reportsBasicCleanup(reportsBasicCleanup)
{
    setObjectName(probe);
    setAccessibleName(L10n::show(QStringLiteral("Rewrite amount")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stands for the local mode in the drawn controls while that mode is shown.
    m_basicCleanupMark = new QWidget;
    m_basicCleanupMark->setFixedSize(0, 0);
    SettingsDrawnControls::mark(m_basicCleanupMark, SettingsControl::rewriteBasicCleanup);
    layout->addWidget(m_basicCleanupMark);
    connect(&m_settings, &Settings::dictationModeChanged, this, &SettingsRewriteModePicker::rebuild);
    rebuild();
}

QStringList SettingsRewriteModePicker::segmentTitles() const
{
    QStringList titles;
    for (QAbstractButton* button : m_segments->segmentButtons())
        titles.append(button->text());
    return titles;
}

void SettingsRewriteModePicker::rebuild()
{
    const DictationMode mode = m_settings.dictationMode();
    QList<DictationMode> modes{DictationMode::rewrite, DictationMode::clean, DictationMode::verbatim};
    if (mode == DictationMode::light)
        modes.append(DictationMode::light);
    QList<PillSegmented::Segment> segments;
    for (DictationMode offered : modes) {
        PillSegmented::Segment segment;
        segment.value = int(offered);
        segment.title = preferenceTitle(offered);
        segments.append(segment);
    }
    // The set of segments changes with the mode: a fresh control, never a stale one.
    if (m_segments) {
        if (m_segments->segmentButtons().size() == segments.size()) {
            m_segments->setSelection(int(mode));
            m_basicCleanupMark->setVisible(m_reportsBasicCleanup && mode == DictationMode::light);
            return;
        }
        // The old control may be the one whose click got here: it goes once the click is over.
        layout()->removeWidget(m_segments);
        m_segments->hide();
        m_segments->disconnect(this);
        m_segments->deleteLater();
        m_segments = nullptr;
    }
    m_segments = new PillSegmented(segments, int(mode), PortalControlSize::small, m_probe);
    connect(m_segments, &PillSegmented::chosen, this,
            [this](const QVariant& value) { m_settings.setDictationMode(DictationMode(value.toInt())); });
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_segments);
    m_basicCleanupMark->setVisible(m_reportsBasicCleanup && mode == DictationMode::light);
}
