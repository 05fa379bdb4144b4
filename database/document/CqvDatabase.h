// The one database of a document: its elements of eight kinds under their
// ids, their unique names, the markers, the panorama render settings, the
// selection of each kind and the current frame. It owns every element in its
// maps; a Remove hands the element back to the caller. Its own name is the
// document's name.
#pragma once

#include "database/shots/CqvCameraDevice.h"
#include "database/contours/CqvContour.h"
#include "database/elements/CqvDequeIterator.h"
#include "database/elements/CqvElementNamed.h"
#include "database/elements/CqvEntity.h"
#include "database/shots/CqvGeometricConstraint.h"
#include "database/shots/CqvLocator.h"
#include "database/elements/CqvMapIterator.h"
#include "database/shots/CqvMarker.h"
#include "database/shots/CqvMarkerDatabase.h"
#include "database/document/CqvMaterialMgrHandler.h"
#include "database/shots/CqvMonoCalibrationManip.h"
#include "database/document/CqvDocumentPreferences.h"
#include "database/elements/CqvNameServer.h"
#include "database/document/CqvPanoweldRenderParams.h"
#include "database/shots/CqvShot.h"
#include "database/shots/CqvStitch.h"
#include "foundation/core/CqvCachedMap.h"
#include "foundation/text/CqvString.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>

class CqvCheckFileHandler;
class CqvCreateShotHandler;
class CsgGroup;
class CqvDisplayMessageHandler;
class CqvShotLoadedHandler;
class CsgMaterialMgr;
class CxmlElement;

class CqvDatabase : public CqvElementNamed {
public:
    // Builds a scene entity from a project element, the loader's id offset
    // added to the ids it reads; null when it cannot.
    using EntityFactory =
        std::function<CqvEntity*(CxmlElement* element, CqvDatabase* database, int idOffset)>;

    explicit CqvDatabase(bool manageNames);
    CqvDatabase(const CqvDatabase&) = delete;
    CqvDatabase& operator=(const CqvDatabase&) = delete;
    // Deletes what it owns; entities kept through emptying belong elsewhere and
    // are only dropped.
    ~CqvDatabase() override;

    // Flags, counters (but the entity counter), current frame, frame range,
    // active selection kind and the attached handlers back to none. Touches no
    // element and no selection queue.
    void Reset();
    // Empties the document: every element deleted but the entities that are
    // not removable, the selection, the markers and the render settings
    // cleared, then Reset.
    void RemoveAll();

    // Per kind: a cursor at the first element; lookup (-1 gives the first);
    // Add gives the next id of the kind (kNoElementId, the element staying the
    // caller's, when every id of the kind is taken); Insert keeps the given id
    // and refuses one that is present; Remove hands the element back to the
    // caller; Rename keeps names unique when they are managed.
    CqvMapIterator<CqvShot*> GetShotIterator() { return CqvMapIterator<CqvShot*>(m_shots); }
    CqvMapIterator<CqvShot*> GetShotIterator() const { return CqvMapIterator<CqvShot*>(Mutable(m_shots)); }
    CqvShot* GetShot(std::int32_t id) { return m_shots.Find(id); }
    std::int32_t AddShot(CqvShot* element, bool modified) {
        return AddElement(m_shots, m_shotCounter, kShotKind, element, modified);
    }
    bool InsertShot(CqvShot* element, std::int32_t id, bool modified) {
        return InsertElement(m_shots, m_shotCounter, element, id, modified);
    }
    CqvShot* RemoveShot(std::int32_t id, bool modified) { return RemoveElement(m_shots, id, modified); }
    void RenameShot(std::int32_t id, const CqvString& name) { RenameElement(m_shots, id, name); }

