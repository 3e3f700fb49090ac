#pragma once
// The footer under the heat map: the pager buttons and the list link, and
// the legend at the far end of the same line, or below them, leading
// aligned, when the line is too narrow for both.
#include <QWidget>

class HeatmapLegend;
class HeatmapPagerButton;
class PortalLink;

class InsightsActivityFooter : public QWidget {
public:
    explicit InsightsActivityFooter(QWidget* parent = nullptr);

    HeatmapPagerButton* earlier() const { return m_earlier; }
    HeatmapPagerButton* later() const { return m_later; }
    PortalLink* listLink() const { return m_link; }
    HeatmapLegend* legend() const { return m_legend; }
    // The list link's title: "Hide list" while the list shows.
    void setShowsList(bool shows);
    bool stacked() const { return stackedAt(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize controlsSize() const;
    bool stackedAt(int width) const;
    void place();

    HeatmapPagerButton* m_earlier;
    HeatmapPagerButton* m_later;
    PortalLink* m_link;
    HeatmapLegend* m_legend;
};
