#include "layout/LayoutCheck.h"

using namespace Qt::Literals::StringLiterals;

namespace LayoutStructure {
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
