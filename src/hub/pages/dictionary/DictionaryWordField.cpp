#include "hub/pages/dictionary/DictionaryWordField.h"

#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include <QKeyEvent>
#include <QTextBlock>

namespace {
constexpr int verticalPadding = 7;
constexpr int horizontalPadding = 2;
}

DictionaryWordField::DictionaryWordField(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFont(HubFont::make(Portal::Metrics::fieldFont));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setViewportMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Grows and shrinks with its lines; layouts take the fixed height as given.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { setFixedHeight(sizeHint().height()); });
    setFixedHeight(sizeHint().height());
    applyInks();
}

int DictionaryWordField::lines() const
{
    int count = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        count += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return std::clamp(count, 1, maximumLines);
}

QSize DictionaryWordField::sizeHint() const
{
    const int line = fontMetrics().lineSpacing();
    return {240, lines() * line + 2 * verticalPadding + 2 * frameWidth() + 6};
}

QSize DictionaryWordField::minimumSizeHint() const
{
    return {80, fontMetrics().lineSpacing() + 2 * verticalPadding + 2 * frameWidth() + 6};
}

void DictionaryWordField::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & Qt::AltModifier)) {
        event->accept();
        emit submitted();
        return;
    }
    if (enter) {
        insertPlainText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DictionaryWordField::paintEvent(QPaintEvent* event)
{
    // The window's appearance may have changed since the last paint.
    applyInks();
    QPlainTextEdit::paintEvent(event);
}

void DictionaryWordField::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    // The frame around the field turns green with the focus.
    if (parentWidget())
        parentWidget()->update();
}

void DictionaryWordField::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (parentWidget())
        parentWidget()->update();
}

void DictionaryWordField::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyInks();
}

void DictionaryWordField::applyInks()
{
    using namespace Portal;
    QPalette inks = palette();
    const QColor ink = color(Tokens::ink1).resolve(this);
    if (inks.color(QPalette::Text) == ink && inks.color(QPalette::Base) == Qt::transparent)
        return;
    inks.setColor(QPalette::Text, ink);
    inks.setColor(QPalette::Base, Qt::transparent);
    inks.setColor(QPalette::PlaceholderText, color(Tokens::ink3).resolve(this));
    setPalette(inks);
}
