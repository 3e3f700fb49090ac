#pragma once
// One setting of the settings-style pages: its title with an optional line of
// help on the left, its control on the right; when the row is too narrow for
// the text column to keep its longest word (and never less than
// `minimumTextWidth`), the control moves under the text.
#include <QWidget>

#include <optional>

class PortalAdaptiveRow;
class PortalText;

class PortalRow : public QWidget {
public:
    // The narrowest the text column gets before the row stacks.
    static constexpr double minimumTextWidth = 120;

    // `title` and `help` are English source texts, shown in the interface
    // language. The row takes `control` as its child; with `labelsControl`
    // assistive technologies call the control by the row's title.
    PortalRow(const QString& title, const std::optional<QString>& help, bool stacked, bool labelsControl,
              QWidget* control, QWidget* parent = nullptr);

    QWidget* control() const { return m_control; }
    // The width below which the text column would break inside a word.
    double minimumLeadingWidth() const;

private:
    QWidget* m_control;
    PortalAdaptiveRow* m_adaptive = nullptr;
};
