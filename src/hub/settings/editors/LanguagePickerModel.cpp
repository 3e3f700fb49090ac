#include "hub/settings/editors/LanguagePickerModel.h"

#include "product/L10n.h"
#include "product/LanguageSummary.h"
#include "product/Settings.h"

using namespace Qt::StringLiterals;

void LanguagePickerModel::load(const Settings& settings)
{
    m_selected = settings.dictationLanguages();
    m_chineseVariant = settings.chineseVariant();
}

void LanguagePickerModel::setSelected(const QString& code, bool on)
{
    if (on) {
        if (!m_selected.contains(code))
            m_selected.append(code);
    } else {
        m_selected.removeAll(code);
    }
}

QList<DictationLanguage> LanguagePickerModel::filteredLanguages() const
{
    const QString needle = m_search.trimmed();
    if (needle.isEmpty())
        return DictationLanguage::all();
    QList<DictationLanguage> shown;
    for (const DictationLanguage& language : DictationLanguage::all()) {
        if (language.name.contains(needle, Qt::CaseInsensitive)
            || language.englishName().contains(needle, Qt::CaseInsensitive)
            || language.code.contains(needle, Qt::CaseInsensitive))
            shown.append(language);
    }
    return shown;
}

bool LanguagePickerModel::showsChineseWriting() const
{
    for (const QString& code : m_selected)
        if (code.startsWith(u"zh"_s) || code == u"yue"_s)
            return true;
    return false;
}

QString LanguagePickerModel::summary() const
{
    return m_selected.isEmpty() ? L10n::show(u"Choose at least one language."_s) : languageSummary(m_selected);
}

bool LanguagePickerModel::save(Settings& settings) const
{
    if (m_selected.isEmpty())
        return false;
    settings.setDictationLanguages(m_selected);
    settings.setChineseVariant(m_chineseVariant);
    return true;
}
