#pragma once
// What the launch guard decided for one argument list.
#include <QString>

namespace LaunchGuard {

struct Decision {
    enum class Kind { app, command, refuse };

    Kind kind = Kind::app;
    // `command`: the command's name, an alias replaced by its command.
    QString command;
    // `refuse`: the exit status and the message (without "error: ").
    int status = 0;
    QString message;

    static Decision app() { return {}; }
    static Decision runCommand(const QString& name) { return {Kind::command, name, 0, {}}; }
    static Decision refuse(int status, const QString& message) { return {Kind::refuse, {}, status, message}; }

    bool operator==(const Decision&) const = default;
};

}
