#include "hub/settings/SettingsKeyRowLayout.h"

#include <cmath>

SettingsKeyRowLayout::Arrangement SettingsKeyRowLayout::arrange(std::optional<double> width,
                                                                const std::function<double(double)>& fieldHeight,
                                                                const QList<QSizeF>& buttons, const Metrics& metrics)
{
    double buttonsWidth = 0;
    double buttonsHeight = 0;
    for (qsizetype index = 0; index < buttons.size(); ++index) {
        buttonsWidth += buttons[index].width() + (index > 0 ? metrics.spacing : 0);
        buttonsHeight = std::max(buttonsHeight, buttons[index].height());
    }
    const double total = width.value_or(1.6 * metrics.minimumFieldWidth + metrics.spacing + buttonsWidth);
    // The gap is kept even without buttons.
    const double available = total - buttonsWidth - metrics.spacing;

    Arrangement arrangement;
    arrangement.oneLine = available >= metrics.minimumFieldWidth;
    const double fieldWidth = arrangement.oneLine ? available : total;
    const double field = fieldHeight(fieldWidth);
    double buttonsTop = 0;
    double buttonsLine = buttonsHeight;
    double x = 0;
    if (arrangement.oneLine) {
        const double line = std::max(field, buttonsHeight);
        arrangement.field = QRectF(0, (line - field) / 2, fieldWidth, field);
        buttonsLine = line;
        x = fieldWidth + metrics.spacing;
        arrangement.size = QSizeF(total, line);
    } else {
        arrangement.field = QRectF(0, 0, fieldWidth, field);
        buttonsTop = field + metrics.lineSpacing;
        arrangement.size = QSizeF(total, field + metrics.lineSpacing + buttonsHeight);
    }
    for (const QSizeF& button : buttons) {
        arrangement.buttons.append(QRectF(QPointF(x, buttonsTop + (buttonsLine - button.height()) / 2), button));
        x += button.width() + metrics.spacing;
    }
    return arrangement;
}

SettingsKeyRowLayout::SettingsKeyRowLayout(QWidget* parent)
    : SettingsKeyRowLayout(Metrics(), parent)
{
}

SettingsKeyRowLayout::SettingsKeyRowLayout(Metrics metrics, QWidget* parent)
    : QLayout(parent)
    , m_metrics(metrics)
{
    setContentsMargins(0, 0, 0, 0);
}

SettingsKeyRowLayout::~SettingsKeyRowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void SettingsKeyRowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* SettingsKeyRowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* SettingsKeyRowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

std::optional<SettingsKeyRowLayout::Arrangement> SettingsKeyRowLayout::arrangeItems(std::optional<double> width) const
{
    if (m_items.isEmpty())
        return std::nullopt;
    const QLayoutItem* field = m_items.first();
    QList<QSizeF> buttons;
    for (qsizetype index = 1; index < m_items.size(); ++index)
        buttons.append(QSizeF(m_items[index]->sizeHint()));
    auto fieldHeight = [field](double fieldWidth) {
        return double(field->hasHeightForWidth() ? field->heightForWidth(int(fieldWidth)) : field->sizeHint().height());
    };
    return arrange(width, fieldHeight, buttons, m_metrics);
}

int SettingsKeyRowLayout::heightForWidth(int width) const
{
    const auto arrangement = arrangeItems(width);
    return arrangement ? int(std::ceil(arrangement->size.height())) : 0;
}

QSize SettingsKeyRowLayout::sizeHint() const
{
    const auto arrangement = arrangeItems(std::nullopt);
    return arrangement ? arrangement->size.toSize() : QSize();
}

QSize SettingsKeyRowLayout::minimumSize() const
{
    return QSize(int(m_metrics.minimumFieldWidth), 0);
}

void SettingsKeyRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const auto arrangement = arrangeItems(rect.width());
    if (!arrangement)
        return;
    m_items.first()->setGeometry(arrangement->field.translated(rect.topLeft()).toRect());
    for (qsizetype index = 1; index < m_items.size(); ++index)
        m_items[index]->setGeometry(arrangement->buttons.at(index - 1).translated(rect.topLeft()).toRect());
}
