#pragma once
// The texts of the speed options that belong to the rewrite modes. The three
// titles are shown in the interface language of the first use and kept for
// the run; the skip option's help is looked up at every call.
#include "product/SettingsEnumerations.h"

#include <QString>

namespace SpeedCopy {

// English, as stored; its readers look it up.
inline const QString lead = QStringLiteral("Choose one rewrite mode. The speed options below apply to that mode.");
const QString& skipTitle();
const QString& compactTitle();
const QString& compactHelp();
// Empty for the modes that never call the model.
QString skipHelp(DictationMode mode);

}
