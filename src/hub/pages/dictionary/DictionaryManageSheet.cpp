#include "hub/pages/dictionary/DictionaryManageSheet.h"

#include "hub/pages/dictionary/DictionaryGridModel.h"
#include "product/L10n.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One key with its button, under a hairline.
class KeyRow final : public QWidget {
public:
    KeyRow() { setContentsMargins(0, 10, 0, 10); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1), Portal::color(Portal::Tokens::line).resolve(this));
    }
};

}

QString DictionaryManageSheet::allowAgainLabel(const QString& key)
{
    return QStringLiteral("Allow learning ") + key + QStringLiteral(" again");
}

DictionaryManageSheet::DictionaryManageSheet(DictionaryGridModel& grid, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , m_grid(&grid)
    , m_close(std::move(close))
    , m_rows(new QVBoxLayout)
{
    using namespace Portal;
    setObjectName(u"dictionary-manage-sheet"_s);
    setFixedWidth(int(Metrics::sheetWidth));
    auto* column = new QVBoxLayout(this);
    const int padding = int(Metrics::sheetPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    column->addWidget(new PortalText(L10n::show(title), TextStyle::sheetTitle, color(Tokens::ink1)));
    column->addSpacing(4);
    auto* text = new PortalText(L10n::show(explanation), HubFont::make(13), color(Tokens::ink3));
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(16);
    m_rows->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_rows);
    column->addSpacing(18);
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    auto* doneButton = new PortalPill(done, PortalPill::Kind::soft);
    doneButton->setObjectName(u"dictionary-manage-done"_s);
    connect(doneButton, &QAbstractButton::clicked, this, [this] {
        if (m_close)
            m_close();
    });
    footer->addWidget(doneButton);
    column->addLayout(footer);
    connect(m_grid, &DictionaryGridModel::changed, this, &DictionaryManageSheet::rebuild);
    rebuild();
}

QStringList DictionaryManageSheet::shownKeys() const
{
    return m_shown;
}

void DictionaryManageSheet::rebuild()
{
    using namespace Portal;
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    m_list = new QWidget;
    auto* rows = new QVBoxLayout(m_list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    m_shown = m_grid ? m_grid->suppressedKeys() : QStringList{};
    if (m_shown.isEmpty()) {
        auto* none = new PortalText(L10n::show(empty), HubFont::make(13.5), color(Tokens::ink3));
        none->setObjectName(u"dictionary-manage-empty"_s);
        none->setCentred(true);
        none->setContentsMargins(0, 24, 0, 24);
        rows->addWidget(none);
    }
    const bool canChange = m_grid && m_grid->canChange();
    for (const QString& key : m_shown) {
        auto* row = new KeyRow;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        // The user's own key: shown as stored, never looked up.
        auto* label = new PortalText(key, HubFont::make(14), color(Tokens::ink1));
        label->setLineLimit(1);
        label->setToolTip(key);
        line->addWidget(label, 1);
        auto* allow = new PortalPill(allowAgain, PortalPill::Kind::soft, PortalControlSize::small);
        allow->setObjectName(u"dictionary-allow-again"_s);
        allow->setAccessibleName(L10n::show(allowAgainLabel(key)));
        allow->setEnabled(canChange);
        QPointer<DictionaryGridModel> grid = m_grid;
        connect(allow, &QAbstractButton::clicked, this, [grid, key] {
            if (grid)
                grid->allowAgain(key);
        });
        line->addWidget(allow);
        rows->addWidget(row);
    }
    m_rows->addWidget(m_list);
    adjustSize();
}

void DictionaryManageSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_close) {
        m_close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QSize DictionaryManageSheet::sizeHint() const
{
    QSize size = QWidget::sizeHint();
    size.setWidth(int(Portal::Metrics::sheetWidth));
    if (layout() && layout()->hasHeightForWidth())
        size.setHeight(layout()->totalHeightForWidth(size.width()));
    return size;
}
