#pragma once
// The target language of a translation recording as the overlay shows it and
// the settings remember it: the chosen target, up to four favourites reached
// by the number keys 1 to 4 and by the overlay's chips, and the status line.
// The controller decides when a recording is a translation; this keeps the
// target, the favourites and what the overlay shows of them in step.
// Main thread.
#include <QString>
#include <optional>

class OverlayModel;
class Settings;

class TranslationTargets {
public:
    TranslationTargets(Settings& settings, OverlayModel& overlay);

    // Remembers the code for the next translation and shows its native name
    // (a code no target has shows the first target's name; it is kept as is).
    void choose(const QString& code);
    // The overlay's favourite chips and current code, from the settings.
    void refresh();
    // The overlay switches to translation: the remembered target's name.
    void showTranslating();

    // The favourites the number keys may reach: all of them while a
    // translation records, else none (the keys then reach the focused app).
    int slotCount(bool recordingTranslation) const;
    // Favourite number `n` (from 1), or nothing outside a translation
    // recording or for a number past the favourites (a stale chip).
    std::optional<QString> favorite(int n, bool recordingTranslation) const;

    // "Listening — translating to " and the target's native name.
    QString statusLine() const;
    QString code() const;

private:
    Settings& m_settings;
    OverlayModel& m_overlay;
};
