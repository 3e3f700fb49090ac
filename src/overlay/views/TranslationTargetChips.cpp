#include "overlay/views/TranslationTargetChips.h"

#include "overlay/model/OverlayModel.h"
#include "overlay/views/CircleButton.h"
#include "overlay/views/OverlayFont.h"
#include "overlay/views/OverlayIcon.h"
#include "overlay/views/OverlayShapes.h"
#include "product/L10n.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace {

constexpr double nameCap = 72;

class Chip : public QAbstractButton {
public:
    Chip(const QString& number, const QString& name, bool active, QWidget* parent)
        : QAbstractButton(parent)
        , m_number(number)
        , m_name(name)
        , m_active(active)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFocusPolicy(Qt::NoFocus);
        setCheckable(false);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        double width = std::min(nameCap, QFontMetricsF(nameFont()).horizontalAdvance(m_name));
        if (!m_number.isEmpty())
            width += QFontMetricsF(numberFont()).horizontalAdvance(m_number) + 4;
        return QSize(int(std::ceil(width)) + 16, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        OverlayShapes::fillCapsule(painter, QRectF(rect()), OverlayFont::white(m_active ? 0.92 : 0.14));
        const QColor text = m_active ? QColor(Qt::black) : OverlayFont::white(0.9);
        double x = 8;
        if (!m_number.isEmpty()) {
            QColor faded = text;
            faded.setAlphaF(text.alphaF() * 0.65f);
            painter.setFont(numberFont());
            painter.setPen(faded);
            const double w = QFontMetricsF(numberFont()).horizontalAdvance(m_number);
            painter.drawText(QRectF(x, 0, w + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_number);
            x += w + 4;
        }
        painter.setFont(nameFont());
        painter.setPen(text);
        const double room = width() - 8 - x;
        painter.drawText(QRectF(x, 0, room + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(nameFont()).elidedText(m_name, Qt::ElideRight, room + 0.5));
    }

private:
    static QFont numberFont() { return OverlayFont::make(10, QFont::Bold); }
    static QFont nameFont() { return OverlayFont::make(11, QFont::DemiBold); }

    QString m_number;
    QString m_name;
    bool m_active;
};

class Arrow : public QWidget {
public:
    explicit Arrow(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(9, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        OverlayIcon::paint(painter, QStringLiteral("arrow-right"), QRectF(0, 6.5, 9, 9), OverlayFont::white(0.9));
    }
};

}

TranslationTargetChips::TranslationTargetChips(OverlayModel& model, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new Arrow(this));
    bool currentListed = false;
    const auto& targets = model.quickTargets();
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const TranslationLanguage& target = targets[i];
        const bool active = target.code == model.targetCode();
        currentListed = currentListed || active;
        const int number = int(i) + 1;
        auto* chip = new Chip(QString::number(number), target.native, active, this);
        chip->setToolTip(L10n::show(QStringLiteral("Press ") + QString::number(number)
                                    + QStringLiteral(" to translate into ") + target.name));
        chip->setAccessibleName(L10n::show(QStringLiteral("Translate into ") + target.name + QStringLiteral(", key ")
                                           + QString::number(number)));
        if (active)
            chip->setAccessibleDescription(QStringLiteral("selected"));
        QObject::connect(chip, &QAbstractButton::clicked, chip, [&model, number] {
            if (model.onPickTarget)
                model.onPickTarget(number);
        });
        row->addWidget(chip);
    }
    if (!currentListed) {
        auto* current = new Chip(QString(), model.targetLanguage(), true, this);
        current->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(current);
    }
    auto* chevron = new CircleButton(QStringLiteral("chevron-down"), 22, 8, OverlayFont::white(0.14),
                                     OverlayFont::white(0.9), this);
    const QString choose = L10n::show(QStringLiteral("Choose the language to translate into"));
    chevron->setToolTip(choose);
    chevron->setAccessibleName(choose);
    QObject::connect(chevron, &QAbstractButton::clicked, chevron, [&model] {
        if (model.onPickLanguage)
            model.onPickLanguage();
    });
    row->addWidget(chevron);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
