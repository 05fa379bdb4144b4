/*
 * Moves pivots and the manipulator that shows them, in both directions. The translation action
 * works out the new pivots on its first Do and from then on swaps between two stored transforms;
 * the placement action sets a given point and, on undo, derives the former one from the
 * manipulator's earlier position. Without a kernel nothing is changed. A null object or a dead
 * manipulator link is skipped on its own, and the other half still happens.
 */
#include "scene/actions/CsgPivotActions.h"

#include "scene/kernel/CsgKernel.h"
#include "scene/graph/CsgTransformed.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

namespace {

constexpr std::int32_t kTransformId = 15000000;

// A link that no longer leads to a transform gives a default one, so constructors can copy without
// a check.
CsgTransformParams CopyOf(const CsgManipTransformLink& link) {
    const CsgTransformParams* transform = link.Get();
    return transform != nullptr ? CsgTransformParams(*transform) : CsgTransformParams();
}

// The transform keeps the scaling pivot negated.
CqvVect3<double> ScalingPivotOf(const CsgTransformParams& transform) {
    // An offset of (-2, 0, 3) gives the pivot (2, 0, -3), the form that SetScalingPivot takes.
    return CqvVect3<double>() - transform.GetScalingPivotOffset();
}

void PublishEmptyUpdate() {
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
}

} // namespace

CsgTranslatePivotsAction::CsgTranslatePivotsAction(CsgTransformed* object,
                                                   const CsgManipTransformLink& manipulator,
                                                   const CqvVect3<double>& vector)
    : m_object(object), m_manipulator(manipulator), m_vector(vector), m_frameBefore(CopyOf(manipulator)),
      m_frameAfter(m_frameBefore) {
    // m_frameAfter starts as a copy of m_frameBefore, which works because the class declares
    // m_frameBefore first.
    m_frameAfter.Translate(vector);
    if (m_object != nullptr)
        m_objectBefore = CsgTransformParams(m_object->GetTransformParams());
}

CsgTranslatePivotsAction::~CsgTranslatePivotsAction() = default;

CqvString CsgTranslatePivotsAction::Label() const {
    return "Translate pivots";
}

void CsgTranslatePivotsAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    if (CsgTransformParams* manipulator = m_manipulator.Get())
        manipulator->SetTranslation(m_frameAfter.GetTranslation());
    if (m_object != nullptr) {
        CsgTransformParams& transform = m_object->GetTransformParams();
        if (!m_moved) {
            // The displacement is brought into the object's space, where the pivots are kept. Both
            // get the same d, so the distance between them stays: x positions 1 and 4 with d = 2
            // become 3 and 6. The scaling pivot has to be read through ScalingPivotOf, as adding d
            // to the stored offset of -4 would give -2.
            const CqvVect3<double> d = transform.InverseTransformVector(m_vector);
            transform.SetRotationPivot(transform.GetRotationPivot() + d);
            transform.SetScalingPivot(ScalingPivotOf(transform) + d);
            m_objectAfter = CsgTransformParams(transform);
            m_moved = true;
        } else {
            // Adding d again would round anew, so a redo assigns the stored result.
            transform = m_objectAfter;
        }
    }
    kernel->NotifyDataChanged(kTransformId, CsgKernel::kAllAspects);
}

void CsgTranslatePivotsAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    if (CsgTransformParams* manipulator = m_manipulator.Get())
        manipulator->SetTranslation(m_frameBefore.GetTranslation());
    // Puts back the whole transform as it was at construction, not just the pivots.
    if (m_object != nullptr)
        m_object->GetTransformParams() = m_objectBefore;
    kernel->NotifyDataChanged(kTransformId, CsgKernel::kAllAspects);
}

CsgTransformPivotAction::CsgTransformPivotAction(CsgTransformed* object,
                                                 const CsgTransformParams& manipulatorBefore,
                                                 const CqvVect3<double>& pivotPoint,
                                                 const CsgManipTransformLink& manipulator)
    : m_object(object), m_manipulatorBefore(manipulatorBefore), m_pivotPoint(pivotPoint),
      m_manipulator(manipulator), m_manipulatorAfter(CopyOf(manipulator)) {}

CsgTransformPivotAction::~CsgTransformPivotAction() = default;

CqvString CsgTransformPivotAction::Label() const {
    return "Transform pivots";
}

void CsgTransformPivotAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    if (m_object != nullptr) {
        CsgTransformParams& transform = m_object->GetTransformParams();
        // Both pivots and both references get the one point, and Undo sets the same four, so they
        // have to be kept in step.
        transform.SetScalingPivot(m_pivotPoint);
        transform.SetRotationPivot(m_pivotPoint);
        transform.SetPivotReferenceA(m_pivotPoint);
        transform.SetPivotReferenceB(m_pivotPoint);
    }
    if (CsgTransformParams* manipulator = m_manipulator.Get())
        *manipulator = m_manipulatorAfter;
    kernel->NotifyDataChanged(kTransformId, CsgKernel::kAllAspects);
}

void CsgTransformPivotAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    if (m_object != nullptr) {
        // The former pivot position, seen from the object.
        const CqvVect3<double> l = m_object->WorldToLocal(m_manipulatorBefore.GetTranslation());
        CsgTransformParams& transform = m_object->GetTransformParams();
        transform.SetScalingPivot(l);
        transform.SetRotationPivot(l);
        transform.SetPivotReferenceA(l);
        transform.SetPivotReferenceB(l);
    }
    if (CsgTransformParams* manipulator = m_manipulator.Get()) {
        // Kept before it is overwritten, so that a redo returns the manipulator to where this undo
        // found it.
        m_manipulatorAfter = *manipulator;
        *manipulator = m_manipulatorBefore;
    }
    kernel->NotifyDataChanged(kTransformId, CsgKernel::kAllAspects);
    PublishEmptyUpdate();
}

void CsgTransformPivotAction::Redo() {
    Do();
    // Do returns silently without a kernel, so the test is repeated to avoid announcing a change
    // that did not happen.
    if (GetKernel() != nullptr)
        PublishEmptyUpdate();
}
