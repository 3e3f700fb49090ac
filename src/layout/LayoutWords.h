#pragma once
// The word tables of the layout rules, one place for each: the sentence-form
// vocabulary, French marker words and number words. Lower-case, exact
// (ASCII apostrophes, accents kept); built once, read-only afterwards.
#include <QHash>
#include <QSet>
#include <QString>

namespace LayoutWords {
// Subject pronouns that open a narrative sentence or stop a prepositional subject.
const QSet<QString>& subjectPronouns();
// Irregular English simple pasts.
const QSet<QString>& irregularPast();
// Words that end in "ed" but are no past form.
const QSet<QString>& notPast();
// English past and participle forms that report completed work.
const QSet<QString>& reportPastForms();
// Forms that are never taken as a past form.
const QSet<QString>& ambiguousPast();
// Irregular English participles.
const QSet<QString>& englishParticiples();
// French participles that do not end in "é".
const QSet<QString>& frenchParticiples();
// French feminine and plural participles of a result.
const QSet<QString>& frenchResultParticiples();
// English nouns of things to be handled.
const QSet<QString>& inventoryNouns();
// French nouns of things to be handled.
const QSet<QString>& frenchInventoryNouns();
// English words that make a sentence a request.
const QSet<QString>& requestWords();
// English verbs that ask for a result, as "need" in "I need two things done.".
const QSet<QString>& resultRequestVerbs();
// French verbs that ask for a result.
const QSet<QString>& frenchResultRequestVerbs();
// English words that may open a noun phrase before an inventory noun.
const QSet<QString>& phraseLeads();
// French words that may open such a noun phrase.
const QSet<QString>& frenchPhraseLeads();
// Adverbs between have and a past form, English and French.
const QSet<QString>& haveAdverbs();
// Further adverbs skipped before a past form, English and French.
const QSet<QString>& reportAdverbs();
// Subjects whose frame decides `subjectFramesSupported`.
const QSet<QString>& clauseSubjects();
// Adverbs allowed between a subject and its frame verb.
const QSet<QString>& frameAdverbs();
// Modal, wish and opinion verbs that frame a request.
const QSet<QString>& frameVerbs();
// Words after am/are that frame a plan.
const QSet<QString>& progressiveFrames();
// French frame verbs.
const QSet<QString>& frenchFrameVerbs();
// English words that can open the object of have.
const QSet<QString>& haveObjects();
// French words that can open the object of avoir.
const QSet<QString>& frenchHaveObjects();
// Words that may follow a verb at the end of its clause.
const QSet<QString>& reportTails();
// Verb particles.
const QSet<QString>& reportParticles();
// Words that open a direct object.
const QSet<QString>& objectStarters();
// English auxiliaries and modals that open a question.
const QSet<QString>& questionOpeners();
// English question words and auxiliaries that open a question.
const QSet<QString>& questionWords();
// French question words and inverted request forms.
const QSet<QString>& frenchQuestionWords();
// English imperative verb lexicon.
const QSet<QString>& englishVerbs();
// Auxiliaries and copulas that follow a subject.
const QSet<QString>& subjectFollowers();
// Contracted negatives, with and without apostrophe.
const QSet<QString>& contractedNegatives();
// English forms that are only simple pasts.
const QSet<QString>& simplePastOnly();
// Adverbs that may stand between a subject and its verb in a status statement.
const QSet<QString>& statusAdverbs();
// Words that mark French text.
const QSet<QString>& frenchWords();
// Number words of English, French and Chinese to their value.
const QHash<QString, int>& numberValues();
// French imperatives, second person singular and plural.
const QSet<QString>& frenchImperatives();
// Command-line tools that stay lower-case at the start of a line.
const QSet<QString>& lowercaseNames();
// Tools whose names are also ordinary words.
const QSet<QString>& wordCommands();
// Subcommands of command-line tools.
const QSet<QString>& cliSubcommands();
// Subcommands of the go tool.
const QSet<QString>& goSubcommands();
// Subcommands that are also plain English verbs.
const QSet<QString>& englishSubcommands();
// Subcommands that also form phrasal verbs.
const QSet<QString>& phrasalSubcommands();
// English and French words that open prose, never a command.
const QSet<QString>& proseLeadWords();
// Verbs that take a file name in prose.
const QSet<QString>& fileProseVerbs();
// Cloud service names accepted as command arguments.
const QSet<QString>& serviceTokens();
// Function words that are no content of a heading.
const QSet<QString>& headingStopwords();
}
