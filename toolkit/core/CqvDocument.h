// The document as the widget layer sees it.
#pragma once

#include "foundation/text/CqvString.h"

class CqvWidgetServer;

class CqvDocument {
public:
    virtual ~CqvDocument();
    virtual bool OpenDocument(const CqvString& path) = 0;
    // A hook no implementation uses.
    virtual void OnDocumentHook(const CqvString& value);
    virtual CqvWidgetServer* GetWidgetServer() = 0;
};
