#pragma once
// The rules of the meeting setup window, apart from the window and from the
// coordinator that keeps the user's choice: which running applications it
// offers and which one it preselects, whether the triple-press switch is
// offered, and what pressing Start does given the state at that moment. The
// coordinator turns the candidates into the view's sources (`sourceID`,
// `sourceName`) and carries out the decision.
#include "platform/RunningApplication.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

class TriggerKey;
class Workspace;

class MeetingSetupChoices {
public:
    // The setup window's error line when the chosen application is gone
    // (English; shown through L10n).
    static inline const QString applicationGoneText = QStringLiteral("Open the meeting app and select it again.");
    // An application's name when it reports none (English; shown through L10n).
    static inline const QString unnamedApplicationText = QStringLiteral("Meeting app");

    struct Candidates {
        // In the workspace's order.
        std::vector<RunningApplication> apps;
        // The frontmost application's place in `apps`, when it is there.
        std::optional<std::size_t> current;
    };

    // Keeps the applications a meeting can record: not this process, and with
    // an identity, a launch date and a name, so the capture can tell them
    // apart later and the user can recognise them.
    static Candidates gather(const std::vector<RunningApplication>& running,
                             const std::optional<RunningApplication>& frontmost, qint32 ownProcess);
    // The id a candidate has in the setup window: its process id in decimal.
    static QString sourceID(const RunningApplication& app);
    // Its name in the setup window, in the interface language when it has none.
    static QString sourceName(const RunningApplication& app);

    // Three presses start a meeting only where the gesture cannot be taken for
    // something else: with the fn trigger, whose double press translates and
    // whose tap toggles hands-free recording.
    static bool tripleTapAvailable(const TriggerKey& trigger, bool doubleTapTranslates, bool tapTogglesHandsFree);

    enum class StartDecision {
        ignore, // busy, a meeting runs, or no account while the account is required: the window stays
        rebuild, // the account changed while the window was open: show it again for the new one
        applicationGone, // the chosen application is no longer there: show the window again with the error
        start, // keep the choice and start the meeting
    };
    struct StartFacts {
        bool controllerBusy = false;
        bool meetingRunning = false;
        bool usesAccount = false;
        // The account signed in when the window was built, and now ("" when signed out).
        QString capturedAccount;
        QString currentAccount;
        // The candidate id chosen in the window; absent for the microphone only.
        std::optional<QString> chosenSourceID;
    };
    // `chosen` receives the application to record, when one was chosen and
    // is still running as it was offered (same process, identity and launch).
    static StartDecision decideStart(const StartFacts& facts, const Candidates& offered, Workspace& workspace,
                                     std::optional<RunningApplication>* chosen);
};
