/*
 * Keeps the document's elements, selection and frame state consistent as they change. An id
 * carries its kind above a per-kind counter, so the selection methods find the right queue from
 * the id alone. Selected entities are recorded twice, in the queue and in a flag on the entity,
 * and the selection methods update both. The Add, Insert and Remove templates in the header rely
 * on TakeName and RemoveFromSelection here.
 */
#include "database/document/CqvDatabase.h"

#include <algorithm>
#include <vector>

CqvDatabase::CqvDatabase(bool manageNames) : m_manageNames(manageNames) {
    Reset();
    // Reset leaves this counter alone because entities can survive emptying and keep their ids.
    m_entityCounter = 0;
}

CqvDatabase::~CqvDatabase() {
    m_manageNames = false;
    // The manager is not ours and often goes first: only an explicit
    // RemoveAll clears it.
    m_materialMgr = nullptr;
    // This is the pointer RemoveAll tests before clearing the manager, so it must be null before
    // that call. RemoveAll also reads the flags of every entity still in the map, so the kept ones
    // must be alive at this point.
    m_materialMgrHandler = nullptr;
    RemoveAll();
    // What stays is owned elsewhere.
    m_entities.Clear();
}

void CqvDatabase::Reset() {
    m_activeSelectionKind = 0;
    m_modified = false;
    m_changedOnLoad = false;
    m_currentFrame = 0;
    m_firstFrame = 0;
    m_lastFrame = 0;
    m_createShotHandler = nullptr;
    m_shotLoadedHandler = nullptr;
    m_displayMessageHandler = nullptr;
    m_shotCounter = 0;
    m_stitchCounter = 0;
    m_cameraDeviceCounter = 0;
    m_locatorCounter = 0;
    m_manipulatorCounter = 0;
    m_contourCounter = 0;
    m_constraintCounter = 0;
}

void CqvDatabase::RemoveAll() {
    DeleteAll(m_shots);
    DeleteAll(m_stitches);
    DeleteAll(m_cameraDevices);
    DeleteAll(m_locators);
    DeleteAll(m_manipulators);
    DeleteAll(m_contours);
    DeleteAll(m_constraints);
    if (m_materialMgrHandler != nullptr)
        m_materialMgrHandler->Clear();

    // Entities that are not removable are parts of the application scene:
    // they stay, and so do their names.
    std::vector<std::int32_t> removed;
    // Ids are collected and erased after the loop, since erasing entries during the walk could
    // upset the iteration. Between the two loops the map holds pointers to deleted entities, so
    // nothing may look them up there.
    for (auto& [id, entity] : m_entities) {
        if (!entity->TestFlag(CqvEntity::kRemovedWhenEmptied))
            continue;
        if (m_manageNames)
            m_nameServer.Release(entity->GetName());
        delete entity;
        removed.push_back(id);
    }
    for (std::int32_t id : removed)
        m_entities.Erase(id);
    // Numbering resumes above the survivors: if those left have counters 3 and 7, the next entity
    // gets 8.
    m_entityCounter = 0;
    for (auto& [id, entity] : m_entities)
        m_entityCounter = std::max(m_entityCounter, GetElementCounter(id));

    m_selection.clear();
    for (auto& [id, entity] : m_entities)
        entity->SetSelected(false);

    m_markerDatabase.Clear();
    m_renderParams.ResetAll();
    m_documentPreferences.Clear();
    // Last, so that the emptied document ends up unmodified.
    Reset();
}

// Adding or inserting an element passes through here, so with managed names it may end up with a
// different name from the one it came with.
void CqvDatabase::TakeName(CqvElementNamed& element) {
    if (m_manageNames)
        element.SetName(m_nameServer.MakeUnique(element.GetName()));
}

int CqvDatabase::GetIdCounter(int kind) const {
    switch (kind) {
    case kShotKind: return m_shotCounter;
    case kStitchKind: return m_stitchCounter;
    case kCameraDeviceKind: return m_cameraDeviceCounter;
    case kEntityKind: return m_entityCounter;
    case kLocatorKind: return m_locatorCounter;
    case kMonoCalibrationManipKind: return m_manipulatorCounter;
    case kContourKind: return m_contourCounter;
    case kGeometricConstraintKind: return m_constraintCounter;
    default: return 0;
    }
}

