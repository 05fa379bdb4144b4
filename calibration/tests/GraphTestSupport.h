// Shared pieces of the calibration graph tests: a scan device, instance
// counting, and cameras whose every parameter is a scalar leaf.
#pragma once

#include "calibration/facade/CqvScanDevice_Itf.h"
#include "calibration/graph/residuals/CqvENodeCamera.h"
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "calibration/graph/residuals/CqvENode_s.h"
#include "calibration/graph/residuals/CqvNodeShot.h"

#include <cstddef>
#include <set>
#include <utility>

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;
using Point3Node = CqvENode_s<V3, V3>;
using Point2Node = CqvENode_s<V2, V2>;
using ScalarLeaf = CqvENodeLeaf<double>;

class FakeScanDevice : public CqvScanDevice_Itf {
public:
    FakeScanDevice(V2 dimensions, V2 origin, int width, int height)
        : m_dimensions(dimensions), m_origin(origin), m_width(width), m_height(height) {}
    V2 GetDimensions() const override { return m_dimensions; }
    V2 GetOrigin() const override { return m_origin; }
    int GetImageWidth() const override { return m_width; }
    int GetImageHeight() const override { return m_height; }

private:
    V2 m_dimensions;
    V2 m_origin;
    int m_width;
    int m_height;
};

// Every live counted node, by address; a destructor that finds its node
// missing counts as a second destruction.
struct Tally {
    static std::set<const void*>& Live() {
        static std::set<const void*> live;
        return live;
    }
    static inline std::size_t constructed = 0;
    static inline std::size_t destroyed = 0;
    static inline std::size_t destroyedTwice = 0;
    static void Reset() {
        Live().clear();
        constructed = destroyed = destroyedTwice = 0;
    }
};

template <class Base> class Counted : public Base {
public:
    template <class... Args> explicit Counted(Args&&... args) : Base(std::forward<Args>(args)...) {
        ++Tally::constructed;
        Tally::Live().insert(this);
    }
    ~Counted() override {
        ++Tally::destroyed;
        if (Tally::Live().erase(this) == 0)
            ++Tally::destroyedTwice;
    }
};

inline void SetVector(Point3Node* node, const V3& v) {
    node->GetComponentLeaf(0)->SetData(v.x);
    node->GetComponentLeaf(1)->SetData(v.y);
    node->GetComponentLeaf(2)->SetData(v.z);
}

inline void SetVector(Point2Node* node, const V2& v) {
    node->GetComponentLeaf(0)->SetData(v.x);
    node->GetComponentLeaf(1)->SetData(v.y);
}

// Gives a camera the typed parameter sons the engine gives a shot: centre
// and principal point as composites of scalar leaves, a rotation node of
// the kind and mode, scalar leaves for aspect, focal and distortion.
inline void GiveScalarParameters(CqvENodeCamera* camera, int kind, bool relative) {
    camera->SetSon(CqvENodeCamera::kOpticalCenter, new Point3Node(true));
    camera->SetSon(CqvENodeCamera::kRotation, new CqvENodeGeneral3Rotation(kind, relative));
    camera->SetSon(CqvENodeCamera::kPrincipalPoint, new Point2Node(true));
    camera->SetSon(CqvENodeCamera::kAspectRatio, new ScalarLeaf(1.0, true));
    camera->SetSon(CqvENodeCamera::kFocalLength, new ScalarLeaf(1.0, true));
    camera->SetSon(CqvENodeCamera::kDistortion, new ScalarLeaf(0.0, true));
}

inline Point3Node* CenterOf(CqvENodeCamera* camera) {
    return dynamic_cast<Point3Node*>(camera->GetSon(CqvENodeCamera::kOpticalCenter));
}
inline CqvENodeGeneral3Rotation* RotationOf(CqvENodeCamera* camera) {
    return dynamic_cast<CqvENodeGeneral3Rotation*>(camera->GetSon(CqvENodeCamera::kRotation));
}
inline Point2Node* PrincipalPointOf(CqvENodeCamera* camera) {
    return dynamic_cast<Point2Node*>(camera->GetSon(CqvENodeCamera::kPrincipalPoint));
}
inline ScalarLeaf* ScalarOf(CqvENodeCamera* camera, int son) {
    return dynamic_cast<ScalarLeaf*>(camera->GetSon(son));
}

// A node with nothing of its own, for the behaviour every node shares.
class PlainNode : public CqvENode {
public:
    CqvENode* Clone() const override { return new PlainNode(); }
};

// Holds a node for the duration of a test and releases it at the end.
class RootHolder {
public:
    explicit RootHolder(CqvENode* node) : m_node(node) { m_node->AddFather(m_node); }
    ~RootHolder() { m_node->RemoveFather(m_node); }
    RootHolder(const RootHolder&) = delete;
    RootHolder& operator=(const RootHolder&) = delete;

private:
    CqvENode* m_node;
};
