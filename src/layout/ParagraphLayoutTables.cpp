#include "layout/ParagraphLayoutTables.h"

namespace ParagraphLayoutTables {
using namespace Qt::Literals::StringLiterals;

const QStringList& discourseMarkers()
{
    static const QStringList list{u"another thing"_s,  u"the other thing"_s,
                                  u"one more thing"_s, u"by the way"_s,
                                  u"also"_s,           u"as for"_s,
                                  u"separately"_s,     u"anyway"_s,
                                  u"另外"_s,           u"还有"_s,
                                  u"還有"_s,           u"其次"_s,
                                  u"最后"_s,           u"最後"_s};
    return list;
}

const QSet<QString>& andMarkers()
{
    static const QSet<QString> set{u"another thing"_s, u"the other thing"_s, u"one more thing"_s, u"by the way"_s,
                                   u"also"_s};
    return set;
}

const QStringList& requestMarkers()
{
    static const QStringList list{u"can you"_s, u"could you"_s, u"can we"_s,         u"could we"_s,
                                  u"please"_s,  u"we need"_s,   u"we really need"_s, u"i need"_s};
    return list;
}

const QStringList& requestConnectors()
{
    static const QStringList list{u"and "_s, u"and, "_s, u"so "_s, u"so, "_s};
    return list;
}

const QSet<QString>& abbreviations()
{
    static const QSet<QString> set{u"mr"_s,  u"mrs"_s, u"ms"_s,     u"dr"_s,  u"st"_s,  u"vs"_s,  u"etc"_s,
                                   u"e.g"_s, u"i.e"_s, u"jr"_s,     u"sr"_s,  u"inc"_s, u"ltd"_s, u"no"_s,
                                   u"a.m"_s, u"p.m"_s, u"approx"_s, u"fig"_s, u"u.s"_s};
    return set;
}
}
