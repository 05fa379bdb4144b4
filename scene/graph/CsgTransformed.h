// Base of every object placed in the 3D scene: a document entity with a
// transform (its first entity property, data id 15000000), a parent group,
// a cached bounding box and the pivot-selected, scalable, hideable and shown
// flags, plus the conversions between local, parent and world space.
#pragma once

#include "database/elements/CqvEntity.h"
#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvMatrix4.h"
#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"
#include "scene/graph/CsgBoundingBox.h"
#include "scene/graph/CsgTransformParams.h"
#include "scene/graph/CsgTransformProperty.h"

class CsgDrawContext;
class CsgGroup;
class CsgMaterial;

class CsgTransformed : public CqvEntity {
public:
    using Vect = CsgTransformParams::Vect;
    using Homogeneous = CsgTransformParams::Homogeneous;

    CsgTransformed();
    CsgTransformed(const CsgTransformed&) = delete;
    CsgTransformed& operator=(const CsgTransformed&) = delete;
    // Leaves the parent group first.
    ~CsgTransformed() override;

    // Pick mode of objects picked by their pivot, and the edit mode in which
    // pivots are drawn.
    static constexpr int kPickByPivot = 8;
    static constexpr int kPivotEditMode = 6;

    // When visible: DrawLocal inside the local matrix.
    virtual void Draw(CsgDrawContext& context, CsgMaterial* material);
    // The pivot, in pivot edit mode; the material is not used.
    virtual void DrawLocal(CsgDrawContext& context, CsgMaterial* material);
    virtual void DrawHover(CsgDrawContext& context) { (void)context; }
    virtual void DrawActive(CsgDrawContext& context) { (void)context; }
    // In pick mode 8: whether the projected pivot lies in the rectangle, both
    // edges included. The index list is not written.
    virtual bool SelectInRect(const CqvRect& rect, CsgDrawContext& context, int& pickMode,
                              CqvCollection<int>& indices);
    // In pick mode 8: whether the projected pivot lies closer to the point
    // than the pick size; the world pivot goes to hit. The component is not
    // written.
    virtual bool PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                        int& component);
    virtual bool TracksHover() const { return false; }
    virtual bool IsPickableGeometry() const { return false; }
    // The cached box (never filled here); the flag is for groups and meshes.
    virtual CsgBoundingBox GetBoundingBox(CsgBoundingBox& box, bool includeChildren);

    // Id, name and transform; the parent pointer is copied without listing
    // this object in that group.
    void CopyFrom(const CsgTransformed& other);

    bool IsRoot() const;
    CsgGroup* GetParent() const { return m_parent; }
    // Moves this object into the group (null: makes it a root) and returns
    // its index there, or -1. The current parent, and a group that is this
    // object or one of its descendants, are refused with -1 and no change:
    // a cycle would make world matrices and visibility recurse forever.
    int SetParent(CsgGroup* group);

    CsgTransformParams& GetTransformParams() { return m_transformProperty.m_value; }
    const CsgTransformParams& GetTransformParams() const { return m_transformProperty.m_value; }
    CsgTransformProperty& GetTransformProperty() { return m_transformProperty; }

    CqvMatrix4 GetLocalMatrix() const;
    CqvMatrix4 GetWorldMatrix() const;
    CqvMatrix4 GetParentWorldMatrix() const;
    CqvMatrix4 GetInverseLocalMatrix() const;
    CqvMatrix4 GetInverseWorldMatrix() const;
    CqvMatrix4 GetInverseParentWorldMatrix() const;

    Vect LocalToParent(const Vect& p) const;
    Vect LocalToParentVector(const Vect& v) const;
    Homogeneous LocalToParentHomogeneous(const Homogeneous& h) const;
    Vect LocalToWorld(const Vect& p) const;
    Vect LocalToWorldVector(const Vect& v) const;
    Homogeneous LocalToWorldHomogeneous(const Homogeneous& h) const;
    Vect ParentToWorld(const Vect& p) const;
    Vect ParentToWorldVector(const Vect& v) const;
    Homogeneous ParentToWorldHomogeneous(const Homogeneous& h) const;
    Vect ParentToLocal(const Vect& p) const;
    Vect ParentToLocalVector(const Vect& v) const;
    Homogeneous ParentToLocalHomogeneous(const Homogeneous& h) const;
    Vect WorldToLocal(const Vect& p) const;
    Vect WorldToLocalVector(const Vect& v) const;
    Homogeneous WorldToLocalHomogeneous(const Homogeneous& h) const;
    Vect WorldToParent(const Vect& p) const;
    Vect WorldToParentVector(const Vect& v) const;
    Homogeneous WorldToParentHomogeneous(const Homogeneous& h) const;

    // Through the pivot orientation once a pivot reference mode was chosen,
    // otherwise through the world matrix.
    Vect PivotAxisToWorld(const Vect& v) const;
    Vect WorldToPivotAxis(const Vect& v) const;

    bool IsShown() const { return m_shown; }
    // Acts only on hideable objects.
    void SetShown(bool shown);
    // Shown, and every ancestor group shown.
    bool IsVisible() const;
    bool IsHideable() const { return m_hideable; }
    void SetHideable(bool hideable) { m_hideable = hideable; }
    bool IsPivotSelected() const { return m_pivotSelected; }
    void SetPivotSelected(bool selected) { m_pivotSelected = selected; }
    bool IsScalable() const { return m_scalable; }
    void SetScalable(bool scalable) { m_scalable = scalable; }

protected:
    CsgBoundingBox m_boundingBox;

private:
    friend class CsgGroup;

    // The floored window point of the world pivot; false when it has none
    // (a pivot at infinity or beyond the integer range).
    bool ProjectPivot(CsgDrawContext& context, Homogeneous& world, CqvPoint& window) const;

    CsgTransformProperty m_transformProperty{"Transform"};
    CsgGroup* m_parent = nullptr;
    bool m_pivotSelected = false;
    bool m_scalable = true;
    bool m_hideable = false;
    bool m_shown = true;
};
