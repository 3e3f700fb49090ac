#include "hub/settings/editors/LanguagePickerView.h"

#include "product/L10n.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "ui/controls/PillSelect.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubField.h"
#include "ui/hub/HubPageHeader.h"
#include "ui/hub/HubPillButton.h"
#include "ui/hub/HubSettingRow.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LanguagePickerView::LanguagePickerView(Settings& settings, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_dismiss(std::move(dismiss))
{
    setObjectName(u"language-picker"_s);
    setFixedWidth(width);
    m_model.load(settings);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    column->addWidget(
        new HubPageHeader(u"Languages you speak"_s, u"Choose one or more. Dictation keeps the language you speak."_s));
    m_search = new HubField;
    m_search->setObjectName(u"language-picker-search"_s);
    m_search->setPlaceholderText(L10n::show(u"Search languages"_s));
    m_search->setAccessibleName(L10n::show(u"Search languages"_s));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.setSearch(text);
        refresh();
    });
    column->addWidget(m_search);
    m_summary = new PortalText({}, HubFont::make(SharedProduct::Metrics::helperSize), Hub::helper());
    m_summary->setObjectName(u"language-picker-summary"_s);
    m_summary->setLineLimit(2);
    column->addWidget(m_summary);

    auto* scroll = new QScrollArea;
    scroll->setFixedHeight(240);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(3, 0, 3, 0);
    rows->setSpacing(0);
    m_noMatch = new PortalText(L10n::show(u"No languages match your search."_s), HubFont::make(13), Hub::helper());
    m_noMatch->setContentsMargins(0, 14, 0, 14);
    rows->addWidget(m_noMatch);
    for (const DictationLanguage& language : DictationLanguage::all()) {
        // The language's own name, never translated.
        auto* box = new QCheckBox(language.name);
        box->setObjectName(u"language-"_s + language.code);
        box->setFont(HubFont::make(14));
        box->setContentsMargins(0, 9, 0, 9);
        box->setMinimumHeight(36);
        connect(box, &QCheckBox::toggled, this, [this, code = language.code](bool on) {
            m_model.setSelected(code, on);
            refresh();
        });
        m_rows.insert(language.code, box);
        rows->addWidget(box);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll);

    QList<PillSelect::Option> variants;
    for (const auto& row : EnumTable<ChineseVariant>::rows)
        variants.append({.value = int(row.value), .title = row.title.toString(), .verbatim = false});
    m_chinese = new PillSelect(u"Chinese writing"_s, variants, int(m_model.chineseVariant()), true);
    m_chinese->setFixedWidth(190);
    connect(m_chinese, &PillSelect::chosen, this, [this](const QVariant& value) {
        m_model.setChineseVariant(ChineseVariant(value.toInt()));
        m_chinese->setSelection(value);
    });
    m_chineseRow = new HubSettingRow(u"Chinese writing"_s, std::nullopt, m_chinese);
    column->addWidget(m_chineseRow);

    auto* buttons = new QHBoxLayout;
    m_cancel = new HubPillButton(u"Cancel"_s, HubPillButton::Kind::secondary);
    m_cancel->setObjectName(u"language-picker-cancel"_s);
    m_done = new HubPillButton(u"Done"_s, HubPillButton::Kind::primary);
    m_done->setObjectName(u"language-picker-done"_s);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_dismiss(); });
    connect(m_done, &QAbstractButton::clicked, this, &LanguagePickerView::done);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    column->addLayout(buttons);
    refresh();
}

void LanguagePickerView::done()
{
    if (m_model.save(m_settings))
        m_dismiss();
}

void LanguagePickerView::refresh()
{
    const bool empty = m_model.selected().isEmpty();
    m_summary->setText(m_model.summary());
    m_summary->setColour(empty ? Hub::amber() : Hub::helper());
    QSet<QString> shown;
    for (const DictationLanguage& language : m_model.filteredLanguages())
        shown.insert(language.code);
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const QSignalBlocker quiet(it.value());
        it.value()->setChecked(m_model.isSelected(it.key()));
        it.value()->setVisible(shown.contains(it.key()));
    }
    m_noMatch->setVisible(shown.isEmpty());
    m_chineseRow->setVisible(m_model.showsChineseWriting());
    m_done->setEnabled(m_model.canSave());
}

void LanguagePickerView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_dismiss();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LanguagePickerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Hub::cream().resolve(Appearances::of(this)));
}
