#include "meeting/windows/MeetingSignInView.h"

#include "account/TalvenoraAccount.h"
#include "product/L10n.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MeetingSignInView::MeetingSignInView(QWidget* connectionPanel, std::function<void()> onBack, TalvenoraAccount* account,
                                     QWidget* parent)
    : QWidget(parent)
    , m_onBack(std::move(onBack))
    , m_back(new PortalPill(u"Back"_s, PortalPill::Kind::soft, PortalControlSize::small))
{
    setMinimumWidth(minimumWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(14);
    column->addWidget(new PortalText(L10n::show(u"Sign in to Talvenora to use speaker labels and meeting app audio."_s),
                                     Portal::TextStyle::body, Portal::color(Portal::Tokens::ink2)));
    if (connectionPanel)
        column->addWidget(connectionPanel);
    column->addStretch(1);
    column->addWidget(m_back, 0, Qt::AlignLeft);
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        if (m_onBack)
            m_onBack();
    });
    // Only a change counts: a window opened while signed in stays.
    if (account) {
        connect(account, &TalvenoraAccount::signedInChanged, this, [this](bool signedIn) {
            if (signedIn && m_onBack)
                QTimer::singleShot(0, this, [this] { m_onBack(); });
        });
    }
}

void MeetingSignInView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::bg).resolve(this));
}
