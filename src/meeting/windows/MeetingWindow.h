#pragma once
// A window of the meeting coordinator: titled, closable, minimisable and
// resizable, opened centred on the screen, holding one content view. Closing
// it tells the owner (the coordinator keeps its bookkeeping there); the owner
// decides when it goes. A sheet a view attaches (a window-modal dialog whose
// parent is inside this window) can be ended from outside.
#include <QPointer>
#include <QWidget>
#include <functional>

class QDialog;

class MeetingWindow final : public QWidget {
public:
    MeetingWindow(const QString& title, QSize size, QWidget* content);

    // Replaces the content; the old one is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // Places the window in the middle of its screen.
    void centre();

    // The open sheet, if any.
    QDialog* sheet() const;
    void endSheet();

    // Called once each time the window closes.
    std::function<void(MeetingWindow*)> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> m_content;
};
