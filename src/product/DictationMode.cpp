#include "product/DictationMode.h"

#include "product/SettingsNeighbours.h"

QString rewriteHelp(DictationMode e)
{
    namespace Copy = SettingsNeighbours::Copy;
    switch (e) {
    case DictationMode::clean:
        return Copy::lightRewriteHelp;
    case DictationMode::light:
        return Copy::localRewriteHelp;
    case DictationMode::verbatim:
        return Copy::verbatimHelp;
    case DictationMode::rewrite:
        break;
    }
    return Copy::fullRewriteHelp;
}
