#include "controller/timing/PhaseOutcome.h"

using namespace Qt::StringLiterals;

QString PhaseOutcome::token() const
{
    switch (kind) {
    case Kind::card:
        return u"card-"_s + rawValue(cardCode);
    case Kind::cancelled:
        return u"cancelled-"_s + rawValue(cancelCode);
    case Kind::failed:
        return u"failed-"_s + rawValue(failure);
    case Kind::interrupted:
        return u"interrupted-"_s + rawValue(interruption);
    case Kind::ax:
        return u"ax"_s;
    case Kind::paste:
        return u"paste"_s;
    case Kind::inserted:
        return u"inserted"_s;
    case Kind::deliverOnReturn:
        return u"deliverOnReturn"_s;
    case Kind::followsCard:
        return u"followsCard"_s;
    case Kind::overtaken:
        return u"overtaken"_s;
    case Kind::noTarget:
        return u"noTarget"_s;
    case Kind::prepared:
        return u"dryRun"_s;
    case Kind::empty:
        break;
    }
    return u"empty"_s;
}

bool PhaseOutcome::delivered() const
{
    return kind != Kind::cancelled && kind != Kind::failed && kind != Kind::interrupted && kind != Kind::empty;
}

bool PhaseOutcome::onCard() const
{
    return kind == Kind::card || kind == Kind::deliverOnReturn || kind == Kind::followsCard || kind == Kind::overtaken
        || kind == Kind::noTarget;
}

bool operator==(const PhaseOutcome& a, const PhaseOutcome& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case PhaseOutcome::Kind::card:
        return a.cardCode == b.cardCode;
    case PhaseOutcome::Kind::cancelled:
        return a.cancelCode == b.cancelCode;
    case PhaseOutcome::Kind::failed:
        return a.failure == b.failure;
    case PhaseOutcome::Kind::interrupted:
        return a.interruption == b.interruption;
    default:
        return true;
    }
}
