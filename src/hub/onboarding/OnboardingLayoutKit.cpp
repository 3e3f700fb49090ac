#include "hub/onboarding/OnboardingLayoutKit.h"

#include "ui/tokens/Hub.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QWidget>

namespace OnboardingLayoutKit {

namespace {

class Hairline final : public QWidget {
public:
    Hairline()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Hub::line().resolve(this)); }
};

}

QHBoxLayout* leading(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(widget);
    row->addStretch(1);
    return row;
}

QWidget* divider()
{
    return new Hairline;
}

}
