// A QVML document: the XML document with its project root and the indexes that
// find elements by id. Only the reader fills the indexes.
#pragma once

#include "qvml/xml/CxmlDocument.h"

#include <cstdint>
#include <map>

// The element registered last under the id, or null.
template <class T>
T* qvmlFindIn(const std::map<std::uint32_t, T*>& index, std::uint32_t id)
{
    const auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

class CqvmlProject;
class CqvmlMaterial;
class CqvmlCameraInfo;
class CqvmlReferenceSystem;
class CqvmlLocator;
class CqvmlContourMask;
class CqvmlShot;
class CqvmlPairEqualizationFunc;

class CqvmlDocument : public CxmlDocument
{
public:
    CqvmlDocument() = default;
    ~CqvmlDocument() override;

    // Creates the project as root when the document has none; null otherwise.
    CqvmlProject* NewProject();
    CqvmlProject* GetProject() { return m_project; }
    const CqvmlProject* GetProject() const { return m_project; }

    // A repeated id leaves the index pointing to the last element registered.
    void RegisterElement(std::uint32_t id, CqvmlMaterial* material);
    CqvmlMaterial* FindMaterial(std::uint32_t id) const;
    void RegisterElement(std::uint32_t id, CqvmlPairEqualizationFunc* function);
    CqvmlPairEqualizationFunc* FindPairEqualizationFunc(std::uint32_t id) const;
    void RegisterElement(std::uint32_t id, CqvmlShot* shot);
    CqvmlShot* FindShot(std::uint32_t id) const;
    void RegisterElement(std::uint32_t id, CqvmlContourMask* contour);
    CqvmlContourMask* FindContourMask(std::uint32_t id) const;
    void RegisterElement(std::uint32_t id, CqvmlLocator* locator);
    CqvmlLocator* FindLocator(std::uint32_t id) const;
    void RegisterElement(std::uint32_t id, CqvmlReferenceSystem* system);
    CqvmlReferenceSystem* FindReferenceSystem(std::uint32_t id) const;
    void RegisterElement(std::uint32_t id, CqvmlCameraInfo* camera);
    CqvmlCameraInfo* FindCameraInfo(std::uint32_t id) const;
    // end of finders

private:
    CqvmlProject* m_project = nullptr;
    std::map<std::uint32_t, CqvmlMaterial*> m_materials;
    std::map<std::uint32_t, CqvmlPairEqualizationFunc*> m_pairEqualizationFuncs;
    std::map<std::uint32_t, CqvmlShot*> m_shots;
    std::map<std::uint32_t, CqvmlContourMask*> m_contourMasks;
    std::map<std::uint32_t, CqvmlLocator*> m_locators;
    std::map<std::uint32_t, CqvmlReferenceSystem*> m_referenceSystems;
    std::map<std::uint32_t, CqvmlCameraInfo*> m_cameraInfos;
    // end of indexes
};
