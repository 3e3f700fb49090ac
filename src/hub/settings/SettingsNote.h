#pragma once
// A line of secondary text in a settings section, shown as given, in the
// quiet ink unless another colour is asked for.
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"

class SettingsNote : public PortalText {
public:
    explicit SettingsNote(const QString& shown, DynamicColor colour = Portal::color(Portal::Tokens::ink3),
                          QWidget* parent = nullptr);
    // From English: the text looked up in the interface language.
    static SettingsNote* english(const QString& text, DynamicColor colour = Portal::color(Portal::Tokens::ink3));
};
