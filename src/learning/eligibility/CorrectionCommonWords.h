#pragma once
// The everyday English and French words that are never learned as terms.
// Lower-case; read once from the word lists compiled into the program.
#include <QSet>
#include <QString>

namespace CorrectionCommonWords {
const QSet<QString>& english();
const QSet<QString>& french();
}
