#pragma once
// A sheet over the walkthrough's window (a setup guide, the enlarged
// example, the language picker): a window-modal dialog on the cream page
// colour holding one view. Escape, the window's close button and the view's
// own Done button all end it the same way: `dismissed` is called once, then
// the sheet closes and deletes itself.
#include <QDialog>
#include <functional>

class OnboardingSheet final : public QDialog {
    Q_OBJECT
public:
    // Shows `content` over `owner`; `width` 0 lets the content choose.
    static OnboardingSheet* present(QWidget* owner, QWidget* content, QSize size, std::function<void()> dismissed);

    void dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

private:
    OnboardingSheet(QWidget* owner, QWidget* content, QSize size, std::function<void()> dismissed);

    std::function<void()> m_dismissed;
};
