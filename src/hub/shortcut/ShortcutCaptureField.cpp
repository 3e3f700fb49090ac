#include "hub/shortcut/ShortcutCaptureField.h"

#include "hub/shortcut/ShortcutCaptureFieldAccessible.h"
#include "platform/GlobalKeyboard.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double cornerRadius = 8;
constexpr int padding = 12;

QFont fieldFont()
{
    return HubFont::make(16, QFont::Medium);
}
}

ShortcutCaptureField::ShortcutCaptureField(QWidget* parent)
    : QWidget(parent)
{
    ShortcutCaptureFieldAccessible::install();
    setObjectName(QStringLiteral("shortcut-capture"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFixedHeight(fieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ShortcutCaptureField::~ShortcutCaptureField() = default;

void ShortcutCaptureField::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void ShortcutCaptureField::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    QAccessibleValueChangeEvent change(this, value);
    QAccessible::updateAccessibility(&change);
}

QSize ShortcutCaptureField::sizeHint() const
{
    const int textWidth = QFontMetrics(fieldFont()).horizontalAdvance(m_text);
    return {std::max(textWidth + 2 * padding, 220), fieldHeight};
}

QSize ShortcutCaptureField::minimumSizeHint() const
{
    return {120, fieldHeight};
}

bool ShortcutCaptureField::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key pressed here belongs to the recording, never to a
        // shortcut of the window (Escape included: it cancels the recording).
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Taken before QWidget::event, which would move the focus on Tab
        // before the recorder could tell Tab from Control-Tab.
        read(static_cast<const QKeyEvent&>(*event));
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void ShortcutCaptureField::read(const QKeyEvent& key)
{
    const bool press = key.type() == QEvent::KeyPress;
    // A held key's repeats come as release-press pairs on some servers; the
    // key is still down, so its repeated releases are no release at all.
    if (!press && key.isAutoRepeat())
        return;
    if (!m_reader)
        m_reader = GlobalKeyboard::shared()->makeKeyReader();
    const KeyboardEvent event = m_reader->read(key.nativeScanCode(), key.nativeVirtualKey(), press, key.isAutoRepeat());
    if (!onKey)
        return;
    switch (onKey(event)) {
    case ShortcutPickerModel::FieldKey::recorded:
        return;
    case ShortcutPickerModel::FieldKey::focusNext:
        focusNextPrevChild(true);
        return;
    case ShortcutPickerModel::FieldKey::focusPrevious:
        focusNextPrevChild(false);
        return;
    }
}

void ShortcutCaptureField::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void ShortcutCaptureField::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Keys released elsewhere are never seen here: start the next attempt clean.
    if (m_reader)
        m_reader->reset();
    if (onFocusLost)
        onFocusLost();
    update();
}

void ShortcutCaptureField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect());
    QPainterPath well;
    well.addRoundedRect(shape, cornerRadius, cornerRadius);
    painter.fillPath(well, Portal::color(Portal::Tokens::fillThin).resolve(this));
    painter.setFont(fieldFont());
    painter.setPen(Portal::color(Portal::Tokens::ink1).resolve(this));
    painter.drawText(shape.adjusted(padding, padding, -padding, -padding), Qt::AlignCenter | Qt::TextSingleLine,
                     m_text);
    PortalFocusRing::paint(painter, this, shape, cornerRadius);
}
