#include "meeting/windows/MeetingRecordingSetupView.h"

#include "core/time/Clock.h"
#include "meeting/windows/MeetingCheckbox.h"
#include "meeting/windows/MeetingSourceRow.h"
#include "product/L10n.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Any failure of the question, its cancellation included, counts as no.
QCoro::Task<bool> answered(MeetingRecordingSetupView::SpeakerReady ask, QString account, CancellationToken cancel)
{
    try {
        auto answer = ask(std::move(account), std::move(cancel));
        const bool ready = co_await answer;
        co_return ready;
    } catch (...) {
        co_return false;
    }
}

PortalText* text(const QString& english, const Portal::TextStyle& style, const Portal::Token& colour)
{
    return new PortalText(L10n::show(english), style, Portal::color(colour));
}

}

MeetingRecordingSetupView::MeetingRecordingSetupView(Options options, SpeakerReady speakerReady, Clock& clock,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_speakerReady(std::move(speakerReady))
    , m_clock(clock)
    , m_tripleTapEnabled(m_options.tripleTapEnabled)
    , m_layout(new QVBoxLayout(this))
{
    setMinimumWidth(minimumWidth);
    m_layout->setContentsMargins(24, 24, 24, 20);
    m_layout->setSpacing(14);
    if (m_options.onCancel) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape->setContext(Qt::WindowShortcut);
        connect(escape, &QShortcut::activated, this, [this] {
            if (m_options.onCancel)
                m_options.onCancel();
        });
    }
    rebuild();
    askAvailability();
}

MeetingRecordingSetupView::~MeetingRecordingSetupView()
{
    m_availability.cancel();
    m_timeLimit.cancel();
}

// Two waits race for the answer: the account service's and the time limit.
// The first value stored wins.
void MeetingRecordingSetupView::askAvailability()
{
    if (m_options.account.isEmpty())
        return;
    m_timeLimit = m_clock.schedule(availabilityTimeLimit, [this] {
        if (!m_speakerLabelsAvailable)
            setAvailability(false);
    });
    if (!m_speakerReady) {
        setAvailability(false);
        return;
    }
    auto answer = answered(m_speakerReady, m_options.account, m_availability.token());
    QCoro::connect(std::move(answer), this, [this](bool available) {
        if (!m_availability.isCancelled() && !m_speakerLabelsAvailable)
            setAvailability(available);
    });
}

void MeetingRecordingSetupView::setAvailability(bool available)
{
    m_speakerLabelsAvailable = available;
    m_timeLimit.cancel();
    rebuild();
}

std::vector<MeetingAppSource> MeetingRecordingSetupView::availableApps() const
{
    std::vector<MeetingAppSource> apps;
    const auto add = [&apps](const MeetingAppSource& app) {
        if (std::none_of(apps.begin(), apps.end(), [&app](const MeetingAppSource& kept) { return kept.id == app.id; }))
            apps.push_back(app);
    };
    if (m_options.currentApp)
        add(*m_options.currentApp);
    for (const MeetingAppSource& app : m_options.apps)
        add(app);
    return apps;
}

std::vector<MeetingAppSource> MeetingRecordingSetupView::otherApps() const
{
    std::vector<MeetingAppSource> others;
    for (const MeetingAppSource& app : availableApps()) {
        if (!m_options.currentApp || app.id != m_options.currentApp->id)
            others.push_back(app);
    }
    return others;
}

void MeetingRecordingSetupView::setApps(std::vector<MeetingAppSource> apps)
{
    m_options.apps = std::move(apps);
    if (const auto& chosen = m_selection.app()) {
        const auto available = availableApps();
        if (std::find(available.begin(), available.end(), *chosen) == available.end())
            m_selection = MeetingAudioSource::microphoneOnly();
    }
    rebuild();
}

void MeetingRecordingSetupView::select(const MeetingAudioSource& source)
{
    m_selection = source;
    rebuild();
}

void MeetingRecordingSetupView::setWantsEnglishSpeakerLabels(bool wants)
{
    m_wantsEnglishSpeakerLabels = wants;
    if (!wants)
        m_selection = MeetingAudioSource::microphoneOnly();
    rebuild();
}

void MeetingRecordingSetupView::setTripleTapEnabled(bool enabled)
{
    if (!m_options.tripleTapAvailable)
        return;
    m_tripleTapEnabled = enabled;
    rebuild();
}

QString MeetingRecordingSetupView::explanation() const
{
    if (m_speakerLabelsAvailable == true) {
        if (!m_wantsEnglishSpeakerLabels)
            return {};
        return L10n::show(u"Microsoft Azure Speech processes the selected audio for speaker labels. Your usual speech "
                          u"provider also transcribes the microphone as a backup."_s);
    }
    if (!m_options.account.isEmpty()) {
        return L10n::show(m_speakerLabelsAvailable ? u"Meeting app audio and speaker labels are unavailable. You can "
                                                     u"record with your microphone."_s
                                                   : u"Checking speaker label availability…"_s);
    }
    return L10n::show(u"Sign in to Talvenora to use speaker labels and meeting app audio."_s);
}

bool MeetingRecordingSetupView::startEnabled() const
{
    if (!m_options.account.isEmpty() && !m_speakerLabelsAvailable)
        return false;
    return !(m_options.account.isEmpty() && m_options.requiresSignIn);
}

void MeetingRecordingSetupView::start()
{
    if (!startEnabled() || !m_options.onStart)
        return;
    const bool speakerLabels = m_speakerLabelsAvailable == true && m_wantsEnglishSpeakerLabels;
    m_options.onStart(speakerLabels ? m_selection : MeetingAudioSource::microphoneOnly(), m_tripleTapEnabled,
                      speakerLabels);
}

