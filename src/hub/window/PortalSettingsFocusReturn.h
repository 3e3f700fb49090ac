#pragma once
// Where keyboard focus was in the main window before the settings dialog
// opened, so it can be given back when the dialog closes over the same page.
// Every capture, discard and finished restore raises the generation, so a
// restore scheduled before a newer capture or a discard does nothing.
#include <QObject>
#include <QPointer>
#include <QWidget>

class PortalSettingsFocusReturn final : public QObject {
public:
    explicit PortalSettingsFocusReturn(QWidget* host, QObject* parent = nullptr);

    int generation() const { return m_generation; }
    QWidget* rememberedWindow() const { return m_window; }
    QWidget* rememberedFocus() const { return m_responder; }

    void capture();
    // One step on a later turn of the main queue.
    void restore();
    void discard();

private:
    void restoreStep(int noted);
    void forget();

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_responder;
    int m_generation = 0;
};
