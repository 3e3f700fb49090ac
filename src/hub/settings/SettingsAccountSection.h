#pragma once
// The Account section: a heading over the connection settings, which draw the
// sign-in, the connection choice and the provider keys and report their own
// catalogue controls. Until those settings are given, the place under the
// heading stays empty.
#include "hub/window/HubContext.h"

#include <QWidget>

class SettingsAccountSection : public QWidget {
public:
    explicit SettingsAccountSection(const HubContext& context, QWidget* parent = nullptr);

    // The connection settings, or none.
    QWidget* connection() const { return m_connection; }

private:
    QWidget* m_connection = nullptr;
};
