#pragma once
// One past dictation on the history page: its time, the cleaned text
// (matches marked, three lines unless expanded), a meta line with the
// application, mode, translation badge and expand link, the "What you said"
// block, and the copy, show-original and more-actions buttons, shown while
// the row is hovered, focused, its menu is open or it was just copied.
#include "history/HistoryItem.h"

#include "core/time/TimerHandle.h"

#include <QWidget>
#include <functional>

class Clock;
class HighlightedText;
class IconButton;
class PortalLink;
class PortalText;
class QMenu;

class HistoryPortalRow final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString query;
        bool isFirst = false;
        QString time;
        bool expanded = false;
        bool showingOriginal = false;
        bool revealActions = false;
        bool writesRefused = false;
        // A click on the collapsed text expands it (the home page's recent
        // rows); the text becomes selectable only once expanded.
        bool clickExpands = false;
    };
    struct Actions {
        std::function<void()> toggleExpanded;
        std::function<void()> toggleOriginal;
        std::function<void()> remove;
        std::function<void(const QString&)> copyText;
        std::function<void(const QString&)> toast;
    };

    HistoryPortalRow(const HistoryItem& item, const Options& options, Actions actions, Clock& clock,
                     QWidget* parent = nullptr);
    ~HistoryPortalRow() override;

    const HistoryItem& item() const { return m_item; }
    bool revealed() const;
    bool copied() const { return m_copied; }
    bool truncatable() const { return m_truncatable; }
    IconButton* copyButton() const { return m_copy; }
    IconButton* moreButton() const { return m_more; }
    PortalLink* expandLink() const { return m_expand; }
    HighlightedText* textView() const { return m_text; }
    // The menu the more-actions button opens (built afresh each time).
    QMenu* makeRowMenu(QWidget* parent);

    void copy();
    void copyOriginal();

    // The actions assistive technologies offer on the row, in order, with
    // their names in the interface language.
    struct NamedAction {
        QString name;
        std::function<void()> run;
    };
    QList<NamedAction> namedActions() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshActions();
    void measure(int width);

    HistoryItem m_item;
    Options m_options;
    Actions m_actions;
    Clock& m_clock;
    bool m_hovering = false;
    bool m_copied = false;
    bool m_menuOpen = false;
    bool m_truncatable = false;
    TimerHandle m_resetCopied;
    HighlightedText* m_text;
    QWidget* m_meta = nullptr;
    PortalLink* m_expand = nullptr;
    QWidget* m_actionsColumn;
    IconButton* m_copy;
    IconButton* m_original = nullptr;
    IconButton* m_more;
};
