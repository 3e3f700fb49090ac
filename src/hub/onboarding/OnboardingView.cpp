#include "hub/onboarding/OnboardingView.h"

#include "hub/onboarding/OnboardingAudioMeter.h"
#include "hub/onboarding/OnboardingIcon.h"
#include "hub/onboarding/OnboardingLayoutKit.h"
#include "hub/onboarding/OnboardingSheet.h"
#include "hub/onboarding/SetupGuideSheet.h"
#include "navigation/WindowNotifications.h"
#include "onboarding/OnboardingCopy.h"
#include "onboarding/OnboardingSession.h"
#include "product/L10n.h"
#include "product/LanguageSummary.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubPillButton.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

namespace Metrics = SharedProduct::Metrics;
using OnboardingLayoutKit::divider;
using OnboardingLayoutKit::leading;

// The six progress capsules, green up to the current step.
class ProgressBar final : public QWidget {
public:
    explicit ProgressBar(int current)
        : m_current(current)
    {
        setFixedHeight(3);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const int count = OnboardingSteps::count;
        const double gap = 7;
        const double each = (width() - gap * (count - 1)) / count;
        for (int index = 0; index < count; ++index) {
            painter.setBrush(index <= m_current ? Hub::green().resolve(this) : Hub::line2().resolve(this));
            painter.drawRoundedRect(QRectF(index * (each + gap), 0, each, 3), 1.5, 1.5);
        }
    }

private:
    int m_current;
};

void clear(QLayout* layout, QWidget* owner = nullptr, const QList<QWidget*>& keep = {})
{
    // The kept widgets leave the old card first, so deleting it spares them.
    for (QWidget* widget : keep) {
        if (widget->parentWidget() != owner) {
            widget->hide();
            widget->setParent(owner);
        }
    }
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A button of the old content may be the one whose click
            // rebuilt it: it goes once its signal has returned.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout())
            clear(inner);
        delete item;
    }
}

}

OnboardingView::OnboardingView(Settings& settings, OnboardingSession& session, OnboardingFlow::Links links,
                               OnboardingFlow::Options options, OnboardingViewServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(u"onboarding-view"_s);
    setMinimumSize(int(Metrics::minimumWidth), int(Metrics::onboardingMinimumHeight));
    links.focusPracticeField = [this] { focusPracticeField(0); };
    links.serviceReady = [this] { return serviceReady(); };
    m_flow = std::make_unique<OnboardingFlow>(settings, session, std::move(links), options);

    m_practiceField = new QPlainTextEdit(this);
    m_practiceField->hide();
    m_practiceField->setObjectName(u"onboarding-practice-editor"_s);
    m_practiceField->setAccessibleName(L10n::show(u"Dictation practice text"_s));
    m_practiceField->setFont(HubFont::make(17));
    m_practiceField->setFrameShape(QFrame::NoFrame);
    m_practiceField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_practiceField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_practiceField->viewport()->setAutoFillBackground(false);
    m_practiceField->setStyleSheet(u"QPlainTextEdit { background: transparent; }"_s);
    m_practiceField->installEventFilter(this);
    connect(m_practiceField, &QPlainTextEdit::textChanged, this,
            [this] { m_flow->setPracticeText(m_practiceField->toPlainText()); });
    m_meter = new OnboardingAudioMeter(this);
    m_meter->hide();

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_headerSlot = new QVBoxLayout;
    body->addLayout(m_headerSlot);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"onboarding-scroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* pageColumn = new QVBoxLayout(page);
    const int padding = int(Metrics::onboardingPadding);
    pageColumn->setContentsMargins(padding, padding, padding, padding);
    auto* pair = new QWidget;
    pair->setObjectName(u"onboarding-columns"_s);
    pair->setMaximumWidth(int(Metrics::onboardingContentWidth));
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, pair);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_introductionSlot = new QVBoxLayout;
    m_introductionSlot->setSpacing(20);
    m_activitySlot = new QVBoxLayout;
    m_columns->addLayout(m_introductionSlot, 1);
    m_columns->addLayout(m_activitySlot, 1);
    // Centred once wider than the content's limit; the columns keep the
    // whole width below it, so their texts wrap at the width they get.
    auto* centred = new QHBoxLayout;
    centred->addStretch(0);
    centred->addWidget(pair, 1);
    centred->addStretch(0);
    pageColumn->addLayout(centred);
    pageColumn->addStretch(1);
    m_scroll->setWidget(page);
    // The scroll area fills its widget by default; the page colour shows through.
    page->setAutoFillBackground(false);
    body->addWidget(m_scroll, 1);

    auto* dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(padding, 0, padding, 0);
    dividerRow->addWidget(divider());
    body->addLayout(dividerRow);
    auto* footerBlock = new QWidget;
    footerBlock->setObjectName(u"onboarding-footer"_s);
    m_footerSlot = new QVBoxLayout(footerBlock);
    m_footerSlot->setContentsMargins(padding, 16, padding, 18);
    m_footerSlot->setSpacing(10);
    body->addWidget(footerBlock);
    placeColumns();

    connect(m_flow.get(), &OnboardingFlow::changed, this, &OnboardingView::refresh);
    for (auto signal : {&Settings::usesTalvenoraAccountChanged, &Settings::usesHostedServiceChanged,
                        &Settings::doubleTapTranslatesChanged})
        connect(&settings, signal, this, &OnboardingView::refresh);
    connect(&settings, &Settings::dictationModeChanged, this, &OnboardingView::refresh);
    connect(&settings, &Settings::dictationLanguagesChanged, this, &OnboardingView::refresh);
    connect(&WindowNotifications::shared(), &WindowNotifications::resumeOnboarding, this, [this] {
        if (isVisible())
            m_flow->resumeAttempt();
    });
    rebuild();
}

