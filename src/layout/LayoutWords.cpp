#include "layout/LayoutWords.h"

using namespace Qt::Literals::StringLiterals;

namespace LayoutWords {
const QSet<QString>& subjectPronouns()
{
    static const QSet<QString> set{u"i"_s,  u"we"_s, u"he"_s,   u"she"_s, u"they"_s, u"it"_s,  u"you"_s,  u"j'"_s,
                                   u"je"_s, u"on"_s, u"nous"_s, u"il"_s,  u"elle"_s, u"ils"_s, u"elles"_s};
    return set;
}

const QSet<QString>& irregularPast()
{
    static const QSet<QString> set{
        u"was"_s,     u"were"_s,  u"had"_s,        u"did"_s,  u"went"_s,  u"got"_s,   u"made"_s,  u"took"_s,
        u"tried"_s,   u"saw"_s,   u"said"_s,       u"came"_s, u"found"_s, u"gave"_s,  u"told"_s,  u"thought"_s,
        u"knew"_s,    u"left"_s,  u"put"_s,        u"ran"_s,  u"sent"_s,  u"set"_s,   u"built"_s, u"bought"_s,
        u"brought"_s, u"felt"_s,  u"kept"_s,       u"lost"_s, u"met"_s,   u"paid"_s,  u"read"_s,  u"sold"_s,
        u"spent"_s,   u"stood"_s, u"understood"_s, u"won"_s,  u"wrote"_s, u"broke"_s, u"chose"_s, u"fell"_s,
        u"forgot"_s,  u"began"_s, u"drove"_s,      u"ate"_s,  u"flew"_s,  u"grew"_s,  u"held"_s,  u"led"_s,
        u"meant"_s,   u"rode"_s,  u"rose"_s,       u"sat"_s,  u"slept"_s, u"spoke"_s, u"threw"_s, u"woke"_s,
        u"wore"_s};
    return set;
}

const QSet<QString>& notPast()
{
    static const QSet<QString> set{u"need"_s,  u"feed"_s,    u"seed"_s,    u"speed"_s,  u"bleed"_s,
                                   u"breed"_s, u"proceed"_s, u"succeed"_s, u"exceed"_s, u"embed"_s,
                                   u"shed"_s,  u"bed"_s,     u"red"_s,     u"wed"_s};
    return set;
}

const QSet<QString>& reportPastForms()
{
    static const QSet<QString> set{
        u"dealt"_s,  u"caught"_s,    u"taught"_s,  u"brought"_s,    u"fought"_s,   u"sought"_s, u"swept"_s,
        u"slept"_s,  u"kept"_s,      u"crept"_s,   u"wept"_s,       u"felt"_s,     u"meant"_s,  u"spent"_s,
        u"lent"_s,   u"bent"_s,      u"built"_s,   u"burnt"_s,      u"learnt"_s,   u"dreamt"_s, u"spilt"_s,
        u"gotten"_s, u"forgotten"_s, u"hidden"_s,  u"done"_s,       u"gone"_s,     u"been"_s,   u"seen"_s,
        u"taken"_s,  u"given"_s,     u"written"_s, u"broken"_s,     u"chosen"_s,   u"begun"_s,  u"known"_s,
        u"shown"_s,  u"grown"_s,     u"drawn"_s,   u"driven"_s,     u"spoken"_s,   u"stolen"_s, u"fallen"_s,
        u"ridden"_s, u"risen"_s,     u"shaken"_s,  u"sent"_s,       u"won"_s,      u"spun"_s,   u"stuck"_s,
        u"struck"_s, u"hung"_s,      u"swung"_s,   u"dug"_s,        u"sung"_s,     u"rung"_s,   u"drunk"_s,
        u"sunk"_s,   u"shrunk"_s,    u"undone"_s,  u"redone"_s,     u"led"_s,      u"fed"_s,    u"fled"_s,
        u"sped"_s,   u"met"_s,       u"made"_s,    u"paid"_s,       u"laid"_s,     u"said"_s,   u"told"_s,
        u"sold"_s,   u"held"_s,      u"found"_s,   u"understood"_s, u"stood"_s,    u"lost"_s,   u"shot"_s,
        u"sat"_s,    u"wrote"_s,     u"ate"_s,     u"eaten"_s,      u"flown"_s,    u"thrown"_s, u"blown"_s,
        u"worn"_s,   u"torn"_s,      u"woken"_s,   u"frozen"_s,     u"proofread"_s};
    return set;
}

const QSet<QString>& ambiguousPast()
{
    static const QSet<QString> set{u"put"_s,  u"set"_s,    u"read"_s, u"left"_s, u"rose"_s, u"thought"_s, u"saw"_s,
                                   u"cut"_s,  u"run"_s,    u"shut"_s, u"hit"_s,  u"let"_s,  u"quit"_s,    u"cost"_s,
                                   u"hurt"_s, u"spread"_s, u"fit"_s,  u"bet"_s,  u"got"_s,  u"hundred"_s};
    return set;
}

const QSet<QString>& englishParticiples()
{
    static const QSet<QString> set{u"done"_s,    u"gone"_s,   u"been"_s,   u"seen"_s,      u"taken"_s,  u"given"_s,
                                   u"written"_s, u"broken"_s, u"chosen"_s, u"forgotten"_s, u"begun"_s,  u"run"_s,
                                   u"known"_s,   u"shown"_s,  u"grown"_s,  u"drawn"_s,     u"driven"_s, u"spoken"_s,
                                   u"stolen"_s,  u"fallen"_s, u"hidden"_s, u"ridden"_s,    u"risen"_s,  u"shaken"_s,
                                   u"sent"_s,    u"set"_s,    u"put"_s,    u"cut"_s,       u"shut"_s};
    return set;
}

const QSet<QString>& frenchParticiples()
{
    static const QSet<QString> set{u"fait"_s,    u"faits"_s,   u"fini"_s,      u"finis"_s,    u"mis"_s,
                                   u"pris"_s,    u"dit"_s,     u"écrit"_s,     u"écrits"_s,   u"eu"_s,
                                   u"vu"_s,      u"lu"_s,      u"reçu"_s,      u"reçus"_s,    u"résolu"_s,
                                   u"résolus"_s, u"réussi"_s,  u"choisi"_s,    u"réfléchi"_s, u"rempli"_s,
                                   u"ouvert"_s,  u"offert"_s,  u"découvert"_s, u"couvert"_s,  u"construit"_s,
                                   u"produit"_s, u"traduit"_s, u"repris"_s,    u"remis"_s};
    return set;
}

const QSet<QString>& frenchResultParticiples()
{
    static const QSet<QString> set{u"faite"_s,      u"faites"_s,     u"finie"_s,   u"finies"_s,   u"mise"_s,
                                   u"mises"_s,      u"prise"_s,      u"prises"_s,  u"écrite"_s,   u"écrites"_s,
                                   u"dite"_s,       u"dites"_s,      u"réussie"_s, u"réussies"_s, u"résolue"_s,
                                   u"résolues"_s,   u"reçue"_s,      u"reçues"_s,  u"ouverte"_s,  u"ouvertes"_s,
                                   u"construite"_s, u"construites"_s};
    return set;
}

const QSet<QString>& inventoryNouns()
{
    static const QSet<QString> set{
        u"things"_s,     u"items"_s,    u"points"_s,   u"steps"_s,        u"tasks"_s,       u"changes"_s,
        u"fixes"_s,      u"requests"_s, u"asks"_s,     u"issues"_s,       u"questions"_s,   u"updates"_s,
        u"checks"_s,     u"topics"_s,   u"problems"_s, u"bugs"_s,         u"reasons"_s,     u"options"_s,
        u"ideas"_s,      u"notes"_s,    u"concerns"_s, u"comments"_s,     u"access"_s,      u"time"_s,
        u"news"_s,       u"plans"_s,    u"blockers"_s, u"priorities"_s,   u"suggestions"_s, u"errands"_s,
        u"meetings"_s,   u"calls"_s,    u"builds"_s,   u"tickets"_s,      u"docs"_s,        u"files"_s,
        u"follow-ups"_s, u"reports"_s,  u"standups"_s, u"deliverables"_s, u"documents"_s,   u"emails"_s,
        u"messages"_s,   u"invoices"_s, u"receipts"_s, u"projects"_s,     u"features"_s,    u"releases"_s,
        u"decisions"_s,  u"risks"_s,    u"actions"_s,  u"todos"_s,        u"to-dos"_s,      u"goals"_s};
    return set;
}

const QSet<QString>& frenchInventoryNouns()
{
    static const QSet<QString> set{u"choses"_s,    u"étapes"_s,   u"tâches"_s,      u"changements"_s, u"demandes"_s,
                                   u"questions"_s, u"affaires"_s, u"trucs"_s,       u"points"_s,      u"idées"_s,
                                   u"problèmes"_s, u"bugs"_s,     u"corrections"_s, u"dossiers"_s};
    return set;
}

const QSet<QString>& requestWords()
{
    static const QSet<QString> set{u"need"_s, u"needs"_s, u"want"_s, u"wants"_s, u"please"_s, u"like"_s, u"love"_s};
    return set;
}

const QSet<QString>& resultRequestVerbs()
{
    static const QSet<QString> set{u"need"_s, u"needs"_s, u"want"_s, u"wants"_s, u"like"_s, u"love"_s};
    return set;
}

const QSet<QString>& frenchResultRequestVerbs()
{
    static const QSet<QString> set{u"veux"_s,     u"voudrais"_s,  u"voulons"_s, u"voudrions"_s,
                                   u"aimerais"_s, u"aimerions"_s, u"faut"_s,    u"faudrait"_s};
    return set;
}

const QSet<QString>& phraseLeads()
{
    static const QSet<QString> set{u"the"_s, u"these"_s,   u"those"_s,  u"my"_s,   u"our"_s,   u"your"_s, u"his"_s,
                                   u"her"_s, u"their"_s,   u"a"_s,      u"an"_s,   u"some"_s,  u"both"_s, u"all"_s,
                                   u"few"_s, u"several"_s, u"couple"_s, u"more"_s, u"other"_s, u"any"_s};
    return set;
}

const QSet<QString>& frenchPhraseLeads()
{
    static const QSet<QString> set{u"les"_s, u"des"_s, u"mes"_s,   u"nos"_s,      u"vos"_s,      u"tes"_s,
                                   u"ses"_s, u"ces"_s, u"leurs"_s, u"quelques"_s, u"plusieurs"_s};
    return set;
}

const QSet<QString>& haveAdverbs()
{
    static const QSet<QString> set{u"already"_s, u"just"_s, u"now"_s,    u"finally"_s, u"also"_s,  u"recently"_s,
                                   u"all"_s,     u"both"_s, u"since"_s,  u"déjà"_s,    u"enfin"_s, u"aussi"_s,
                                   u"bien"_s,    u"tout"_s, u"toutes"_s, u"tous"_s};
    return set;
}

const QSet<QString>& reportAdverbs()
{
    static const QSet<QString> set{u"not"_s,    u"never"_s,    u"ever"_s,  u"even"_s,    u"still"_s, u"yet"_s,
                                   u"again"_s,  u"very"_s,     u"quite"_s, u"too"_s,     u"pas"_s,   u"encore"_s,
                                   u"jamais"_s, u"toujours"_s, u"très"_s,  u"presque"_s, u"vite"_s};
    return set;
}

const QSet<QString>& clauseSubjects()
{
    static const QSet<QString> set{u"i"_s, u"we"_s, u"they"_s, u"he"_s, u"she"_s};
    return set;
}

const QSet<QString>& frameAdverbs()
{
    static const QSet<QString> set{u"really"_s,     u"also"_s,     u"just"_s,      u"still"_s, u"actually"_s,
                                   u"definitely"_s, u"all"_s,      u"both"_s,      u"now"_s,   u"only"_s,
                                   u"then"_s,       u"probably"_s, u"basically"_s, u"do"_s};
    return set;
}

const QSet<QString>& frameVerbs()
{
    static const QSet<QString> set{u"need"_s,    u"needs"_s, u"want"_s,    u"wants"_s, u"'d"_s,    u"would"_s,
                                   u"should"_s,  u"must"_s,  u"can"_s,     u"could"_s, u"will"_s,  u"'ll"_s,
                                   u"might"_s,   u"may"_s,   u"gotta"_s,   u"wanna"_s, u"think"_s, u"guess"_s,
                                   u"believe"_s, u"feel"_s,  u"suppose"_s, u"mean"_s,  u"hope"_s,  u"wonder"_s};
    return set;
}

const QSet<QString>& progressiveFrames()
{
    static const QSet<QString> set{u"going"_s,  u"gonna"_s,    u"about"_s, u"looking"_s,
                                   u"hoping"_s, u"planning"_s, u"trying"_s};
    return set;
}

const QSet<QString>& frenchFrameVerbs()
{
    static const QSet<QString> set{u"aimerais"_s, u"aimerions"_s, u"voudrais"_s, u"voudrions"_s,
                                   u"veux"_s,     u"voulons"_s,   u"dois"_s,     u"devons"_s,
                                   u"vais"_s,     u"allons"_s,    u"pense"_s,    u"crois"_s};
    return set;
}

const QSet<QString>& haveObjects()
{
    static const QSet<QString> set{u"to"_s,      u"a"_s,    u"an"_s,     u"the"_s,    u"some"_s,  u"few"_s,
                                   u"several"_s, u"many"_s, u"more"_s,   u"these"_s,  u"those"_s, u"my"_s,
                                   u"our"_s,     u"your"_s, u"his"_s,    u"her"_s,    u"their"_s, u"no"_s,
                                   u"any"_s,     u"lots"_s, u"plenty"_s, u"couple"_s, u"one"_s};
    return set;
}

const QSet<QString>& frenchHaveObjects()
{
    static const QSet<QString> set{u"un"_s,        u"une"_s,    u"des"_s,      u"les"_s,       u"mes"_s,
                                   u"nos"_s,       u"ces"_s,    u"quelques"_s, u"plusieurs"_s, u"besoin"_s,
                                   u"questions"_s, u"trucs"_s,  u"choses"_s,   u"affaires"_s,  u"demandes"_s,
                                   u"tâches"_s,    u"points"_s, u"idées"_s,    u"problèmes"_s, u"bugs"_s};
    return set;
}

const QSet<QString>& reportTails()
{
    static const QSet<QString> set{
        u"on"_s,      u"in"_s,    u"at"_s,    u"with"_s,      u"without"_s,      u"for"_s,       u"from"_s,
        u"by"_s,      u"to"_s,    u"into"_s,  u"after"_s,     u"before"_s,       u"during"_s,    u"since"_s,
        u"until"_s,   u"again"_s, u"today"_s, u"yesterday"_s, u"tonight"_s,      u"overnight"_s, u"now"_s,
        u"already"_s, u"just"_s,  u"twice"_s, u"once"_s,      u"and"_s,          u"but"_s,       u"so"_s,
        u"because"_s, u"while"_s, u"when"_s,  u"too"_s,       u"as"_s,           u"last"_s,      u"this"_s,
        u"earlier"_s, u"fine"_s,  u"ok"_s,    u"okay"_s,      u"successfully"_s, u"cleanly"_s};
    return set;
}

const QSet<QString>& reportParticles()
{
    static const QSet<QString> set{u"up"_s,      u"down"_s,   u"out"_s,   u"off"_s,   u"back"_s,   u"over"_s, u"away"_s,
                                   u"through"_s, u"around"_s, u"apart"_s, u"ahead"_s, u"behind"_s, u"along"_s};
    return set;
}

const QSet<QString>& objectStarters()
{
    static const QSet<QString> set{
        u"the"_s,  u"a"_s,     u"an"_s,   u"this"_s,       u"that"_s,    u"these"_s,     u"those"_s, u"my"_s,
        u"our"_s,  u"your"_s,  u"his"_s,  u"her"_s,        u"their"_s,   u"its"_s,       u"some"_s,  u"any"_s,
        u"all"_s,  u"every"_s, u"each"_s, u"no"_s,         u"both"_s,    u"another"_s,   u"it"_s,    u"them"_s,
        u"us"_s,   u"me"_s,    u"him"_s,  u"everything"_s, u"nothing"_s, u"something"_s, u"two"_s,   u"three"_s,
        u"four"_s, u"five"_s,  u"six"_s,  u"seven"_s,      u"eight"_s,   u"nine"_s,      u"ten"_s,   u"several"_s,
        u"many"_s, u"most"_s,  u"half"_s};
    return set;
}

const QSet<QString>& questionOpeners()
{
    static const QSet<QString> set{u"can"_s,   u"could"_s, u"would"_s, u"will"_s, u"should"_s,
                                   u"shall"_s, u"do"_s,    u"may"_s,   u"might"_s};
    return set;
}

const QSet<QString>& questionWords()
{
    static const QSet<QString> set{u"what"_s, u"when"_s, u"where"_s, u"who"_s,  u"whom"_s, u"whose"_s,
                                   u"why"_s,  u"how"_s,  u"which"_s, u"is"_s,   u"are"_s,  u"was"_s,
                                   u"were"_s, u"does"_s, u"did"_s,   u"have"_s, u"has"_s,  u"am"_s};
    return set;
}

const QSet<QString>& frenchQuestionWords()
{
    static const QSet<QString> set{u"est-ce"_s,        u"qu'est-ce"_s, u"pourquoi"_s,    u"comment"_s,
                                   u"quand"_s,         u"où"_s,        u"qui"_s,         u"quoi"_s,
                                   u"combien"_s,       u"quel"_s,      u"quelle"_s,      u"quels"_s,
                                   u"quelles"_s,       u"peux-tu"_s,   u"pouvez-vous"_s, u"pourrais-tu"_s,
                                   u"pourriez-vous"_s, u"as-tu"_s,     u"avez-vous"_s,   u"est-ce-que"_s};
    return set;
}

const QSet<QString>& englishVerbs()
{
    static const QSet<QString> set{
        u"add"_s,          u"approve"_s,    u"archive"_s, u"ask"_s,       u"assign"_s,    u"attach"_s,   u"avoid"_s,
        u"book"_s,         u"bring"_s,      u"build"_s,   u"buy"_s,       u"call"_s,      u"cancel"_s,   u"change"_s,
        u"check"_s,        u"clean"_s,      u"clear"_s,   u"close"_s,     u"commit"_s,    u"compare"_s,  u"confirm"_s,
        u"contact"_s,      u"copy"_s,       u"create"_s,  u"delete"_s,    u"deploy"_s,    u"describe"_s, u"disable"_s,
        u"double-check"_s, u"download"_s,   u"draft"_s,   u"drop"_s,      u"email"_s,     u"enable"_s,   u"ensure"_s,
        u"explain"_s,      u"file"_s,       u"fill"_s,    u"find"_s,      u"finish"_s,    u"fix"_s,      u"follow"_s,
        u"forward"_s,      u"get"_s,        u"give"_s,    u"grab"_s,      u"handle"_s,    u"include"_s,  u"install"_s,
        u"invite"_s,       u"keep"_s,       u"label"_s,   u"let"_s,       u"list"_s,      u"look"_s,     u"make"_s,
        u"mark"_s,         u"merge"_s,      u"message"_s, u"move"_s,      u"note"_s,      u"notify"_s,   u"open"_s,
        u"order"_s,        u"pay"_s,        u"ping"_s,    u"plan"_s,      u"post"_s,      u"prepare"_s,  u"preserve"_s,
        u"print"_s,        u"publish"_s,    u"pull"_s,    u"push"_s,      u"put"_s,       u"read"_s,     u"rebase"_s,
        u"reboot"_s,       u"rebuild"_s,    u"record"_s,  u"refresh"_s,   u"reinstall"_s, u"reload"_s,   u"remind"_s,
        u"remove"_s,       u"rename"_s,     u"renew"_s,   u"reopen"_s,    u"replace"_s,   u"reply"_s,    u"request"_s,
        u"rerun"_s,        u"reschedule"_s, u"reset"_s,   u"resolve"_s,   u"restart"_s,   u"restore"_s,  u"retry"_s,
        u"return"_s,       u"review"_s,     u"revert"_s,  u"rewrite"_s,   u"rotate"_s,    u"run"_s,      u"save"_s,
        u"schedule"_s,     u"send"_s,       u"set"_s,     u"share"_s,     u"ship"_s,      u"show"_s,     u"sign"_s,
        u"start"_s,        u"stop"_s,       u"submit"_s,  u"summarize"_s, u"switch"_s,    u"sync"_s,     u"take"_s,
        u"tell"_s,         u"test"_s,       u"text"_s,    u"track"_s,     u"translate"_s, u"try"_s,      u"turn"_s,
        u"update"_s,       u"upgrade"_s,    u"upload"_s,  u"use"_s,       u"validate"_s,  u"verify"_s,   u"write"_s};
    return set;
}

const QSet<QString>& subjectFollowers()
{
    static const QSet<QString> set{u"is"_s,    u"are"_s,   u"was"_s,   u"were"_s, u"'s"_s,    u"has"_s,    u"had"_s,
                                   u"have"_s,  u"looks"_s, u"seems"_s, u"will"_s, u"would"_s, u"should"_s, u"must"_s,
                                   u"might"_s, u"may"_s,   u"does"_s,  u"did"_s,  u"can"_s,   u"could"_s};
    return set;
}

const QSet<QString>& contractedNegatives()
{
    static const QSet<QString> set{u"didn't"_s,   u"doesn't"_s, u"don't"_s,  u"won't"_s,    u"can't"_s,
                                   u"cannot"_s,   u"isn't"_s,   u"aren't"_s, u"wasn't"_s,   u"weren't"_s,
                                   u"hasn't"_s,   u"haven't"_s, u"hadn't"_s, u"wouldn't"_s, u"shouldn't"_s,
                                   u"couldn't"_s, u"mustn't"_s, u"shan't"_s, u"ain't"_s,    u"didnt"_s,
                                   u"doesnt"_s,   u"wont"_s,    u"cant"_s,   u"isnt"_s,     u"wasnt"_s};
    return set;
}

const QSet<QString>& simplePastOnly()
{
    static const QSet<QString> set{
        u"went"_s,  u"took"_s,     u"broke"_s,   u"ran"_s,      u"fell"_s,   u"threw"_s, u"froze"_s,   u"wrote"_s,
        u"drove"_s, u"rode"_s,     u"gave"_s,    u"ate"_s,      u"began"_s,  u"came"_s,  u"did"_s,     u"sang"_s,
        u"spoke"_s, u"stole"_s,    u"swam"_s,    u"woke"_s,     u"wore"_s,   u"chose"_s, u"flew"_s,    u"grew"_s,
        u"knew"_s,  u"blew"_s,     u"drew"_s,    u"shook"_s,    u"forgot"_s, u"hid"_s,   u"bit"_s,     u"tore"_s,
        u"swore"_s, u"sprang"_s,   u"rang"_s,    u"sank"_s,     u"shrank"_s, u"drank"_s, u"was"_s,     u"were"_s,
        u"got"_s,   u"overtook"_s, u"mistook"_s, u"withdrew"_s, u"arose"_s,  u"awoke"_s, u"forgave"_s, u"wound"_s};
    return set;
}

const QSet<QString>& statusAdverbs()
{
    static const QSet<QString> set{
        u"just"_s,           u"also"_s,         u"finally"_s,    u"still"_s,        u"already"_s,   u"never"_s,
        u"always"_s,         u"suddenly"_s,     u"eventually"_s, u"randomly"_s,     u"sometimes"_s, u"often"_s,
        u"usually"_s,        u"really"_s,       u"actually"_s,   u"apparently"_s,   u"mostly"_s,    u"barely"_s,
        u"completely"_s,     u"fully"_s,        u"partially"_s,  u"successfully"_s, u"quickly"_s,   u"silently"_s,
        u"intermittently"_s, u"consistently"_s, u"repeatedly"_s, u"even"_s,         u"somehow"_s,   u"probably"_s,
        u"definitely"_s,     u"literally"_s,    u"basically"_s,  u"totally"_s,      u"again"_s,     u"now"_s};
    return set;
}

const QSet<QString>& frenchWords()
{
    static const QSet<QString> set{
        u"il"_s,   u"faut"_s,    u"faudrait"_s,    u"je"_s,    u"tu"_s,      u"vous"_s,         u"nous"_s,
        u"les"_s,  u"des"_s,     u"du"_s,          u"une"_s,   u"est"_s,     u"c'est"_s,        u"pas"_s,
        u"et"_s,   u"pour"_s,    u"avec"_s,        u"dans"_s,  u"sur"_s,     u"la"_s,           u"le"_s,
        u"de"_s,   u"à"_s,       u"au"_s,          u"aux"_s,   u"qui"_s,     u"que"_s,          u"mais"_s,
        u"ou"_s,   u"peux-tu"_s, u"pouvez-vous"_s, u"merci"_s, u"bonjour"_s, u"premièrement"_s, u"deuxièmement"_s,
        u"ça"_s,   u"ce"_s,      u"cette"_s,       u"mon"_s,   u"ma"_s,      u"mes"_s,          u"ton"_s,
        u"ta"_s,   u"votre"_s,   u"vos"_s,         u"notre"_s, u"nos"_s,     u"j'ai"_s,         u"très"_s,
        u"aussi"_s};
    return set;
}

const QHash<QString, int>& numberValues()
{
    static const QHash<QString, int> table{
        {u"one"_s, 1},    {u"two"_s, 2},   {u"three"_s, 3}, {u"four"_s, 4}, {u"five"_s, 5}, {u"six"_s, 6},
        {u"seven"_s, 7},  {u"eight"_s, 8}, {u"nine"_s, 9},  {u"ten"_s, 10}, {u"deux"_s, 2}, {u"trois"_s, 3},
        {u"quatre"_s, 4}, {u"cinq"_s, 5},  {u"sept"_s, 7},  {u"huit"_s, 8}, {u"neuf"_s, 9}, {u"dix"_s, 10},
        {u"一"_s, 1},     {u"二"_s, 2},    {u"两"_s, 2},    {u"兩"_s, 2},   {u"三"_s, 3},   {u"四"_s, 4},
        {u"五"_s, 5},     {u"六"_s, 6},    {u"七"_s, 7},    {u"八"_s, 8},   {u"九"_s, 9},   {u"十"_s, 10}};
    return table;
}

const QSet<QString>& frenchImperatives()
{
    static const QSet<QString> set{
        u"vérifie"_s,   u"vérifiez"_s,  u"mets"_s,      u"mettez"_s,   u"redémarre"_s, u"redémarrez"_s, u"relance"_s,
        u"relancez"_s,  u"envoie"_s,    u"envoyez"_s,   u"appelle"_s,  u"appelez"_s,   u"ajoute"_s,     u"ajoutez"_s,
        u"corrige"_s,   u"corrigez"_s,  u"regarde"_s,   u"regardez"_s, u"fais"_s,      u"faites"_s,     u"change"_s,
        u"changez"_s,   u"supprime"_s,  u"supprimez"_s, u"enlève"_s,   u"enlevez"_s,   u"teste"_s,      u"testez"_s,
        u"publie"_s,    u"publiez"_s,   u"prépare"_s,   u"préparez"_s, u"réserve"_s,   u"réservez"_s,   u"confirme"_s,
        u"confirmez"_s, u"écris"_s,     u"écrivez"_s,   u"lis"_s,      u"lisez"_s,     u"ouvre"_s,      u"ouvrez"_s,
        u"ferme"_s,     u"fermez"_s,    u"déploie"_s,   u"déployez"_s, u"installe"_s,  u"installez"_s,  u"valide"_s,
        u"validez"_s,   u"partage"_s,   u"partagez"_s,  u"planifie"_s, u"planifiez"_s, u"termine"_s,    u"terminez"_s,
        u"commence"_s,  u"commencez"_s, u"arrête"_s,    u"arrêtez"_s};
    return set;
}

const QSet<QString>& lowercaseNames()
{
    static const QSet<QString> set{
        u"git"_s,       u"npm"_s,       u"npx"_s,     u"pnpm"_s,   u"yarn"_s,       u"pip"_s,       u"brew"_s,
        u"curl"_s,      u"wget"_s,      u"ssh"_s,     u"sudo"_s,   u"grep"_s,       u"kubectl"_s,   u"zsh"_s,
        u"bash"_s,      u"vim"_s,       u"docker"_s,  u"podman"_s, u"aws"_s,        u"gcloud"_s,    u"az"_s,
        u"gh"_s,        u"terraform"_s, u"ffmpeg"_s,  u"rsync"_s,  u"scp"_s,        u"rustup"_s,    u"deno"_s,
        u"pytest"_s,    u"pip3"_s,      u"python3"_s, u"swiftc"_s, u"xcodebuild"_s, u"xcrun"_s,     u"jq"_s,
        u"sed"_s,       u"awk"_s,       u"psql"_s,    u"mysql"_s,  u"sqlite3"_s,    u"systemctl"_s, u"journalctl"_s,
        u"launchctl"_s, u"chmod"_s,     u"chown"_s,   u"mkdir"_s,  u"minikube"_s,   u"tmux"_s,      u"nvim"_s,
        u"uv"_s,        u"uvx"_s,       u"dotnet"_s,  u"pipx"_s,   u"gradle"_s,     u"mvn"_s,       u"conda"_s,
        u"kubectx"_s,   u"eksctl"_s};
    return set;
}

const QSet<QString>& wordCommands()
{
    static const QSet<QString> set{u"cargo"_s,  u"helm"_s,  u"bun"_s,    u"go"_s,       u"swift"_s, u"gem"_s,
                                   u"bundle"_s, u"rake"_s,  u"mix"_s,    u"snap"_s,     u"apt"_s,   u"flutter"_s,
                                   u"dart"_s,   u"rails"_s, u"poetry"_s, u"composer"_s, u"nix"_s};
    return set;
}

const QSet<QString>& cliSubcommands()
{
    static const QSet<QString> set{u"build"_s,  u"install"_s,  u"uninstall"_s, u"sync"_s,    u"run"_s,      u"test"_s,
                                   u"add"_s,    u"remove"_s,   u"publish"_s,   u"upgrade"_s, u"update"_s,   u"init"_s,
                                   u"new"_s,    u"restore"_s,  u"plan"_s,      u"apply"_s,   u"deploy"_s,   u"up"_s,
                                   u"down"_s,   u"exec"_s,     u"lint"_s,      u"fmt"_s,     u"check"_s,    u"clean"_s,
                                   u"list"_s,   u"ls"_s,       u"rm"_s,        u"start"_s,   u"stop"_s,     u"serve"_s,
                                   u"watch"_s,  u"tidy"_s,     u"vet"_s,       u"mod"_s,     u"pack"_s,     u"push"_s,
                                   u"pull"_s,   u"login"_s,    u"logout"_s,    u"release"_s, u"migrate"_s,  u"create"_s,
                                   u"delete"_s, u"rollback"_s, u"template"_s,  u"lock"_s,    u"version"_s,  u"doctor"_s,
                                   u"info"_s,   u"search"_s,   u"show"_s,      u"compile"_s, u"generate"_s, u"bench"_s,
                                   u"doc"_s,    u"clippy"_s,   u"work"_s,      u"get"_s,     u"repo"_s,     u"x"_s,
                                   u"pub"_s,    u"console"_s,  u"server"_s,    u"db"_s};
    return set;
}

const QSet<QString>& goSubcommands()
{
    static const QSet<QString> set{u"build"_s, u"clean"_s,    u"doc"_s,  u"env"_s,      u"fix"_s,
                                   u"fmt"_s,   u"generate"_s, u"get"_s,  u"install"_s,  u"list"_s,
                                   u"mod"_s,   u"run"_s,      u"test"_s, u"tool"_s,     u"version"_s,
                                   u"vet"_s,   u"work"_s,     u"bug"_s,  u"telemetry"_s};
    return set;
}

const QSet<QString>& englishSubcommands()
{
    static const QSet<QString> set{u"build"_s,  u"install"_s, u"run"_s,    u"test"_s,   u"get"_s,   u"work"_s,
                                   u"check"_s,  u"clean"_s,   u"list"_s,   u"start"_s,  u"stop"_s,  u"add"_s,
                                   u"update"_s, u"show"_s,    u"search"_s, u"create"_s, u"delete"_s};
    return set;
}

const QSet<QString>& phrasalSubcommands()
{
    static const QSet<QString> set{u"up"_s, u"down"_s, u"release"_s};
    return set;
}

const QSet<QString>& proseLeadWords()
{
    static const QSet<QString> set{
        u"the"_s,   u"a"_s,     u"an"_s,    u"this"_s,  u"that"_s,   u"these"_s, u"those"_s, u"my"_s,   u"our"_s,
        u"your"_s,  u"his"_s,   u"her"_s,   u"their"_s, u"its"_s,    u"it"_s,    u"we"_s,    u"i"_s,    u"you"_s,
        u"he"_s,    u"she"_s,   u"they"_s,  u"there"_s, u"here"_s,   u"and"_s,   u"or"_s,    u"but"_s,  u"so"_s,
        u"also"_s,  u"then"_s,  u"now"_s,   u"maybe"_s, u"please"_s, u"if"_s,    u"when"_s,  u"le"_s,   u"la"_s,
        u"les"_s,   u"un"_s,    u"une"_s,   u"des"_s,   u"mon"_s,    u"ma"_s,    u"mes"_s,   u"ce"_s,   u"cette"_s,
        u"ces"_s,   u"notre"_s, u"votre"_s, u"il"_s,    u"elle"_s,   u"on"_s,    u"nous"_s,  u"vous"_s, u"ils"_s,
        u"elles"_s, u"je"_s,    u"tu"_s,    u"et"_s,    u"ou"_s,     u"mais"_s,  u"puis"_s,  u"pis"_s};
    return set;
}

const QSet<QString>& fileProseVerbs()
{
    static const QSet<QString> set{u"see"_s,     u"edit"_s,   u"visit"_s,     u"view"_s, u"browse"_s,
                                   u"consult"_s, u"ignore"_s, u"skip"_s,      u"cite"_s, u"mention"_s,
                                   u"paste"_s,   u"scan"_s,   u"reference"_s, u"peek"_s, u"glance"_s};
    return set;
}

const QSet<QString>& serviceTokens()
{
    static const QSet<QString> set{u"s3"_s, u"ec2"_s};
    return set;
}

const QSet<QString>& headingStopwords()
{
    static const QSet<QString> set{
        u"a"_s,    u"an"_s,        u"the"_s,   u"here"_s, u"here's"_s, u"heres"_s, u"is"_s,    u"are"_s,
        u"what"_s, u"what's"_s,    u"whats"_s, u"this"_s, u"that"_s,   u"these"_s, u"those"_s, u"to"_s,
        u"of"_s,   u"for"_s,       u"and"_s,   u"or"_s,   u"be"_s,     u"it"_s,    u"its"_s,   u"it's"_s,
        u"we"_s,   u"you"_s,       u"i"_s,     u"my"_s,   u"our"_s,    u"your"_s,  u"so"_s,    u"now"_s,
        u"do"_s,   u"does"_s,      u"with"_s,  u"on"_s,   u"in"_s,     u"at"_s,    u"by"_s,    u"let's"_s,
        u"lets"_s, u"following"_s, u"below"_s, u"next"_s, u"quick"_s,  u"some"_s,  u"all"_s};
    return set;
}

const QSet<QString>& copulas()
{
    static const QSet<QString> table{u"is"_s,   u"are"_s, u"was"_s,   u"were"_s, u"has"_s,
                                     u"have"_s, u"had"_s, u"looks"_s, u"seems"_s};
    return table;
}

const QStringList& chineseVerbs()
{
    static const QStringList table{
        u"修改"_s, u"修复"_s, u"修復"_s, u"发给"_s, u"發給"_s, u"检查"_s, u"檢查"_s, u"更新"_s, u"删除"_s, u"刪除"_s,
        u"移除"_s, u"添加"_s, u"测试"_s, u"測試"_s, u"确认"_s, u"確認"_s, u"确保"_s, u"確保"_s, u"准备"_s, u"準備"_s,
        u"部署"_s, u"提交"_s, u"回复"_s, u"回覆"_s, u"整理"_s, u"安排"_s, u"保留"_s, u"处理"_s, u"處理"_s, u"联系"_s,
        u"聯繫"_s, u"通知"_s, u"记得"_s, u"記得"_s, u"改"_s,   u"修"_s,   u"发"_s,   u"發"_s,   u"查"_s,   u"看"_s,
        u"删"_s,   u"加"_s,   u"测"_s,   u"測"_s,   u"打"_s,   u"问"_s,   u"問"_s,   u"订"_s,   u"訂"_s,   u"写"_s,
        u"寫"_s,   u"做"_s,   u"换"_s,   u"換"_s,   u"买"_s,   u"買"_s,   u"让"_s,   u"讓"_s};
    return table;
}

const QSet<QString>& clauseOpeners()
{
    static const QSet<QString> table{
        u"i"_s,      u"we"_s,   u"he"_s,     u"she"_s,   u"they"_s,  u"it"_s,    u"you"_s,   u"don't"_s, u"dont"_s,
        u"never"_s,  u"do"_s,   u"please"_s, u"let"_s,   u"maybe"_s, u"can"_s,   u"could"_s, u"would"_s, u"will"_s,
        u"should"_s, u"must"_s, u"the"_s,    u"a"_s,     u"an"_s,    u"this"_s,  u"that"_s,  u"these"_s, u"those"_s,
        u"my"_s,     u"our"_s,  u"your"_s,   u"his"_s,   u"her"_s,   u"their"_s, u"its"_s,   u"there"_s, u"here"_s,
        u"if"_s,     u"when"_s, u"once"_s,   u"j'"_s,    u"je"_s,    u"tu"_s,    u"il"_s,    u"elle"_s,  u"on"_s,
        u"nous"_s,   u"vous"_s, u"ils"_s,    u"elles"_s, u"le"_s,    u"la"_s,    u"les"_s,   u"l'"_s,    u"un"_s,
        u"une"_s,    u"des"_s,  u"ce"_s,     u"c'"_s,    u"ça"_s,    u"mon"_s,   u"ma"_s,    u"mes"_s,   u"ton"_s,
        u"ta"_s,     u"tes"_s,  u"notre"_s,  u"votre"_s, u"nos"_s,   u"vos"_s,   u"ne"_s,    u"n'"_s};
    return table;
}

const QStringList& chineseEnumeratorHeads()
{
    static const QStringList table{u"步"_s, u"段"_s, u"部分"_s, u"章"_s,   u"节"_s,   u"節"_s, u"页"_s,
                                   u"頁"_s, u"题"_s, u"題"_s,   u"阶段"_s, u"階段"_s, u"组"_s, u"組"_s};
    return table;
}

const QStringList& chineseClauseOpeners()
{
    static const QStringList table{u"我"_s,   u"你"_s,   u"您"_s,   u"他"_s,   u"她"_s,   u"它"_s,   u"咱"_s, u"大家"_s,
                                   u"先"_s,   u"再"_s,   u"然后"_s, u"然後"_s, u"不要"_s, u"别"_s,   u"別"_s, u"把"_s,
                                   u"帮"_s,   u"幫"_s,   u"请"_s,   u"請"_s,   u"要"_s,   u"需要"_s, u"得"_s, u"必须"_s,
                                   u"必須"_s, u"记得"_s, u"記得"_s, u"麻烦"_s, u"麻煩"_s};
    return table;
}

const QSet<QString>& pronounOrDeterminer()
{
    static const QSet<QString> table{u"it"_s,    u"both"_s,  u"they"_s,    u"none"_s, u"this"_s, u"that"_s,
                                     u"these"_s, u"those"_s, u"he"_s,      u"she"_s,  u"we"_s,   u"i"_s,
                                     u"you"_s,   u"there"_s, u"neither"_s, u"all"_s,  u"some"_s};
    return table;
}

const QSet<QString>& frenchAuxiliaries()
{
    static const QSet<QString> table{u"ai"_s,    u"a"_s,      u"avons"_s,  u"avez"_s,    u"ont"_s,   u"suis"_s,
                                     u"es"_s,    u"est"_s,    u"sommes"_s, u"êtes"_s,    u"sont"_s,  u"avais"_s,
                                     u"avait"_s, u"avions"_s, u"aviez"_s,  u"avaient"_s, u"étais"_s, u"était"_s};
    return table;
}

const QSet<QString>& objectOnlyPast()
{
    static const QSet<QString> table{u"hit"_s,  u"set"_s,  u"put"_s,  u"cut"_s,   u"quit"_s,  u"shut"_s, u"spread"_s,
                                     u"hurt"_s, u"cost"_s, u"left"_s, u"split"_s, u"burst"_s, u"cast"_s};
    return table;
}

const QSet<QString>& nominalParticiples()
{
    static const QSet<QString> table{u"attached"_s, u"enclosed"_s};
    return table;
}

const QSet<QString>& edNames()
{
    static const QSet<QString> table{u"fred"_s, u"ted"_s, u"ned"_s, u"jed"_s};
    return table;
}

const QSet<QString>& statusAdjectives()
{
    static const QSet<QString> table{u"green"_s, u"red"_s,    u"yellow"_s,   u"flaky"_s,    u"ready"_s,
                                     u"slow"_s,  u"stable"_s, u"unstable"_s, u"complete"_s, u"fine"_s,
                                     u"ok"_s,    u"okay"_s,   u"underway"_s};
    return table;
}

const QSet<QString>& statusParticiples()
{
    static const QSet<QString> table{u"failing"_s,    u"passing"_s,  u"running"_s,   u"hanging"_s,     u"crashing"_s,
                                     u"flaking"_s,    u"stalling"_s, u"erroring"_s,  u"compiling"_s,   u"retrying"_s,
                                     u"pending"_s,    u"starting"_s, u"finishing"_s, u"loading"_s,     u"waiting"_s,
                                     u"working"_s,    u"breaking"_s, u"deploying"_s, u"syncing"_s,     u"rebuilding"_s,
                                     u"restarting"_s, u"rolling"_s,  u"spinning"_s,  u"progressing"_s, u"blocking"_s,
                                     u"freezing"_s,   u"lagging"_s,  u"looping"_s,   u"timing"_s};
    return table;
}

const QSet<QString>& presentStatusVerbs()
{
    static const QSet<QString> table{u"fails"_s,    u"hangs"_s,   u"arrives"_s, u"keeps"_s, u"goes"_s, u"comes"_s,
                                     u"succeeds"_s, u"happens"_s, u"remains"_s, u"stays"_s, u"dies"_s, u"throws"_s,
                                     u"waits"_s,    u"lags"_s,    u"gets"_s,    u"seems"_s, u"looks"_s};
    return table;
}

const QSet<QString>& gerundComplementVerbs()
{
    static const QSet<QString> table{u"start"_s, u"stop"_s, u"try"_s,    u"keep"_s,  u"finish"_s,
                                     u"avoid"_s, u"quit"_s, u"resume"_s, u"begin"_s, u"continue"_s};
    return table;
}

const QSet<QString>& participleComplementVerbs()
{
    static const QSet<QString> table{u"get"_s, u"keep"_s, u"stay"_s, u"leave"_s, u"have"_s, u"make"_s, u"mark"_s};
    return table;
}

const QSet<QString>& phrasePrepositions()
{
    static const QSet<QString> table{
        u"of"_s,      u"for"_s,   u"on"_s,     u"in"_s,         u"at"_s,      u"from"_s,    u"to"_s,     u"with"_s,
        u"without"_s, u"into"_s,  u"onto"_s,   u"about"_s,      u"against"_s, u"under"_s,   u"over"_s,   u"across"_s,
        u"behind"_s,  u"near"_s,  u"via"_s,    u"per"_s,        u"through"_s, u"around"_s,  u"inside"_s, u"outside"_s,
        u"between"_s, u"among"_s, u"within"_s, u"throughout"_s, u"toward"_s,  u"towards"_s, u"by"_s};
    return table;
}

const QSet<QString>& phraseDeterminers()
{
    static const QSet<QString> table{u"the"_s,  u"a"_s,       u"an"_s,   u"this"_s,    u"these"_s, u"those"_s,
                                     u"my"_s,   u"our"_s,     u"your"_s, u"his"_s,     u"her"_s,   u"their"_s,
                                     u"its"_s,  u"some"_s,    u"any"_s,  u"every"_s,   u"each"_s,  u"no"_s,
                                     u"both"_s, u"another"_s, u"all"_s,  u"several"_s, u"many"_s,  u"most"_s,
                                     u"few"_s,  u"other"_s,   u"next"_s, u"last"_s,    u"same"_s,  u"first"_s};
    return table;
}

const QSet<QString>& phraseStops()
{
    static const QSet<QString> table{
        u"i"_s,         u"we"_s,      u"you"_s,    u"he"_s,         u"she"_s,       u"they"_s,    u"it"_s,
        u"me"_s,        u"us"_s,      u"him"_s,    u"them"_s,       u"that"_s,      u"which"_s,   u"who"_s,
        u"whom"_s,      u"whose"_s,   u"what"_s,   u"where"_s,      u"when"_s,      u"why"_s,     u"how"_s,
        u"whether"_s,   u"if"_s,      u"and"_s,    u"or"_s,         u"but"_s,       u"so"_s,      u"then"_s,
        u"than"_s,      u"as"_s,      u"please"_s, u"not"_s,        u"once"_s,      u"while"_s,   u"because"_s,
        u"until"_s,     u"till"_s,    u"unless"_s, u"after"_s,      u"before"_s,    u"since"_s,   u"everyone"_s,
        u"everybody"_s, u"someone"_s, u"anyone"_s, u"everything"_s, u"something"_s, u"nothing"_s, u"anything"_s,
        u"there"_s,     u"here"_s,    u"up"_s,     u"down"_s,       u"out"_s,       u"off"_s,     u"away"_s,
        u"back"_s};
    return table;
}

const QSet<QString>& nonNouns()
{
    static const QSet<QString> table{
        u"and"_s,    u"or"_s,    u"but"_s,      u"please"_s,  u"to"_s,    u"not"_s,      u"then"_s,      u"than"_s,
        u"so"_s,     u"if"_s,    u"as"_s,       u"you"_s,     u"up"_s,    u"everyone"_s, u"everybody"_s, u"someone"_s,
        u"anyone"_s, u"today"_s, u"tomorrow"_s, u"tonight"_s, u"first"_s, u"next"_s};
    return table;
}

const QSet<QString>& frenchStatusAuxiliaries()
{
    static const QSet<QString> table{u"a"_s, u"est"_s, u"ont"_s, u"sont"_s, u"était"_s, u"avait"_s};
    return table;
}

const QSet<QString>& frenchStatusTails()
{
    static const QSet<QString> table{u"hier"_s, u"encore"_s, u"aujourd'hui"_s, u"ce"_s, u"cette"_s, u"sur"_s,
                                     u"en"_s,   u"dans"_s,   u"à"_s,           u"au"_s, u"avec"_s,  u"pis"_s,
                                     u"et"_s,   u"mais"_s,   u"ben"_s,         u"là"_s};
    return table;
}

const QSet<QString>& frenchStatusVerbs()
{
    static const QSet<QString> table{u"plante"_s,       u"plantent"_s, u"marche"_s,   u"marchent"_s, u"fonctionne"_s,
                                     u"fonctionnent"_s, u"bloque"_s,   u"bloquent"_s, u"gèle"_s,     u"gèlent"_s,
                                     u"échoue"_s,       u"échouent"_s, u"crashe"_s,   u"crashent"_s, u"bogue"_s,
                                     u"boguent"_s,      u"bugue"_s,    u"buguent"_s,  u"rame"_s,     u"lague"_s};
    return table;
}

const QSet<QString>& frenchTailStatusVerbs()
{
    static const QSet<QString> table{u"passe"_s, u"passent"_s, u"démarre"_s, u"démarrent"_s, u"roule"_s, u"roulent"_s,
                                     u"part"_s,  u"répond"_s,  u"compile"_s, u"load"_s,      u"loade"_s};
    return table;
}

const QSet<QString>& frenchStatusNegations()
{
    static const QSet<QString> table{u"pas"_s, u"plus"_s,     u"encore"_s, u"jamais"_s, u"bien"_s,
                                     u"mal"_s, u"toujours"_s, u"hier"_s,   u"là"_s,     u"ben"_s};
    return table;
}
}
