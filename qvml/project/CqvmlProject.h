// "QVML": the root of every project, preferences file and scene, with the
// top-level typed lists.
#pragma once

#include "qvml/shots/CqvmlCameraFrame.h"
#include "qvml/shots/CqvmlCameraInfo.h"
#include "qvml/project/CqvmlLocator.h"
#include "qvml/geometry/CqvmlMaterial.h"
#include "qvml/mosaics/CqvmlMosaic.h"
#include "qvml/project/CqvmlPointRelation.h"
#include "qvml/project/CqvmlPreferences.h"
#include "qvml/project/CqvmlReferenceSystem.h"
#include "qvml/geometry/CqvmlRuler.h"
#include "qvml/geometry/CqvmlSceneObject.h"
#include "qvml/shots/CqvmlShot.h"
#include "qvml/shots/CqvmlTimeRange.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

class CqvmlProject : public CxmlElement
{
public:
    CqvmlProject();
    static const TqvmlAttributeTable<CqvmlProject>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetVersion(const std::string& v) { m_version = v; }
    const std::string& GetVersion() const { return m_version; }
    void SetApplication(const std::string& app) { m_application = app; }
    const std::string& GetApplication() const { return m_application; }
    void SetPath(const std::string& path) { m_path = path; }
    const std::string& GetPath() const { return m_path; }
    void SetWrs(unsigned int wrs) { m_wrs = wrs; }
    unsigned int GetWrs() const { return m_wrs; }

    CqvmlMaterial* AddMaterial() { return AddTo(m_materials); }
    int GetMaterialCount() const { return static_cast<int>(m_materials.size()); }
    CqvmlMaterial* GetMaterial(int index) { return xmlCheckedAt(m_materials, index); }
    const CqvmlMaterial* GetMaterial(int index) const { return xmlCheckedAt(m_materials, index); }

    // Top-level scene objects; nested ones belong to their parent object.
    CqvmlSceneObject* AddSceneObject() { return AddTo(m_sceneObjects); }
    int GetSceneObjectCount() const { return static_cast<int>(m_sceneObjects.size()); }
    CqvmlSceneObject* GetSceneObject(int index) { return xmlCheckedAt(m_sceneObjects, index); }
    const CqvmlSceneObject* GetSceneObject(int index) const { return xmlCheckedAt(m_sceneObjects, index); }

    CqvmlCameraFrame* AddCameraFrame() { return AddTo(m_cameraFrames); }
    int GetCameraFrameCount() const { return static_cast<int>(m_cameraFrames.size()); }
    CqvmlCameraFrame* GetCameraFrame(int index) { return xmlCheckedAt(m_cameraFrames, index); }
    const CqvmlCameraFrame* GetCameraFrame(int index) const { return xmlCheckedAt(m_cameraFrames, index); }

    // The first preferences element; later ones are children only.
    CqvmlPreferences* AddPreferences() { return AddSingle(m_preferences); }
    CqvmlPreferences* GetPreferences() { return m_preferences; }
    const CqvmlPreferences* GetPreferences() const { return m_preferences; }

    CqvmlShot* AddShot() { return AddTo(m_shots); }
    int GetShotCount() const { return static_cast<int>(m_shots.size()); }
    CqvmlShot* GetShot(int index) { return xmlCheckedAt(m_shots, index); }
    const CqvmlShot* GetShot(int index) const { return xmlCheckedAt(m_shots, index); }

    // The first time range; later ones are children only.
    CqvmlTimeRange* AddTimeRange() { return AddSingle(m_timeRange); }
    CqvmlTimeRange* GetTimeRange() { return m_timeRange; }
    const CqvmlTimeRange* GetTimeRange() const { return m_timeRange; }

    CqvmlLocator* AddLocator() { return AddTo(m_locators); }
    int GetLocatorCount() const { return static_cast<int>(m_locators.size()); }
    CqvmlLocator* GetLocator(int index) { return xmlCheckedAt(m_locators, index); }
    const CqvmlLocator* GetLocator(int index) const { return xmlCheckedAt(m_locators, index); }

    CqvmlReferenceSystem* AddReferenceSystem() { return AddTo(m_referenceSystems); }
    int GetReferenceSystemCount() const { return static_cast<int>(m_referenceSystems.size()); }
    CqvmlReferenceSystem* GetReferenceSystem(int index) { return xmlCheckedAt(m_referenceSystems, index); }
    const CqvmlReferenceSystem* GetReferenceSystem(int index) const { return xmlCheckedAt(m_referenceSystems, index); }

    CqvmlPointRelation* AddPointRelation() { return AddTo(m_pointRelations); }
    int GetPointRelationCount() const { return static_cast<int>(m_pointRelations.size()); }
    CqvmlPointRelation* GetPointRelation(int index) { return xmlCheckedAt(m_pointRelations, index); }
    const CqvmlPointRelation* GetPointRelation(int index) const { return xmlCheckedAt(m_pointRelations, index); }

    CqvmlCameraInfo* AddCameraInfo() { return AddTo(m_cameraInfos); }
    int GetCameraInfoCount() const { return static_cast<int>(m_cameraInfos.size()); }
    CqvmlCameraInfo* GetCameraInfo(int index) { return xmlCheckedAt(m_cameraInfos, index); }
    const CqvmlCameraInfo* GetCameraInfo(int index) const { return xmlCheckedAt(m_cameraInfos, index); }

    CqvmlRuler* AddRuler() { return AddTo(m_rulers); }
    int GetRulerCount() const { return static_cast<int>(m_rulers.size()); }
    CqvmlRuler* GetRuler(int index) { return xmlCheckedAt(m_rulers, index); }
    const CqvmlRuler* GetRuler(int index) const { return xmlCheckedAt(m_rulers, index); }

    // The first mosaic; later ones are children only.
    CqvmlMosaic* AddMosaic() { return AddSingle(m_mosaic); }
    CqvmlMosaic* GetMosaic() { return m_mosaic; }
    const CqvmlMosaic* GetMosaic() const { return m_mosaic; }

private:
    template <class T>
    T* AddSingle(T*& slot)
    {
        T* child = AddTypedChild<T>();
        if (!slot)
            slot = child;
        return child;
    }

    template <class T>
    T* AddTo(std::vector<T*>& list)
    {
        T* child = AddTypedChild<T>();
        list.push_back(child);
        return child;
    }

    std::string m_version;
    std::string m_application;
    std::string m_path;
    unsigned int m_wrs = 0;
    std::vector<CqvmlMaterial*> m_materials;
    std::vector<CqvmlSceneObject*> m_sceneObjects;
    std::vector<CqvmlCameraFrame*> m_cameraFrames;
    std::vector<CqvmlShot*> m_shots;
    std::vector<CqvmlLocator*> m_locators;
    std::vector<CqvmlReferenceSystem*> m_referenceSystems;
    std::vector<CqvmlPointRelation*> m_pointRelations;
    std::vector<CqvmlCameraInfo*> m_cameraInfos;
    std::vector<CqvmlRuler*> m_rulers;
    // end of lists
    CqvmlMosaic* m_mosaic = nullptr;
    CqvmlTimeRange* m_timeRange = nullptr;
    CqvmlPreferences* m_preferences = nullptr;
};
