#include "hub/pages/dictionary/LearnedWordsCard.h"

#include "learning/store/LearnedTermStore.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubCard.h"
#include "ui/hub/HubCardTitle.h"
#include "ui/hub/HubField.h"
#include "ui/hub/HubPillButton.h"
#include "ui/hub/HubSwitch.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString manualHint = u"Edit manual words in the list above."_s;
const QString clearTitle = u"Clear learned words"_s;
const QString clearMessage = u"Remove every learned word? Words you added or edited yourself stay."_s;
const QString suppressedHeading = u"Not learned again"_s;

// A short text on a capsule: the "Paused" status and the row badges.
class CapsuleLabel final : public QWidget {
public:
    CapsuleLabel(const QString& text, const QFont& font, DynamicColor colour, int horizontal, int vertical)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
        auto* label = new PortalText(text, font, colour);
        label->setWordWrap(false);
        layout->addWidget(label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        const double radius = box.height() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Hub::selection().resolve(this));
        painter.drawRoundedRect(box, radius, radius);
    }
};

// A key on one line, cut in the middle when the row is too narrow: both
// ends of a key tell more than its start alone. Assistive technologies read
// the whole key.
class MiddleTruncatedText final : public QWidget {
public:
    MiddleTruncatedText(const QString& text, const QFont& font, DynamicColor colour)
        : m_text(text)
        , m_colour(colour)
    {
        setFont(font);
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())));
    }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }
    QString shownText() const { return QFontMetricsF(font()).elidedText(m_text, Qt::ElideMiddle, width()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(m_colour.resolve(this));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
    }

private:
    QString m_text;
    DynamicColor m_colour;
};

PortalText* line(double size, DynamicColor colour)
{
    return new PortalText({}, HubFont::make(size), colour);
}

void showLine(PortalText* text, const std::optional<QString>& english)
{
    text->setVisible(english.has_value());
    if (english)
        text->setText(L10n::show(*english));
}

QHBoxLayout* rowLayout(QWidget* owner)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

HubPillButton* smallButton(const QString& title, HubPillButton::Kind kind, const QString& spoken = {})
{
    auto* button = new HubPillButton(title, kind, true);
    if (!spoken.isEmpty())
        button->setAccessibleName(spoken);
    return button;
}

}

LearnedWordsCard::LearnedWordsCard(DictionaryListModel& model, Settings& settings, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_settings(settings)
{
    setObjectName(u"learned-words-card"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new HubCard;
    outer->addWidget(card);
    QVBoxLayout* column = card->content();
    buildHeader(column);
    m_listHolder = new QVBoxLayout;
    m_listHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_listHolder);

    connect(&m_model, &DictionaryListModel::changed, this, &LearnedWordsCard::refresh);
    connect(&m_settings, &Settings::learnFromCorrectionsChanged, this, &LearnedWordsCard::refresh);
    refresh();
}

void LearnedWordsCard::buildHeader(QVBoxLayout* column)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // The subtitle is set on every refresh: it says why learning is paused.
    m_title = new HubCardTitle(title, QString());
    header->addWidget(m_title, 1, Qt::AlignTop);
    header->addSpacing(8);
    m_switch = new HubSwitch(title);
    m_switch->setObjectName(u"learned-words-switch"_s);
    m_switch->setChecked(m_settings.learnFromCorrections());
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) { m_settings.setLearnFromCorrections(on); });
    header->addWidget(m_switch, 0, Qt::AlignTop);
    m_status = new CapsuleLabel(L10n::show(LearnedWordsCopy::pausedStatus), HubFont::make(11, QFont::Medium),
                                Hub::helper(), 8, 3);
    m_status->setObjectName(u"learned-words-status"_s);
    header->addWidget(m_status, 0, Qt::AlignTop);
    column->addLayout(header);

    m_notice = line(12, Hub::amber());
    m_notice->setObjectName(u"learned-words-notice"_s);
    m_savedWords = line(12, Hub::helper());
    m_manualPath = line(12, Hub::helper());
    for (PortalText* text : {m_notice, m_savedWords, m_manualPath})
        column->addWidget(text);
}

LearnedWordsCopy::HeaderCopy LearnedWordsCard::header() const
{
    return LearnedWordsCopy::headerCopy(m_model, m_settings.learnFromCorrections());
}

LearnedWordsCard::Shape LearnedWordsCard::shape() const
{
    return {.rows = m_model.rows(),
            .editingID = m_model.editingID(),
            .suppressed = m_model.suppressedKeys(),
            .counts = m_model.counts(),
            .filter = m_model.filter(),
            .canChange = m_model.canChange()};
}

