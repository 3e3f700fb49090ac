#pragma once
// An in-memory accessibility tree for tests. Elements are made with
// `addElement`, their attributes set directly; a text element given a value
// behaves like a simple editor (writing the selected text replaces the
// selection and puts the caret after it). `onCall` runs before every call,
// so a test can move a virtual clock to model a slow application.
#include "platform/Accessibility.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <functional>

class FakeAccessibility final : public Accessibility {
public:
    bool available = true;
    std::function<void(QStringView call)> onCall;

    AccessibilityElement addElement(qint32 pid, const QString& name);
    AccessibilityElement addApplication(qint32 pid);
    void set(const AccessibilityElement& element, QStringView attribute, AccessibilityValue value);
    void fail(const AccessibilityElement& element, QStringView attribute, AccessibilityStatus status);
    void setSettable(const AccessibilityElement& element, QStringView attribute, bool settable);
    // Makes every later call on the element fail as a destroyed object.
    void destroy(const AccessibilityElement& element);
    // A text field with value, caret at `caret` and the usual attributes.
    AccessibilityElement addTextField(qint32 pid, const QString& name, const QString& role, const QString& value,
                                      TextRange selection);
    QString valueOf(const AccessibilityElement& element);
    int writes(QStringView attribute) const;
    int reads(QStringView attribute) const;
    int fullTreeRequests = 0;

    bool isAvailable() override { return available; }
    std::optional<AccessibilityElement> applicationElement(qint32 pid) override;
    AccessibilityElement systemWideElement() override;
    AccessibilityRead read(const AccessibilityElement& element, QStringView attribute) override;
    AccessibilityRead readParameterized(const AccessibilityElement& element, QStringView attribute,
                                        const AccessibilityValue& parameter) override;
    AccessibilityRead isSettable(const AccessibilityElement& element, QStringView attribute) override;
    AccessibilityStatus write(const AccessibilityElement& element, QStringView attribute,
                              const AccessibilityValue& value) override;
    std::optional<qint32> processIdentifier(const AccessibilityElement& element) override;
    AccessibilityStatus requestFullTrees() override;

private:
    struct Node {
        qint32 pid = 0;
        bool destroyed = false;
        QHash<QString, AccessibilityRead> attributes;
        QSet<QString> settable;
    };
    Node* node(const AccessibilityElement& element);
    void called(QStringView call);

    mutable QMutex m_mutex;
    QHash<QString, Node> m_nodes;
    QHash<qint32, QString> m_applications;
    QHash<QString, int> m_writes;
    QHash<QString, int> m_reads;
    int m_next = 0;
};
