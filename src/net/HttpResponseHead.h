#pragma once
// The status line and headers of a reply. A reply without an HTTP status
// (a transport that answered something else) has status 0 and isHTTP false.
#include <QByteArray>
#include <QList>
#include <utility>

struct HttpResponseHead {
    int status = 0;
    bool isHTTP = false;
    QList<std::pair<QByteArray, QByteArray>> headers;

    bool isSuccess() const { return isHTTP && status >= 200 && status <= 299; }
    // The value of the header, compared without case; empty when absent.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [field, value] : headers)
            if (field.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};
