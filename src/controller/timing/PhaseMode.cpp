#include "controller/timing/PhaseMode.h"

#include "product/DictationMode.h"

PhaseMode PhaseModes::of(DictationMode mode)
{
    switch (mode) {
    case DictationMode::verbatim:
        return PhaseMode::verbatim;
    case DictationMode::light:
        return PhaseMode::light;
    case DictationMode::rewrite:
        return PhaseMode::rewrite;
    case DictationMode::clean:
        break;
    }
    return PhaseMode::clean;
}
