#include "ui/type/FontLoader.h"

#include "core/shared/SharedInstances.h"
#include "product/SharedProduct.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include <atomic>

namespace {

std::atomic<bool> available{false};

// The faces the design uses; a system font folder holds many more (italics,
// thin, black) that no view draws with, and registering them would only cost
// start-up time.
const QStringList& faceFiles()
{
    static const QStringList files = [] {
        QStringList names;
        for (const char* face : {"-Regular", "-Medium", "-SemiBold", "-Bold"})
            names << SharedProduct::fontFamily + QLatin1String(face);
        names << SharedProduct::fontFamily + QStringLiteral("Display-SemiBold");
        return names;
    }();
    return files;
}

// Registers the faces found in `folder`; true when at least one registered.
bool registerFolder(const QString& folder)
{
    bool registered = false;
    const QDir dir(folder);
    for (const QString& face : faceFiles()) {
        for (const char* extension : {".otf", ".ttf", ".OTF", ".TTF"}) {
            const QString path = dir.filePath(face + QLatin1String(extension));
            if (!QFileInfo(path).isFile())
                continue;
            if (QFontDatabase::addApplicationFont(path) >= 0)
                registered = true;
            break;
        }
    }
    return registered;
}

bool regularFaceResolves()
{
    return QFontDatabase::families().contains(SharedProduct::fontFamily)
        && QFontDatabase::styles(SharedProduct::fontFamily).contains(QStringLiteral("Regular"));
}

}

namespace FontLoader {

const QStringList& fontDirectories()
{
    static const QStringList folders = [] {
        QStringList list;
        const QString executableFolder = QCoreApplication::applicationDirPath();
        if (!executableFolder.isEmpty())
            list << QDir::cleanPath(executableFolder + QStringLiteral("/../share/vorlentic/fonts"));
        list << QStringLiteral("/usr/share/fonts/opentype/inter") << QStringLiteral("/usr/share/fonts/truetype/inter");
        return list;
    }();
    return folders;
}

void registerBundledFonts()
{
    SharedInstances::registerReset(&FontLoader::resetForTests);
    for (const QString& folder : fontDirectories()) {
        if (!registerFolder(folder))
            continue;
        available = regularFaceResolves();
        if (available)
            return;
    }
}

bool interAvailable()
{
    return available;
}

void resetForTests()
{
    available = false;
}

}