OnboardingView::~OnboardingView()
{
    // Neither the flow's signals nor the field's focus changes may reach a
    // half-destroyed view (the field goes with the widget tree, after the flow).
    disconnect(m_flow.get(), nullptr, this, nullptr);
    m_practiceField->removeEventFilter(this);
    disconnect(m_practiceField, nullptr, this, nullptr);
}

bool OnboardingView::serviceReady() const
{
    const Settings& settings = m_flow->settings();
    if (settings.usesTalvenoraAccount())
        return m_services.connectionConfigured();
    if (settings.usesHostedService())
        return m_services.hostedState().kind() == HostedServiceState::Case::ready;
    return m_services.connectionConfigured();
}

void OnboardingView::controllerChanged()
{
    refresh();
}

void OnboardingView::micTestLevelChanged(float level, bool testing)
{
    m_meter->setLevel(level, testing);
    m_flow->micTestLevel(level);
}

void OnboardingView::accountChanged(bool signedIn)
{
    const bool was = std::exchange(m_signedIn, signedIn);
    if (was != signedIn)
        m_flow->signInChanged(was, signedIn);
    refresh();
}

QString OnboardingView::signature() const
{
    const OnboardingFlow& flow = *m_flow;
    const Settings& settings = flow.settings();
    const OnboardingSession& session = flow.session();
    const std::optional<QString> error = m_services.lastError();
    const HostedServiceState hosted = m_services.hostedState();
    QStringList parts{
        QString::number(int(flow.step())),
        QString::number(int(flow.micStatus())),
        QString::number(flow.axGranted()),
        QString::number(flow.shortcutActive()),
        QString::number(flow.attempt().microphone.heardAudio()),
        QString::number(flow.attempt().practiceSucceeded),
        QString::number(flow.shortcutVerified()),
        QString::number(session.shortcutIsDown()),
        settings.triggerKey().rawValue(),
        QString::number(settings.usesTalvenoraAccount()),
        QString::number(settings.usesHostedService()),
        QString::number(int(settings.micPreference())),
        QString::number(int(settings.dictationMode())),
        QString::number(settings.doubleTapTranslates()),
        languageSummary(settings.dictationLanguages()),
        QString::number(int(flow.links().phase())),
        QString::number(qint64(m_services.recordingSeconds())),
        error.value_or(u"-"_s),
        QString::number(flow.links().micTesting()),
        QString::number(int(hosted.kind())) + hosted.message(),
        QString::number(flow.primaryEnabled()),
        QString::number(flow.canPractice()),
        QString::number(m_showMicrophoneChoices),
        QString::number(m_services.otherCopies().size()),
        QString::number(flow.links().accountChanging()),
        QString::number(serviceReady()),
        QString::number(m_signedIn),
    };
    return parts.join(u'|');
}

