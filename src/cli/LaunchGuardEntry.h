#pragma once
// One row of the command-line table: a command, a launch option of the
// application, or an option that belongs to particular commands.
#include "core/EnumTable.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace LaunchGuard {

enum class Kind { command, launchOption, option };
// "command", "launchOption", "option".
QString rawValue(Kind kind);
std::optional<Kind> kindFromRaw(const QString& raw);

// `harness` is a built-in suite, fixture, snapshot renderer or benchmark;
// only command rows carry it.
enum class Role { tool, harness };
// "tool", "harness".
QString rawValue(Role role);
std::optional<Role> roleFromRaw(const QString& raw);

// Whether a command may run unattended; a refusal carries the reason (it
// opens windows, takes over the keyboard or clipboard, opens the microphone,
// calls a live provider, or takes a key on the command line).
struct SafeRun {
    std::optional<QString> refusedReason;

    static SafeRun allowed() { return {}; }
    static SafeRun refused(const QString& reason) { return {reason}; }
    bool isAllowed() const { return !refusedReason.has_value(); }
    bool operator==(const SafeRun&) const = default;
};

struct Entry {
    Kind kind = Kind::command;
    QString name;
    std::optional<QString> alias;
    Role role = Role::tool;
    SafeRun safeRun;
    // The option consumes the following argument as its value.
    bool takesValue = false;
    // Shown after the name in the usage text; empty for options.
    QString usage;
    // For an option: the commands it belongs to.
    QStringList commands;

    static Entry command(const QString& name, const std::optional<QString>& alias, Role role, const SafeRun& safeRun,
                         const QString& usage);
    static Entry launchOption(const QString& name, bool takesValue, const QString& usage);
    static Entry option(const QString& name, const QStringList& of, bool takesValue);

    bool operator==(const Entry&) const = default;
};

}

struct LaunchGuardKindRow {
    LaunchGuard::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<LaunchGuard::Kind> {
    static constexpr std::array<LaunchGuardKindRow, 3> rows{{
        {LaunchGuard::Kind::command, u"command"},
        {LaunchGuard::Kind::launchOption, u"launchOption"},
        {LaunchGuard::Kind::option, u"option"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LaunchGuard::Kind>());

struct LaunchGuardRoleRow {
    LaunchGuard::Role value;
    QStringView raw;
};

template <>
struct EnumTable<LaunchGuard::Role> {
    static constexpr std::array<LaunchGuardRoleRow, 2> rows{{
        {LaunchGuard::Role::tool, u"tool"},
        {LaunchGuard::Role::harness, u"harness"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LaunchGuard::Role>());
