#pragma once
// Small layout pieces the walkthrough's frame and its step cards share.
class QHBoxLayout;
class QWidget;

namespace OnboardingLayoutKit {

// A control at its natural width at the start of a row: a pill given only
// its width by an aligned layout item wraps its title.
QHBoxLayout* leading(QWidget* widget);
// A hairline as wide as its place, in the design's line colour.
QWidget* divider();

}
