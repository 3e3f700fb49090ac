#pragma once
// The design an embedded settings view draws itself in: `hub`, the older card
// design (onboarding, the setup guides), or `portal`, the settings pages of
// the main window.
enum class SettingsLook { hub, portal };
