#pragma once
// Help text of the settings built from several sentences: the sentences are
// run together with one space, or with nothing between them in Chinese and
// Japanese, which need no space between sentences.
#include <QStringList>

namespace SettingsCopy {

// The non-empty fragments in order, with the interface language's separator.
QString join(const QStringList& fragments);
// Each English fragment shown in the interface language, then joined.
QString paragraph(const QStringList& fragments);

}
