// The entity property "Transform" of every placed object: its placement.
#pragma once

#include "database/elements/CqvProperty.h"
#include "scene/graph/CsgTransformParams.h"

class CsgTransformProperty : public CqvProperty {
public:
    explicit CsgTransformProperty(const CqvString& name) : CqvProperty(name) {}

    CsgTransformParams m_value;
};
