#pragma once
// The status of the included hosted service as the main window, onboarding
// and settings show it. Two states are equal when they are the same case
// and, for unavailable, carry the same message.
#include <QMetaType>
#include <QString>

class HostedServiceState {
public:
    enum class Case {
        unavailable,
        checking,
        ready,
    };

    HostedServiceState() = default; // checking
    static HostedServiceState unavailable(const QString& message)
    {
        return HostedServiceState(Case::unavailable, message);
    }
    static HostedServiceState checking() { return HostedServiceState(Case::checking, {}); }
    static HostedServiceState ready() { return HostedServiceState(Case::ready, {}); }

    Case kind() const { return m_case; }
    // The sentence shown for the state.
    QString message() const;

    bool operator==(const HostedServiceState& other) const
    {
        return m_case == other.m_case && (m_case != Case::unavailable || m_message == other.m_message);
    }

private:
    HostedServiceState(Case kind, QString message)
        : m_case(kind)
        , m_message(std::move(message))
    {
    }

    Case m_case = Case::checking;
    QString m_message;
};

Q_DECLARE_METATYPE(HostedServiceState)
