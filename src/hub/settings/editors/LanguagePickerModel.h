#pragma once
// The language picker's state apart from its widgets: the ticked languages
// in the order they were ticked, the search text, the Chinese writing, and
// what the sheet shows from them. Nothing reaches the settings until `save`.
#include "product/ChineseVariant.h"
#include "product/DictationLanguage.h"

#include <QList>
#include <QStringList>

class Settings;

class LanguagePickerModel {
public:
    // Starts from the stored choice.
    void load(const Settings& settings);

    const QStringList& selected() const { return m_selected; }
    bool isSelected(const QString& code) const { return m_selected.contains(code); }
    // On appends the code once; off removes every occurrence.
    void setSelected(const QString& code, bool on);

    const QString& search() const { return m_search; }
    void setSearch(const QString& search) { m_search = search; }
    // The rows shown: every language for a blank search, else those whose
    // own name, English name or code contains the trimmed text, ignoring case.
    QList<DictationLanguage> filteredLanguages() const;

    ChineseVariant chineseVariant() const { return m_chineseVariant; }
    void setChineseVariant(ChineseVariant variant) { m_chineseVariant = variant; }
    // Whether a Chinese language is ticked ("zh…" or "yue").
    bool showsChineseWriting() const;

    // The line under the search, in the interface language: "Choose at
    // least one language." while nothing is ticked, else the choice's summary.
    QString summary() const;
    bool canSave() const { return !m_selected.isEmpty(); }
    // Stores the choice; false, storing nothing, when nothing is ticked.
    bool save(Settings& settings) const;

private:
    QStringList m_selected;
    QString m_search;
    ChineseVariant m_chineseVariant = ChineseVariant::simplified;
};
