#pragma once
// Draws a layer tree with QPainter as it presents itself at one media time.
// The same call serves the screen and off-screen renders, so a test can look
// at any moment of an animation.
#include "core/time/Clock.h"

class Layer;
class QPainter;

namespace LayerPainter {

void paint(QPainter& painter, const Layer& layer, Clock::Duration now);

}