    CqvMapIterator<CqvStitch*> GetStitchIterator() { return CqvMapIterator<CqvStitch*>(m_stitches); }
    CqvMapIterator<CqvStitch*> GetStitchIterator() const {
        return CqvMapIterator<CqvStitch*>(Mutable(m_stitches));
    }
    CqvStitch* GetStitch(std::int32_t id) { return m_stitches.Find(id); }
    std::int32_t AddStitch(CqvStitch* element, bool modified) {
        return AddElement(m_stitches, m_stitchCounter, kStitchKind, element, modified);
    }
    bool InsertStitch(CqvStitch* element, std::int32_t id, bool modified) {
        return InsertElement(m_stitches, m_stitchCounter, element, id, modified);
    }
    CqvStitch* RemoveStitch(std::int32_t id, bool modified) {
        return RemoveElement(m_stitches, id, modified);
    }
    void RenameStitch(std::int32_t id, const CqvString& name) { RenameElement(m_stitches, id, name); }

    CqvMapIterator<CqvCameraDevice*> GetCameraDeviceIterator() {
        return CqvMapIterator<CqvCameraDevice*>(m_cameraDevices);
    }
    CqvMapIterator<CqvCameraDevice*> GetCameraDeviceIterator() const {
        return CqvMapIterator<CqvCameraDevice*>(Mutable(m_cameraDevices));
    }
    CqvCameraDevice* GetCameraDevice(std::int32_t id) { return m_cameraDevices.Find(id); }
    std::int32_t AddCameraDevice(CqvCameraDevice* element, bool modified) {
        return AddElement(m_cameraDevices, m_cameraDeviceCounter, kCameraDeviceKind, element, modified);
    }
    bool InsertCameraDevice(CqvCameraDevice* element, std::int32_t id, bool modified) {
        return InsertElement(m_cameraDevices, m_cameraDeviceCounter, element, id, modified);
    }
    CqvCameraDevice* RemoveCameraDevice(std::int32_t id, bool modified) {
        return RemoveElement(m_cameraDevices, id, modified);
    }
    void RenameCameraDevice(std::int32_t id, const CqvString& name) {
        RenameElement(m_cameraDevices, id, name);
    }

    CqvMapIterator<CqvEntity*> GetEntityIterator() { return CqvMapIterator<CqvEntity*>(m_entities); }
    CqvMapIterator<CqvEntity*> GetEntityIterator() const {
        return CqvMapIterator<CqvEntity*>(Mutable(m_entities));
    }
    CqvEntity* GetEntity(std::int32_t id) { return m_entities.Find(id); }
    std::int32_t AddEntity(CqvEntity* element, bool modified) {
        return AddElement(m_entities, m_entityCounter, kEntityKind, element, modified);
    }
    bool InsertEntity(CqvEntity* element, std::int32_t id, bool modified) {
        return InsertElement(m_entities, m_entityCounter, element, id, modified);
    }
    CqvEntity* RemoveEntity(std::int32_t id, bool modified) {
        return RemoveElement(m_entities, id, modified);
    }
    void RenameEntity(std::int32_t id, const CqvString& name) { RenameElement(m_entities, id, name); }

    CqvMapIterator<CqvLocator*> GetLocatorIterator() { return CqvMapIterator<CqvLocator*>(m_locators); }
    CqvMapIterator<CqvLocator*> GetLocatorIterator() const {
        return CqvMapIterator<CqvLocator*>(Mutable(m_locators));
    }
    CqvLocator* GetLocator(std::int32_t id) { return m_locators.Find(id); }
    std::int32_t AddLocator(CqvLocator* element, bool modified) {
        return AddElement(m_locators, m_locatorCounter, kLocatorKind, element, modified);
    }
    bool InsertLocator(CqvLocator* element, std::int32_t id, bool modified) {
        return InsertElement(m_locators, m_locatorCounter, element, id, modified);
    }
    CqvLocator* RemoveLocator(std::int32_t id, bool modified) {
        return RemoveElement(m_locators, id, modified);
    }
    void RenameLocator(std::int32_t id, const CqvString& name) { RenameElement(m_locators, id, name); }

