#pragma once
// Renders the overlay's views once, on a later turn after the first panel was
// made, with sample texts, so that text layout, glyphs and glow images are
// ready before the first real presentation.
namespace OverlayPrewarm {

void scheduleOnce();
// The prewarm itself (run by scheduleOnce on the main queue).
void run();
bool done();

}