std::vector<MeetingSourceRow*> MeetingRecordingSetupView::sourceRows() const
{
    return m_rows;
}

// The view is small: every change lays it out anew from its state.
void MeetingRecordingSetupView::rebuild()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_start = m_cancel = m_signIn = m_appMenu = nullptr;
    m_rows.clear();

    auto* title = text(u"Record a meeting"_s, Portal::TextStyle::sectionTitle, Portal::Tokens::ink1);
    title->setAccessibleDescription(u"heading"_s);
    m_layout->addWidget(title);
    m_layout->addWidget(text(u"Choose the audio to record. Let everyone know you’re recording before you start."_s,
                             Portal::TextStyle::body, Portal::Tokens::ink2));
    if (m_speakerLabelsAvailable == true) {
        auto* labels = new MeetingCheckbox(u"Speaker labels for English meetings"_s);
        labels->setChecked(m_wantsEnglishSpeakerLabels);
        connect(labels, &QAbstractButton::toggled, this, [this](bool on) {
            QMetaObject::invokeMethod(this, [this, on] { setWantsEnglishSpeakerLabels(on); }, Qt::QueuedConnection);
        });
        m_layout->addWidget(labels);
    }
    m_layout->addWidget(sources());
    if (const QString line = explanation(); !line.isEmpty())
        m_layout->addWidget(new PortalText(line, Portal::TextStyle::secondary, Portal::color(Portal::Tokens::ink2)));
    if (m_options.account.isEmpty()) {
        m_signIn = new PortalPill(u"Sign in / create account"_s, PortalPill::Kind::soft, PortalControlSize::small);
        connect(m_signIn, &QAbstractButton::clicked, this, [this] {
            if (m_options.onSignIn)
                m_options.onSignIn();
        });
        m_layout->addWidget(m_signIn, 0, Qt::AlignLeft);
    }
    auto* tripleTap = new MeetingCheckbox(u"Press Fn three times to start a meeting recording"_s);
    tripleTap->setChecked(m_tripleTapEnabled);
    tripleTap->setEnabled(m_options.tripleTapAvailable);
    connect(tripleTap, &QAbstractButton::toggled, this, [this](bool on) { m_tripleTapEnabled = on; });
    m_layout->addWidget(tripleTap);
    if (!m_options.tripleTapAvailable)
        m_layout->addWidget(text(u"Requires Fn as your shortcut and double-press Fn to translate."_s,
                                 Portal::TextStyle::secondary, Portal::Tokens::ink2));
    if (m_options.error)
        m_layout->addWidget(
            new PortalText(*m_options.error, Portal::TextStyle::secondary, Portal::color(Portal::Tokens::flag)));
    m_layout->addStretch(1);

    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    if (m_options.onCancel) {
        m_cancel = new PortalPill(u"Cancel"_s, PortalPill::Kind::soft);
        connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_options.onCancel(); });
        row->addWidget(m_cancel);
    }
    m_start = new PortalPill(u"Start recording"_s, PortalPill::Kind::green);
    m_start->setGlyph(u"microphone"_s);
    m_start->setEnabled(startEnabled());
    connect(m_start, &QAbstractButton::clicked, this, &MeetingRecordingSetupView::start);
    row->addWidget(m_start);
    m_layout->addWidget(buttons);
}

QWidget* MeetingRecordingSetupView::sources()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto addRow = [this, column](const MeetingAudioSource& source, const QString& detail, const QString& glyph) {
        auto* row = new MeetingSourceRow(source, detail, glyph);
        row->setSelected(m_selection == source);
        m_rows.push_back(row);
        connect(row, &QAbstractButton::clicked, this, [this, source] {
            QMetaObject::invokeMethod(this, [this, source] { select(source); }, Qt::QueuedConnection);
        });
        column->addWidget(row);
    };
    addRow(MeetingAudioSource::microphoneOnly(), u"Records what your microphone hears."_s, u"microphone"_s);
    if (m_speakerLabelsAvailable == true && m_wantsEnglishSpeakerLabels) {
        const auto& current = m_options.currentApp;
        if (current)
            addRow(MeetingAudioSource::meetingApp(*current),
                   u"Records your microphone and the current app’s audio, including through headphones."_s,
                   u"headphones"_s);
        if (const auto& chosen = m_selection.app(); chosen && (!current || !(*chosen == *current)))
            addRow(m_selection, u"Records your microphone and the selected app’s audio."_s, u"headphones"_s);
        const auto others = otherApps();
        if (!others.empty()) {
            m_appMenu = new PortalPill(current ? u"Choose another app…"_s : u"Choose a meeting app…"_s,
                                       PortalPill::Kind::soft, PortalControlSize::small);
            m_appMenu->setGlyph(u"chevron-down"_s);
            connect(m_appMenu, &QAbstractButton::clicked, this, [this, others] {
                auto* menu = new QMenu(m_appMenu);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                for (const MeetingAppSource& app : others) {
                    menu->addAction(app.name, this, [this, app] {
                        QMetaObject::invokeMethod(
                            this, [this, app] { select(MeetingAudioSource::meetingApp(app)); }, Qt::QueuedConnection);
                    });
                }
                menu->popup(m_appMenu->mapToGlobal(QPoint(0, m_appMenu->height())));
            });
            column->addWidget(m_appMenu, 0, Qt::AlignLeft);
        }
    }
    return block;
}

void MeetingRecordingSetupView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::bg).resolve(this));
}
