/*
 * Creates the project root and keeps one id index per element type. Registering stores a plain
 * pointer and finding looks it up; the overload chosen by the pointer's type decides which index
 * is used. The indexes do not own the elements, so an entry is good just as long as its element
 * lives.
 */
#include "qvml/project/CqvmlDocument.h"

#include "qvml/shots/CqvmlCameraInfo.h"
#include "qvml/shots/CqvmlContourMask.h"
#include "qvml/project/CqvmlLocator.h"
#include "qvml/shots/CqvmlPairEqualizationFunc.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/project/CqvmlReferenceSystem.h"
#include "qvml/shots/CqvmlShot.h"

CqvmlDocument::~CqvmlDocument()
{
    // Clearing drops the pointers and deletes no element. It runs before the base class
    // destructor, so no index still points to an element during the base's own clean-up.
    m_materials.clear();
    m_pairEqualizationFuncs.clear();
    m_shots.clear();
    m_contourMasks.clear();
    m_locators.clear();
    m_referenceSystems.clear();
    m_cameraInfos.clear();
    // end of clearing
}

CqvmlProject* CqvmlDocument::NewProject()
{
    // Any existing root blocks the call, and nothing is allocated then.
    if (GetRoot())
        return nullptr;
    auto* project = new CqvmlProject;
    SetRoot(project);
    // The same object as the root, kept with its own type so that GetProject needs no cast. No
    // other method sets it.
    m_project = project;
    return project;
}

void CqvmlDocument::RegisterElement(std::uint32_t id, CqvmlMaterial* material)
{
    // Assignment through the index replaces an earlier entry, so registering id 7 twice leaves the
    // second element. Each type has its own map, so a shot 7 and a material 7 do not collide.
    m_materials[id] = material;
}

CqvmlMaterial* CqvmlDocument::FindMaterial(std::uint32_t id) const
{
    // The lookup goes through find, so asking for an unknown id gives null and adds no entry.
    return qvmlFindIn(m_materials, id);
}

void CqvmlDocument::RegisterElement(std::uint32_t id, CqvmlPairEqualizationFunc* function)
{
    m_pairEqualizationFuncs[id] = function;
}

CqvmlPairEqualizationFunc* CqvmlDocument::FindPairEqualizationFunc(std::uint32_t id) const
{
    return qvmlFindIn(m_pairEqualizationFuncs, id);
}

void CqvmlDocument::RegisterElement(std::uint32_t id, CqvmlShot* shot)
{
    m_shots[id] = shot;
}

CqvmlShot* CqvmlDocument::FindShot(std::uint32_t id) const
{
    return qvmlFindIn(m_shots, id);
}

void CqvmlDocument::RegisterElement(std::uint32_t id, CqvmlContourMask* contour)
{
    m_contourMasks[id] = contour;
}

CqvmlContourMask* CqvmlDocument::FindContourMask(std::uint32_t id) const
{
    return qvmlFindIn(m_contourMasks, id);
}

void CqvmlDocument::RegisterElement(std::uint32_t id, CqvmlLocator* locator)
{
    m_locators[id] = locator;
}

CqvmlLocator* CqvmlDocument::FindLocator(std::uint32_t id) const
{
    return qvmlFindIn(m_locators, id);
}

void CqvmlDocument::RegisterElement(std::uint32_t id, CqvmlReferenceSystem* system)
{
    m_referenceSystems[id] = system;
}

CqvmlReferenceSystem* CqvmlDocument::FindReferenceSystem(std::uint32_t id) const
{
    return qvmlFindIn(m_referenceSystems, id);
}

void CqvmlDocument::RegisterElement(std::uint32_t id, CqvmlCameraInfo* camera)
{
    m_cameraInfos[id] = camera;
}

CqvmlCameraInfo* CqvmlDocument::FindCameraInfo(std::uint32_t id) const
{
    return qvmlFindIn(m_cameraInfos, id);
}
