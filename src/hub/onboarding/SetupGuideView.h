#pragma once
// One setup guide as a card: its title, a button that opens the right page
// of this desktop's settings (unless the host has its own), three numbered
// steps, the drawn example of that page with a link to a larger one, and a
// closing note. The larger example opens as a sheet over the window.
#include "onboarding/SetupGuideKind.h"

#include <QPointer>
#include <QWidget>
#include <functional>

#include "hub/onboarding/OnboardingSheet.h"

class SetupGuideView final : public QWidget {
public:
    explicit SetupGuideView(SetupGuideKind kind, bool showsOpenButton = true, QWidget* parent = nullptr);

    SetupGuideKind kind() const { return m_kind; }
    bool showsOpenButton() const { return m_showsOpenButton; }
    bool showsLargeExample() const { return m_largeExample != nullptr; }
    OnboardingSheet* largeExample() const { return m_largeExample; }

    void showLargeExample();
    // The enlarged example's own content (its header, the drawing, the note
    // and the open button), for the sheet and for snapshots.
    static QWidget* largeExampleContent(SetupGuideKind kind, bool showsOpenButton, std::function<void()> done);
    // The open button, with its identifier for the given place.
    static QWidget* openButton(SetupGuideKind kind, const QString& identifierPrefix, bool primary,
                               std::function<void()> pressed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* instructionSteps();
    QWidget* enlargeRow();

    SetupGuideKind m_kind;
    bool m_showsOpenButton;
    QPointer<OnboardingSheet> m_largeExample;
};