    CqvMapIterator<CqvMonoCalibrationManip*> GetMonoCalibrationManipIterator() {
        return CqvMapIterator<CqvMonoCalibrationManip*>(m_manipulators);
    }
    CqvMapIterator<CqvMonoCalibrationManip*> GetMonoCalibrationManipIterator() const {
        return CqvMapIterator<CqvMonoCalibrationManip*>(Mutable(m_manipulators));
    }
    CqvMonoCalibrationManip* GetMonoCalibrationManip(std::int32_t id) { return m_manipulators.Find(id); }
    std::int32_t AddMonoCalibrationManip(CqvMonoCalibrationManip* element, bool modified) {
        return AddElement(m_manipulators, m_manipulatorCounter, kMonoCalibrationManipKind, element, modified);
    }
    bool InsertMonoCalibrationManip(CqvMonoCalibrationManip* element, std::int32_t id, bool modified) {
        return InsertElement(m_manipulators, m_manipulatorCounter, element, id, modified);
    }
    CqvMonoCalibrationManip* RemoveMonoCalibrationManip(std::int32_t id, bool modified) {
        return RemoveElement(m_manipulators, id, modified);
    }
    void RenameMonoCalibrationManip(std::int32_t id, const CqvString& name) {
        RenameElement(m_manipulators, id, name);
    }

    CqvMapIterator<CqvContour*> GetContourIterator() { return CqvMapIterator<CqvContour*>(m_contours); }
    CqvMapIterator<CqvContour*> GetContourIterator() const {
        return CqvMapIterator<CqvContour*>(Mutable(m_contours));
    }
    CqvContour* GetContour(std::int32_t id) { return m_contours.Find(id); }
    std::int32_t AddContour(CqvContour* element, bool modified) {
        return AddElement(m_contours, m_contourCounter, kContourKind, element, modified);
    }
    bool InsertContour(CqvContour* element, std::int32_t id, bool modified) {
        return InsertElement(m_contours, m_contourCounter, element, id, modified);
    }
    CqvContour* RemoveContour(std::int32_t id, bool modified) {
        return RemoveElement(m_contours, id, modified);
    }
    void RenameContour(std::int32_t id, const CqvString& name) { RenameElement(m_contours, id, name); }

    CqvMapIterator<CqvGeometricConstraint*> GetGeometricConstraintIterator() {
        return CqvMapIterator<CqvGeometricConstraint*>(m_constraints);
    }
    CqvMapIterator<CqvGeometricConstraint*> GetGeometricConstraintIterator() const {
        return CqvMapIterator<CqvGeometricConstraint*>(Mutable(m_constraints));
    }
    CqvGeometricConstraint* GetGeometricConstraint(std::int32_t id) { return m_constraints.Find(id); }
    std::int32_t AddGeometricConstraint(CqvGeometricConstraint* element, bool modified) {
        return AddElement(m_constraints, m_constraintCounter, kGeometricConstraintKind, element, modified);
    }
    bool InsertGeometricConstraint(CqvGeometricConstraint* element, std::int32_t id, bool modified) {
        return InsertElement(m_constraints, m_constraintCounter, element, id, modified);
    }
    CqvGeometricConstraint* RemoveGeometricConstraint(std::int32_t id, bool modified) {
        return RemoveElement(m_constraints, id, modified);
    }
    void RenameGeometricConstraint(std::int32_t id, const CqvString& name) {
        RenameElement(m_constraints, id, name);
    }

    void SetModified(bool modified) { m_modified = modified; }
    bool IsModified() const { return m_modified; }
    void SetChangedOnLoad(bool changed) { m_changedOnLoad = changed; }
    bool IsChangedOnLoad() const { return m_changedOnLoad; }

