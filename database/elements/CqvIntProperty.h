// A property holding one int (the project element VINT).
#pragma once

#include "database/elements/CqvProperty.h"

class CqvIntProperty : public CqvProperty {
public:
    explicit CqvIntProperty(const CqvString& name) : CqvProperty(name) {}

    int m_value = 0;
};
