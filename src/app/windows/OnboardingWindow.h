#pragma once
// The setup walkthrough's own window: 920 wide, up to 720 high (never taller
// than the screen's free height less a margin), at least 720 x 600, centred
// when made, on a plain warm background in the light look and near-black in
// the dark one. Closing only hides it; the shell keeps it for the life of the
// application, so the walkthrough's place survives.
#include <QWidget>

class OnboardingWindow final : public QWidget {
    Q_OBJECT
public:
    // `content` fills the window (the walkthrough view); may be null.
    explicit OnboardingWindow(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // The height for a screen whose free area is `availableHeight` high;
    // none: no screen.
    static int heightFor(std::optional<int> availableHeight);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
};
