#pragma once
// A rounded box on a page: an attention banner (amber, with an icon tile) or a
// quieter notice, with an optional title, body lines and optional action
// buttons beside the text; when the text column would get narrower than its
// longest word (or `minimumTextWidth`), the buttons move under it.
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class PortalText;

class PortalBanner : public QWidget {
public:
    enum class Style { attention, notice, noticeWarning };

    static constexpr double minimumTextWidth = 240;

    struct Content {
        // A PortalGlyph name; by default the information icon for a notice,
        // the warning triangle otherwise.
        std::optional<QString> glyph;
        // English source texts, shown in the interface language; the lines
        // unchanged when `verbatimLines`.
        std::optional<QString> title;
        QStringList lines;
        bool verbatimLines = false;
        bool selectable = false;
    };

    // The banner takes the `actions` as its children.
    PortalBanner(Style style, const Content& content, const QList<QWidget*>& actions = {}, QWidget* parent = nullptr);

    static QString defaultGlyph(Style style);

    Style style() const { return m_style; }
    QString glyph() const { return m_glyph; }
    QList<PortalText*> texts() const { return m_texts; }
    // The text column's minimum width; none without actions.
    std::optional<double> minimumLeadingWidth() const { return m_minimumLeadingWidth; }
    // The layout probe the text column reports under ("banner-text-" and the
    // title or first line in English).
    QString probeIdentifier() const { return m_probeIdentifier; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeTexts(const Content& content);

    Style m_style;
    QString m_glyph;
    QList<PortalText*> m_texts;
    QWidget* m_textColumn = nullptr;
    std::optional<double> m_minimumLeadingWidth;
    QString m_probeIdentifier;
};
