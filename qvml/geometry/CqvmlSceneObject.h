// "SOBJ": a node of the scene tree with a name, at most one transform and one
// mesh, and child objects. Its GetName and SetName are the object's name ("n");
// the tag stays reachable through CxmlElement.
#pragma once

#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/geometry/CqvmlTransform.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

class CqvmlSceneObject : public CxmlElement
{
public:
    CqvmlSceneObject();
    static const TqvmlAttributeTable<CqvmlSceneObject>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_objectName = name; }
    const std::string& GetName() const { return m_objectName; }

    CqvmlTransform* AddTransform();
    CqvmlTransform* GetTransform() { return m_transform; }
    const CqvmlTransform* GetTransform() const { return m_transform; }
    CqvmlMesh* AddMesh();
    CqvmlMesh* GetMesh() { return m_mesh; }
    const CqvmlMesh* GetMesh() const { return m_mesh; }

    CqvmlSceneObject* AddSceneObject();
    int GetSceneObjectCount() const { return static_cast<int>(m_sceneObjects.size()); }
    CqvmlSceneObject* GetSceneObject(int index) { return xmlCheckedAt(m_sceneObjects, index); }
    const CqvmlSceneObject* GetSceneObject(int index) const { return xmlCheckedAt(m_sceneObjects, index); }

private:
    std::string m_objectName;
    CqvmlTransform* m_transform = nullptr;
    CqvmlMesh* m_mesh = nullptr;
    std::vector<CqvmlSceneObject*> m_sceneObjects;
};
