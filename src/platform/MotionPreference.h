#pragma once
// Whether the desktop asks applications to keep motion down, and when that
// wish changes. Windows then replace movement with a short crossfade.
#include <QObject>

class MotionPreference : public QObject {
    Q_OBJECT
public:
    // True when the desktop has turned animations off; false when it says
    // nothing either way.
    virtual bool reduced() const = 0;

    // The desktop's wish, followed on the main thread.
    static MotionPreference& shared();
    static void resetForTests();

signals:
    void reducedChanged(bool reduced);
};
