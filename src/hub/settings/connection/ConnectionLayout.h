#pragma once
// Where the connection settings are drawn: the onboarding card (older
// design), the account section of the settings page, or the account card
// alone in the meeting sign-in view.
enum class ConnectionLayout { card, settingsSection, meetingSignIn };
