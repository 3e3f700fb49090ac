#pragma once
// What a rewrite mode does to one spoken sentence: what the user said beside
// what the app types in that mode, and a note on what stays.
#include "product/SettingsEnumerations.h"

#include <QWidget>

class PortalText;

class SettingsRewriteExample : public QWidget {
public:
    explicit SettingsRewriteExample(DictationMode mode, QWidget* parent = nullptr);

    // The English sentence the right column shows for `mode`.
    static QString writtenExample(DictationMode mode);
    // The English note under the box for `mode`.
    static QString note(DictationMode mode);

    void setMode(DictationMode mode);
    QString shownWritten() const;

private:
    QWidget* m_box;
    PortalText* m_written = nullptr;
    PortalText* m_note = nullptr;
};
