#pragma once
// What pressing Add or Save in the word sheet would do.
#include "hub/pages/dictionary/DictionaryGridModel.h"
#include "product/DictionaryImport.h"
#include "product/Replacement.h"

#include <variant>

namespace DictionaryWordPlan {
struct AddWord { QString word; };
struct AddList { DictionaryImport::Result result; };
struct AddRule { Replacement rule; };
struct ReplaceWord { QString oldWord, newWord; };
struct ReplaceRule { QString spokenKey; Replacement rule; };
struct ManualToRule { QString word; Replacement rule; };
struct RuleToManual { QString spokenKey, word; };
struct EditStoreWord { DictionaryGridModel::Chip chip; QString text; };
struct StoreWordToRule { DictionaryGridModel::Chip chip; Replacement rule; };
struct Unchanged {};

using Plan = std::variant<AddWord, AddList, AddRule, ReplaceWord, ReplaceRule, ManualToRule, RuleToManual,
                          EditStoreWord, StoreWordToRule, Unchanged>;
}
