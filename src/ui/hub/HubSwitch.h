#pragma once
// The switch of the older page design (the learned-words card, the rewrite-
// check key settings, the connection settings card): the shared switch with
// no label of its own (the row around it carries the text, and names it for
// assistive technologies), green when on in the older palette.
#include "ui/controls/PortalSwitch.h"

class HubSwitch : public PortalSwitch {
public:
    // `label` is an English source text: never drawn, read out.
    explicit HubSwitch(const QString& label, QWidget* parent = nullptr);
};
