#include "overlay/commands/ResultPreviewCommand.h"

#include "overlay/model/OverlayModel.h"
#include "overlay/panel/OverlayPanel.h"
#include "platform/Pasteboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

void printLine(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

const QString plainText = QStringLiteral("text/plain");

}

namespace ResultPreviewCommand {

QString fixtureText()
{
    QStringList sections;
    for (int n = 1; n <= 80; ++n)
        sections.append(
            QStringLiteral("Section %1: Keep every word available for copying. 这段文字也需要完整保留。").arg(n));
    return sections.join(QStringLiteral("\n\n")) + QStringLiteral("\nEND OF COPY FIXTURE");
}

bool run(const QStringList& arguments)
{
    const QString fixture = fixtureText();
    OverlayModel model;
    OverlayPanel panel(model);
    model.setState(OverlayState::result(fixture));
    model.setStatusDetail(QStringLiteral("The text field changed. Copy your text and paste it where you want."));

    bool dismissed = false;
    bool copyVerified = false;
    std::optional<QList<PasteboardItem>> saved;
    std::optional<qint64> copyStamp;
    Pasteboard& clipboard = Pasteboard::general();

    model.onDismiss = [&dismissed] { dismissed = true; };
    model.onCopy = [&] {
        if (!copyStamp || clipboard.changeCount() != *copyStamp) {
            QList<PasteboardItem> items;
            const auto types = clipboard.types();
            for (int item = 0; item < types.size(); ++item) {
                PasteboardItem saveItem;
                for (const QString& type : types[item]) {
                    if (const auto data = clipboard.data(item, type))
                        saveItem.append({type, *data});
                }
                items.append(saveItem);
            }
            saved = items;
        }
        clipboard.clearContents();
        const bool written = clipboard.writeItems({PasteboardItem{{plainText, fixture.toUtf8()}}});
        const auto readBack = clipboard.data(0, plainText);
        const QString text = readBack ? QString::fromUtf8(*readBack) : QString();
        copyVerified = written && text == fixture;
        copyStamp = clipboard.changeCount();
        model.setCopied(copyVerified);
        printLine(QStringLiteral("RESULT COPY: complete=") + yesNo(copyVerified) + QStringLiteral(" characters=")
                  + QString::number(fixture.size()) + QStringLiteral(" endMark=")
                  + yesNo(text.endsWith(QStringLiteral("END OF COPY FIXTURE"))));
    };
    panel.present(true);

    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, qApp, [&] {
        if (dismissed || waited.elapsed() > 120000)
            QCoreApplication::exit(0);
    });
    poll.start(100);
    QCoreApplication::exec();
    poll.stop();
    panel.dismiss(false);

    if (saved && copyStamp && clipboard.changeCount() == *copyStamp) {
        clipboard.clearContents();
        clipboard.writeItems(*saved);
    }
    printLine(QStringLiteral("RESULT PREVIEW: dismissed=") + yesNo(dismissed) + QStringLiteral(" copyVerified=")
              + yesNo(copyVerified));
    return dismissed && (copyVerified || arguments.contains(QStringLiteral("--dismiss-only")));
}

}
