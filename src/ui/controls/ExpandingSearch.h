#pragma once
// The search field of the list pages: at rest a round magnifier button;
// clicked (or reached with Ctrl+F) it widens into a text field with the
// keyboard focus; it closes again when emptied and left, or on Escape. While
// it holds text it stays open and shows a small clear button. The rules are
// ExpandingSearchModel's; this view carries them out.
#include "ui/animation/AnimatedValue.h"
#include "ui/controls/ExpandingSearchModel.h"

#include <QWidget>

class PortalBackdrop;
class QAbstractButton;
class QLineEdit;

class ExpandingSearch : public QWidget {
public:
    // `placeholder` and `clearLabel` are English source texts, shown in the
    // interface language; the placeholder also names the magnifier.
    ExpandingSearch(const QString& placeholder, const QString& clearLabel, bool commandF = true,
                    QWidget* parent = nullptr);

    // The text field; the page reads and writes the search text through it.
    QLineEdit* field() const { return m_field; }
    QAbstractButton* magnifier() const { return m_magnifier; }
    QAbstractButton* clearButton() const { return m_clear; }
    const ExpandingSearchModel& model() const { return m_model; }
    bool isOpen() const;
    // 0 closed, 1 open, in between while the field widens or narrows.
    double openness() const { return m_openness.shown(); }
    // The layer behind the search that draws its focus halo.
    PortalBackdrop* halo() const { return m_halo; }

    // Runs `event` through the model and carries out its outcome; whether
    // the event was consumed.
    bool send(ExpandingSearchModel::Event event);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void place();
    void showOpenness();

    ExpandingSearchModel m_model;
    QLineEdit* m_field;
    QAbstractButton* m_magnifier;
    QAbstractButton* m_clear;
    // 0 closed, 1 open; the width follows it.
    AnimatedValue m_openness;
    bool m_hovered = false;
    bool m_wasOpen = false;
    PortalBackdrop* m_halo = nullptr;
};
