#include "foundation/DictationMode.h"

#include "foundation/SettingsNeighbours.h"

QString rewriteHelp(DictationMode e)
{
    namespace Copy = SettingsNeighbours::Copy;
    switch (e) {
    case DictationMode::clean:
        return QString::fromUtf16(Copy::lightRewriteHelp);
    case DictationMode::light:
        return QString::fromUtf16(Copy::localRewriteHelp);
    case DictationMode::verbatim:
        return QString::fromUtf16(Copy::verbatimHelp);
    case DictationMode::rewrite:
        break;
    }
    return QString::fromUtf16(Copy::fullRewriteHelp);
}
