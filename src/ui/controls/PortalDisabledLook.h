#pragma once
// How opaque a control draws: dimmed when disabled, except while a modal
// layer covers the page (the control is disabled only because of the cover,
// so it keeps its colours).
class QWidget;

namespace PortalDisabledLook {

double opacity(const QWidget* control);

}
