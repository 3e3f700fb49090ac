#pragma once
// Tags a view with a layout probe: whenever the view is laid out (moved,
// resized or shown), its frame in its window is reported under the tag's
// identifier, row and container to the probes collector of its environment.
// Without a collector (the running application) it does nothing; the view's
// look and layout never change.
#include "ui/environment/PortalLayoutProbe.h"

#include <QObject>

class QWidget;

class PortalProbeTag final : public QObject {
    Q_OBJECT
public:
    // The tag lives as long as the view. Tagging a view again replaces its
    // identifier and place.
    static PortalProbeTag* attach(QWidget* view, const QString& identifier, std::optional<QString> row = std::nullopt,
                                  std::optional<QString> container = std::nullopt, bool scrollsInContainer = false,
                                  std::optional<double> minWidth = std::nullopt);

    const QString& identifier() const { return m_identifier; }
    // Reports now (after a change the view itself does not notice).
    void report() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PortalProbeTag(QWidget* view);

    QWidget* m_view;
    QString m_identifier;
    // The report without its frame.
    PortalLayoutProbe m_place;
};
