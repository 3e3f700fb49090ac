// The step cards of the walkthrough and the pieces they share.
#include "hub/onboarding/OnboardingAudioMeter.h"
#include "hub/onboarding/OnboardingCardFrame.h"
#include "hub/onboarding/OnboardingIcon.h"
#include "hub/onboarding/OnboardingLayoutKit.h"
#include "hub/onboarding/OnboardingLinkButton.h"
#include "hub/onboarding/OnboardingView.h"
#include "onboarding/OnboardingCopy.h"
#include "onboarding/OnboardingSession.h"
#include "product/DictationMode.h"
#include "product/L10n.h"
#include "product/LanguageSummary.h"
#include "product/MicPreference.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "product/copies/InstalledCopies.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubKeyBadge.h"
#include "ui/hub/HubPillButton.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

namespace Metrics = SharedProduct::Metrics;
using OnboardingLayoutKit::divider;
using OnboardingLayoutKit::leading;

PortalText* text(const QString& english, double size, DynamicColor colour, QFont::Weight weight = QFont::Normal)
{
    return new PortalText(L10n::show(english), HubFont::make(size, weight), colour);
}

// A row of a symbol and a text in one colour (status lines, labels).
QWidget* label(const QString& symbol, const QString& shown, double size, QFont::Weight weight, DynamicColor colour,
               bool centred = false)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    if (centred)
        line->addStretch(1);
    line->addWidget(new OnboardingIcon(symbol, size + 2, colour), 0, Qt::AlignTop);
    auto* words = new PortalText(shown, HubFont::make(size, weight), colour);
    line->addWidget(words, centred ? 0 : 1);
    if (centred)
        line->addStretch(1);
    row->setAccessibleName(shown);
    return row;
}

// A rounded plate behind a view: the key display and the practice field.
class Plate final : public QWidget {
public:
    Plate(DynamicColor fill, DynamicColor border, double radius)
        : m_fill(fill)
        , m_border(border)
        , m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        painter.fillPath(shape, m_fill.resolve(this));
        painter.setPen(QPen(m_border.resolve(this), 1));
        painter.drawPath(shape);
    }

private:
    DynamicColor m_fill;
    DynamicColor m_border;
    double m_radius;
};

// The practice field's frame: green while the field has the focus.
class FieldFrame final : public QWidget {
public:
    explicit FieldFrame(QWidget* field)
        : m_field(field)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(shape, Hub::cream().resolve(this));
        painter.setPen(QPen((m_field->hasFocus() ? Hub::green() : Hub::line2()).resolve(this), 1));
        painter.drawPath(shape);
        // The field's text follows the look it is drawn in; it paints after this frame.
        const QColor ink = Hub::ink().resolve(this);
        if (m_field->palette().color(QPalette::Text) != ink) {
            QPalette palette = m_field->palette();
            palette.setColor(QPalette::Text, ink);
            m_field->setPalette(palette);
        }
    }

private:
    QWidget* m_field;
};

}

QWidget* OnboardingView::activity()
{
    const OnboardingStep step = m_flow->step();
    const bool entered = m_cardStep != step;
    m_cardStep = step;
    QWidget* content = nullptr;
    int spacing = 16;
    switch (step) {
    case OnboardingStep::account:
        content = accountCard();
        break;
    case OnboardingStep::permissions:
        spacing = 20;
        // The installed copies are looked at again each time the card shows.
        if (entered && !m_flow->options().uiTesting)
            m_services.refreshInstalledCopies();
        content = permissionsCard();
        break;
    case OnboardingStep::microphone:
        spacing = 22;
        content = microphoneCard();
        break;
    case OnboardingStep::shortcut:
        spacing = 20;
        content = shortcutCard();
        break;
    case OnboardingStep::practice:
        content = practiceCard();
        break;
    case OnboardingStep::ready:
        spacing = 22;
        content = readyCard();
        break;
    }
    auto* card = new OnboardingCardFrame(0);
    card->setObjectName(u"onboarding-card-"_s + QString::number(OnboardingSteps::raw(step)));
    content->layout()->setContentsMargins(0, 0, 0, 0);
    content->layout()->setSpacing(spacing);
    card->content()->addWidget(content);
    return card;
}

