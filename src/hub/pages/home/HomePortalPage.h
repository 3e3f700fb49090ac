#pragma once
// The home page: what to do now (the headline), what is wrong with one
// button to fix it (banners), and the cards: the learning card and the
// newest dictations in the main column, the shortcuts and "Your setup" in
// the side column, which stands beside the main column on a wide page and
// moves under it on a narrow one. Every route goes through the routing state.
#include "hub/pages/home/HomeBanner.h"
#include "hub/pages/home/HomeHeadline.h"
#include "hub/window/HubContext.h"
#include "onboarding/DictationReadiness.h"

#include <QSet>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

class InsightsPanel;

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

private:
    void rebuildTop();
    void rebuildRecent();
    void rebuildLearning();
    void arrangeColumns(bool sideBySide);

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
    QSet<QString> m_expanded;
    QSet<QString> m_showingOriginal;
    bool m_sideBySide = true;
};
