// A property holding one bool (the project element VBOOL).
#pragma once

#include "database/elements/CqvProperty.h"

class CqvBoolProperty : public CqvProperty {
public:
    explicit CqvBoolProperty(const CqvString& name) : CqvProperty(name) {}

    bool m_value = false;
};