QWidget* OnboardingView::helpButton(const QString& title, SetupGuideKind kind)
{
    auto* button = new OnboardingLinkButton(u"questionmark.circle"_s, title,
                                            HubFont::make(Metrics::helperSize, QFont::Medium), 7, 36);
    button->setObjectName(u"onboarding-help-"_s + SetupGuideKinds::rawValue(kind));
    connect(button, &QAbstractButton::clicked, this, [this, kind] { showGuide(kind); });
    return button;
}

QWidget* OnboardingView::accountCard()
{
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    const Settings& settings = m_flow->settings();
    if (settings.usesTalvenoraAccount() && m_services.connectionCard) {
        column->addWidget(m_services.connectionCard());
        return card;
    }
    auto* sentence = text(serviceReady() ? u"Your existing connection is ready."_s
                                         : u"Set up your connection in Settings to continue."_s,
                          15, Hub::ink(), QFont::Medium);
    sentence->setObjectName(u"onboarding-connection-note"_s);
    column->addWidget(sentence);
    auto* button = new HubPillButton(u"Connection settings"_s, HubPillButton::Kind::secondary);
    button->setObjectName(u"onboarding-connection-settings"_s);
    connect(button, &QAbstractButton::clicked, this, &OnboardingView::openConnectionSettings);
    column->addLayout(leading(button));
    return card;
}

QWidget* OnboardingView::permissionsCard()
{
    using Status = Permissions::MicrophoneStatus;
    const OnboardingFlow& flow = *m_flow;
    const bool uiTesting = flow.options().uiTesting;
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    const QList<InstalledCopy> others = m_services.otherCopies();
    if (!others.isEmpty() && m_services.installedCopiesNotice)
        if (QWidget* notice = m_services.installedCopiesNotice())
            column->addWidget(notice);

    const Status status = flow.micStatus();
    column->addWidget(permissionRow(u"Microphone"_s, u"To hear you when you dictate."_s, u"mic"_s,
                                    status == Status::authorised,
                                    status == Status::notDetermined ? u"Allow microphone"_s : u"Open settings"_s,
                                    SetupGuideKind::microphone, [this, uiTesting, status] {
                                        if (uiTesting)
                                            return;
                                        if (status == Status::notDetermined)
                                            m_services.requestMicrophone([this] { m_flow->refreshStatus(); });
                                        else
                                            m_services.openPane(Permissions::Pane::microphone);
                                    }));
    column->addWidget(divider());
    const QString axDetail = flow.axGranted() ? u"To use your shortcut and insert text in other apps."_s
                                              : InstalledCopies::accessibilitySetupDetail(others);
    column->addWidget(permissionRow(u"Accessibility"_s, axDetail, u"cursorarrow.click"_s, flow.axGranted(),
                                    u"Open settings"_s, SetupGuideKind::accessibility, [this, uiTesting] {
                                        if (uiTesting)
                                            return;
                                        m_services.requestAccessibility();
                                        m_services.openPane(Permissions::Pane::accessibility);
                                    }));
    const bool both = status == Status::authorised && flow.axGranted();
    auto* line = both ? text(u"Both permissions are allowed. You can continue."_s, Metrics::helperSize, Hub::green())
                      : text(u"After switching them on in your desktop’s settings, come back here. We check "
                             u"automatically."_s,
                             Metrics::helperSize, Hub::helper());
    line->setObjectName(u"onboarding-permissions-status"_s);
    column->addWidget(line);
    if (status == Status::restricted)
        column->addWidget(text(u"This computer restricts microphone access. A device administrator may need to "
                               u"enable it."_s,
                               Metrics::helperSize, Hub::amber()));
    return card;
}

