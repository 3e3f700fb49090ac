#pragma once
// AppServices that note every call in order and answer from plain fields, so
// a test sees what the application asked for and when.
#include "app/AppServices.h"

#include <QStringList>

class RecordingAppServices final : public AppServices {
public:
    QStringList calls;
    TriggerConnection connection = TriggerConnection::connected;
    bool accessibility = true;
    bool microphone = true;
    bool keys = true;
    bool quiet = true;
    bool busy = false;
    bool testingMicrophone = false;
    bool installingUpdate = false;
    bool quitAllowed = true;
    std::vector<TriggerKey> triggerKeys;
    std::optional<bool> intercept;
    HotkeyMonitor::Handler hotkeyHandler;
    bool controllerTakes = true;
    QList<HotkeyEvent> controllerEvents;

    // The calls whose names are in `names`, in order.
    QStringList only(const QStringList& names) const
    {
        QStringList kept;
        for (const QString& call : calls) {
            if (names.contains(call.section(u':', 0, 0)))
                kept << call;
        }
        return kept;
    }

    void connectControllerToMonitor() override { note(u"connectControllerToMonitor"); }
    void useMockDictation() override { note(u"useMockDictation"); }
    void configureCorrectionLearning() override { note(u"configureCorrectionLearning"); }
    void configureUsageTally() override { note(u"configureUsageTally"); }
    void installAudioDucker() override { note(u"installAudioDucker"); }
    void createStatusItem() override { note(u"createStatusItem"); }
    void configureTriggerKeys(const std::vector<TriggerKey>& keys, bool interceptTrigger,
                              HotkeyMonitor::Handler handler) override
    {
        triggerKeys = keys;
        intercept = interceptTrigger;
        hotkeyHandler = std::move(handler);
        note(u"configureTriggerKeys");
    }
    void refreshHostedService() override { note(u"refreshHostedService"); }
    void retryProviders() override { note(u"retryProviders"); }
    void prepareAudio() override { note(u"prepareAudio"); }
    void warmUp() override { note(u"warmUp"); }
    void showHandle() override { note(u"showHandle"); }
    void sweepCompletedRecoveries() override { note(u"sweepCompletedRecoveries"); }

    void setTriggerKeys(const std::vector<TriggerKey>& keys) override
    {
        triggerKeys = keys;
        note(u"setTriggerKeys");
    }
    void setInterceptTrigger(bool value) override
    {
        intercept = value;
        note(u"setInterceptTrigger");
    }
    TriggerConnection startTriggerKeys() override
    {
        note(u"startTriggerKeys");
        return connection;
    }
    void stopTriggerKeys() override { note(u"stopTriggerKeys"); }
    void setTriggerActive(bool active) override
    {
        note(active ? QStringView(u"setTriggerActive:true") : QStringView(u"setTriggerActive:false"));
    }
    void cancelDeferredPaste() override { note(u"cancelDeferredPaste"); }
    bool sendHotkeyToController(const HotkeyEvent& event) override
    {
        controllerEvents << event;
        return controllerTakes;
    }

    bool accessibilityGranted() override { return accessibility; }
    bool microphoneAuthorized() override { return microphone; }
    bool hasAnyKeys() override { return keys; }
    bool quietForHandle() override { return quiet; }
    bool dictationBusy() override { return busy; }
    bool micTesting() override { return testingMicrophone; }
    bool updateInstalling() override { return installingUpdate; }
    bool mayQuitNow() override { return quitAllowed; }

    void redrawStatusIcon() override { note(u"redrawStatusIcon"); }
    void showSettings(SettingsTab tab) override { note(QStringLiteral("showSettings:") + rawValue(tab)); }
    void showSettingsDialog(SettingsSection section) override
    {
        note(QStringLiteral("showSettingsDialog:") + rawValue(section));
    }
    void requestSignIn() override { note(u"requestSignIn"); }
    void showOnboarding() override { note(u"showOnboarding"); }
    void announceResetWaits() override { note(u"announceResetWaits"); }

    void handleSystemSleep() override { note(u"handleSystemSleep"); }
    void handleSystemWake() override { note(u"handleSystemWake"); }

    void terminate() override { note(u"terminate"); }
    void endDictationWork() override { note(u"endDictationWork"); }
    void restoreOutputVolume() override { note(u"restoreOutputVolume"); }
    void flushHistory() override { note(u"flushHistory"); }
    void flushUsageTally() override { note(u"flushUsageTally"); }
    void flushLearnedTerms() override { note(u"flushLearnedTerms"); }
    void eraseApplicationData() override { note(u"eraseApplicationData"); }

private:
    void note(QStringView call) { calls << call.toString(); }
};
