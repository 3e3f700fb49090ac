#pragma once
// `--result-preview [--dismiss-only]`: shows the result card with a long
// two-script text so a person can check Copy and the dismissal by hand. The
// clipboard is put back afterwards unless someone else changed it since the
// last copy. True when the card was dismissed and a copy was verified (or
// --dismiss-only was given).
#include <QStringList>

namespace ResultPreviewCommand {

QString fixtureText();
bool run(const QStringList& arguments);

}
