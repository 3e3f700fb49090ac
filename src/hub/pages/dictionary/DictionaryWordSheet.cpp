#include "hub/pages/dictionary/DictionaryWordSheet.h"

#include "hub/pages/dictionary/DictionaryGridModel.h"
#include "hub/pages/dictionary/DictionaryWordField.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/controls/PortalField.h"
#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Logic = DictionaryWordSheetLogic;
namespace Plans = DictionaryWordPlan;

namespace {

// The shared field frame around the multi-line word field.
class FieldFrame final : public QWidget {
public:
    explicit FieldFrame(QWidget* field)
        : m_field(field)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 1, 4, 1);
        layout->addWidget(field);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace Portal;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::field, Radius::field);
        painter.fillPath(shape, color(Tokens::card).resolve(this));
        painter.setPen(QPen(color(m_field->hasFocus() ? Tokens::green : Tokens::lineStrong).resolve(this), 1));
        painter.drawPath(shape);
    }

private:
    QWidget* m_field;
};

PortalText* note(const QString& text, Portal::Token ink, double size = 12)
{
    auto* label = new PortalText(text, HubFont::make(size), Portal::color(ink));
    label->setWordWrap(true);
    return label;
}

PortalText* fieldLabel(const QString& text)
{
    return new PortalText(L10n::show(text), HubFont::make(12.5, QFont::Medium), Portal::color(Portal::Tokens::ink2));
}

}

DictionaryWordSheet::DictionaryWordSheet(DictionaryWordDraft draft, DictionaryGridModel& grid, Settings& settings,
                                         QString readOnlyNotice, std::function<void()> importFromFile,
                                         std::function<void(DictionaryWordSheetResult)> close, QWidget* parent)
    : QWidget(parent)
    , m_draft(std::move(draft))
    , m_grid(&grid)
    , m_settings(settings)
    , m_readOnlyNotice(std::move(readOnlyNotice))
    , m_importFromFile(m_draft.isEditing() ? std::function<void()>{} : std::move(importFromFile))
    , m_close(std::move(close))
    , m_title(new PortalText(L10n::show(Logic::title(m_draft)), Portal::TextStyle::sheetTitle,
                             Portal::color(Portal::Tokens::ink1)))
    , m_word(new DictionaryWordField)
    , m_wordNote(note(QString(), Portal::Tokens::ink3))
    , m_replace(new QCheckBox(L10n::show(Logic::replaceTitle)))
    , m_replaceNote(note(L10n::show(Logic::replaceHelp), Portal::Tokens::ink3))
    , m_spokenBlock(new QWidget)
    , m_spoken(new PortalField)
    , m_spokenWarning(note(QString(), Portal::Tokens::amber))
    , m_save(new PortalPill(Logic::addButton, PortalPill::Kind::green))
{
    using namespace Portal;
    setObjectName(u"dictionary-word-sheet"_s);
    setFixedWidth(int(Metrics::sheetWidth));
    auto* column = new QVBoxLayout(this);
    const int padding = int(Metrics::sheetPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);

    m_title->setAccessibleName(m_title->text());
    column->addWidget(m_title);
    column->addSpacing(4);
    auto* subtitle = note(L10n::show(Logic::subtitle), Tokens::ink3, 13);
    column->addWidget(subtitle);
    column->addSpacing(16);

    column->addWidget(fieldLabel(Logic::wordLabel));
    column->addSpacing(6);
    m_word->setObjectName(u"dictionary-word-field"_s);
    m_word->setAccessibleName(L10n::show(Logic::wordLabel));
    m_word->setPlainText(m_draft.text);
    column->addWidget(new FieldFrame(m_word));
    column->addSpacing(6);
    m_wordNote->setObjectName(u"dictionary-word-note"_s);
    column->addWidget(m_wordNote);
    column->addSpacing(14);

    m_replace->setObjectName(u"dictionary-replace-box"_s);
    m_replace->setFont(HubFont::make(13));
    m_replace->setToolTip(L10n::show(Logic::replaceHelp));
    m_replace->setChecked(m_draft.replacesSpokenPhrase);
    m_replace->installEventFilter(this);
    column->addWidget(m_replace);
    column->addSpacing(4);
    column->addWidget(m_replaceNote);

    auto* spoken = new QVBoxLayout(m_spokenBlock);
    spoken->setContentsMargins(0, 12, 0, 0);
    spoken->setSpacing(6);
    spoken->addWidget(fieldLabel(Logic::spokenLabel));
    m_spoken->setObjectName(u"dictionary-spoken-field"_s);
    m_spoken->setAccessibleName(L10n::show(Logic::spokenLabel));
    m_spoken->setPlaceholderText(L10n::show(Logic::spokenPlaceholder));
    m_spoken->setText(m_draft.spoken);
    spoken->addWidget(m_spoken);
    m_spokenWarning->setObjectName(u"dictionary-spoken-warning"_s);
    spoken->addWidget(m_spokenWarning);
    spoken->addWidget(note(L10n::show(Logic::ruleExample), Tokens::ink3));
    column->addWidget(m_spokenBlock);

    column->addSpacing(18);
    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    if (m_importFromFile) {
        auto* import = new PortalLink(Logic::importTitle, true);
        import->setObjectName(u"dictionary-sheet-import"_s);
        import->setToolTip(L10n::show(Logic::importHelp));
        connect(import, &QAbstractButton::clicked, this, [this] {
            if (m_finished)
                return;
            m_finished = true;
            m_updateDraft.setUnsaved(false);
            m_importFromFile();
        });
        footer->addWidget(import);
    }
    footer->addStretch(1);
    auto* cancelButton = new PortalPill(Logic::cancelButton, PortalPill::Kind::soft);
    cancelButton->setObjectName(u"dictionary-word-cancel"_s);
    connect(cancelButton, &QAbstractButton::clicked, this, &DictionaryWordSheet::cancel);
    footer->addWidget(cancelButton);
    m_save->setObjectName(u"dictionary-word-save"_s);
    connect(m_save, &QAbstractButton::clicked, this, &DictionaryWordSheet::submit);
    footer->addWidget(m_save);
    column->addLayout(footer);

    connect(m_word, &QPlainTextEdit::textChanged, this, [this] {
        m_draft.text = m_word->toPlainText();
        draftChanged();
    });
    connect(m_word, &DictionaryWordField::submitted, this, &DictionaryWordSheet::submit);
    connect(m_spoken, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_draft.spoken = text;
        draftChanged();
    });
    connect(m_spoken, &QLineEdit::returnPressed, this, &DictionaryWordSheet::submit);
    connect(m_replace, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.replacesSpokenPhrase = on;
        draftChanged();
        if (on) {
            QPointer<PortalField> field(m_spoken);
            QTimer::singleShot(0, this, [field] {
                if (field)
                    field->setFocus(Qt::OtherFocusReason);
            });
        }
    });
    // A list model change (another window, the store) can change what the
    // draft would do.
    connect(m_grid, &DictionaryGridModel::changed, this, &DictionaryWordSheet::refresh);
    refresh();
}

