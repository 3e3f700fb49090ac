#include "controller/translation/TranslationTargets.h"

#include "overlay/model/OverlayModel.h"
#include "product/Settings.h"
#include "product/TranslationLanguage.h"

using namespace Qt::StringLiterals;

TranslationTargets::TranslationTargets(Settings& settings, OverlayModel& overlay)
    : m_settings(settings)
    , m_overlay(overlay)
{
}

void TranslationTargets::choose(const QString& code)
{
    m_settings.setTranslationLanguage(code);
    m_overlay.setTargetLanguage(TranslationLanguage::find(code).native);
    refresh();
}

void TranslationTargets::refresh()
{
    QList<TranslationLanguage> quick;
    for (const QString& favorite : m_settings.translationFavorites())
        quick.append(TranslationLanguage::find(favorite));
    m_overlay.setQuickTargets(quick);
    m_overlay.setTargetCode(m_settings.translationLanguage());
}

void TranslationTargets::showTranslating()
{
    m_overlay.setTranslating(true);
    m_overlay.setTargetLanguage(TranslationLanguage::find(m_settings.translationLanguage()).native);
    refresh();
}

int TranslationTargets::slotCount(bool recordingTranslation) const
{
    return recordingTranslation ? int(m_settings.translationFavorites().size()) : 0;
}

std::optional<QString> TranslationTargets::favorite(int n, bool recordingTranslation) const
{
    const QStringList favorites = m_settings.translationFavorites();
    if (!recordingTranslation || n < 1 || n > favorites.size())
        return std::nullopt;
    return favorites[n - 1];
}

QString TranslationTargets::statusLine() const
{
    return u"Listening \u2014 translating to "_s + m_overlay.targetLanguage();
}

QString TranslationTargets::code() const
{
    return m_settings.translationLanguage();
}
