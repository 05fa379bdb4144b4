// Base of the parametric primitives: a mesh object whose geometry is made
// again from its parameters (entity properties) when one of them changes.
// The three segment counts follow the transform in the property table.
#pragma once

#include "database/elements/CqvDoubleProperty.h"
#include "database/elements/CqvIntProperty.h"
#include "scene/objects/CsgMesh.h"

class Csg3DPrimitive : public CsgMesh {
public:
    static constexpr std::int32_t kTransformId = 15000000;
    static constexpr std::int32_t kXSubdivisionsId = 15000001;
    static constexpr std::int32_t kYSubdivisionsId = 15000002;
    static constexpr std::int32_t kZSubdivisionsId = 15000003;
    // The first of a primitive's own parameters.
    static constexpr std::int32_t kFirstParameterId = 15000004;
    // Degrees to the creators' radians.
    static constexpr double kDegreesToRadians = 0.017453292519943295;

    Csg3DPrimitive(int x, int y, int z);

    // The mesh's reaction, then, but for the transform, an empty mesh.
    void OnPropertyChanged(std::int32_t dataId) override;

    int GetXSubdivisions() const { return m_xSubdivisions.m_value; }
    int GetYSubdivisions() const { return m_ySubdivisions.m_value; }
    int GetZSubdivisions() const { return m_zSubdivisions.m_value; }
    // Store only; a rebuild waits for the property-changed call.
    void SetXSubdivisions(int count) { m_xSubdivisions.m_value = count; }
    void SetYSubdivisions(int count) { m_ySubdivisions.m_value = count; }
    void SetZSubdivisions(int count) { m_zSubdivisions.m_value = count; }

protected:
    // The base reaction and a new mesh from the current parameters.
    void Rebuild(std::int32_t dataId);
    virtual void Build() = 0;

private:
    CqvIntProperty m_xSubdivisions{"X-Subdivisions"};
    CqvIntProperty m_ySubdivisions{"Y-Subdivisions"};
    CqvIntProperty m_zSubdivisions{"Z-Subdivisions"};
};
