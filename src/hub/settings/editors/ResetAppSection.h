#pragma once
// The settings row that resets the application: "Reset app…" asks for
// confirmation (Return and Escape choose Cancel) and then hands the request
// to whoever placed the row; this row erases nothing itself.
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>

class PortalPill;

class ResetAppSection : public QWidget {
public:
    ResetAppSection(bool disabled, std::function<void()> request, QWidget* parent = nullptr);

    PortalPill* resetButton() const { return m_button; }
    // The confirmation while it is open.
    QMessageBox* confirmation() const { return m_confirmation; }

private:
    void confirm();

    std::function<void()> m_request;
    PortalPill* m_button;
    QPointer<QMessageBox> m_confirmation;
};
