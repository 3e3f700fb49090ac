#include "hub/pages/dictionary/DictionaryPageOptions.h"

#include "ui/environment/PortalPageSeed.h"

namespace {

template <typename... Visit>
struct Overloaded : Visit... {
    using Visit::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments (clang 14).
template <typename... Visit>
Overloaded(Visit...) -> Overloaded<Visit...>;

}

DictionaryPageOptions DictionaryPageOptions::seeded(const PortalPageSeed& seed) const
{
    DictionaryPageOptions options = *this;
    options.revealActions = revealActions || seed.revealActions;
    if (!options.query)
        options.query = seed.searchQuery;
    if (options.sheet || !seed.dictionarySheet)
        return options;
    std::visit(Overloaded{
                   [&](const PortalPageSeed::AddWord& add) {
                       options.sheet = Sheet::word;
                       options.draft = DictionaryWordDraft::adding(add.text, QString(), false);
                   },
                   [&](const PortalPageSeed::AddRule& rule) {
                       options.sheet = Sheet::word;
                       options.draft = DictionaryWordDraft::adding(rule.written, rule.spoken, true);
                   },
                   [&](const PortalPageSeed::ManageWords&) { options.sheet = Sheet::manage; },
               },
               *seed.dictionarySheet);
    return options;
}