    void SetCreateShotHandler(CqvCreateShotHandler* handler) { m_createShotHandler = handler; }
    CqvCreateShotHandler* GetCreateShotHandler() const { return m_createShotHandler; }
    void SetShotLoadedHandler(CqvShotLoadedHandler* handler) { m_shotLoadedHandler = handler; }
    CqvShotLoadedHandler* GetShotLoadedHandler() const { return m_shotLoadedHandler; }
    void SetDisplayMessageHandler(CqvDisplayMessageHandler* handler) { m_displayMessageHandler = handler; }
    CqvDisplayMessageHandler* GetDisplayMessageHandler() const { return m_displayMessageHandler; }
    void SetEntityFactory(EntityFactory factory) { m_entityFactory = std::move(factory); }
    // Null when no factory is set or the factory fails.
    CqvEntity* CreateEntity(CxmlElement* element, int idOffset);

    // The scene's face-group numbering, which the mesh reader uses and
    // RemoveAll clears; not owned, null until the scene sets it. The manager
    // is a scene class implementing CqvMaterialMgrHandler: the setter is a
    // template so that the caller, which knows that class, converts it.
    template <class Manager> void SetMaterialMgr(Manager* manager) {
        m_materialMgr = manager;
        m_materialMgrHandler = manager;
    }
    void SetMaterialMgr(std::nullptr_t) {
        m_materialMgr = nullptr;
        m_materialMgrHandler = nullptr;
    }
    CsgMaterialMgr* GetMaterialMgr() const { return m_materialMgr; }

    // The counter of the last id given or taken for the kind; 0 for others.
    int GetIdCounter(int kind) const;

    bool IsManagingNames() const { return m_manageNames; }
    CqvNameServer& GetNameServer() { return m_nameServer; }
    CqvMarkerDatabase& GetMarkerDatabase() { return m_markerDatabase; }
    CqvPanoweldRenderParams& GetPanoweldRenderParams() { return m_renderParams; }
    void SetAuthor(const CqvString& author) { m_author = author; }
    CqvString GetAuthor() const { return m_author; }

    CqvDocumentPreferences& GetDocumentPreferences() { return m_documentPreferences; }
    const CqvDocumentPreferences& GetDocumentPreferences() const { return m_documentPreferences; }

    // The project file. These live with the scene (scene/CqvDatabaseQvml*.cpp),
    // whose objects they write and read. Saving goes through a temporary file
    // renamed over the target; a failed save leaves the old file and the
    // textures' paths as they were. The texture images go to the folder
    // "<textureFolderBase>_TX" beside the file; an empty textureFolderBase is
    // the file's own base name.
    bool SaveQvml(const CqvString& path, int textureFormat, int flags, bool keepTexturePaths,
                  const CqvString& textureFolderBase = CqvString());
    // Adds what the file holds; without an entity factory the default one
    // builds meshes. False when the file could not be read whole.
    bool LoadQvml(const CqvString& path, int loadMask, CsgGroup* targetGroup);
    // Why the last LoadQvml refused its file, when a value of it was refused
    // (empty otherwise).
    const CqvString& GetLoadError() const { return m_loadError; }
    // The file that made the last SaveQvml fail when it was not the project
    // itself (a texture image), with the system's error number; empty else.
    const CqvString& GetSaveFailurePath() const { return m_saveFailurePath; }
    int GetSaveFailureError() const { return m_saveFailureError; }
    // The first camera device of a project file, judged by its own version;
    // the caller owns it. Null when there is none or the file is broken.
    CqvCameraDevice* ReadCameraDeviceFile(const CqvString& path);
    // The camera of a QVML file for the load-images wizard: not added here.
    CqvCameraDevice* ImportCameraDevice(const CqvString& path) { return ReadCameraDeviceFile(path); }
    bool ResolveReferencedFile(CqvCheckFileHandler& handler, const CqvString& currentProjectPath,
                               const CqvString& recordedProjectPath, const CqvString& reference);

