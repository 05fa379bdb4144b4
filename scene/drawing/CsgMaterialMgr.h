// Numbers the face groups of the document (mesh faces carry these numbers
// as their material ids) and remembers the material of each, as the low 24
// bits of its element id. Also keeps the ids of the project being loaded:
// material ids of the file to element ids given in the document.
#pragma once

#include "database/document/CqvMaterialMgrHandler.h"
#include "foundation/core/CqvCollection.h"

#include <map>

class CqvDatabase;
class CqvEntity;
class CqvFace;
class CsgMaterial;

class CsgMaterialMgr : public CqvMaterialMgrHandler {
public:
    explicit CsgMaterialMgr(CqvDatabase* database);
    CsgMaterialMgr(const CsgMaterialMgr&) = delete;
    CsgMaterialMgr& operator=(const CsgMaterialMgr&) = delete;
    virtual ~CsgMaterialMgr();

    // Numbering starts at 1 again; both maps emptied.
    void Clear() override;
    // The next number, mapped to value.
    int NewFaceGroup(int value);
    // The next number, mapped to the material's serial and listed by the
    // material; -1 for no material.
    int NewFaceGroupForMaterial(CsgMaterial* material);
    // The owner's element id (entity kind), or -1 when the number is not
    // recorded.
    int GetFaceGroupOwner(int id) const;
    // The recorded serial, or -1.
    int GetFaceGroupOwnerSerial(int id) const;
    // Appends, ascending, the numbers recorded for the entity.
    void GetFaceGroupsOfMaterial(const CqvEntity* entity, CqvCollection<int>& out) const;
    // Only when the owner is a material of the database; the material's list
    // loses the number too.
    void RemoveFaceGroup(int id);
    void RemoveMaterialFaceGroups(CsgMaterial* material);
    // Puts a removed number back under the material (undo of a removal);
    // the material's list stays ascending.
    void RestoreFaceGroup(int id, CsgMaterial* material);
    bool MaterialHasFace(const CsgMaterial* material, const CqvFace* face) const;

    std::map<int, int>& GetLoadedIds() { return m_loadedIds; }
    const std::map<int, int>& GetLoadedIds() const { return m_loadedIds; }
    CqvDatabase* GetDatabase() const { return m_database; }

    // Older names.
    int AddFaceGroup(CsgMaterial* material) { return NewFaceGroupForMaterial(material); }
    int GetFaceGroupOwnerNumber(int id) const { return GetFaceGroupOwnerSerial(id); }
    void GetFaceGroupsOfMesh(const CqvEntity* owner, CqvCollection<int>& out) const {
        GetFaceGroupsOfMaterial(owner, out);
    }

private:
    CqvDatabase* m_database;
    int m_counter = 0;
    std::map<int, int> m_groups;
    std::map<int, int> m_loadedIds;
};
