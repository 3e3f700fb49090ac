#include "meeting/windows/MeetingRecordingStatusView.h"

#include "meeting/windows/MeetingExportDetailsSheet.h"
#include "meeting/windows/MeetingSpinner.h"
#include "product/L10n.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The record mark before the title, in the alert colour.
class RecordMark final : public QWidget {
public:
    RecordMark() { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PortalGlyph::paint(painter, u"record-circle"_s, QRectF(rect()), Portal::color(Portal::Tokens::flag).resolve(this));
    }
};

}

MeetingRecordingStatusView::MeetingRecordingStatusView(const MeetingAudioSource& source,
                                                       const std::optional<QString>& detail,
                                                       std::optional<MeetingExportDetailsBinding> exportDetails,
                                                       bool opensDetails, std::function<void()> onStop,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_exportDetails(std::move(exportDetails))
    , m_opensDetails(opensDetails)
    , m_onStop(std::move(onStop))
{
    setMinimumWidth(minimumWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(12);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    if (m_onStop)
        titleRow->addWidget(new RecordMark);
    else
        titleRow->addWidget(new MeetingSpinner);
    m_title = new PortalText(L10n::show(m_onStop ? u"Recording meeting"_s : u"Finishing…"_s),
                             Portal::TextStyle::sectionHead, Portal::color(Portal::Tokens::ink1));
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);
    column->addWidget(
        new PortalText(source.summary(), Portal::TextStyle::secondary, Portal::color(Portal::Tokens::ink2)));
    if (detail)
        column->addWidget(new PortalText(*detail, Portal::TextStyle::secondary, Portal::color(Portal::Tokens::ink2)));
    if (m_exportDetails) {
        m_detailsLink = new PortalLink(u"Meeting details"_s, true);
        connect(m_detailsLink, &QAbstractButton::clicked, this, [this] { setShowingDetails(true); });
        column->addWidget(m_detailsLink, 0, Qt::AlignLeft);
    }
    column->addStretch(1);
    row->addLayout(column, 1);

    if (m_onStop) {
        m_stop = new PortalPill(u"Stop"_s, PortalPill::Kind::soft);
        m_stop->setGlyph(u"stop"_s);
        connect(m_stop, &QAbstractButton::clicked, this, [this] {
            if (m_onStop)
                m_onStop();
        });
        row->addWidget(m_stop, 0, Qt::AlignTop);
    }
}

MeetingExportDetailsSheet* MeetingRecordingStatusView::detailsSheet() const
{
    return m_sheet ? m_sheet->findChild<MeetingExportDetailsSheet*>() : nullptr;
}

bool MeetingRecordingStatusView::showingDetails() const
{
    return m_sheet && m_sheet->isVisible();
}

void MeetingRecordingStatusView::setShowingDetails(bool showing)
{
    if (!showing) {
        if (m_sheet)
            m_sheet->accept();
        return;
    }
    if (showingDetails())
        return;
    if (m_sheet)
        m_sheet->deleteLater();
    // A window-modal dialog over the status window stands for the sheet.
    auto* dialog = new QDialog(this, Qt::Sheet);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(L10n::show(u"Meeting details"_s));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_exportDetails)
        layout->addWidget(new MeetingExportDetailsSheet(*m_exportDetails, [this] { setShowingDetails(false); }));
    m_sheet = dialog;
    dialog->open();
}

void MeetingRecordingStatusView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_openedOnce)
        return;
    m_openedOnce = true;
    // The form opens after the window is on screen, so it attaches to it.
    if (m_opensDetails && m_exportDetails) {
        QTimer::singleShot(0, this, [this] { setShowingDetails(true); });
    }
}

void MeetingRecordingStatusView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::bg).resolve(this));
}