    // Appends a copy of the marker under its four keys; the locator counter
    // moves past the locator id so that a new locator never takes it.
    void AddMarker(const CqvMarker& marker, int layer, int frame, int shotId, int locatorId);

    // Selection. Ids are filed under their own kind; the newest is at the
    // front of its queue. Every change sets the modified flag.
    int GetActiveSelectionKind() const { return m_activeSelectionKind; }
    bool IsSelectionKind(int kind) const { return kind == m_activeSelectionKind; }
    // Creates no entry for a kind never used.
    bool HasSelection(int kind) const;
    bool IsSelected(std::int32_t id);
    bool IsInActiveSelection(std::int32_t id);
    CqvDequeIterator<std::int32_t> GetSelection(int kind) {
        return CqvDequeIterator<std::int32_t>(m_selection[kind]);
    }
    CqvDequeIterator<std::int32_t> GetActiveSelection() { return GetSelection(m_activeSelectionKind); }
    void Select(std::int32_t id);
    void AddToSelection(std::int32_t id);
    void RemoveFromSelection(std::int32_t id);
    void ToggleSelection(std::int32_t id);
    void ClearSelection();
    void ClearSelection(int kind);

    int GetCurrentFrame() const { return m_currentFrame; }
    void SetCurrentFrame(int frame) { m_currentFrame = frame; }
    void GetFrameRange(int& first, int& last) const {
        first = m_firstFrame;
        last = m_lastFrame;
    }
    std::pair<int, int> GetFrameRange() const { return {m_firstFrame, m_lastFrame}; }
    // Equal frames set the current frame and keep the range; else the range
    // becomes the two in ascending order.
    void SetFrameRange(int a, int b);

private:
    // A cursor moving over a map only changes which entry is cached.
    template <class T> static CqvCachedMap<T>& Mutable(const CqvCachedMap<T>& map) {
        return const_cast<CqvCachedMap<T>&>(map);
    }
    // Exact key, -1 included (the lookups read -1 as the first entry).
    template <class T> static T* FindKey(CqvCachedMap<T*>& map, std::int32_t id) {
        if (id != -1)
            return map.Find(id);
        CqvMapIterator<T*> cursor(map);
        return cursor.Seek(id) ? cursor.GetCurrent() : nullptr;
    }

    // The counter after the last one given when it is free, else the next free
    // one, from 1 again after the last counter of 24 bits; kNoElementId when
    // every counter of the kind is taken.
    template <class T> static std::int32_t NextFreeId(CqvCachedMap<T*>& map, int& counter, int kind);
    template <class T>
    std::int32_t AddElement(CqvCachedMap<T*>& map, int& counter, int kind, T* element, bool modified);
    template <class T>
    bool InsertElement(CqvCachedMap<T*>& map, int& counter, T* element, std::int32_t id, bool modified);
    template <class T> T* RemoveElement(CqvCachedMap<T*>& map, std::int32_t id, bool modified);
    template <class T> void RenameElement(CqvCachedMap<T*>& map, std::int32_t id, const CqvString& name);
    template <class T> void DeleteAll(CqvCachedMap<T*>& map);
    void TakeName(CqvElementNamed& element);
    void SetEntitiesSelected(std::int32_t selectedId, bool onlyThat);

