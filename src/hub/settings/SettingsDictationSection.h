#pragma once
// The Dictation section: the languages the user speaks (and the Chinese
// writing when Chinese is among them), the rewrite mode with a live example
// and the user's Full rewrite prompt, and the microphone: which input, a
// live test with its level, and lowering other audio while dictating.
#include "hub/window/HubContext.h"

#include <QWidget>

class PillSelect;
class PortalModalPresenter;
class PortalPill;
class PortalSwitch;
class SettingsFlowLayout;
class SettingsLevelMeter;
class SettingsRewriteExample;
class SettingsRewriteModePicker;
class SettingsRow;

class SettingsDictationSection : public QWidget {
public:
    SettingsDictationSection(const HubContext& context, PortalModalPresenter* modal, QWidget* parent = nullptr);

    static inline const QString languagesSheet = QStringLiteral("settings-languages");
    static inline const QString promptSheet = QStringLiteral("settings-rewrite-prompt");

    // The chip texts for the stored codes, in their order.
    static QStringList chipTitles(const QStringList& codes);
    static QString promptHelp(const QString& rewritePromptOverride);

    SettingsRewriteModePicker* modePicker() const { return m_picker; }
    SettingsRewriteExample* example() const { return m_example; }
    PillSelect* chineseSelect() const { return m_chinese; }
    PillSelect* inputSelect() const { return m_input; }
    PortalSwitch* lowerOtherAudioSwitch() const { return m_lowerOtherAudio; }
    PortalPill* testButton() const { return m_test; }
    SettingsLevelMeter* meter() const { return m_meter; }

private:
    void refresh();
    void refreshLanguages();
    void refreshMicTest();

    HubContext m_context;
    PortalModalPresenter* m_modal;
    QWidget* m_chips = nullptr;
    SettingsFlowLayout* m_chipFlow = nullptr;
    PortalPill* m_edit = nullptr;
    SettingsRow* m_chineseRow = nullptr;
    PillSelect* m_chinese = nullptr;
    SettingsRow* m_rewriteRow = nullptr;
    SettingsRewriteModePicker* m_picker = nullptr;
    SettingsRewriteExample* m_example = nullptr;
    SettingsRow* m_promptRow = nullptr;
    PillSelect* m_input = nullptr;
    PortalPill* m_test = nullptr;
    SettingsLevelMeter* m_meter = nullptr;
    PortalSwitch* m_lowerOtherAudio = nullptr;
};
