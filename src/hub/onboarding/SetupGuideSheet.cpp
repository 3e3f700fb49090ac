#include "hub/onboarding/SetupGuideSheet.h"

#include "hub/onboarding/SetupGuideView.h"
#include "product/L10n.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubPillButton.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: rgba(128,128,128,0.25); border: none;"_s);
    return line;
}

}

SetupGuideSheet::SetupGuideSheet(SetupGuideKind kind, bool allowsSystemSettings, std::function<void()> onDismiss,
                                 QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setObjectName(u"setup-guide-sheet-"_s + SetupGuideKinds::rawValue(kind));
    setWindowTitle(L10n::show(SetupGuideKinds::paneName(kind)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(24, 24, 24, 24);
    headerLine->setSpacing(20);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(
        new PortalText(L10n::show(SetupGuideKinds::paneName(kind)), HubFont::make(25, QFont::DemiBold), Hub::ink()));
    titles->addWidget(new PortalText(L10n::show(u"Follow these steps in your desktop’s settings."_s), HubFont::make(13),
                                     Hub::helper()));
    headerLine->addLayout(titles, 1);
    auto* done = new HubPillButton(u"Done"_s, HubPillButton::Kind::secondary, true);
    done->setObjectName(u"onboarding-guide-done"_s);
    connect(done, &QAbstractButton::clicked, this, [onDismiss] { onDismiss(); });
    headerLine->addWidget(done, 0, Qt::AlignTop);
    column->addWidget(header);
    column->addWidget(divider());

    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"setup-guide-scroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(24, 24, 24, 24);
    innerColumn->addWidget(new SetupGuideView(kind, false));
    innerColumn->addStretch(1);
    scroll->setWidget(inner);
    inner->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    column->addWidget(divider());

    auto* bottom = new QWidget;
    auto* bottomLine = new QHBoxLayout(bottom);
    bottomLine->setContentsMargins(24, 24, 24, 24);
    bottomLine->addWidget(new PortalText(L10n::show(u"Illustration only. Your desktop may look different."_s),
                                         HubFont::make(11), Hub::helper()),
                          1);
    bottomLine->addWidget(
        SetupGuideView::openButton(kind, u"onboarding-guide-open-"_s, true, [kind, allowsSystemSettings] {
            if (allowsSystemSettings)
                Permissions::open(SetupGuideKinds::pane(kind));
        }));
    column->addWidget(bottom);
}

void SetupGuideSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Hub::cream().resolve(this));
}
