#pragma once
// A reference to one object of another application's accessibility tree
// (on Linux an AT-SPI object: its bus name and object path). Copies share
// the reference; `separateHandle()` makes a new reference to the same object.
// Two references are equal when they name the same object, whichever handle
// they are; `isSameReference` tells whether they are the very same handle.
// Each handle carries its own messaging time-out, which bounds every call
// made through it.
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

class AccessibilityElement {
public:
    static constexpr std::chrono::milliseconds defaultMessagingTimeout{1000};

    AccessibilityElement(QString service, QString path);

    const QString& service() const { return m_handle->service; }
    const QString& path() const { return m_handle->path; }

    std::chrono::milliseconds messagingTimeout() const;
    // Shared by every copy of this handle, as a reference's time-out is.
    void setMessagingTimeout(std::chrono::milliseconds timeout) const;

    AccessibilityElement separateHandle() const;
    bool isSameReference(const AccessibilityElement& other) const { return m_handle == other.m_handle; }

    friend bool operator==(const AccessibilityElement& a, const AccessibilityElement& b)
    {
        return a.m_handle == b.m_handle
            || (a.m_handle->service == b.m_handle->service && a.m_handle->path == b.m_handle->path);
    }

private:
    struct Handle {
        QString service;
        QString path;
        std::atomic<std::int64_t> timeoutMs{defaultMessagingTimeout.count()};
    };
    std::shared_ptr<Handle> m_handle;
};
