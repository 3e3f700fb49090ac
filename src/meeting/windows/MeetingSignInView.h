#pragma once
// The content of the "Talvenora account" window opened from the meeting
// setup: why an account is needed, the shared account connection panel that
// carries the sign-in itself, and Back. As soon as the account becomes
// signed in it goes back to the setup by itself.
#include <QWidget>
#include <functional>

class PortalPill;
class TalvenoraAccount;

class MeetingSignInView : public QWidget {
public:
    static constexpr int minimumWidth = 430;

    // `connectionPanel` may be null (no panel in this build); `account` is
    // the account watched for the sign-in, null for none.
    MeetingSignInView(QWidget* connectionPanel, std::function<void()> onBack, TalvenoraAccount* account,
                      QWidget* parent = nullptr);

    PortalPill* backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_onBack;
    PortalPill* m_back;
};