DictionaryTexts DictionaryWordSheet::currentTexts() const
{
    return {.dictionaryText = m_settings.dictionaryText(), .replacementsText = m_settings.replacementsText()};
}

DictionaryWordEvaluation DictionaryWordSheet::evaluation() const
{
    if (!m_grid)
        return {};
    return Logic::evaluate(m_draft, currentTexts(), m_grid->rules(), m_grid->list().snapshot().terms,
                           m_grid->canChange(), m_readOnlyNotice);
}

QString DictionaryWordSheet::wordNote() const
{
    return m_wordNote->isHidden() ? QString() : m_wordNote->text();
}

QString DictionaryWordSheet::spokenWarning() const
{
    return m_spokenWarning->isHidden() ? QString() : m_spokenWarning->text();
}

void DictionaryWordSheet::draftChanged()
{
    m_outcomeMessage.reset();
    if (!m_finished)
        m_updateDraft.setUnsaved(m_draft.isDirty());
    refresh();
}

void DictionaryWordSheet::refresh()
{
    using namespace Portal;
    using Field = DictionaryWordEvaluation::Field;
    const DictionaryWordEvaluation result = evaluation();

    std::optional<QString> wordWarning = m_outcomeMessage;
    if (!wordWarning && result.messageField == Field::word)
        wordWarning = result.message;
    if (wordWarning) {
        m_wordNote->setText(L10n::show(*wordWarning));
        m_wordNote->setColour(color(Tokens::amber));
        m_wordNote->setObjectName(u"dictionary-word-warning"_s);
    } else if (result.listLines) {
        QStringList shown;
        for (const QString& line : *result.listLines)
            shown.append(L10n::show(line));
        m_wordNote->setText(shown.join(u' '));
        m_wordNote->setColour(color(Tokens::ink3));
        m_wordNote->setObjectName(u"dictionary-list-preview"_s);
    } else if (!m_draft.isEditing() && !m_draft.replacesSpokenPhrase) {
        m_wordNote->setText(L10n::show(Logic::listHint));
        m_wordNote->setColour(color(Tokens::ink3));
        m_wordNote->setObjectName(u"dictionary-word-note"_s);
    } else {
        m_wordNote->setText(QString());
    }
    m_wordNote->setHidden(m_wordNote->text().isEmpty());

    m_replaceNote->setVisible(m_draft.replacesSpokenPhrase);
    m_spokenBlock->setVisible(m_draft.replacesSpokenPhrase);
    const bool spokenProblem = result.messageField == Field::spoken && result.message;
    m_spokenWarning->setText(spokenProblem ? L10n::show(*result.message) : QString());
    m_spokenWarning->setHidden(!spokenProblem);

    m_save->setText(L10n::show(m_saving ? Logic::savingButton : result.buttonTitle));
    m_save->setAccessibleName(m_save->text());
    m_save->setEnabled(result.canSubmit() && !m_saving);
    m_save->updateGeometry();
    if (layout())
        layout()->activate();
}

