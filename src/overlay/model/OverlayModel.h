#pragma once
// Everything the overlay panel shows and the callbacks its buttons trigger.
//
// The dictation controller owns one live model and writes it as a dictation
// moves on. The panel never shows the live model: each pane shows a display
// copy (OverlayModel(displaying:)) that the panel brings in line with
// adopt() when it fits, after asking differs() and predictsMorph(). A copy
// shares its source's waveform feed and forwards its callbacks to it.
//
// Main thread only, except pushLevel (the audio thread). Every write of a
// published value emits its notify signal and changed(), also when the value
// is unchanged; adopt() writes only what differs.
#include "overlay/model/OverlayState.h"
#include "product/TranslationLanguage.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class WaveformFeed;

class OverlayModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool handsFree READ handsFree WRITE setHandsFree NOTIFY handsFreeChanged)
    Q_PROPERTY(bool showPreview READ showPreview WRITE setShowPreview NOTIFY showPreviewChanged)
    Q_PROPERTY(QString modeLabel READ modeLabel WRITE setModeLabel NOTIFY modeLabelChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(bool showHandle READ showHandle WRITE setShowHandle NOTIFY showHandleChanged)
    Q_PROPERTY(bool hotkeyActive READ hotkeyActive WRITE setHotkeyActive NOTIFY hotkeyActiveChanged)
    Q_PROPERTY(double elapsedSeconds READ elapsedSeconds WRITE setElapsedSeconds NOTIFY elapsedSecondsChanged)
    Q_PROPERTY(QString statusDetail READ statusDetail WRITE setStatusDetail NOTIFY statusDetailChanged)
    Q_PROPERTY(QString resultWarning READ resultWarning WRITE setResultWarning NOTIFY resultWarningChanged)
    Q_PROPERTY(bool canRetry READ canRetry WRITE setCanRetry NOTIFY canRetryChanged)
    Q_PROPERTY(bool signInAction READ signInAction WRITE setSignInAction NOTIFY signInActionChanged)
    Q_PROPERTY(QSizeF availableScreenSize READ availableScreenSize WRITE setAvailableScreenSize NOTIFY
                   availableScreenSizeChanged)
    Q_PROPERTY(bool copied READ copied WRITE setCopied NOTIFY copiedChanged)
    Q_PROPERTY(bool translating READ translating WRITE setTranslating NOTIFY translatingChanged)
    Q_PROPERTY(QString targetLanguage READ targetLanguage WRITE setTargetLanguage NOTIFY targetLanguageChanged)
    Q_PROPERTY(QString targetCode READ targetCode WRITE setTargetCode NOTIFY targetCodeChanged)

public:
    static int barCount();
    static double barWidth();
    static constexpr double statusDetailMaxWidth = 360;
    static QString learnedNoticeLabel() { return QStringLiteral("Added to dictionary"); }
    static QColor blue();
    static QColor teal();
    // The card fill for `dark` or light appearance (the same in both).
    static QColor card(bool dark = true);

    // A live model with its own waveform feed ticking on `clock` (null: live clock).
    explicit OverlayModel(Clock* clock = nullptr, QObject* parent = nullptr);
    // A display copy of `source`: defaults, the source's feed, forwarding callbacks.
    static std::unique_ptr<OverlayModel> displaying(OverlayModel& source);
    ~OverlayModel() override;

    const OverlayState& state() const { return m_state; }
    const QString& text() const { return m_text; }
    bool handsFree() const { return m_handsFree; }
    bool showPreview() const { return m_showPreview; }
    const QString& modeLabel() const { return m_modeLabel; }
    const QColor& accent() const { return m_accent; }
    bool showHandle() const { return m_showHandle; }
    bool hotkeyActive() const { return m_hotkeyActive; }
    double elapsedSeconds() const { return m_elapsedSeconds; }
    const QString& statusDetail() const { return m_statusDetail; }
    const QString& resultWarning() const { return m_resultWarning; }
    bool canRetry() const { return m_canRetry; }
    bool signInAction() const { return m_signInAction; }
    const QSizeF& availableScreenSize() const { return m_availableScreenSize; }
    bool copied() const { return m_copied; }
    bool translating() const { return m_translating; }
    const QString& targetLanguage() const { return m_targetLanguage; }
    const QList<TranslationLanguage>& quickTargets() const { return m_quickTargets; }
    const QString& targetCode() const { return m_targetCode; }

    void setState(const OverlayState& value);
    void setText(const QString& value);
    void setHandsFree(bool value);
    void setShowPreview(bool value);
    void setModeLabel(const QString& value);
    void setAccent(const QColor& value);
    void setShowHandle(bool value);
    void setHotkeyActive(bool value);
    void setElapsedSeconds(double value);
    void setStatusDetail(const QString& value);
    void setResultWarning(const QString& value);
    void setCanRetry(bool value);
    void setSignInAction(bool value);
    void setAvailableScreenSize(const QSizeF& value);
    void setCopied(bool value);
    void setTranslating(bool value);
    void setTargetLanguage(const QString& value);
    void setQuickTargets(const QList<TranslationLanguage>& value);
    void setTargetCode(const QString& value);

    // Not published: the screen rectangle of the caret where a term was learned.
    std::optional<QRectF> learnedCaretRect;

    std::function<void()> onPickLanguage;
    std::function<void(int)> onPickTarget; // the chip's 1-based position
    std::function<void()> onTap;
    std::function<void()> onDismiss;
    std::function<void()> onPrimaryAction;
    std::function<void()> onCopy;
    std::function<void()> onStop;
    std::function<void()> onCancel;
    std::function<void()> onRetry;
    std::function<void()> onUndoLearned;

    WaveformFeed& waveform() const { return *m_waveform; }
    const QList<double>& levels() const;
    bool micLive() const;
    // Any thread.
    void pushLevel(float level);
    void startAnimating();
    void stopAnimating();

    // Writes what differs from `source`; true when anything was written.
    bool adopt(const OverlayModel& source);
    bool differs(const OverlayModel& source) const;
    // Whether adopting `source` changes the overlay's shape.
    bool predictsMorph(const OverlayModel& source) const;

    static QString elapsedLabel(double seconds);
    static QString learnedNoticeAccessibilityLabel(const QString& term);

signals:
    // Emitted before every published change's own signal.
    void changed();
    void stateChanged();
    void textChanged();
    void handsFreeChanged();
    void showPreviewChanged();
    void modeLabelChanged();
    void accentChanged();
    void showHandleChanged();
    void hotkeyActiveChanged();
    void elapsedSecondsChanged();
    void statusDetailChanged();
    void resultWarningChanged();
    void canRetryChanged();
    void signInActionChanged();
    void availableScreenSizeChanged();
    void copiedChanged();
    void translatingChanged();
    void targetLanguageChanged();
    void quickTargetsChanged();
    void targetCodeChanged();

private:
    OverlayModel(std::shared_ptr<WaveformFeed> feed, QObject* parent);
    // Goes through the published values in declaration order; with `write`
    // it writes each that differs, without it stops at the first difference.
    bool walk(const OverlayModel& source, bool write);

    OverlayState m_state;
    QString m_text;
    bool m_handsFree = false;
    bool m_showPreview = false;
    QString m_modeLabel;
    QColor m_accent;
    bool m_showHandle = true;
    bool m_hotkeyActive = false;
    double m_elapsedSeconds = 0;
    QString m_statusDetail;
    QString m_resultWarning;
    bool m_canRetry = false;
    bool m_signInAction = false;
    QSizeF m_availableScreenSize{800, 600};
    bool m_copied = false;
    bool m_translating = false;
    QString m_targetLanguage = QStringLiteral("English");
    QList<TranslationLanguage> m_quickTargets;
    QString m_targetCode = QStringLiteral("en");
    std::shared_ptr<WaveformFeed> m_waveform;
};
