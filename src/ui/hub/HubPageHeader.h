#pragma once
// The heading of a page in the older design (the language picker): a large
// title and a subtitle under it that wraps onto as many lines as it needs.
#include <QWidget>

class PortalText;

class HubPageHeader : public QWidget {
public:
    // English source texts, shown in the interface language.
    HubPageHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    PortalText* titleText() const { return m_title; }
    PortalText* subtitleText() const { return m_subtitle; }

private:
    PortalText* m_title;
    PortalText* m_subtitle;
};
