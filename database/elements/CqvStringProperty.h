// A property holding one CqvString (the project element VSTR).
#pragma once

#include "database/elements/CqvProperty.h"

class CqvStringProperty : public CqvProperty {
public:
    explicit CqvStringProperty(const CqvString& name) : CqvProperty(name) {}

    CqvString m_value;
};
