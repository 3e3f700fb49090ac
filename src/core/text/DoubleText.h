#pragma once
// The shortest decimal text that reads back as the same double, always with
// a fractional digit ("2.0", "0.5", "1.25"), as the capture's log lines
// print durations.
#include <QString>

namespace DoubleText {
QString shortest(double value);
}
