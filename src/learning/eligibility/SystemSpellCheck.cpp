#include "learning/eligibility/SystemSpellCheck.h"

#include "platform/SpellChecker.h"

namespace SystemSpellCheck {

CorrectionEligibility::KnownWord knownWord()
{
    std::shared_ptr<SpellChecker> checker = SpellChecker::shared();
    return [checker](const QString& word) { return checker->knows(word); };
}

}
