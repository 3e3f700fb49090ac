#pragma once
// The one table from AT-SPI roles and states to the product's role names.
// Password fields, and any editable text the toolkit marks as one, are
// always the secure role: when in doubt the field is treated as secret.
#include <QString>
#include <optional>

namespace AtspiRoles {
struct Mapped {
    QString role;
    std::optional<QString> subrole;
};
// `states` is AT-SPI's 64-bit state set.
Mapped map(quint32 atspiRole, quint64 states);
bool hasState(quint64 states, int state);
}