void OnboardingView::refresh()
{
    if (signature() != m_shown)
        rebuild();
}

void OnboardingView::rebuild()
{
    m_shown = signature();
    const bool fieldHadFocus = m_practiceField->hasFocus() || m_practiceFocusPending;
    setUpdatesEnabled(false);
    clear(m_headerSlot);
    QList<QWidget*> kept{m_practiceField, m_meter};
    if (m_shortcutPicker)
        kept.append(m_shortcutPicker);
    clear(m_introductionSlot, this, kept);
    clear(m_activitySlot, this, kept);
    clear(m_footerSlot);
    m_headerSlot->addWidget(header());
    // Each column's content at its full height, at the top.
    m_introductionSlot->addWidget(introduction());
    m_introductionSlot->addStretch(1);
    m_activitySlot->addWidget(activity());
    m_activitySlot->addStretch(1);
    QWidget* footerContent = footer();
    m_footerSlot->addWidget(footerContent);
    setUpdatesEnabled(true);
    if (fieldHadFocus && m_flow->step() == OnboardingStep::practice)
        focusPracticeField(0);
}

void OnboardingView::focusPracticeField(int attempt)
{
    // A card added to a shown window appears on a later turn of the event
    // loop; the focus waits for it (a few turns at most).
    m_practiceFocusPending = !m_practiceField->isVisible() && attempt < 20;
    if (m_practiceFocusPending) {
        QPointer<OnboardingView> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, attempt] {
                if (self && self->m_practiceFocusPending)
                    self->focusPracticeField(attempt + 1);
            },
            Qt::QueuedConnection);
        return;
    }
    if (!m_practiceField->isVisible())
        return;
    m_practiceField->window()->activateWindow();
    m_practiceField->setFocus(Qt::OtherFocusReason);
}

void OnboardingView::placeColumns()
{
    const bool sideBySide = width() >= Metrics::onboardingBreakpoint;
    m_columns->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_columns->setSpacing(sideBySide ? int(Metrics::onboardingColumnGap) : 22);
}

void OnboardingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeColumns();
}

void OnboardingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_flow->appear();
    if (m_flow->settings().usesHostedService() && !m_flow->options().uiTesting)
        m_services.refreshHosted();
}

void OnboardingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_flow->disappear();
}

bool OnboardingView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_practiceField && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_flow->setPracticeFocused(event->type() == QEvent::FocusIn);
        fillPracticeStatus();
        m_practiceField->parentWidget()->update();
    }
    return QWidget::eventFilter(watched, event);
}

void OnboardingView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Hub::cream().resolve(this));
}

QWidget* OnboardingView::header()
{
    const OnboardingStep step = m_flow->step();
    auto* block = new QWidget;
    block->setObjectName(u"onboarding-header"_s);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(32, 25, 32, 10);
    column->setSpacing(20);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(new OnboardingIcon(u"waveform.and.mic"_s, Metrics::bodySize + 2, Hub::green()));
    // The product's name is never translated.
    first->addWidget(
        new PortalText(u"Talvenora Quive"_s, HubFont::make(Metrics::bodySize, QFont::DemiBold), Hub::green()));
    first->addStretch(1);
    auto* counter = new PortalText(L10n::show(OnboardingCopy::stepCounter(step)),
                                   HubFont::make(Metrics::helperSize, QFont::Medium), Hub::helper());
    counter->setObjectName(u"onboarding-step-counter"_s);
    counter->setAccessibleName(L10n::show(OnboardingCopy::stepCounterLabel(step)));
    first->addWidget(counter);
    column->addLayout(first);
    column->addWidget(new ProgressBar(OnboardingSteps::raw(step)));
    return block;
}

