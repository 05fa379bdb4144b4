/*
 * Writes a new transform to an entity through the kernel and, when that entity is a locator, keeps
 * its database point in step. The constructor reads the old transform and the old point, so the
 * action has to be built before the change is made. Do and Undo both write the transform first and
 * then the point, and without a kernel they change nothing.
 */
#include "scene/kernel/CsgSetTransformPropertyAction.h"

#include "database/shots/CqvLocator.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"

namespace {

CqvLocator* PointOf(CqvEntity* entity) {
    auto* object = dynamic_cast<CsgLocator*>(entity);
    return object != nullptr ? object->GetLocator() : nullptr;
}

} // namespace

CsgSetTransformPropertyAction::CsgSetTransformPropertyAction(CqvEntity* entity, std::int32_t dataId,
                                                             const CsgTransformParams& value)
    : m_entity(entity), m_dataId(dataId), m_newValue(value),
      m_oldValue(CsgKernel::GetTransformProperty(entity, dataId)) {
    // The flag is saved with the coordinates because a locator that had no position must go back
    // to having none.
    if (const CqvLocator* point = PointOf(entity)) {
        m_locator = true;
        m_hadPosition = point->m_hasPosition;
        m_pointBefore = CqvVect3<double>(point->m_x, point->m_y, point->m_z);
    }
}

void CsgSetTransformPropertyAction::Do() {
    Write(m_newValue);
    // As a moved or newly oriented locator: its point is where it now stands,
    // which the save writes and the calibration starts from.
    CqvLocator* point = m_locator && GetKernel() != nullptr ? PointOf(m_entity) : nullptr;
    const CqvVect3<double> t = m_newValue.GetTranslation();
    const CqvVect3<double> old = m_oldValue.GetTranslation();
    // Only a changed translation touches the point: going from (0, 0, 0) to (0, 0, 5) sets z to 5
    // and the flag, while a new rotation alone leaves both.
    if (point != nullptr && (t.x != old.x || t.y != old.y || t.z != old.z)) {
        point->m_x = t.x;
        point->m_y = t.y;
        point->m_z = t.z;
        point->m_hasPosition = true;
    }
}

void CsgSetTransformPropertyAction::Undo() {
    Write(m_oldValue);
    // The point is looked up again through the entity on each call; only its values are kept in
    // the action.
    if (CqvLocator* point = m_locator && GetKernel() != nullptr ? PointOf(m_entity) : nullptr) {
        point->m_x = m_pointBefore.x;
        point->m_y = m_pointBefore.y;
        point->m_z = m_pointBefore.z;
        point->m_hasPosition = m_hadPosition;
    }
}

CsgSetTransformPropertyAction::~CsgSetTransformPropertyAction() = default;

void CsgSetTransformPropertyAction::Write(const CsgTransformParams& value) {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr || m_entity == nullptr)
        return;
    kernel->SetTransformPropertyValue(m_entity, m_dataId, value);
}
