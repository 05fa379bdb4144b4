// The undoable changes of the locator sub-kernel: point constraints added and
// deleted, locators added, markers added, moved and deleted. Each action finds
// its kernel through the action handler it was performed for. An action owns
// the elements it holds while they are out of the database and deletes them
// when destroyed.
#pragma once

#include "database/shots/CqvMarker.h"
#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"
#include "kernel/data/CqvAction.h"
#include "kernel/data/CqvPublisher.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class CqvEntity;
class CqvLocator;
class CqvLocatorKernel;
class CqvPointConstraint;
class CsgLocator;

class CqvLocatorKernelAction : public CqvAction {
protected:
    CqvLocatorKernel* GetKernel() const;
};

class CqvGeometricConstraintAction : public CqvLocatorKernelAction {
public:
    ~CqvGeometricConstraintAction() override;
    std::int32_t GetConstraintId() const { return m_id; }
    bool OwnsConstraint() const { return m_owned; }

protected:
    CqvGeometricConstraintAction(std::int32_t id, CqvPointConstraint* constraint, bool owned)
        : m_id(id), m_constraint(constraint), m_owned(owned) {}
    void Insert(std::int32_t id);
    void Remove();

    std::int32_t m_id;
    CqvPointConstraint* m_constraint;
    bool m_owned;
};

class CqvAddGeometricConstraintAction : public CqvGeometricConstraintAction {
public:
    explicit CqvAddGeometricConstraintAction(CqvPointConstraint* constraint)
        : CqvGeometricConstraintAction(-1, constraint, true) {}
    void Do() override;
    void Undo() override;
    void Redo() override;
};

class CqvDeleteGeometricConstraintAction : public CqvGeometricConstraintAction {
public:
    explicit CqvDeleteGeometricConstraintAction(std::int32_t id)
        : CqvGeometricConstraintAction(id, nullptr, false) {}
    void Do() override;
    void Undo() override;
    void Redo() override;
};

class CsgLocatorAction : public CqvAction, public CqvPublisher {
protected:
    CqvLocatorKernel* GetKernel() const;
    // The database and the marker store, null before the action was performed.
    void PublishEntities(bool added, const std::vector<std::int32_t>& ids);
};

class CmdbAddLocatorAction : public CsgLocatorAction {
public:
    explicit CmdbAddLocatorAction(const CqvVect3<double>& position);
    CmdbAddLocatorAction(const CqvVect2<double>& marker, std::int32_t shotId, bool calibration);
    ~CmdbAddLocatorAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

    std::int32_t GetEntityId() const { return m_entityId; }

private:
    void SelectLocator();
    void RestoreSelection();
    void StoreMarker();
    void RemoveMarker();

    CqvVect2<double> m_marker;
    std::int32_t m_shotId = -1;
    bool m_calibration = false;
    bool m_withMarker = false;
    CqvVect3<double> m_position;
    std::int32_t m_entityId = -1;
    CqvLocator* m_locator = nullptr;
    CsgLocator* m_object = nullptr;
    bool m_owned = false; // the two objects are out of the database
    CqvCollection<CqvEntity*> m_selection;
};

class CmdbAddMarkerAction : public CsgLocatorAction {
public:
    CmdbAddMarkerAction(const CqvVect2<double>& position, std::int32_t shotId, std::int32_t entityId)
        : m_position(position), m_shotId(shotId), m_entityId(entityId) {}
    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

private:
    CqvVect2<double> m_position;
    std::int32_t m_shotId;
    std::int32_t m_entityId;
    // The marker the locator already had in the shot, which Do replaced:
    // undo gives it back instead of leaving none.
    std::optional<CqvMarker> m_replaced;
};

class CmdbMoveMarkerAction : public CsgLocatorAction {
public:
    CmdbMoveMarkerAction(const CqvVect2<double>& position, std::int32_t shotId, std::int32_t entityId)
        : m_new(position), m_shotId(shotId), m_entityId(entityId) {}
    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    CqvVect2<double> m_new;
    CqvVect2<double> m_old;
    std::int32_t m_shotId;
    std::int32_t m_entityId;
};

// The 3-D point a triangulation gives a locator, undone with the marker edit
// that asked for it.
class CmdbSetLocatorPointAction : public CsgLocatorAction {
public:
    CmdbSetLocatorPointAction(std::int32_t entityId, const CqvVect3<double>& point)
        : m_entityId(entityId), m_new(point) {}
    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    struct Point {
        bool has = false;
        CqvVect3<double> at;
    };
    void Put(const Point& point);

    std::int32_t m_entityId;
    CqvVect3<double> m_new;
    Point m_old;
};

class CmdbDeleteMarkersAction : public CsgLocatorAction {
public:
    CmdbDeleteMarkersAction(CqvLocatorKernel& kernel, const CqvCollection<CsgLocator*>& locators,
                            std::int32_t shotId);
    ~CmdbDeleteMarkersAction() override;
    CqvString Label() const override;
    void Do() override;
    void Undo() override;

private:
    struct Record {
        CsgLocator* object = nullptr;
        std::int32_t entityId = -1;
        CqvLocator* locator = nullptr;
        std::int32_t locatorId = -1;
        bool removeLocator = false;
        std::map<std::int32_t, CqvMarker> markers;
    };
    std::int32_t m_shotId;
    std::vector<Record> m_records;
    bool m_done = false; // the removed locators are out of the database
};
