#include "layout/LayoutCheck.h"

using namespace Qt::Literals::StringLiterals;

namespace LayoutStructure {
QString rawValue(Mismatch value)
{
    switch (value) {
    case Mismatch::itemCount:
        return u"itemCount"_s;
    case Mismatch::numbering:
        return u"numbering"_s;
    case Mismatch::introAdded:
        return u"introAdded"_s;
    case Mismatch::afterthoughtAsItem:
        return u"afterthoughtAsItem"_s;
    }
    return {};
}

QString rawValue(Fix value)
{
    switch (value) {
    case Fix::ordinal:
        return u"ordinal"_s;
    case Fix::task:
        return u"task"_s;
    case Fix::letter:
        return u"letter"_s;
    case Fix::detach:
        return u"detach"_s;
    }
    return {};
}

QString rawValue(Refusal value)
{
    switch (value) {
    case Refusal::trailing:
        return u"trailing"_s;
    case Refusal::intro:
        return u"intro"_s;
    case Refusal::basic:
        return u"basic"_s;
    case Refusal::scope:
        return u"scope"_s;
    case Refusal::sticky:
        return u"sticky"_s;
    case Refusal::tokens:
        return u"tokens"_s;
    case Refusal::count:
        return u"count"_s;
    case Refusal::idempotence:
        return u"idempotence"_s;
    }
    return {};
}

QString Check::slug() const
{
    struct Slug {
        QString operator()(Mismatch m) const { return u"mismatch:"_s + rawValue(m); }
        QString operator()(Fix f) const { return u"fixed:"_s + rawValue(f); }
        QString operator()(Refusal r) const { return u"refused:"_s + rawValue(r); }
        QString operator()(Valid) const { return u"valid"_s; }
        QString operator()(NotApplicable) const { return u"notApplicable"_s; }
        QString operator()(NotApplicableCounted) const { return u"notApplicable:counted"_s; }
    };
    return std::visit(Slug{}, m_value);
}
}
