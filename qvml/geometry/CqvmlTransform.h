// "XF": the placement of a scene object or ruler, built from up to eight
// components, each kept in its own slot (the first of its kind).
#pragma once

#include "qvml/geometry/CqvmlRotation.h"
#include "qvml/geometry/CqvmlRotationAxis.h"
#include "qvml/geometry/CqvmlRotationCompensation.h"
#include "qvml/geometry/CqvmlRotationPivot.h"
#include "qvml/geometry/CqvmlScaling.h"
#include "qvml/geometry/CqvmlScalingCompensation.h"
#include "qvml/geometry/CqvmlScalingPivot.h"
#include "qvml/geometry/CqvmlTranslation.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

// Each Add method hands its own slot to AddSlot, and each getter returns that slot as it stands.
// qvmlTransformMatrix reads the slots and not the list of children, so the order in which
// components were added has no effect on the matrix.
class CqvmlTransform : public CxmlElement
{
public:
    CqvmlTransform() : CxmlElement(xmlConstantTag<"XF">()) {}
    static const TqvmlAttributeTable<CqvmlTransform>& Attributes();

    // Left out when it holds nothing to write: no attribute, no text and every
    // child (the slot components included) at its default.
    bool IsSkippedOnWrite() const override { return !HasContentBeyondDefaults(); }
    // Empty because the attribute table has no rows, which leaves no typed attribute to write.
    void WriteAttributes(CxmlFormatter&) const override {}

    // Each call makes a new child, even with the slot filled. After two calls of AddTranslation,
    // GetTranslation still gives the first, so values set on the second do not reach the matrix.
    // To change a component that exists, go through its getter.
    CqvmlTranslation* AddTranslation() { return AddSlot(m_translation); }
    CqvmlRotation* AddRotation() { return AddSlot(m_rotation); }
    CqvmlScaling* AddScaling() { return AddSlot(m_scaling); }
    CqvmlRotationPivot* AddRotationPivot() { return AddSlot(m_rotationPivot); }
    CqvmlRotationCompensation* AddRotationCompensation() { return AddSlot(m_rotationCompensation); }
    CqvmlRotationAxis* AddRotationAxis() { return AddSlot(m_rotationAxis); }
    CqvmlScalingPivot* AddScalingPivot() { return AddSlot(m_scalingPivot); }
    CqvmlScalingCompensation* AddScalingCompensation() { return AddSlot(m_scalingCompensation); }

    // Null until the matching Add method has been called. Callers must test for that, as
    // qvmlTransformMatrix does by putting in 0, or 1 for the scaling.
    CqvmlTranslation* GetTranslation() { return m_translation; }
    const CqvmlTranslation* GetTranslation() const { return m_translation; }
    CqvmlRotation* GetRotation() { return m_rotation; }
    const CqvmlRotation* GetRotation() const { return m_rotation; }
    CqvmlScaling* GetScaling() { return m_scaling; }
    const CqvmlScaling* GetScaling() const { return m_scaling; }
    CqvmlRotationPivot* GetRotationPivot() { return m_rotationPivot; }
    const CqvmlRotationPivot* GetRotationPivot() const { return m_rotationPivot; }
    CqvmlRotationCompensation* GetRotationCompensation() { return m_rotationCompensation; }
    const CqvmlRotationCompensation* GetRotationCompensation() const { return m_rotationCompensation; }
    CqvmlRotationAxis* GetRotationAxis() { return m_rotationAxis; }
    const CqvmlRotationAxis* GetRotationAxis() const { return m_rotationAxis; }
    CqvmlScalingPivot* GetScalingPivot() { return m_scalingPivot; }
    const CqvmlScalingPivot* GetScalingPivot() const { return m_scalingPivot; }
    CqvmlScalingCompensation* GetScalingCompensation() { return m_scalingCompensation; }
    const CqvmlScalingCompensation* GetScalingCompensation() const { return m_scalingCompensation; }

private:
    // The slot is passed by reference to the pointer, so the assignment reaches the member itself.
    // T is deduced from the slot's type, which keeps a component from landing in a slot of another
    // kind.
    template <class T>
    T* AddSlot(T*& slot)
    {
        // The child is made before the slot is looked at, so a repeated component still gets an
        // element of its own to hold what is set on it.
        T* child = AddTypedChild<T>();
        if (!slot)
            slot = child;
        return child;
    }

    // These point at children made by AddTypedChild and are not deleted by this class. A new kind
    // of component needs a slot here, its Add and Get methods, and a place in the product of
    // qvmlTransformMatrix.
    CqvmlTranslation* m_translation = nullptr;
    CqvmlRotation* m_rotation = nullptr;
    // Null here means factors of 1 and not 0, otherwise a transform without scaling would flatten
    // the object to a point.
    CqvmlScaling* m_scaling = nullptr;
    CqvmlRotationPivot* m_rotationPivot = nullptr;
    CqvmlRotationCompensation* m_rotationCompensation = nullptr;
    CqvmlRotationAxis* m_rotationAxis = nullptr;
    CqvmlScalingPivot* m_scalingPivot = nullptr;
    CqvmlScalingCompensation* m_scalingCompensation = nullptr;
};
