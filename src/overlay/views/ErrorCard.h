#pragma once
// The card shown while the state is an error: a warning glyph with the title,
// the message (at most eight lines) and the action pills, whose set and
// emphasis follow the model's retry and sign-in flags and whether the message
// holds a link.
#include <QUrl>
#include <QWidget>
#include <optional>

class OverlayModel;

class ErrorCard : public QWidget {
public:
    static constexpr double width = 380;

    ErrorCard(const QString& title, const QString& message, OverlayModel& model, bool drawsChrome,
              QWidget* parent = nullptr);

    // The first web address in `message`, if any.
    static std::optional<QUrl> firstLink(const QString& message);
    // The button labels in order, filled ones marked with a trailing "*".
    QStringList buttonSummary() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_drawsChrome;
};
