#include "ui/hub/HubField.h"

#include "product/SharedProduct.h"
#include "ui/type/HubFont.h"

HubField::HubField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(true);
    setFont(HubFont::make(SharedProduct::Metrics::bodySize));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize HubField::sizeHint() const
{
    const QSize natural = QLineEdit::sizeHint();
    return QSize(natural.width(), std::max(natural.height(), minimumHeight));
}

QSize HubField::minimumSizeHint() const
{
    const QSize natural = QLineEdit::minimumSizeHint();
    return QSize(natural.width(), std::max(natural.height(), minimumHeight));
}
