/*
 * Swaps the whole transform of one object between the value given and the one read at
 * construction. Do and Undo both go through Apply, which does nothing without a kernel; with a
 * kernel but no object it still publishes the update.
 */
#include "scene/actions/CsgGlobalTransformAction.h"

#include "scene/graph/CsgTransformed.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

CsgGlobalTransformAction::CsgGlobalTransformAction(CsgTransformed* object,
                                                   const CsgTransformParams& newTransform)
    : m_object(object), m_new(newTransform) {
    if (m_object != nullptr)
        m_old = m_object->GetTransformParams();
}

CsgGlobalTransformAction::~CsgGlobalTransformAction() = default;

CqvString CsgGlobalTransformAction::Label() const {
    return "Global Transform";
}

void CsgGlobalTransformAction::Do() {
    Apply(m_new);
}

void CsgGlobalTransformAction::Undo() {
    Apply(m_old);
}

void CsgGlobalTransformAction::Apply(const CsgTransformParams& transform) {
    if (GetKernel() == nullptr)
        return;
    if (m_object != nullptr)
        m_object->GetTransformParams() = transform;
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
}
