#pragma once
// The single-line text field of the pages and sheets (the dictionary's word
// fields, the provider-key fields): 14-pixel text on the card colour in a
// rounded frame whose 1-pixel border turns green while the field has the
// keyboard focus, with the focus halo around it. The halo lies outside the
// field and takes none of the room the layouts give it.
#include <QLineEdit>

class PortalBackdrop;

class PortalField : public QLineEdit {
public:
    explicit PortalField(QWidget* parent = nullptr);

    // The layer behind the field that draws its focus halo.
    PortalBackdrop* halo() const { return m_halo; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyInks();

    PortalBackdrop* m_halo = nullptr;
};
