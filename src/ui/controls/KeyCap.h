#pragma once
// One keyboard key drawn as a raised cap: its name exactly as given (a symbol
// such as "⌘" or a word such as "fn"), on a card-coloured face with a hairline
// and a darker edge below, at least as wide as it is high, widened by a long
// name rather than cutting it.
#include <QWidget>

class KeyCap : public QWidget {
public:
    explicit KeyCap(const QString& verbatim, QWidget* parent = nullptr);

    QString verbatim() const { return m_verbatim; }
    QRectF faceRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    struct Look {
        double height;
        double minimumWidth;
        double padding;
        QFont font;
        double radius;
        double edge;
        // How far the key sits raised above the row's line.
        double lift;
    };

    KeyCap(const QString& verbatim, const Look& look, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;

private:
    QString m_verbatim;
    Look m_look;
};
