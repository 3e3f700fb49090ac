#include "platform/linux/X11SyntheticKeys.h"

#include <QList>
#include <QMutex>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto noteLifetime = std::chrono::seconds(1);

struct Note {
    int keyCode;
    Clock::time_point at;
};

QMutex notesMutex;
QList<Note> notes;

void forgetOld(Clock::time_point now)
{
    notes.removeIf([now](const Note& n) { return now - n.at > noteLifetime; });
}

}

namespace X11SyntheticKeys {

void note(int keyCode)
{
    QMutexLocker lock(&notesMutex);
    const auto now = Clock::now();
    forgetOld(now);
    notes.append({keyCode, now});
}

bool claim(int keyCode)
{
    QMutexLocker lock(&notesMutex);
    forgetOld(Clock::now());
    for (qsizetype i = 0; i < notes.size(); ++i) {
        if (notes[i].keyCode == keyCode) {
            notes.removeAt(i);
            return true;
        }
    }
    return false;
}

}
