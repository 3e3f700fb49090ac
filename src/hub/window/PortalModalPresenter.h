#pragma once
// What a page may do with the window's modal layer: open and close its own
// sheets and ask for the top overlay to close (Escape inside a sheet).
#include "navigation/PortalCloseReason.h"

#include <QString>

class QWidget;

class PortalModalPresenter {
public:
    virtual ~PortalModalPresenter() = default;
    // Takes ownership of `content`; a later sheet under the same id replaces it.
    virtual void presentSheet(const QString& id, QWidget* content) = 0;
    virtual void dismissSheet(const QString& id) = 0;
    virtual bool isPresenting(const QString& id) const = 0;
    virtual bool requestCloseTop(PortalCloseReason reason) = 0;
};
