#pragma once
// The title of a card in the older design (the learned-words card, the
// connection settings card), with an optional smaller subtitle under it; an
// empty subtitle still takes its line.
#include <QWidget>

#include <optional>

class PortalText;

class HubCardTitle : public QWidget {
public:
    // English source texts, shown in the interface language.
    HubCardTitle(const QString& text, const std::optional<QString>& subtitle = std::nullopt,
                 QWidget* parent = nullptr);

    PortalText* titleText() const { return m_title; }
    PortalText* subtitleText() const { return m_subtitle; }

private:
    PortalText* m_title;
    PortalText* m_subtitle = nullptr;
};
