#pragma once
// The word tables of the layout rules, one place for each: the sentence-form
// vocabulary, French marker words and number words. Lower-case, exact
// (ASCII apostrophes, accents kept); built once, read-only afterwards.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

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
// Copulas and auxiliaries that, as a third word, make the first two a subject.
const QSet<QString>& copulas();
// Chinese action verbs, longest first (a prefix test takes the first that fits).
const QStringList& chineseVerbs();
// Words that open a clause in English and French.
const QSet<QString>& clauseOpeners();
// Words that, after "第一" and the like, show a numbered part.
const QStringList& chineseEnumeratorHeads();
// Words that open a Chinese clause.
const QStringList& chineseClauseOpeners();
// Words an item that stands on its own never opens with.
const QSet<QString>& pronounOrDeterminer();
// French auxiliaries of a compound past.
const QSet<QString>& frenchAuxiliaries();
// Past forms that count as past only before an object.
const QSet<QString>& objectOnlyPast();
// Participles used as adjectives of a noun ("attached").
const QSet<QString>& nominalParticiples();
// Names that end in "ed".
const QSet<QString>& edNames();
// Adjectives that state a status ("green", "flaky").
const QSet<QString>& statusAdjectives();
// Present participles that state a status ("failing").
const QSet<QString>& statusParticiples();
// Third-person present verbs that state a status ("fails").
const QSet<QString>& presentStatusVerbs();
// Verbs that take a gerund ("stop deploying").
const QSet<QString>& gerundComplementVerbs();
// Verbs that take a participle or an infinitive ("make sure").
const QSet<QString>& participleComplementVerbs();
// Prepositions inside a subject phrase.
const QSet<QString>& phrasePrepositions();
// Determiners inside a subject phrase.
const QSet<QString>& phraseDeterminers();
// Words that end a subject phrase.
const QSet<QString>& phraseStops();
// Words that are never a plain noun.
const QSet<QString>& nonNouns();
// French auxiliaries of a compound status.
const QSet<QString>& frenchStatusAuxiliaries();
// French words that may follow a compound status.
const QSet<QString>& frenchStatusTails();
// French present verbs that state a status.
const QSet<QString>& frenchStatusVerbs();
// French present verbs that state a status when negated.
const QSet<QString>& frenchTailStatusVerbs();
// French words that negate or qualify such a verb.
const QSet<QString>& frenchStatusNegations();
}