CqvEntity* CqvDatabase::CreateEntity(CxmlElement* element, int idOffset) {
    // Calling an empty std::function would throw.
    if (!m_entityFactory)
        return nullptr;
    return m_entityFactory(element, this, idOffset);
}

void CqvDatabase::AddMarker(const CqvMarker& marker, int layer, int frame, int shotId, int locatorId) {
    // NextFreeId looks only in the locator map and cannot see ids used by markers alone. With the
    // counter at 5, a marker for locator counter 12 raises it to 12, so the search for a new id
    // starts at 13.
    if (GetElementCounter(locatorId) > m_locatorCounter)
        m_locatorCounter = GetElementCounter(locatorId);
    m_markerDatabase.Insert(marker, layer, frame, shotId, locatorId);
}

bool CqvDatabase::HasSelection(int kind) const {
    const auto entry = m_selection.find(kind);
    return entry != m_selection.end() && !entry->second.empty();
}

bool CqvDatabase::IsSelected(std::int32_t id) {
    // Indexing creates an empty queue for a kind not seen before, which is why this method is not
    // const.
    const std::deque<std::int32_t>& queue = m_selection[GetElementKind(id)];
    return std::find(queue.begin(), queue.end(), id) != queue.end();
}

bool CqvDatabase::IsInActiveSelection(std::int32_t id) {
    return GetElementKind(id) == m_activeSelectionKind && IsSelected(id);
}

void CqvDatabase::SetEntitiesSelected(std::int32_t selectedId, bool onlyThat) {
    for (auto& [id, entity] : m_entities)
        entity->SetSelected(onlyThat && id == selectedId);
}

void CqvDatabase::Select(std::int32_t id) {
    const int kind = GetElementKind(id);
    m_activeSelectionKind = kind;
    std::deque<std::int32_t>& queue = m_selection[kind];
    // Selecting the sole selected element again leaves the modified flag alone, though its kind
    // has already become the active one. Queues of other kinds are kept.
    if (queue.size() == 1 && queue.front() == id)
        return;
    queue.clear();
    queue.push_back(id);
    if (kind == kEntityKind)
        SetEntitiesSelected(id, true);
    m_modified = true;
}

void CqvDatabase::AddToSelection(std::int32_t id) {
    const int kind = GetElementKind(id);
    m_activeSelectionKind = kind;
    if (IsSelected(id))
        return;
    m_selection[kind].push_front(id);
    if (kind == kEntityKind) {
        // An id without an entity stays in the queue and simply has no flag to set.
        if (CqvEntity* entity = FindKey(m_entities, id))
            entity->SetSelected(true);
    }
    m_modified = true;
}

void CqvDatabase::RemoveFromSelection(std::int32_t id) {
    if (!IsSelected(id))
        return;
    const int kind = GetElementKind(id);
    std::deque<std::int32_t>& queue = m_selection[kind];
    // The IsSelected test above guarantees a hit; erasing at end() would be undefined.
    // RemoveElement calls this before taking the entity out of the map, so its flag can still be
    // cleared.
    queue.erase(std::find(queue.begin(), queue.end(), id));
    if (kind == kEntityKind) {
        if (CqvEntity* entity = FindKey(m_entities, id))
            entity->SetSelected(false);
    }
    m_modified = true;
}

void CqvDatabase::ToggleSelection(std::int32_t id) {
    if (IsSelected(id))
        RemoveFromSelection(id);
    else
        AddToSelection(id);
    m_modified = true;
}

void CqvDatabase::ClearSelection() {
    // Checks each queue because the map may hold empty ones, which do not count as a change.
    for (const auto& [kind, queue] : m_selection) {
        if (!queue.empty())
            m_modified = true;
    }
    m_selection.clear();
    SetEntitiesSelected(0, false);
    m_activeSelectionKind = 0;
}

void CqvDatabase::ClearSelection(int kind) {
    std::deque<std::int32_t>& queue = m_selection[kind];
    if (!queue.empty()) {
        queue.clear();
        m_modified = true;
    }
    if (kind == kEntityKind)
        SetEntitiesSelected(0, false);
    if (kind == m_activeSelectionKind)
        m_activeSelectionKind = 0;
}

void CqvDatabase::SetFrameRange(int a, int b) {
    if (a == b) {
        m_currentFrame = a;
        return;
    }
    m_firstFrame = std::min(a, b);
    m_lastFrame = std::max(a, b);
}
