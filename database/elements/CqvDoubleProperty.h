// A property holding one double (the project element VREAL).
#pragma once

#include "database/elements/CqvProperty.h"

class CqvDoubleProperty : public CqvProperty {
public:
    explicit CqvDoubleProperty(const CqvString& name) : CqvProperty(name) {}

    double m_value = 0.0;
};
