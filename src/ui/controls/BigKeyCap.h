#pragma once
// The large raised key of headlines (the trigger key on the home page and in
// onboarding); assistive technologies read it as one element, "<name> key".
#include "ui/controls/KeyCap.h"

class BigKeyCap : public KeyCap {
public:
    explicit BigKeyCap(const QString& verbatim, QWidget* parent = nullptr);
};
