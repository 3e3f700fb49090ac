#include "cleanup/prompts/PublicPromptDefaults.h"

#include <QFile>

// Resources of a static library must be registered by hand; doing it here
// also keeps the linker from dropping them.
static void registerPromptResources()
{
    Q_INIT_RESOURCE(prompts);
}

namespace {
// The texts are part of the program: a missing one is a build fault.
QString load(const char* name)
{
    static const bool registered = [] {
        registerPromptResources();
        return true;
    }();
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/cleanup/prompts/%1.txt").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Built-in prompt %s is missing from the resources", name);
    QString text = QString::fromUtf8(file.readAll());
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}
}

namespace PublicPromptDefaults {
const QString& fullRewrite()
{
    static const QString text = load("fullRewrite");
    return text;
}
const QString& lightCleanup()
{
    static const QString text = load("lightCleanup");
    return text;
}
const QString& punctuation()
{
    static const QString text = load("punctuation");
    return text;
}
const QString& rewriteVerifier()
{
    static const QString text = load("rewriteVerifier");
    return text;
}
const QString& appStyles()
{
    static const QString text = load("appStyles");
    return text;
}
const QString& fullRewriteSystem()
{
    static const QString text = load("fullRewriteSystem");
    return text;
}
const QString& rewriteRepair()
{
    static const QString text = load("rewriteRepair");
    return text;
}
}
