#include "hub/settings/editors/RewritePromptEditor.h"

#include "product/L10n.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubPillButton.h"
#include "ui/tokens/Appearance.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

RewritePromptEditor::RewritePromptEditor(Settings& settings, QString builtInDefault, std::function<void()> dismiss,
                                         QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_draft(settings.rewritePromptOverride(), std::move(builtInDefault))
    , m_dismiss(std::move(dismiss))
{
    setObjectName(u"rewrite-prompt-sheet"_s);
    setFixedSize(size);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addWidget(
        new PortalText(L10n::show(u"Your rewrite prompt"_s), HubFont::make(22, QFont::DemiBold), Hub::ink()));
    column->addWidget(new PortalText(
        L10n::show(u"Edit how Full rewrite phrases and structures your words. Save before your next dictation. Reset "
                   u"to default restores the original instructions; click Save to apply them."_s),
        HubFont::make(13), Hub::helper()));

    m_editor = new QPlainTextEdit(m_draft.text);
    m_editor->setObjectName(u"rewrite-prompt-editor"_s);
    m_editor->setAccessibleName(L10n::show(u"Rewrite prompt instructions"_s));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    HubFont::setLogicalSize(mono, 13);
    m_editor->setFont(mono);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->document()->setDocumentMargin(10);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setStyleSheet(u"QPlainTextEdit { background: transparent; }"_s);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        m_draft.text = m_editor->toPlainText();
        refresh();
    });
    column->addWidget(m_editor, 1);

    column->addWidget(new PortalText(
        L10n::show(u"Your language choices and dictionary stay current. Meaning, numbers and email addresses are still "
                   u"checked."_s),
        HubFont::make(SharedProduct::Metrics::helperSize), Hub::helper()));
    auto* files = new HubPillButton(u"View all prompt files"_s, HubPillButton::Kind::ghost, true);
    files->setObjectName(u"view-public-prompts"_s);
    connect(files, &QAbstractButton::clicked, this, [] {
        if (const auto folder = promptFolder())
            QDesktopServices::openUrl(QUrl::fromLocalFile(*folder));
    });
    column->addWidget(files, 0, Qt::AlignLeft);
    m_blankNote = new PortalText(L10n::show(u"Enter instructions or reset to the default prompt."_s), HubFont::make(12),
                                 Hub::amber());
    column->addWidget(m_blankNote);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_restore = new HubPillButton(u"Reset to default"_s, HubPillButton::Kind::ghost, true);
    m_restore->setObjectName(u"rewrite-prompt-restore"_s);
    m_cancel = new HubPillButton(u"Cancel"_s, HubPillButton::Kind::secondary, true);
    m_cancel->setObjectName(u"rewrite-prompt-cancel"_s);
    m_save = new HubPillButton(u"Save"_s, HubPillButton::Kind::primary, true);
    m_save->setObjectName(u"rewrite-prompt-save"_s);
    connect(m_restore, &QAbstractButton::clicked, this, [this] {
        m_draft.restoreDefault();
        m_editor->setPlainText(m_draft.text);
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_dismiss(); });
    connect(m_save, &QAbstractButton::clicked, this, &RewritePromptEditor::save);
    buttons->addWidget(m_restore);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    refresh();
}

std::optional<QString> RewritePromptEditor::promptFolder()
{
    // Installed beside the executable, as the bundled fonts are.
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../share/vorlentic/prompts"_s);
    if (QFileInfo(folder).isDir())
        return folder;
    return std::nullopt;
}

void RewritePromptEditor::save()
{
    if (m_draft.save(m_settings))
        m_dismiss();
}

void RewritePromptEditor::refresh()
{
    const bool canSave = m_draft.canSave();
    m_save->setEnabled(canSave);
    m_blankNote->setVisible(!canSave);
}

void RewritePromptEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_editor->setFocus(Qt::OtherFocusReason);
}

void RewritePromptEditor::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels; Return saves unless the editor takes it as a new line.
    if (event->key() == Qt::Key_Escape) {
        m_dismiss();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_editor->hasFocus()) {
        save();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RewritePromptEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance look = Appearances::of(this);
    painter.fillRect(rect(), Hub::cream().resolve(look));
    const QRectF field = QRectF(m_editor->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(Hub::card().resolve(look));
    painter.setPen(QPen(Hub::field().resolve(look), 1));
    painter.drawRoundedRect(field, Hub::radius, Hub::radius);
}
