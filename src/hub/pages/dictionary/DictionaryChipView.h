#pragma once
// One dictionary entry in the grid: a kind tile, the entry's text with the
// search matches marked, and edit and more buttons revealed on hover or
// keyboard focus. The chip changes nothing itself: edits and menu actions go
// back to the page through two callbacks. A chip that was just saved flashes.
#include "hub/pages/dictionary/DictionaryGridModel.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class IconButton;
class ClockTween;

class DictionaryChipView final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString query;
        bool changeable = true;
        std::vector<DictionaryGridModel::MenuItem> menuItems;
        bool revealActions = false;
        bool flash = false;
    };

    DictionaryChipView(DictionaryGridModel::Chip chip, Options options, std::function<void()> onEdit,
                       std::function<void(DictionaryGridModel::MenuAction)> onMenu, QWidget* parent = nullptr);
    ~DictionaryChipView() override;

    const DictionaryGridModel::Chip& chip() const { return m_chip; }
    bool actionsRevealed() const;
    IconButton* editButton() const { return m_edit; }
    IconButton* moreButton() const { return m_more; }
    // Pops the entry's actions up under the more button.
    void showMenu();
    // The menu's enabled entries under their shown titles, for assistive
    // technologies.
    struct NamedAction {
        QString name;
        DictionaryGridModel::MenuAction action;
    };
    std::vector<NamedAction> namedActions() const;
    void runMenuAction(DictionaryGridModel::MenuAction action);
    // Whether the label is cut off at its drawn width (then it has a tooltip).
    bool isTruncated() const;
    double flashOpacity() const { return m_flashOpacity; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshReveal();
    void startFlash();
    QRectF labelRect() const;

    DictionaryGridModel::Chip m_chip;
    Options m_options;
    std::function<void()> m_onEdit;
    std::function<void(DictionaryGridModel::MenuAction)> m_onMenu;
    IconButton* m_edit;
    IconButton* m_more;
    QWidget* m_actions;
    bool m_hovering = false;
    bool m_flashed = false;
    double m_flashOpacity = 0;
    std::unique_ptr<ClockTween> m_flash;
};
