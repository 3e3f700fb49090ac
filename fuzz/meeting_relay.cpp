// The meeting relay's messages as one connection reads them: each line of the
// input is one text message from the relay; the first byte decides when the
// client counts audio and asks to finish.
#include "meeting/relay/MeetingAzureRelayProtocol.h"

#include <QByteArrayView>
#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t script = data[0];
    const QByteArrayView input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    MeetingAzureRelayProtocol relay(QStringLiteral("app"));
    int index = 0;
    for (const QByteArrayView line : input.toByteArray().split('\n')) {
        try {
            relay.receive(QString::fromUtf8(line));
        } catch (const MeetingAzureRelayProtocol::Failure&) {
        }
        try {
            if (script & (1u << (index % 4)))
                relay.recordAudioSent(qint64(script) * 2 + 2);
            if (index == (script >> 4))
                relay.requestFinish();
        } catch (const MeetingAzureRelayProtocol::Failure&) {
        }
        ++index;
    }
    return 0;
}
