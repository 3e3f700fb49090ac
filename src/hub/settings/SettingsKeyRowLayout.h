#pragma once
// A key field followed by its buttons: on one line while the field keeps at
// least `minimumFieldWidth`, otherwise the field takes the whole width and
// the buttons go on the next line from the left edge (and never wrap again).
// Everything is centred vertically on its line. The first child is the field.
#include <QLayout>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class SettingsKeyRowLayout : public QLayout {
public:
    struct Metrics {
        double spacing = 6;
        double lineSpacing = 8;
        double minimumFieldWidth = 170;
    };

    struct Arrangement {
        bool oneLine = true;
        QRectF field;
        QList<QRectF> buttons;
        QSizeF size;
    };

    // The field's height at a width; the buttons at their ideal sizes. With
    // no width the row is as wide as 1.6 minimum fields, a gap and the buttons.
    static Arrangement arrange(std::optional<double> width, const std::function<double(double)>& fieldHeight,
                               const QList<QSizeF>& buttons, const Metrics& metrics);

    explicit SettingsKeyRowLayout(QWidget* parent = nullptr);
    SettingsKeyRowLayout(Metrics metrics, QWidget* parent);
    ~SettingsKeyRowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::optional<Arrangement> arrangeItems(std::optional<double> width) const;

    QList<QLayoutItem*> m_items;
    Metrics m_metrics;
};
