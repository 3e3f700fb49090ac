#pragma once
// The home page: what to do now (the headline), what is wrong with one
// button to fix it (banners), and the cards: the learning card and the
// newest dictations in the main column, the shortcuts and "Your setup" in
// the side column, which stands beside the main column on a wide page and
// moves under it on a narrow one. Every route goes through the routing state.
#include "hub/pages/history/HistoryRowState.h"
#include "hub/pages/home/HomeBanner.h"
#include "hub/pages/home/HomeHeadline.h"
#include "hub/window/HubContext.h"
#include "onboarding/DictationReadiness.h"

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

class InsightsPanel;
class QScrollArea;

class HomePortalPage final : public QWidget {
    Q_OBJECT
public:
    HomePortalPage(const HubContext& context, DictationReadiness readiness, QWidget* parent = nullptr);

    void setReadiness(DictationReadiness readiness);
    HomeHeadline headline() const;
    QList<HomeBanner> banners() const;
    bool showsSideColumn() const { return m_sideBySide; }
    void perform(HomeBanner::Action action);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildTop();
    void rebuildRecent();
    void rebuildLearning();
    void arrangeColumns(bool sideBySide);
    // Keeps the side column below the top of the scrolling area while its
    // row passes (only beside the main column).
    void followScrolling();

    HubContext m_context;
    DictationReadiness m_readiness;
    QVBoxLayout* m_top;
    QWidget* m_topContent = nullptr;
    QBoxLayout* m_columns;
    QVBoxLayout* m_main;
    QBoxLayout* m_side;
    QWidget* m_sideHolder;
    QWidget* m_learning = nullptr;
    // The insights panel, when the context has a tally: it holds the learning card.
    InsightsPanel* m_insights = nullptr;
    QWidget* m_recent = nullptr;
    QVBoxLayout* m_learningSlot;
    QVBoxLayout* m_recentSlot;
    HistoryRowState m_rows;
    bool m_sideBySide = true;
    QPointer<QScrollArea> m_scroll;
};