void LearnedWordsCard::refresh()
{
    refreshHeader();
    Shape now = shape();
    if (m_shape != now) {
        m_shape = std::move(now);
        rebuildList();
    }
    if (m_editor && m_editor->text() != m_model.editText())
        m_editor->setText(m_model.editText());
    if (m_save)
        m_save->setEnabled(m_model.canSaveEdit());
}

void LearnedWordsCard::refreshHeader()
{
    const LearnedWordsCopy::HeaderCopy copy = header();
    m_title->subtitleText()->setText(L10n::show(copy.subtitle));
    m_switch->setVisible(copy.showsSwitch);
    if (m_switch->isChecked() != m_settings.learnFromCorrections()) {
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(m_settings.learnFromCorrections());
    }
    m_status->setVisible(!copy.showsSwitch && copy.status);
    m_status->setAccessibleName(L10n::show(copy.statusAccessibilityLabel.value_or(copy.status.value_or(QString()))));
    showLine(m_notice, copy.notice);
    showLine(m_savedWords, copy.savedWordsLine);
    showLine(m_manualPath, copy.manualPath);
}

void LearnedWordsCard::rebuildList()
{
    // The old list goes once control returns to the event loop: the button
    // whose press led here is still in its click handler.
    const bool pickerFocused = m_picker && m_picker->isAncestorOf(QApplication::focusWidget());
    if (m_list) {
        m_list->hide();
        m_listHolder->removeWidget(m_list);
        m_list->deleteLater();
    }
    m_editor = nullptr;
    m_save = nullptr;
    m_list = new QWidget;
    auto* column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(SharedProduct::Metrics::cardGap));

    QList<PillSegmented::Segment> segments;
    for (DictionaryListModel::Filter filter : DictionaryListModel::allFilters)
        segments.append({.value = DictionaryListModel::rawValue(filter),
                         .title = DictionaryListModel::filterLabel(filter, m_shape->counts)});
    m_picker = new PillSegmented(segments, DictionaryListModel::rawValue(m_shape->filter), PortalControlSize::small);
    m_picker->setObjectName(u"learned-words-filter"_s);
    m_picker->setAccessibleName(L10n::show(u"Learned"_s));
    connect(m_picker, &PillSegmented::chosen, this, [this](const QVariant& value) {
        if (const auto filter = DictionaryListModel::filter(value.toString()))
            m_model.setFilter(*filter);
    });
    column->addWidget(m_picker, 0, Qt::AlignLeft);

    if (const std::optional<QString> empty = m_model.emptyLine())
        column->addWidget(new PortalText(L10n::show(*empty), HubFont::make(12), Hub::helper()));
    bool listsManual = false;
    for (const DictionaryListModel::Row& row : m_shape->rows) {
        listsManual = listsManual || row.kind == DictionaryListModel::Kind::manual;
        column->addWidget(m_shape->editingID && row.termID == m_shape->editingID ? editorRow(row) : wordRow(row));
    }
    if (m_shape->filter != DictionaryListModel::Filter::learned && listsManual)
        column->addWidget(new PortalText(L10n::show(manualHint), HubFont::make(12), Hub::helper()));
    m_clear = nullptr;
    if (m_model.hasLearned()) {
        m_clear = new HubPillButton(clearTitle, HubPillButton::Kind::danger, true);
        m_clear->setObjectName(u"learned-words-clear"_s);
        m_clear->setEnabled(m_shape->canChange);
        connect(m_clear, &QAbstractButton::clicked, this, &LearnedWordsCard::confirmClear);
        // Leading, on one line: a 2x render measures the title a fraction
        // wider than the hint, which would wrap it.
        m_clear->setMinimumSize(m_clear->sizeHint() + QSize(2, 0));
        auto* clearRow = new QHBoxLayout;
        clearRow->addWidget(m_clear);
        clearRow->addStretch(1);
        column->addLayout(clearRow);
    }
    if (!m_shape->suppressed.isEmpty()) {
        column->addWidget(
            new PortalText(L10n::show(suppressedHeading), HubFont::make(13, QFont::DemiBold), Hub::ink()));
        for (const QString& key : m_shape->suppressed)
            column->addWidget(suppressedRow(key));
    }
    m_listHolder->addWidget(m_list);
    // At once, not on the layout's next turn: the focus below needs it shown.
    m_list->show();
    if (m_editor) {
        m_editor->setFocus(Qt::OtherFocusReason);
    } else if (pickerFocused) {
        // A keyboard user who moved the filter keeps the focus on it.
        const int index = int(std::find(std::begin(DictionaryListModel::allFilters),
                                        std::end(DictionaryListModel::allFilters), m_shape->filter)
                              - std::begin(DictionaryListModel::allFilters));
        m_picker->segmentButtons().value(index)->setFocus(Qt::TabFocusReason);
    }
}

