#pragma once
// A capsule of settings text (a chosen language), with an optional leading
// text and an optional trailing widget; the text is shown as given.
#include <QWidget>
#include <optional>

class SettingsChip : public QWidget {
public:
    static constexpr double height = 28;

    SettingsChip(const QString& text, const std::optional<QString>& leading = std::nullopt, QWidget* trailing = nullptr,
                 QWidget* parent = nullptr);

    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
