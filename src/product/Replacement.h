#pragma once
#include <QString>

// One replacement rule: what the transcriber hears and what is typed instead.
struct Replacement {
    QString id; // made when the rule is parsed
    QString spoken;
    QString written;
};