QWidget* LearnedWordsCard::wordRow(const DictionaryListModel::Row& row)
{
    auto* widget = new QWidget;
    widget->setObjectName(u"learned-word-"_s + row.id);
    QHBoxLayout* layout = rowLayout(widget);
    // The user's own word: drawn as stored, never looked up.
    auto* word = new PortalText(row.term, HubFont::make(13), Hub::ink());
    word->setWordWrap(false);
    layout->addWidget(word, 0, Qt::AlignVCenter);
    if (const std::optional<QString> badge = LearnedWordsCopy::badge(row.kind))
        layout->addWidget(new CapsuleLabel(L10n::show(*badge), HubFont::make(11, QFont::Medium), Hub::green(), 6, 2), 0,
                          Qt::AlignVCenter);
    layout->addStretch(1);
    if (!row.editable())
        return widget;
    HubPillButton* edit
        = smallButton(u"Edit"_s, HubPillButton::Kind::secondary, L10n::show(u"Edit learned word "_s) + row.term);
    HubPillButton* remove
        = smallButton(u"Remove"_s, HubPillButton::Kind::secondary, L10n::show(u"Remove learned word "_s) + row.term);
    edit->setObjectName(u"learned-word-edit"_s);
    remove->setObjectName(u"learned-word-remove"_s);
    for (HubPillButton* button : {edit, remove}) {
        button->setEnabled(m_shape->canChange);
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
    connect(edit, &QAbstractButton::clicked, this, [this, row] { m_model.beginEdit(row); });
    connect(remove, &QAbstractButton::clicked, this, [this, row] { m_model.remove(row); });
    return widget;
}

QWidget* LearnedWordsCard::editorRow(const DictionaryListModel::Row& row)
{
    auto* widget = new QWidget;
    widget->setObjectName(u"learned-word-"_s + row.id);
    QHBoxLayout* layout = rowLayout(widget);
    m_editor = new HubField;
    m_editor->setObjectName(u"learned-word-editor"_s);
    m_editor->setPlaceholderText(L10n::show(u"Edit"_s));
    m_editor->setAccessibleName(L10n::show(u"Edit learned word "_s) + row.term);
    m_editor->setText(m_model.editText());
    // Return saves nothing: only Save does.
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.setEditText(text); });
    layout->addWidget(m_editor, 1);
    m_save = smallButton(u"Save"_s, HubPillButton::Kind::primary);
    m_save->setObjectName(u"learned-word-save"_s);
    HubPillButton* cancel = smallButton(u"Cancel"_s, HubPillButton::Kind::secondary);
    cancel->setObjectName(u"learned-word-cancel"_s);
    connect(m_save, &QAbstractButton::clicked, this, [this] { m_model.saveEdit(); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { m_model.cancelEdit(); });
    layout->addWidget(m_save, 0, Qt::AlignVCenter);
    layout->addWidget(cancel, 0, Qt::AlignVCenter);
    return widget;
}

QWidget* LearnedWordsCard::suppressedRow(const QString& key)
{
    auto* widget = new QWidget;
    QHBoxLayout* layout = rowLayout(widget);
    layout->addWidget(new MiddleTruncatedText(key, HubFont::make(13), Hub::body()), 1, Qt::AlignVCenter);
    HubPillButton* allow = smallButton(u"Allow learning again"_s, HubPillButton::Kind::secondary,
                                       L10n::show(u"Allow learning "_s) + key + L10n::show(u" again"_s));
    allow->setObjectName(u"learned-words-allow"_s);
    allow->setEnabled(m_shape->canChange);
    connect(allow, &QAbstractButton::clicked, this, [this, key] { m_model.allowAgain(key); });
    layout->addWidget(allow, 0, Qt::AlignVCenter);
    return widget;
}

void LearnedWordsCard::confirmClear()
{
    if (m_clearAlert)
        return;
    auto* alert = new QMessageBox(QMessageBox::Warning, L10n::show(clearTitle), L10n::show(clearMessage),
                                  QMessageBox::NoButton, window());
    alert->setObjectName(u"learned-words-clear-alert"_s);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* cancel = alert->addButton(L10n::show(u"Cancel"_s), QMessageBox::RejectRole);
    QPushButton* clear = alert->addButton(L10n::show(clearTitle), QMessageBox::DestructiveRole);
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    QPointer<LearnedWordsCard> self(this);
    connect(alert, &QMessageBox::buttonClicked, this, [self, clear](QAbstractButton* button) {
        if (self && button == static_cast<QAbstractButton*>(clear))
            self->m_model.clearLearned();
    });
    m_clearAlert = alert;
    alert->open();
}