QWidget* OnboardingView::introduction()
{
    const OnboardingFlow& flow = *m_flow;
    const OnboardingStep step = flow.step();
    const OnboardingCopy::IntroductionFacts facts{
        .heardAudio = flow.attempt().microphone.heardAudio(),
        .shortcutVerified = flow.shortcutVerified(),
        .practiceSucceeded = flow.attempt().practiceSucceeded,
        .triggerShortName = flow.settings().triggerKey().shortName(),
    };
    auto* column = new QWidget;
    column->setObjectName(u"onboarding-introduction"_s);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addWidget(new OnboardingIcon(OnboardingCopy::symbol(step), 30, Hub::green()));
    QFont headingFont = HubFont::make(Metrics::onboardingHeadingSize, QFont::DemiBold);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.7);
    auto* heading = new PortalText(L10n::show(OnboardingCopy::heading(step, facts)), headingFont, Hub::ink());
    heading->setObjectName(u"onboarding-heading"_s);
    heading->setAccessibleName(heading->text());
    layout->addWidget(heading);
    auto* sentence = new PortalText(L10n::show(OnboardingCopy::sentence(step, facts)), HubFont::make(15), Hub::body());
    sentence->setObjectName(u"onboarding-sentence"_s);
    layout->addWidget(sentence);
    if (QWidget* addition = introductionAddition())
        layout->addWidget(addition);
    return column;
}

QWidget* OnboardingView::introductionAddition()
{
    const Settings& settings = m_flow->settings();
    auto note = [](const QString& english, double size = Metrics::helperSize) {
        return new PortalText(L10n::show(english), HubFont::make(size), Hub::helper());
    };
    switch (m_flow->step()) {
    case OnboardingStep::account:
        return note(u"Personal provider keys are available in Settings → Account → Connection."_s);
    case OnboardingStep::permissions: {
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        const bool usesAccount = settings.usesTalvenoraAccount();
        const bool usesHosted = settings.usesHostedService();
        column->addWidget(new PortalText(L10n::show(OnboardingCopy::connectionLine(usesAccount, usesHosted)),
                                         HubFont::make(13, QFont::Medium), Hub::green()));
        if (!usesAccount && !usesHosted) {
            column->addWidget(note(u"Save your OpenAI API key in Connection settings before trying dictation. Your "
                                   u"provider bills usage to your account."_s));
            auto* button = new HubPillButton(serviceReady() ? u"Connection settings"_s : u"Add your API key"_s,
                                             HubPillButton::Kind::secondary, true);
            button->setObjectName(u"onboarding-connection-settings"_s);
            connect(button, &QAbstractButton::clicked, this, &OnboardingView::openConnectionSettings);
            column->addLayout(leading(button));
        }
        column->addWidget(note(OnboardingCopy::dataUseNote(usesHosted)));
        return block;
    }
    case OnboardingStep::microphone:
        return note(u"Say a few words in any language. This check measures audio on this computer; it does not send "
                    u"speech for transcription."_s,
                    13);
    case OnboardingStep::shortcut: {
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(note(u"This step only checks the key. It won’t start a recording."_s, 13));
        if (settings.triggerKey() == TriggerKey::fn)
            column->addWidget(
                helpButton(L10n::show(u"Right Control opens another app’s shortcut?"_s), SetupGuideKind::fnKey));
        return block;
    }
    case OnboardingStep::practice: {
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        column->addWidget(practiceInstructions());
        column->addWidget(note(u"Try your own sentence, or use the example. You can speak any of your selected "
                               u"languages."_s));
        return block;
    }
    case OnboardingStep::ready:
        return note(u"Talvenora Quive stays in your tray when this window is closed."_s, 13);
    }
    return nullptr;
}

