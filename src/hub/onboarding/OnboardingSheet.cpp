#include "hub/onboarding/OnboardingSheet.h"

#include "ui/tokens/Hub.h"

#include <QPainter>
#include <QVBoxLayout>
#include <utility>

OnboardingSheet* OnboardingSheet::present(QWidget* owner, QWidget* content, QSize size, std::function<void()> dismissed)
{
    auto* sheet = new OnboardingSheet(owner, content, size, std::move(dismissed));
    sheet->open();
    return sheet;
}

OnboardingSheet::OnboardingSheet(QWidget* owner, QWidget* content, QSize size, std::function<void()> dismissed)
    : QDialog(owner)
    , m_dismissed(std::move(dismissed))
{
    setObjectName(QStringLiteral("onboarding-sheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    if (size.width() > 0)
        setFixedWidth(size.width());
    if (size.height() > 0)
        setFixedHeight(size.height());
    setWindowTitle(content->windowTitle());
}

void OnboardingSheet::dismiss()
{
    done(QDialog::Accepted);
}

void OnboardingSheet::done(int result)
{
    // Escape, the close button and Done arrive here; the owner hears once.
    if (auto dismissed = std::exchange(m_dismissed, nullptr))
        dismissed();
    QDialog::done(result);
}

void OnboardingSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Hub::cream().resolve(this));
}
