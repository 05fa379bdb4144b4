/*
 * Builds a node of the scene tree, whose depth comes from nodes adding children of their own type.
 * The transform and the mesh each have a single slot that the first child fills, while child
 * objects are collected in a list in the order of the calls.
 */
#include "qvml/geometry/CqvmlSceneObject.h"

CqvmlSceneObject::CqvmlSceneObject() : CxmlElement(xmlConstantTag<"SOBJ">()) {}

const TqvmlAttributeTable<CqvmlSceneObject>& CqvmlSceneObject::Attributes()
{
    static const TqvmlAttributeTable<CqvmlSceneObject> table{
        {"n", EqvmlKind::Text, EqvmlWhen::NotDefault, &CqvmlSceneObject::m_objectName},
    };
    return table;
}

void CqvmlSceneObject::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlTransform* CqvmlSceneObject::AddTransform()
{
    auto* child = AddTypedChild<CqvmlTransform>();
    if (!m_transform)
        m_transform = child;
    return child;
}

CqvmlMesh* CqvmlSceneObject::AddMesh()
{
    auto* child = AddTypedChild<CqvmlMesh>();
    // Without this test a repeated mesh would replace the one that earlier callers of GetMesh
    // already hold.
    if (!m_mesh)
        m_mesh = child;
    return child;
}

CqvmlSceneObject* CqvmlSceneObject::AddSceneObject()
{
    auto* child = AddTypedChild<CqvmlSceneObject>();
    m_sceneObjects.push_back(child);
    return child;
}
