#include "meeting/windows/MeetingWindow.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

MeetingWindow::MeetingWindow(const QString& title, QSize size, QWidget* content)
{
    setWindowTitle(title);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setContent(content);
    // The window opens at its given size, or taller when its content needs
    // more room at that width (a long name, a wrapped line).
    QSize fitted = size.expandedTo(minimumSizeHint());
    if (content && content->hasHeightForWidth())
        fitted.setHeight(std::max(fitted.height(), content->heightForWidth(fitted.width())));
    resize(fitted);
}

void MeetingWindow::setContent(QWidget* content)
{
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void MeetingWindow::centre()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

QDialog* MeetingWindow::sheet() const
{
    for (QDialog* dialog : findChildren<QDialog*>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void MeetingWindow::endSheet()
{
    if (QDialog* open = sheet())
        open->reject();
}

void MeetingWindow::closeEvent(QCloseEvent* event)
{
    endSheet();
    QWidget::closeEvent(event);
    if (event->isAccepted() && onClosed)
        onClosed(this);
}