void DictionaryWordSheet::writeTexts(const DictionaryTexts& texts)
{
    if (m_settings.dictionaryText() != texts.dictionaryText)
        m_settings.setDictionaryText(texts.dictionaryText);
    if (m_settings.replacementsText() != texts.replacementsText)
        m_settings.setReplacementsText(texts.replacementsText);
}

void DictionaryWordSheet::submit()
{
    if (m_saving || m_finished || !m_grid)
        return;
    const DictionaryWordEvaluation result = evaluation();
    if (!result.plan)
        return;
    const Plans::Plan& plan = *result.plan;

    if (const auto* edit = std::get_if<Plans::EditStoreWord>(&plan)) {
        m_saving = true;
        m_outcomeMessage.reset();
        const DictionaryGridModel::Chip chip = edit->chip;
        QPointer<DictionaryWordSheet> self(this);
        const bool sent = m_grid->saveStoreEdit(chip, edit->text, [self, chip](LearnedTermStore::ChangeOutcome outcome) {
            if (!self)
                return;
            self->m_saving = false;
            const auto action = Logic::storeOutcome(outcome, self->m_readOnlyNotice);
            if (const auto* message = std::get_if<QString>(&action)) {
                self->m_outcomeMessage = *message;
                self->refresh();
                return;
            }
            self->finish({.saved = true, .chipID = Logic::chipID(outcome, chip), .toast = std::nullopt});
        });
        if (!sent) {
            m_saving = false;
            m_outcomeMessage = m_grid->canChange() ? LearnedWordEdit::invalidMessage : m_readOnlyNotice;
        }
        refresh();
        return;
    }
    if (std::holds_alternative<Plans::Unchanged>(plan)) {
        finish(DictionaryWordSheetResult::cancelled());
        return;
    }
    const std::optional<DictionaryTexts> next = Logic::texts(plan, currentTexts());
    if (!next) {
        finish(DictionaryWordSheetResult::cancelled());
        return;
    }
    writeTexts(*next);
    if (const auto* toRule = std::get_if<Plans::StoreWordToRule>(&plan))
        m_grid->forgetForConversion(toRule->chip);
    finish({.saved = true, .chipID = Logic::chipID(plan), .toast = Logic::toast(plan)});
}

void DictionaryWordSheet::cancel()
{
    finish(DictionaryWordSheetResult::cancelled());
}

void DictionaryWordSheet::finish(DictionaryWordSheetResult result)
{
    if (m_finished)
        return;
    m_finished = true;
    m_updateDraft.setUnsaved(false);
    if (m_close)
        m_close(std::move(result));
}

bool DictionaryWordSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The box's label follows the window's appearance, read when it paints.
    if (watched == m_replace && event->type() == QEvent::Paint) {
        const QColor ink = Portal::color(Portal::Tokens::ink2).resolve(m_replace);
        if (m_replace->palette().color(QPalette::WindowText) != ink) {
            QPalette inks = m_replace->palette();
            inks.setColor(QPalette::WindowText, ink);
            inks.setColor(QPalette::ButtonText, ink);
            m_replace->setPalette(inks);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DictionaryWordSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_finished)
        m_updateDraft.setUnsaved(m_draft.isDirty());
    QPointer<DictionaryWordField> field(m_word);
    QTimer::singleShot(0, this, [field] {
        if (field) {
            field->setFocus(Qt::OtherFocusReason);
            field->moveCursor(QTextCursor::End);
        }
    });
}

void DictionaryWordSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QSize DictionaryWordSheet::sizeHint() const
{
    QSize size = QWidget::sizeHint();
    size.setWidth(int(Portal::Metrics::sheetWidth));
    if (layout() && layout()->hasHeightForWidth())
        size.setHeight(layout()->totalHeightForWidth(size.width()));
    return size;
}
