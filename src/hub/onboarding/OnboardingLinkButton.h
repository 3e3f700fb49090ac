#pragma once
// A plain, link-coloured button of the walkthrough: a symbol and a title
// that wraps, the whole row clickable and at least `minimumHeight` high.
// The setup-guide help links ("Show me how") and the disclosure row of the
// microphone card are made of it.
#include "ui/tokens/DynamicColor.h"

#include <QAbstractButton>
#include <QFont>

class PortalText;

class OnboardingLinkButton final : public QAbstractButton {
public:
    // `title` is shown as given (the caller looked it up).
    OnboardingLinkButton(const QString& symbol, const QString& title, const QFont& font, int spacing, int minimumHeight,
                         QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double symbolSize() const;
    int textWidth(int width) const;

    QString m_symbol;
    PortalText* m_title;
    int m_spacing;
    int m_minimumHeight;
};