    CqvCachedMap<CqvShot*> m_shots;
    int m_shotCounter = 0;
    CqvCachedMap<CqvStitch*> m_stitches;
    int m_stitchCounter = 0;
    CqvCachedMap<CqvCameraDevice*> m_cameraDevices;
    int m_cameraDeviceCounter = 0;
    CqvCachedMap<CqvEntity*> m_entities;
    int m_entityCounter = 0;
    CqvCachedMap<CqvLocator*> m_locators;
    int m_locatorCounter = 0;
    CqvCachedMap<CqvMonoCalibrationManip*> m_manipulators;
    int m_manipulatorCounter = 0;
    CqvCachedMap<CqvContour*> m_contours;
    int m_contourCounter = 0;
    CqvCachedMap<CqvGeometricConstraint*> m_constraints;
    int m_constraintCounter = 0;
    CqvString m_author = "QUARVEL";
    CqvString m_loadError;
    CqvString m_saveFailurePath;
    int m_saveFailureError = 0;
    int m_currentFrame = 0;
    int m_firstFrame = 0;
    int m_lastFrame = 0;
    std::map<int, std::deque<std::int32_t>> m_selection;
    int m_activeSelectionKind = 0;
    bool m_modified = false;
    bool m_changedOnLoad = false;
    CqvMarkerDatabase m_markerDatabase;
    CqvPanoweldRenderParams m_renderParams;
    CqvCreateShotHandler* m_createShotHandler = nullptr;
    CqvShotLoadedHandler* m_shotLoadedHandler = nullptr;
    CqvDisplayMessageHandler* m_displayMessageHandler = nullptr;
    EntityFactory m_entityFactory;
    CsgMaterialMgr* m_materialMgr = nullptr;
    CqvMaterialMgrHandler* m_materialMgrHandler = nullptr;
    CqvNameServer m_nameServer;
    CqvDocumentPreferences m_documentPreferences;
    bool m_manageNames;
};

template <class T> std::int32_t CqvDatabase::NextFreeId(CqvCachedMap<T*>& map, int& counter, int kind) {
    const std::int32_t top = static_cast<std::int32_t>(kind) << kElementCounterBits;
    for (std::int32_t c = counter + 1; c <= kElementCounterMask; ++c) {
        if (!map.Contains(top | c)) {
            counter = c;
            return top | c;
        }
    }
    // Every counter above the last one is taken: the first free one below.
    for (std::int32_t c = 1; c <= counter && c <= kElementCounterMask; ++c) {
        if (!map.Contains(top | c))
            return top | c;
    }
    return kNoElementId;
}

template <class T>
std::int32_t CqvDatabase::AddElement(CqvCachedMap<T*>& map, int& counter, int kind, T* element,
                                     bool modified) {
    if (element == nullptr)
        return kNoElementId;
    const std::int32_t id = NextFreeId(map, counter, kind);
    if (id == kNoElementId)
        return kNoElementId;
    element->SetId(id);
    TakeName(*element);
    map.Set(id, element);
    if (modified)
        m_modified = true;
    return id;
}

template <class T>
bool CqvDatabase::InsertElement(CqvCachedMap<T*>& map, int& counter, T* element, std::int32_t id,
                                bool modified) {
    if (element == nullptr || FindKey(map, id) != nullptr)
        return false;
    if (GetElementCounter(id) > counter)
        counter = GetElementCounter(id);
    element->SetId(id);
    TakeName(*element);
    map.Set(id, element);
    if (modified)
        m_modified = true;
    return true;
}

template <class T> T* CqvDatabase::RemoveElement(CqvCachedMap<T*>& map, std::int32_t id, bool modified) {
    RemoveFromSelection(id);
    T* element = FindKey(map, id);
    if (element == nullptr)
        return nullptr;
    map.Erase(id);
    if (m_manageNames)
        m_nameServer.Release(element->GetName());
    if (modified)
        m_modified = true;
    return element;
}

template <class T>
void CqvDatabase::RenameElement(CqvCachedMap<T*>& map, std::int32_t id, const CqvString& name) {
    T* element = FindKey(map, id);
    if (element == nullptr)
        return;
    if (m_manageNames) {
        m_nameServer.Release(element->GetName());
        element->SetName(m_nameServer.MakeUnique(name));
    } else {
        element->SetName(name);
    }
}

template <class T> void CqvDatabase::DeleteAll(CqvCachedMap<T*>& map) {
    for (auto& [id, element] : map) {
        if (m_manageNames)
            m_nameServer.Release(element->GetName());
        delete element;
    }
    map.Clear();
}
