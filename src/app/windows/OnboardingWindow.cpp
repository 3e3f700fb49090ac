#include "app/windows/OnboardingWindow.h"

#include "product/L10n.h"
#include "product/SharedProduct.h"
#include "ui/tokens/DynamicColor.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const DynamicColor background{QColor(250, 248, 245), QColor(19, 20, 22)};
// What the window leaves free of a screen's usable height.
constexpr int screenMargin = 24;
// Without any screen the height is as if the screen were this tall.
constexpr int headlessHeight = 796;

}

OnboardingWindow::OnboardingWindow(QWidget* content, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_content(content)
{
    namespace Metrics = SharedProduct::Metrics;
    setObjectName(QStringLiteral("onboarding-window"));
    setWindowTitle(L10n::show(QStringLiteral("Welcome to Talvenora Quive")));
    setMinimumSize(int(Metrics::minimumWidth), int(Metrics::onboardingMinimumHeight));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_content)
        layout->addWidget(m_content);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const std::optional<int> available
        = screen ? std::optional<int>(screen->availableGeometry().height()) : std::nullopt;
    QRect frame(0, 0, int(Metrics::onboardingWidth), heightFor(available));
    if (screen)
        frame.moveCenter(screen->availableGeometry().center());
    setGeometry(frame);
}

int OnboardingWindow::heightFor(std::optional<int> availableHeight)
{
    const int tallest = int(SharedProduct::Metrics::onboardingHeight);
    return std::min(tallest, availableHeight ? *availableHeight - screenMargin : headlessHeight);
}

void OnboardingWindow::closeEvent(QCloseEvent* event)
{
    // Kept, only hidden: the walkthrough comes back where it was.
    hide();
    event->ignore();
    emit closed();
}

void OnboardingWindow::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), background.resolve(this));
}
