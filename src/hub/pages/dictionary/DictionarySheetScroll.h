#pragma once
// The frame of a dictionary sheet: as tall as its content, and scrolling the
// content inside when the window is too short to show it whole. The height
// follows the content's own ideal height, ignoring changes of half a point
// or less so that a re-wrap that lands on the same height causes no relayout.
#include <QScrollArea>

class DictionarySheetScroll final : public QScrollArea {
    Q_OBJECT
public:
    // Takes `content`, which sizes itself for the sheet's width.
    explicit DictionarySheetScroll(QWidget* content, QWidget* parent = nullptr);

    double contentHeight() const { return m_contentHeight; }
    QSize sizeHint() const override;

    // Whether a measured height replaces the current one.
    static bool accepts(double measured, double current);

signals:
    // The ideal height changed: whoever frames the sheet lays it out again.
    void idealSizeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remeasure();

    double m_contentHeight = 0;
};
