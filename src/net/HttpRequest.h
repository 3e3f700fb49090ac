#pragma once
// One HTTP request of a model client, as plain data so that a scripted
// transport in tests sees exactly what the real session would send.
#include <QByteArray>
#include <QList>
#include <QUrl>
#include <QtGlobal>
#include <chrono>
#include <utility>

struct HttpRequest {
    using Header = std::pair<QByteArray, QByteArray>;

    QUrl url;
    QByteArray method = QByteArrayLiteral("POST");
    QList<Header> headers;
    QByteArray body;
    // The request's own time-out. The transport also bounds inactivity with it
    // in real time; the call's hard deadline is the client's (on its clock).
    std::chrono::duration<double> timeout{60};
    // Above 0: the most of the body the reader takes (it refuses more
    // itself). The real session shuts a connection that brings well past
    // this without handing it over: Qt's HTTP thread reads ahead of what it
    // hands over, and an abort alone does not stop it on an endless body.
    qint64 maxBodyBytes = 0;

    // The value of the header, compared without case; empty when absent.
    QByteArray header(const QByteArray& name) const;
    // Sets a header, replacing one of the same name (compared without case).
    void setHeader(const QByteArray& name, const QByteArray& value);
};
