#include "hub/settings/connection/AccountCard.h"

#include "hub/settings/SettingsControl.h"
#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/connection/AccountOperations.h"
#include "hub/settings/connection/ConnectionSettings.h"
#include "product/L10n.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/layout/PortalAdaptiveRow.h"

#include "ui/tokens/Appearance.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"
#include <QBoxLayout>

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The initial of the e-mail, or a person when nobody is signed in.
class AccountAvatar : public QWidget {
public:
    explicit AccountAvatar(const ConnectionSettings& connection)
        : m_connection(connection)
    {
        setFixedSize(int(AccountCard::avatarSize), int(AccountCard::avatarSize));
        setAccessibleName({});
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Appearance look = Appearances::of(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Portal::color(Portal::Tokens::greenSoft).resolve(look));
        painter.drawEllipse(QRectF(rect()));
        const QColor ink = Portal::color(Portal::Tokens::greenText).resolve(look);
        const QString email = m_connection.accountEmail();
        if (email.isEmpty()) {
            const QRectF glyph(rect().center().x() - 8 + 0.5, rect().center().y() - 8 + 0.5, 16, 16);
            PortalGlyph::paint(painter, u"person-circle"_s, glyph, ink);
            return;
        }
        painter.setPen(ink);
        painter.setFont(HubFont::make(14, QFont::DemiBold));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, email.left(1).toUpper());
    }

private:
    const ConnectionSettings& m_connection;
};

}

AccountCard::AccountCard(ConnectionSettings& connection, QWidget* parent)
    : QWidget(parent)
    , m_connection(connection)
{
    using namespace Portal;
    setObjectName(u"account-card"_s);
    SettingsDrawnControls::mark(this, SettingsControl::accountCard);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* identity = new QWidget;
    auto* identityLayout = new QHBoxLayout(identity);
    identityLayout->setContentsMargins(0, 0, 0, 0);
    identityLayout->setSpacing(int(identityGap));
    m_avatar = new AccountAvatar(connection);
    identityLayout->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto* texts = new QWidget;
    texts->setMinimumWidth(int(textMinimumWidth));
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(0);
    m_name = new PortalText({}, HubFont::make(14, QFont::DemiBold), color(Tokens::ink1));
    m_name->setWordWrap(false);
    m_name->setTextFormat(Qt::PlainText);
    m_detail = new PortalText({}, TextStyle::secondary, color(Tokens::ink3));
    textColumn->addWidget(m_name);
    textColumn->addWidget(m_detail);
    identityLayout->addWidget(texts, 1);

    m_actions = new QWidget;
    m_actionsLayout = new QHBoxLayout(m_actions);
    m_actionsLayout->setContentsMargins(0, 0, 0, 0);
    m_actionsLayout->setSpacing(8);
    auto pill = [this](const QString& title, PortalPill::Kind kind, const QString& id, auto pressed) {
        auto* button = new PortalPill(title, kind, PortalControlSize::small);
        button->setObjectName(id);
        connect(button, &QAbstractButton::clicked, this, pressed);
        m_actionsLayout->addWidget(button);
        return button;
    };
    AccountOperations& operations = connection.operations();
    m_switch = pill(u"Switch account"_s, PortalPill::Kind::soft, u"account-switch"_s,
                    [&operations] { operations.signIn(); });
    m_signOut
        = pill(u"Sign out"_s, PortalPill::Kind::soft, u"account-sign-out"_s, [&operations] { operations.signOut(); });
    m_signIn = pill(u"Sign in / create account"_s, PortalPill::Kind::green, u"account-sign-in"_s,
                    [&operations] { operations.signIn(); });
    m_cancel = pill(u"Cancel sign-in"_s, PortalPill::Kind::soft, u"account-cancel-sign-in"_s,
                    [&operations] { operations.cancel(); });
    SettingsDrawnControls::mark(m_signOut, SettingsControl::accountSignOut);
    SettingsDrawnControls::mark(m_cancel, SettingsControl::accountCancelSignIn);
    m_actions->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* row = new QWidget;
    // The sign-in control is reported whichever account button shows.
    SettingsDrawnControls::mark(row, SettingsControl::accountSignIn);
    m_row = new QBoxLayout(QBoxLayout::LeftToRight, row);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(int(identityGap));
    m_row->addWidget(identity, 1);
    m_row->addWidget(m_actions, 0, Qt::AlignVCenter);
    column->addWidget(row);

    m_status = new PortalText({}, TextStyle::secondary, color(Tokens::ink2));
    m_status->setObjectName(u"account-sign-in-status"_s);
    m_status->setSelectable(true);
    column->addWidget(m_status);

    connect(&connection, &ConnectionSettings::changed, this, &AccountCard::refresh);
    refresh();
}

void AccountCard::refresh()
{
    const QString email = m_connection.accountEmail();
    const bool signedIn = !email.isEmpty();
    const bool busy = m_connection.busy();
    m_name->setText(signedIn ? email : L10n::show(u"Not signed in"_s));
    m_detail->setText(L10n::show(signedIn
                                     ? u"Talvenora account"_s
                                     : u"Sign in or create an account to dictate. No provider API key is needed."_s));
    m_switch->setVisible(signedIn);
    m_signOut->setVisible(signedIn);
    m_signIn->setVisible(!signedIn);
    m_cancel->setVisible(m_connection.accountChanging());
    for (PortalPill* button : {m_switch, m_signOut, m_signIn})
        button->setEnabled(!busy);
    const QString message = m_connection.operations().message();
    m_status->setVisible(!message.isEmpty());
    m_status->setText(L10n::show(message));
    m_avatar->update();
    arrangeActions(width());
}

void AccountCard::arrangeActions(int width)
{
    // Under the identity the buttons line up with its text, past the avatar.
    const double inner = width - 28;
    const double actionsWidth = m_actionsLayout->sizeHint().width() - m_actionsLayout->contentsMargins().left();
    const bool beside = width <= 0
        || PortalAdaptiveRow::sideBySide(inner, actionsWidth, identityGap, avatarSize + identityGap + textMinimumWidth);
    if (beside == m_beside)
        return;
    m_beside = beside;
    m_row->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_row->setSpacing(beside ? int(identityGap) : 10);
    m_row->setAlignment(m_actions, beside ? Qt::AlignVCenter : Qt::AlignLeft);
    m_actionsLayout->setContentsMargins(beside ? 0 : int(avatarSize + identityGap), 0, 0, 0);
}

void AccountCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeActions(width());
}

void AccountCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), Portal::Radius::privacyCard, Portal::Radius::privacyCard);
    painter.fillPath(card, Portal::color(Portal::Tokens::fillThin).resolve(Appearances::of(this)));
}
