// A named typed value of a scene entity: a fixed parameter of its class or a
// free user property. The derived classes add the value as a public field,
// which the scene kernel reads and writes directly; nothing here validates it.
#pragma once

#include "foundation/text/CqvString.h"

class CqvProperty {
public:
    explicit CqvProperty(const CqvString& name) : m_name(name) {}
    CqvProperty(const CqvProperty&) = default;
    CqvProperty& operator=(const CqvProperty&) = default;
    virtual ~CqvProperty() = default;

    const CqvString& GetName() const { return m_name; }
    // Whether the project writer saves the property.
    bool IsPersistent() const { return m_persistent; }
    void SetPersistent(bool persistent) { m_persistent = persistent; }

private:
    CqvString m_name;
    bool m_persistent = true;
};
