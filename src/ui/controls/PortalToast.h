#pragma once
// The view of one toast: its text on the dark tip surface, an underlined
// action button when the message has an action title, a dismiss button when
// it is sticky. It keeps its own width (the text wraps past 492 logical
// pixels) and announces its text to assistive technologies when shown. How
// it comes and goes is its host's business.
#include "ui/controls/PortalToastMessage.h"

#include <QWidget>

class QAbstractButton;
class PortalText;

class PortalToast : public QWidget {
public:
    // `onDismiss` removes the toast; the host supplies it.
    PortalToast(const PortalToastMessage& message, std::function<void()> onDismiss, QWidget* parent = nullptr);

    static double maximumTextWidth();

    const PortalToastMessage& message() const { return m_message; }
    PortalText* textView() const { return m_text; }
    QAbstractButton* actionButton() const { return m_actionButton; }
    QAbstractButton* dismissButton() const { return m_dismissButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PortalToastMessage m_message;
    std::function<void()> m_onDismiss;
    PortalText* m_text;
    QAbstractButton* m_actionButton = nullptr;
    QAbstractButton* m_dismissButton = nullptr;
};