QWidget* OnboardingView::footer()
{
    const OnboardingFlow& flow = *m_flow;
    const OnboardingStep step = flow.step();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const OnboardingCopy::FooterFacts facts{
        .micAuthorised = flow.micAuthorised(),
        .axGranted = flow.axGranted(),
        .heardAudio = flow.attempt().microphone.heardAudio(),
        .listenerRunning = flow.shortcutActive(),
        .shortcutVerified = flow.shortcutVerified(),
    };
    if (const auto notice = OnboardingCopy::recoveryNotice(step, facts))
        column->addWidget(recoveryNotice(notice->message, notice->action, notice->step));

    auto* buttons = new QHBoxLayout;
    if (step == OnboardingStep::account) {
        auto* later = new HubPillButton(u"Set up later"_s, HubPillButton::Kind::ghost);
        later->setObjectName(u"onboarding-later"_s);
        connect(later, &QAbstractButton::clicked, this, [this] { m_flow->leaveIncomplete(); });
        buttons->addWidget(later);
    } else {
        auto* back = new HubPillButton(u"Back"_s, HubPillButton::Kind::secondary);
        back->setObjectName(u"onboarding-back"_s);
        connect(back, &QAbstractButton::clicked, this, [this] { m_flow->back(); });
        buttons->addWidget(back);
    }
    buttons->addStretch(1);
    auto* primary = new HubPillButton(OnboardingCopy::primaryTitle(step));
    primary->setObjectName(u"onboarding-continue"_s);
    primary->setEnabled(flow.primaryEnabled());
    connect(primary, &QAbstractButton::clicked, this, [this] { m_flow->advance(); });
    buttons->addWidget(primary);
    column->addLayout(buttons);

    if (step != OnboardingStep::account && step != OnboardingStep::ready) {
        auto* postpone = new QHBoxLayout;
        auto* later = new HubPillButton(u"Set up later"_s, HubPillButton::Kind::ghost, true);
        later->setObjectName(u"onboarding-postpone"_s);
        connect(later, &QAbstractButton::clicked, this, [this] { m_flow->leaveIncomplete(); });
        postpone->addWidget(later);
        postpone->addStretch(1);
        column->addLayout(postpone);
    }
    return content;
}

QWidget* OnboardingView::recoveryNotice(const QString& message, const QString& action, OnboardingStep step)
{
    auto* row = new QWidget;
    row->setObjectName(u"onboarding-recovery"_s);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    line->addWidget(new PortalText(L10n::show(message), HubFont::make(Metrics::helperSize), Hub::amber()), 1);
    auto* button = new HubPillButton(action, HubPillButton::Kind::secondary, true);
    button->setObjectName(u"onboarding-recovery-action"_s);
    connect(button, &QAbstractButton::clicked, this, [this, step] { m_flow->move(step); });
    line->addWidget(button);
    return row;
}

void OnboardingView::showGuide(SetupGuideKind kind)
{
    if (m_guideSheet)
        return;
    m_guide = kind;
    QPointer<OnboardingView> self(this);
    auto* content = new SetupGuideSheet(kind, !m_flow->options().uiTesting, [self] {
        if (self && self->m_guideSheet)
            self->m_guideSheet->dismiss();
    });
    m_guideSheet = OnboardingSheet::present(window(), content, SetupGuideSheet::sheetSize, [self] {
        if (self)
            self->m_guide.reset();
    });
}

void OnboardingView::showLanguages()
{
    if (m_languageSheet || !m_services.languagePicker)
        return;
    QPointer<OnboardingView> self(this);
    QWidget* picker = m_services.languagePicker([self] {
        if (self && self->m_languageSheet)
            self->m_languageSheet->dismiss();
    });
    m_languageSheet = OnboardingSheet::present(window(), picker, QSize(), [self] {
        if (self)
            self->refresh();
    });
}

void OnboardingView::openConnectionSettings()
{
    m_flow->session().suspend();
    m_services.openConnectionSettings();
}
