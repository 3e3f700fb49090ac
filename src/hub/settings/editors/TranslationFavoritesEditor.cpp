#include "hub/settings/editors/TranslationFavoritesEditor.h"

#include "hub/settings/SettingsChip.h"
#include "hub/settings/SettingsChipRemoveButton.h"
#include "hub/settings/SettingsFlowLayout.h"
#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsRow.h"
#include "hub/settings/editors/TranslationFavorites.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalMenuAnchor.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubGlyphButton.h"
#include "ui/hub/HubPillButton.h"
#include "ui/hub/HubSettingRow.h"
#include "ui/tokens/Appearance.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString editorTitle = u"Quick-switch languages"_s;

// A chosen language in the older design: its number, its own name and a
// remove button on the soft green with a green hairline.
class HubFavoriteChip : public QWidget {
public:
    HubFavoriteChip(int position, const TranslationLanguage& language, QAbstractButton* remove)
    {
        setMinimumHeight(26);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(6);
        auto* number
            = new PortalText(QString::number(position),
                             HubFont::make(SharedProduct::Metrics::helperSize, QFont::DemiBold), Hub::helper());
        auto* name = new PortalText(language.native, HubFont::make(SharedProduct::Metrics::helperSize, QFont::Medium),
                                    Hub::body());
        name->setWordWrap(false);
        row->addWidget(number);
        row->addWidget(name);
        row->addWidget(remove);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Appearance look = Appearances::of(this);
        painter.setBrush(Hub::greenSoft().resolve(look));
        painter.setPen(QPen(Hub::greenLine().resolve(look), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

}

TranslationFavoritesEditor::TranslationFavoritesEditor(Settings& settings, SettingsLook look, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_look(look)
{
    setObjectName(u"translation-favorites-editor"_s);
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"translation-favorites-menu"_s);
    const QString help = L10n::show(SharedProduct::Copy::translationFavoritesHelp);
    auto* column = SettingsKit::column(this);
    if (look == SettingsLook::portal) {
        auto* pill = new PortalPill(u"Add language"_s, PortalPill::Kind::soft, PortalControlSize::small);
        pill->setGlyph(u"plus"_s);
        m_add = pill;
        m_chips = new QWidget;
        m_chipLayout = new SettingsFlowLayout(m_chips, 6, 6);
        column->addWidget(
            new SettingsRow(L10n::show(editorTitle), help, {.stacked = true, .wraps = false}, std::nullopt, m_chips));
    } else {
        auto* add = new HubPillButton(u"Add language"_s, HubPillButton::Kind::secondary, true);
        add->setTrailingGlyph(u"chevron-down"_s, 9, Hub::helper());
        m_add = add;
        column->addWidget(new HubSettingRow(editorTitle, SharedProduct::Copy::translationFavoritesHelp, m_add));
        m_chips = new QWidget;
        auto* row = new QHBoxLayout(m_chips);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        m_chipLayout = row;
        column->addWidget(m_chips);
    }
    m_chips->setObjectName(u"translation-favorites"_s);
    m_add->setObjectName(u"translation-favorites-add"_s);
    connect(m_add, &QAbstractButton::clicked, this, [this] {
        fillMenu();
        PortalMenuAnchor::popUp(*m_menu, *m_add);
    });
    connect(&settings, &Settings::translationFavoritesChanged, this, &TranslationFavoritesEditor::refresh);
    refresh();
}

QList<QAbstractButton*> TranslationFavoritesEditor::removeButtons() const
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : m_chips->findChildren<QAbstractButton*>())
        if (button != m_add)
            buttons.append(button);
    return buttons;
}

void TranslationFavoritesEditor::fillMenu()
{
    m_menu->clear();
    for (const TranslationLanguage& language : TranslationFavorites::available(m_settings.translationFavorites())) {
        QAction* action = m_menu->addAction(TranslationFavorites::menuTitle(language));
        connect(action, &QAction::triggered, this, [this, code = language.code] {
            m_settings.setTranslationFavorites(TranslationFavorites::added(m_settings.translationFavorites(), code));
        });
    }
}

void TranslationFavoritesEditor::refresh()
{
    while (QLayoutItem* item = m_chipLayout->takeAt(0)) {
        if (item->widget() && item->widget() != m_add)
            item->widget()->deleteLater();
        delete item;
    }
    const QStringList favorites = m_settings.translationFavorites();
    for (int index = 0; index < favorites.size(); ++index) {
        const TranslationLanguage& language = TranslationLanguage::find(favorites[index]);
        const QString label = TranslationFavorites::removeLabel(language);
        // The older design's chip ends in a bare cross; the dialog's in its round remove button.
        QAbstractButton* remove = m_look == SettingsLook::portal
            ? static_cast<QAbstractButton*>(new SettingsChipRemoveButton(label))
            : new HubGlyphButton(u"cross"_s, 9, Hub::helper(), label, u"Remove"_s);
        connect(remove, &QAbstractButton::clicked, this, [this, code = language.code] {
            m_settings.setTranslationFavorites(TranslationFavorites::removed(m_settings.translationFavorites(), code));
        });
        if (m_look == SettingsLook::portal)
            m_chipLayout->addWidget(new SettingsChip(language.native, QString::number(index + 1), remove));
        else
            m_chipLayout->addWidget(new HubFavoriteChip(index + 1, language, remove));
    }
    if (m_look == SettingsLook::portal)
        m_chipLayout->addWidget(m_add);
    else
        static_cast<QHBoxLayout*>(m_chipLayout)->addStretch(1);
    m_chips->setVisible(m_look == SettingsLook::portal || !favorites.isEmpty());
    m_add->setEnabled(TranslationFavorites::canAdd(favorites));
}
