#pragma once
// The amber card that explains an installed-copies report: why the running
// copy's place, or another copy, can leave the microphone and accessibility
// permissions with the wrong copy; where each copy is; how to fix it. It
// changes nothing on disk; its only action opens the file manager at a copy.
// Hosts show it while the report needs attention and build a new one when
// the report changes.
#include "product/copies/InstalledCopiesReport.h"

#include <QWidget>
#include <functional>

class InstalledCopiesNotice final : public QWidget {
    Q_OBJECT
public:
    using Reveal = std::function<void(const InstalledCopy&)>;

    // `home`: the folder shown as "~"; `reveal`: opens the file manager at a
    // copy (by default the desktop's opener).
    explicit InstalledCopiesNotice(const InstalledCopiesReport& report, const QString& home = {}, Reveal reveal = {},
                                   QWidget* parent = nullptr);

    static inline const QString footer
        = QStringLiteral("Talvenora Quive never moves or deletes copies and does not change permissions.");
    static inline const QString revealTitle = QStringLiteral("Show in File Manager");

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* copyRow(const QString& label, const InstalledCopy& copy, const QString& home, int index);

    Reveal m_reveal;
};