QWidget* OnboardingView::permissionRow(const QString& title, const QString& detail, const QString& symbol, bool allowed,
                                       const QString& actionTitle, SetupGuideKind guideKind,
                                       std::function<void()> action)
{
    auto* row = new QWidget;
    row->setObjectName(u"onboarding-permission-"_s + SetupGuideKinds::rawValue(guideKind));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(11);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* icon = new OnboardingIcon(symbol, 21, Hub::green());
    icon->setFixedWidth(28);
    icon->setContentsMargins(0, 2, 0, 0);
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    texts->addWidget(text(title, 16, Hub::ink(), QFont::DemiBold));
    texts->addWidget(text(detail, Metrics::helperSize, Hub::helper()));
    top->addLayout(texts, 1);
    if (allowed) {
        auto* check = new OnboardingIcon(u"checkmark.circle.fill"_s, 18, Hub::green());
        check->setObjectName(u"onboarding-allowed"_s);
        check->setAccessibleName(L10n::show(title + u" allowed"_s));
        top->addWidget(check, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    if (!allowed) {
        auto* button = new HubPillButton(actionTitle);
        button->setObjectName(u"onboarding-allow-"_s + SetupGuideKinds::rawValue(guideKind));
        connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
        column->addLayout(leading(button));
        column->addWidget(helpButton(L10n::show(u"Show me how"_s), guideKind));
    }
    return row;
}

QWidget* OnboardingView::microphoneCard()
{
    const OnboardingFlow& flow = *m_flow;
    const bool heard = flow.attempt().microphone.heardAudio();
    const bool testing = flow.links().micTesting();
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(text(u"Microphone check"_s, 15, Hub::ink(), QFont::DemiBold), 1);
    if (heard)
        titleRow->addWidget(new OnboardingIcon(u"checkmark.circle.fill"_s, 18, Hub::green()));
    column->addLayout(titleRow);

    m_meter->setLevel(m_services.micTestLevel(), testing);
    m_meter->show();
    column->addWidget(m_meter);

    const QString status = heard ? u"Audio received"_s
        : testing                ? u"Listening for your voice…"_s
                                 : u"The microphone check is stopped"_s;
    auto* statusLine = text(status, Metrics::bodySize, heard ? Hub::green() : Hub::helper(), QFont::Medium);
    statusLine->setCentred(true);
    statusLine->setObjectName(u"onboarding-microphone-status"_s);
    column->addWidget(statusLine);

    auto* disclosure
        = new OnboardingLinkButton(m_showMicrophoneChoices ? u"chevron.down"_s : u"chevron.right"_s,
                                   L10n::show(u"Change microphone"_s), HubFont::make(13, QFont::Medium), 9, 44);
    disclosure->setObjectName(u"onboarding-microphone-disclosure"_s);
    connect(disclosure, &QAbstractButton::clicked, this, [this] {
        m_showMicrophoneChoices = !m_showMicrophoneChoices;
        refresh();
    });
    column->addWidget(disclosure);
    if (m_showMicrophoneChoices) {
        auto* picker = new QComboBox;
        picker->setObjectName(u"onboarding-microphone-picker"_s);
        picker->setAccessibleName(L10n::show(u"Microphone"_s));
        picker->addItem(L10n::show(u"System default"_s), int(MicPreference::systemDefault));
        picker->addItem(L10n::show(u"Built-in microphone"_s), int(MicPreference::builtIn));
        picker->setCurrentIndex(flow.settings().micPreference() == MicPreference::builtIn ? 1 : 0);
        connect(picker, &QComboBox::activated, this, [this, picker](int index) {
            m_flow->settings().setMicPreference(MicPreference(picker->itemData(index).toInt()));
        });
        column->addLayout(leading(picker));
        column->addWidget(text(u"System default follows the input selected in your desktop’s Sound settings."_s,
                               Metrics::helperSize, Hub::helper()));
    }
    if (!testing) {
        auto* again = new HubPillButton(u"Try microphone again"_s, HubPillButton::Kind::secondary);
        again->setObjectName(u"onboarding-microphone-again"_s);
        again->setEnabled(flow.micAuthorised());
        connect(again, &QAbstractButton::clicked, this, [this] { m_flow->restartMicrophoneCheck(); });
        column->addLayout(leading(again));
        const std::optional<QString> error = m_services.lastError();
        if (error && !error->isEmpty() && !heard) {
            auto* errorText = text(*error, Metrics::helperSize, Hub::flag());
            errorText->setSelectable(true);
            errorText->setObjectName(u"onboarding-microphone-error"_s);
            column->addWidget(errorText);
        }
    }
    column->addWidget(divider());
    column->addWidget(languageControl());
    return card;
}

QWidget* OnboardingView::languageControl()
{
    auto* control = new QWidget;
    auto* column = new QVBoxLayout(control);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(text(u"Languages you speak"_s, Metrics::helperSize, Hub::helper(), QFont::Medium));
    auto* summary = new OnboardingLinkButton(u"plus.circle"_s, languageSummary(m_flow->settings().dictationLanguages()),
                                             HubFont::make(Metrics::bodySize, QFont::Medium), 10, 44);
    summary->setObjectName(u"onboarding-languages"_s);
    connect(summary, &QAbstractButton::clicked, this, &OnboardingView::showLanguages);
    column->addWidget(summary);
    column->addWidget(
        text(u"One language or several. Add the languages you use."_s, Metrics::helperSize, Hub::helper()));
    return control;
}

QWidget* OnboardingView::keyDisplay()
{
    const OnboardingFlow& flow = *m_flow;
    const TriggerKey key = flow.settings().triggerKey();
    const bool down = flow.session().shortcutIsDown();
    auto* plate
        = new Plate(down ? Hub::green() : Hub::cream(), flow.shortcutVerified() ? Hub::green() : Hub::line2(), 18);
    plate->setObjectName(u"onboarding-shortcut-key"_s);
    plate->setAccessibleName(L10n::show(key.shortName() + (down ? u" pressed"_s : u" released"_s)));
    plate->setMinimumSize(140, 112);
    auto* line = new QHBoxLayout(plate);
    line->setContentsMargins(30, 0, 30, 0);
    auto* name = new PortalText(OnboardingCopy::keyDisplay(key), HubFont::make(36, QFont::Medium),
                                down ? DynamicColor{Qt::white, Qt::white} : Hub::ink());
    name->setCentred(true);
    line->addWidget(name, 0, Qt::AlignCenter);
    return plate;
}

QWidget* OnboardingView::shortcutCard()
{
    const OnboardingFlow& flow = *m_flow;
    const TriggerKey key = flow.settings().triggerKey();
    const bool verified = flow.shortcutVerified();
    const bool uiTesting = flow.options().uiTesting;
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    auto* caption = text(OnboardingCopy::keyCaption(key), Metrics::helperSize, Hub::helper());
    caption->setCentred(true);
    column->addWidget(caption);
    column->addWidget(keyDisplay(), 0, Qt::AlignHCenter);
    auto* status = label(verified ? u"checkmark.circle.fill"_s : u"keyboard"_s,
                         L10n::show(OnboardingCopy::shortcutStatus(verified, flow.session().shortcutIsDown())), 13,
                         QFont::Medium, verified ? Hub::green() : Hub::helper(), true);
    status->setObjectName(u"onboarding-shortcut-status"_s);
    column->addWidget(status);
    if (!m_shortcutPicker && m_services.shortcutPicker)
        m_shortcutPicker = m_services.shortcutPicker();
    if (m_shortcutPicker) {
        column->addWidget(m_shortcutPicker);
        m_shortcutPicker->show();
    }
    if (const auto problem = OnboardingCopy::listenerProblem(flow.axGranted(), flow.shortcutActive(), verified)) {
        column->addWidget(divider());
        auto* message = text(*problem, Metrics::helperSize, Hub::amber());
        message->setObjectName(u"onboarding-listener-problem"_s);
        column->addWidget(message);
        auto* retry = new HubPillButton(u"Retry shortcut connection"_s, HubPillButton::Kind::secondary);
        retry->setObjectName(u"onboarding-shortcut-retry"_s);
        connect(retry, &QAbstractButton::clicked, this, [this, uiTesting] {
            if (uiTesting)
                return;
            m_flow->session().invalidateShortcut();
            m_services.reconnectListener();
            m_flow->refreshStatus();
        });
        column->addLayout(leading(retry));
        if (!flow.shortcutActive()) {
            column->addWidget(
                helpButton(L10n::show(u"The shortcut isn’t detected at all?"_s), SetupGuideKind::inputMonitoring));
            auto* allow = new HubPillButton(u"Allow keyboard access"_s, HubPillButton::Kind::ghost, true);
            allow->setObjectName(u"onboarding-allow-keyboard"_s);
            connect(allow, &QAbstractButton::clicked, this, [this, uiTesting] {
                if (uiTesting)
                    return;
                m_services.requestInputMonitoring();
                m_services.openPane(Permissions::Pane::inputMonitoring);
            });
            column->addLayout(leading(allow));
        }
    }
    if (verified)
        if (QWidget* service = serviceStatus())
            column->addWidget(service);
    return card;
}

QWidget* OnboardingView::practiceInstructions()
{
    const QString name = m_flow->settings().triggerKey().shortName();
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto instruction = [](int number, const QString& shown) {
        auto* row = new QWidget;
        row->setAccessibleName(QString::number(number) + u" "_s + shown);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        auto* badge = new Plate(Hub::greenSoft(), Hub::greenSoft(), 11);
        badge->setFixedSize(22, 22);
        auto* badgeLine = new QHBoxLayout(badge);
        badgeLine->setContentsMargins(0, 0, 0, 0);
        auto* digit
            = new PortalText(L10n::show(QString::number(number)), HubFont::make(11, QFont::DemiBold), Hub::green());
        digit->setCentred(true);
        badgeLine->addWidget(digit, 0, Qt::AlignCenter);
        line->addWidget(badge, 0, Qt::AlignTop);
        line->addWidget(new PortalText(shown, HubFont::make(13), Hub::body()), 1);
        return row;
    };
    column->addWidget(instruction(1, L10n::show(u"Click the message field."_s)));
    column->addWidget(instruction(2, L10n::show(u"Press "_s + name + u", then speak."_s)));
    column->addWidget(instruction(3, L10n::show(u"Press "_s + name + u" again to finish."_s)));
    column->addSpacing(4);
    column->addWidget(
        new PortalText(L10n::show(u"For example"_s).toUpper(), HubFont::make(11, QFont::DemiBold), Hub::helper()));
    auto* example = new Plate(Hub::greenSoft(), Hub::greenSoft(), 12);
    auto* exampleLine = new QVBoxLayout(example);
    exampleLine->setContentsMargins(16, 16, 16, 16);
    exampleLine->addWidget(
        new PortalText(L10n::show(u"“Let’s meet at ten. Actually, make that ten thirty. I’ll bring the notes.”"_s),
                       HubFont::make(16), Hub::ink()));
    column->addWidget(example);
    return block;
}

QWidget* OnboardingView::practiceCard()
{
    using Phase = OnboardingFlow::DictationPhase;
    const OnboardingFlow& flow = *m_flow;
    const bool succeeded = flow.attempt().practiceSucceeded;
    const Phase phase = flow.links().phase();
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);

    auto* header = new QHBoxLayout;
    header->addWidget(
        label(u"text.bubble"_s, L10n::show(u"Your first message"_s), Metrics::bodySize, QFont::DemiBold, Hub::ink()),
        1);
    if (succeeded)
        header->addWidget(new OnboardingIcon(u"checkmark.circle.fill"_s, 18, Hub::green()));
    column->addLayout(header);

    auto* frame = new FieldFrame(m_practiceField);
    frame->setFixedHeight(190);
    auto* frameLine = new QVBoxLayout(frame);
    frameLine->setContentsMargins(12, 12, 12, 12);
    frameLine->addWidget(m_practiceField);
    m_practiceField->show();
    column->addWidget(frame);

    // Refilled in place when the field's focus changes: rebuilding the card
    // would take the field, and with it the focus, away.
    m_practiceStatus = new QWidget;
    auto* statusLine = new QVBoxLayout(m_practiceStatus);
    statusLine->setContentsMargins(0, 0, 0, 0);
    fillPracticeStatus();
    column->addWidget(m_practiceStatus);
    if (phase == Phase::recording) {
        auto* cancel = new HubPillButton(u"Cancel recording"_s, HubPillButton::Kind::secondary, true);
        cancel->setObjectName(u"onboarding-practice-cancel"_s);
        connect(cancel, &QAbstractButton::clicked, this, [this] {
            m_flow->links().cancelDictation(u"Practice cancelled"_s);
            m_practiceField->setFocus(Qt::OtherFocusReason);
        });
        column->addLayout(leading(cancel));
    }
    column->addWidget(text(u"Esc cancels. If you haven’t said anything, the recording closes quietly."_s,
                           Metrics::helperSize, Hub::helper()));
    if (!serviceReady())
        if (QWidget* service = serviceStatus())
            column->addWidget(service);
    const std::optional<QString> error = m_services.lastError();
    if (error && !error->isEmpty() && !succeeded) {
        auto* errorText = text(*error, Metrics::helperSize, Hub::flag());
        errorText->setSelectable(true);
        errorText->setObjectName(u"onboarding-practice-error"_s);
        column->addWidget(errorText);
        auto* again = new HubPillButton(u"Try again in this field"_s, HubPillButton::Kind::secondary, true);
        again->setObjectName(u"onboarding-practice-again"_s);
        again->setEnabled(phase == Phase::idle && flow.canPractice());
        connect(again, &QAbstractButton::clicked, this, [this] { m_practiceField->setFocus(Qt::OtherFocusReason); });
        column->addLayout(leading(again));
    }
    return card;
}

QWidget* OnboardingView::readyCard()
{
    const Settings& settings = m_flow->settings();
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->addWidget(
        label(u"checkmark.circle.fill"_s, L10n::show(u"Your setup is working"_s), 17, QFont::DemiBold, Hub::green()));
    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(12);
    keyRow->addWidget(new HubKeyBadge(settings.triggerKey().shortName()));
    keyRow->addWidget(text(u"Press. Speak. Press again."_s, 15, Hub::ink(), QFont::Medium), 1);
    column->addLayout(keyRow);
    column->addWidget(divider());
    auto* mode
        = text(menuTitle(settings.dictationMode()) + u" is selected."_s, Metrics::bodySize, Hub::ink(), QFont::Medium);
    mode->setObjectName(u"onboarding-ready-mode"_s);
    column->addWidget(mode);
    column->addWidget(
        text(u"You can change how much is rewritten in Settings: Full rewrite, Light, or None."_s, 13, Hub::helper()));
    if (settings.triggerKey() == TriggerKey::fn && settings.doubleTapTranslates())
        column->addWidget(text(u"For translation, double-tap "_s + settings.triggerKey().shortName()
                                   + u" before speaking. Press once more to finish."_s,
                               13, Hub::helper()));
    column->addWidget(text(u"If the destination changes, your result stays available to copy."_s, 13, Hub::helper()));
    if (!serviceReady())
        if (QWidget* service = serviceStatus())
            column->addWidget(service);
    return card;
}

QWidget* OnboardingView::serviceStatus()
{
    const Settings& settings = m_flow->settings();
    const bool uiTesting = m_flow->options().uiTesting;
    const HostedServiceState hosted = m_services.hostedState();
    auto* block = new QWidget;
    block->setObjectName(u"onboarding-service-status"_s);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (settings.usesHostedService()) {
        switch (hosted.kind()) {
        case HostedServiceState::Case::checking: {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            auto* progress = new QProgressBar;
            progress->setRange(0, 0);
            progress->setFixedSize(16, 16);
            progress->setTextVisible(false);
            row->addWidget(progress);
            row->addWidget(text(u"Checking the dictation service…"_s, Metrics::helperSize, Hub::helper()), 1);
            column->addLayout(row);
            return block;
        }
        case HostedServiceState::Case::ready:
            column->addWidget(label(u"checkmark.circle.fill"_s, L10n::show(u"Dictation service is ready"_s),
                                    Metrics::helperSize, QFont::Normal, Hub::green()));
            return block;
        case HostedServiceState::Case::unavailable: {
            column->addWidget(text(u"The dictation service isn’t available yet."_s, 13, Hub::amber(), QFont::Medium));
            // The service's own words, shown as they came.
            auto* message = new PortalText(hosted.message(), HubFont::make(Metrics::helperSize), Hub::helper());
            message->setSelectable(true);
            column->addWidget(message);
            auto* retry = new HubPillButton(u"Retry connection"_s, HubPillButton::Kind::secondary, true);
            retry->setObjectName(u"onboarding-service-retry"_s);
            connect(retry, &QAbstractButton::clicked, this, [this, uiTesting] {
                if (!uiTesting)
                    m_services.refreshHosted();
            });
            column->addLayout(leading(retry));
            return block;
        }
        }
    }
    if (serviceReady()) {
        delete block;
        return nullptr;
    }
    column->addWidget(text(settings.usesTalvenoraAccount()
                               ? u"Sign in to Talvenora in Connection settings, then return here to continue. Your "
                                 u"microphone and shortcut checks are kept."_s
                               : u"Add or check your API key in Connection settings, then return here to continue. "
                                 u"Your microphone and shortcut checks are kept."_s,
                           Metrics::helperSize, Hub::helper()));
    auto* open = new HubPillButton(u"Open connection settings"_s, HubPillButton::Kind::secondary, true);
    open->setObjectName(u"onboarding-service-settings"_s);
    connect(open, &QAbstractButton::clicked, this, &OnboardingView::openConnectionSettings);
    column->addLayout(leading(open));
    if (settings.offersHostedService() && m_services.hostedAddressKnown()
        && hosted.kind() == HostedServiceState::Case::ready) {
        auto* useIncluded = new HubPillButton(u"Use included service"_s, HubPillButton::Kind::ghost, true);
        useIncluded->setObjectName(u"onboarding-service-included"_s);
        connect(useIncluded, &QAbstractButton::clicked, this,
                [this] { m_flow->settings().setUsesHostedService(true); });
        column->addLayout(leading(useIncluded));
    }
    return block;
}

void OnboardingView::fillPracticeStatus()
{
    using Phase = OnboardingFlow::DictationPhase;
    using State = OnboardingCopy::PracticeState;
    if (!m_practiceStatus)
        return;
    const OnboardingFlow& flow = *m_flow;
    const bool succeeded = flow.attempt().practiceSucceeded;
    const Phase phase = flow.links().phase();
    const State state = succeeded   ? State::succeeded
        : phase == Phase::recording ? State::recording
        : phase != Phase::idle      ? State::working
        : flow.practiceFocused()    ? State::idleFocused
                                    : State::idleUnfocused;
    QLayout* line = m_practiceStatus->layout();
    while (QLayoutItem* item = line->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* status = label(OnboardingCopy::practiceSymbol(state),
                         L10n::show(OnboardingCopy::practiceStatus(state, m_services.recordingSeconds(),
                                                                   flow.settings().triggerKey().shortName())),
                         Metrics::helperSize, QFont::Medium, succeeded ? Hub::green() : Hub::helper());
    status->setObjectName(u"onboarding-practice-status"_s);
    line->addWidget(status);
}
