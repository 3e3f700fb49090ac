#pragma once
// The rewrite mode as a segmented control: Full rewrite, Light rewrite and No
// rewrite, and Basic cleanup (local) only while it is the stored mode, so it
// can be kept but not chosen anew here. A choice writes the setting at once.
#include <QWidget>

class PillSegmented;
class Settings;

class SettingsRewriteModePicker : public QWidget {
public:
    // `probe` names the control for assistive technologies and layout checks.
    SettingsRewriteModePicker(Settings& settings, const QString& probe, bool reportsBasicCleanup,
                              QWidget* parent = nullptr);

    PillSegmented* segments() const { return m_segments; }
    QStringList segmentTitles() const;

private:
    void rebuild();

    Settings& m_settings;
    QString m_probe;
    bool m_reportsBasicCleanup;
    PillSegmented* m_segments = nullptr;
    QWidget* m_basicCleanupMark = nullptr;
};
