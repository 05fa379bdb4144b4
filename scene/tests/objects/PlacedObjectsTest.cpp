/*
 * Checks placed scene objects against Eigen, which recomputes matrices, inverses and boxes
 * independently. Objects form a tree through SetParent and AddChild, and the tests check that both
 * sides of a link agree after moves, refusals, copies and destruction. World conversions,
 * visibility and group boxes are all derived from that tree, so they are tested on chains of two
 * or three levels. Random transforms come from a seeded generator.
 */
#include "scene/graph/CsgGroup.h"
#include "scene/objects/CsgManip.h"
#include "scene/graph/CsgTransformed.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using Vect = CsgTransformed::Vect;
using Homogeneous = CsgTransformed::Homogeneous;

// A placed object whose cached box is given, as meshes and locators fill theirs.
class BoxObject : public CsgTransformed {
public:
    // The box is written straight into the inherited member, so a group sees a child with a known
    // box and no geometry behind it.
    explicit BoxObject(const CsgBoundingBox& box) { m_boundingBox = box; }
};

Eigen::Matrix4d ToEigen(const CqvMatrix4& m) {
    Eigen::Matrix4d e;
    // Copying through the (row, column) operators of both types keeps the result independent of
    // how either one stores its elements.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            e(r, c) = m(r, c);
    return e;
}

// Compares x, y and z only; the fourth component of want is ignored, so this overload serves both
// points and directions.
void Expect(const Vect& got, const Eigen::Vector4d& want, double tol) {
    EXPECT_NEAR(got.x, want(0), tol);
    EXPECT_NEAR(got.y, want(1), tol);
    EXPECT_NEAR(got.z, want(2), tol);
}

void Expect(const Homogeneous& got, const Eigen::Vector4d& want, double tol) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want(i), tol);
}

struct Rng {
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
    // The three draws are function arguments, so the compiler decides which axis gets which
    // number. Tests may rely on the range, not on particular values of a seed.
    Vect V(double lo, double hi) { return Vect(U(lo, hi), U(lo, hi), U(lo, hi)); }
    void Randomise(CsgTransformParams& t) {
        t.SetTranslation(V(-3, 3));
        t.SetRotation(V(-3, 3));
        t.SetRotationAxis(V(-1, 1));
        // Factors between 0.5 and 2 stay clear of zero, which keeps the matrix invertible. The
        // chain test needs that for its three inverses.
        t.SetScaling(V(0.5, 2));
        t.SetRotationPivot(V(-1, 1));
        t.SetScalingPivot(V(-1, 1));
    }
};

TEST(CsgTransformed, ConversionsAlongAThreeLevelChain) {
    Rng rng(21);
    for (int n = 0; n < 20; ++n) {
        CsgGroup top, middle;
        CsgTransformed leaf;
        // The chain is linked once from the child's side and once from the parent's. SetParent
        // answers 0 for success, AddChild the new child's index, which is 0 here as well.
        ASSERT_EQ(middle.SetParent(&top), 0);
        ASSERT_EQ(middle.AddChild(&leaf), 0);
        // The transforms change after linking, so the conversions have to use the values current
        // at the call.
        rng.Randomise(top.GetTransformParams());
        rng.Randomise(middle.GetTransformParams());
        rng.Randomise(leaf.GetTransformParams());

        const Eigen::Matrix4d local = ToEigen(leaf.GetTransformParams().GetMatrix());
        // With column vectors the rightmost matrix acts first, so a point passes through middle
        // and then top.
        const Eigen::Matrix4d parentWorld =
            ToEigen(top.GetTransformParams().GetMatrix()) * ToEigen(middle.GetTransformParams().GetMatrix());
        const Eigen::Matrix4d world = parentWorld * local;
        // Entry k belongs to entry k of the three result arrays below: local to parent, local to
        // world, parent to world, then their inverses in the same order.
        const Eigen::Matrix4d matrices[6] = {local,           world,           parentWorld,
                                             local.inverse(), world.inverse(), parentWorld.inverse()};

        const Vect p = rng.V(-2, 2);
        // A fourth component of 1 lets the translation act on a point; 0 cancels it for a
        // direction.
        const Eigen::Vector4d point(p.x, p.y, p.z, 1.0), direction(p.x, p.y, p.z, 0.0);
        // The weight 0.7 is neither 0 nor 1, so the translation must be scaled by it. A conversion
        // that assumed 1 or divided the weight out would differ.
        const Homogeneous h = {p.x, p.y, p.z, 0.7};
        const Eigen::Vector4d hv(p.x, p.y, p.z, 0.7);
        const Vect points[6] = {leaf.LocalToParent(p), leaf.LocalToWorld(p), leaf.ParentToWorld(p),
                                leaf.ParentToLocal(p), leaf.WorldToLocal(p), leaf.WorldToParent(p)};
        const Vect directions[6] = {leaf.LocalToParentVector(p), leaf.LocalToWorldVector(p),
                                    leaf.ParentToWorldVector(p), leaf.ParentToLocalVector(p),
                                    leaf.WorldToLocalVector(p),  leaf.WorldToParentVector(p)};
        const Homogeneous homogeneous[6] = {
            leaf.LocalToParentHomogeneous(h), leaf.LocalToWorldHomogeneous(h),
            leaf.ParentToWorldHomogeneous(h), leaf.ParentToLocalHomogeneous(h),
            leaf.WorldToLocalHomogeneous(h),  leaf.WorldToParentHomogeneous(h)};
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            Expect(points[k], matrices[k] * point, 1e-9);
            Expect(directions[k], matrices[k] * direction, 1e-9);
            Expect(homogeneous[k], matrices[k] * hv, 1e-9);
        }
        const CqvMatrix4 w = leaf.GetWorldMatrix();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(w(r, c), world(r, c), 1e-12);
    }
}

TEST(CsgTransformed, RootsUseTheIdentityParent) {
    CsgTransformed root;
    root.GetTransformParams().SetTranslation(Vect(1, 2, 3));
    EXPECT_TRUE(root.IsRoot());
    // Without a parent, parent space is world space, so (4, 5, 6) comes back unchanged, while the
    // object's own translation still moves its origin to z = 3.
    const Vect p = root.ParentToWorld(Vect(4, 5, 6));
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(root.LocalToWorld(Vect(0, 0, 0)).z, 3);
    // The transform is the entity's first property.
    EXPECT_EQ(root.GetPropertyById(15000000), &root.GetTransformProperty());
    EXPECT_EQ(root.GetTransformProperty().GetName(), CqvString("Transform"));
    CsgBoundingBox box;
    // The box starts non-empty, so the two checks below show that the call overwrites its argument
    // as well as returning an empty box.
    box.Set(1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(root.GetBoundingBox(box, true).IsEmpty());
    EXPECT_TRUE(box.IsEmpty());
}

TEST(CsgTransformed, ParentCases) {
    CsgGroup a, b;
    CsgTransformed x, y;
    EXPECT_EQ(a.AddChild(&x), 0);
    EXPECT_EQ(a.AddChild(&y), 1);
    // Setting the current parent again is answered with -1 and changes nothing, whereas AddChild
    // for a listed child answers its existing index.
    EXPECT_EQ(x.SetParent(&a), -1) << "current parent";
    EXPECT_EQ(a.GetChildCount(), 2);
    EXPECT_EQ(a.AddChild(&x), 0) << "already listed";
    EXPECT_EQ(a.GetChildCount(), 2);
    EXPECT_EQ(a.AddChild(nullptr), -1);
    EXPECT_EQ(a.AddChild(&a), -1);
    EXPECT_EQ(a.GetChildCount(), 2);

    // Moving between groups.
    EXPECT_EQ(b.AddChild(&x), 0);
    EXPECT_EQ(x.GetParent(), &b);
    // Adding x to b also took it off a's list, and y moved up from index 1 to 0.
    EXPECT_EQ(a.GetChildCount(), 1);
    EXPECT_EQ(a.GetChild(0), &y);
    EXPECT_EQ(a.IndexOfChild(&x), -1);

    EXPECT_EQ(a.GetChild(-1), nullptr);
    // With one child left, index 1 is just past the end. GetChild and RemoveChildAt answer null on
    // both sides of the range.
    EXPECT_EQ(a.GetChild(1), nullptr);
    EXPECT_EQ(a.RemoveChildAt(1), nullptr);
    EXPECT_EQ(a.RemoveChildAt(-1), nullptr);
    EXPECT_EQ(a.GetChildCount(), 1);

    EXPECT_EQ(a.RemoveChild(&y), &y);
    EXPECT_TRUE(y.IsRoot());
    EXPECT_EQ(a.GetChildCount(), 0);
    EXPECT_EQ(a.RemoveChild(&y), nullptr);
    // Passing null returns -1 and yet detaches the object, as b's empty list shows, so the return
    // value does not tell a refusal from a detachment.
    EXPECT_EQ(x.SetParent(nullptr), -1);
    EXPECT_EQ(b.GetChildCount(), 0);
}

TEST(CsgTransformed, CyclesAreRefused) {
    CsgGroup top, middle, bottom;
    middle.SetParent(&top);
    bottom.SetParent(&middle);
    // Top above middle above bottom would close into a ring here. The call is refused before any
    // link changes, so the parents and counts below are the earlier ones.
    EXPECT_EQ(top.SetParent(&bottom), -1);
    EXPECT_EQ(middle.AddChild(&top), -1);
    EXPECT_EQ(bottom.AddChild(&middle), -1);
    EXPECT_EQ(top.SetParent(&top), -1);
    EXPECT_TRUE(top.IsRoot());
    EXPECT_EQ(top.GetChildCount(), 1);
    EXPECT_EQ(middle.GetParent(), &top);
    EXPECT_EQ(bottom.GetParent(), &middle);
    EXPECT_EQ(bottom.GetChildCount(), 0);
    EXPECT_TRUE(bottom.IsVisible());
}

TEST(CsgTransformed, VisibilityFollowsAncestors) {
    CsgGroup top, middle;
    CsgTransformed plain;
    middle.SetParent(&top);
    plain.SetParent(&middle);
    plain.SetShown(false);
    // SetShown(false) has no effect until the object is hideable. A plain object starts out not
    // hideable, while a group can be hidden at once.
    EXPECT_TRUE(plain.IsShown()) << "not hideable";
    top.SetShown(false);
    EXPECT_FALSE(plain.IsVisible());
    EXPECT_FALSE(middle.IsVisible());
    // Hiding the top leaves the flag of middle alone; visibility is the object's own flag combined
    // with those of its ancestors.
    EXPECT_TRUE(middle.IsShown());
    top.SetShown(true);
    EXPECT_TRUE(plain.IsVisible());
    plain.SetHideable(true);
    plain.SetShown(false);
    EXPECT_FALSE(plain.IsVisible());
}

TEST(CsgGroup, BoundingBoxOfRotatedChildren) {
    Rng rng(5);
    for (int n = 0; n < 10; ++n) {
        CsgGroup group;
        std::vector<std::unique_ptr<BoxObject>> children;
        // Starting at 1e300 and -1e300 lets the first corner replace both bounds.
        Eigen::Vector3d lo = Eigen::Vector3d::Constant(1e300), hi = -lo;
        for (int k = 0; k < 3; ++k) {
            CsgBoundingBox box;
            const Vect c = rng.V(-2, 2), s = rng.V(0.5, 2);
            box.Set(c.x, c.y, c.z, s.x, s.y, s.z);
            children.push_back(std::make_unique<BoxObject>(box));
            rng.Randomise(children.back()->GetTransformParams());
            group.AddChild(children.back().get());
            const Eigen::Matrix4d m = ToEigen(children.back()->GetLocalMatrix());
            // The three bits of the corner number pick the side on x, y and z. Corner 5, binary
            // 101, takes plus x, minus y and plus z.
            for (int corner = 0; corner < 8; ++corner) {
                const Eigen::Vector4d p(c.x + ((corner & 1) ? 0.5 : -0.5) * s.x,
                                        c.y + ((corner & 2) ? 0.5 : -0.5) * s.y,
                                        c.z + ((corner & 4) ? 0.5 : -0.5) * s.z, 1.0);
                const Eigen::Vector3d q = (m * p).head<3>();
                lo = lo.cwiseMin(q);
                hi = hi.cwiseMax(q);
            }
        }
        CsgBoundingBox out;
        const CsgBoundingBox got = group.GetBoundingBox(out, false);
        EXPECT_EQ(got, out);
        // Values 0 to 2 of a box are its centre and 3 to 5 its full size. Bounds of -1 and 3 on an
        // axis give centre 1 and size 4.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got.GetValue(i), (lo(i) + hi(i)) / 2, 1e-9);
            EXPECT_NEAR(got.GetValue(i + 3), hi(i) - lo(i), 1e-9);
        }
    }

    CsgGroup empty;
    CsgBoundingBox out;
    EXPECT_TRUE(empty.GetBoundingBox(out, true) == CsgBoundingBox());
    // A nested group contributes its own children's box.
    CsgGroup outer;
    CsgBoundingBox unit;
    unit.Set(1, 0, 0, 2, 2, 2);
    BoxObject leaf(unit);
    CsgBoundingBox nothing;
    BoxObject zero(nothing);
    empty.AddChild(&leaf);
    empty.AddChild(&zero);
    outer.AddChild(&empty);
    // The leaf spans 0 to 2 on x and -1 to 1 on y and z. Moving the nested group by 5 on y makes
    // that 4 to 6, hence centre (1, 5, 0) and size 2; the child with the empty box adds nothing.
    empty.GetTransformParams().SetTranslation(Vect(0, 5, 0));
    CsgBoundingBox want;
    want.Set(1, 5, 0, 2, 2, 2);
    EXPECT_EQ(outer.GetBoundingBox(out, false), want);
}

TEST(CsgGroup, DestroyedGroupLeavesChildrenAsRoots) {
    CsgTransformed a, b;
    CsgGroup keeper;
    {
        CsgGroup group;
        group.AddChild(&a);
        group.AddChild(&b);
        keeper.AddChild(&group);
        // The group dies at the end of this block while its children and its own parent live on,
        // so its destructor has to unlink in both directions.
        EXPECT_EQ(keeper.GetChildCount(), 1);
    }
    EXPECT_TRUE(a.IsRoot());
    EXPECT_TRUE(b.IsRoot());
    EXPECT_EQ(keeper.GetChildCount(), 0);
    {
        // A destroyed child leaves its group's list.
        CsgTransformed temporary;
        keeper.AddChild(&temporary);
        EXPECT_EQ(keeper.GetChildCount(), 1);
    }
    EXPECT_EQ(keeper.GetChildCount(), 0);
}

TEST(CsgTransformed, CopyFromSharesTheParentWithoutListing) {
    CsgGroup group;
    CsgTransformed original;
    original.SetId(42);
    original.SetName("Original");
    original.GetTransformParams().SetTranslation(Vect(1, 2, 3));
    group.AddChild(&original);
    {
        CsgTransformed copy;
        copy.CopyFrom(original);
        EXPECT_EQ(copy.GetId(), 42);
        EXPECT_EQ(copy.GetName(), CqvString("Original"));
        EXPECT_TRUE(copy.GetTransformParams() == original.GetTransformParams());
        EXPECT_EQ(copy.GetParent(), &group);
        // The copy knows its parent but the parent does not list it. When the copy is destroyed at
        // the end of this block, it must not take the listed object out, which the checks after it
        // confirm.
        EXPECT_EQ(group.GetChildCount(), 1);
    }
    EXPECT_EQ(group.GetChildCount(), 1);
    EXPECT_EQ(group.GetChild(0), &original);
}

TEST(CsgTransformed, PivotAxes) {
    CsgTransformed object;
    object.GetTransformParams().SetRotation(Vect(0, 0, 1.5707963267948966));
    // Without a pivot reference the object's own axes are used.
    const Vect axis = object.PivotAxisToWorld(Vect(1, 0, 0));
    EXPECT_NEAR(axis.x, 0, 1e-15);
    EXPECT_NEAR(axis.y, 1, 1e-15);
    const Vect v(1, 2, 3);
    // In mode 2 the axes follow the pivot orientation instead of the object's rotation. None is
    // set yet, so the vector stays as it is although the object is turned.
    object.GetTransformParams().SetPivotReferenceMode(2);
    Vect same = object.PivotAxisToWorld(v);
    EXPECT_DOUBLE_EQ(same.x, 1);
    EXPECT_DOUBLE_EQ(same.y, 2);
    EXPECT_DOUBLE_EQ(same.z, 3);
    // A quarter turn about z takes x to y. The cosine of the rounded angle is about 6e-17 and not
    // 0, hence the tolerance of 1e-15.
    object.GetTransformParams().SetPivotOrientation(Vect(0, 0, 1.5707963267948966));
    const Vect turned = object.PivotAxisToWorld(Vect(1, 0, 0));
    EXPECT_NEAR(turned.x, 0, 1e-15);
    EXPECT_NEAR(turned.y, 1, 1e-15);
    const Vect back = object.WorldToPivotAxis(turned);
    EXPECT_NEAR(back.x, 1, 1e-15);
    EXPECT_NEAR(back.y, 0, 1e-15);
}

TEST(CsgManip, BaseAnswersAndFlags) {
    CsgManip manip;
    manip.SetMarked(false);
    EXPECT_TRUE(manip.IsDisplayed());
    // The base class answers true although SetMarked(false) came before, so the call has no effect
    // on it.
    EXPECT_TRUE(manip.IsMarked());
    manip.CycleOrientation();
    EXPECT_TRUE(manip.IsScalable());
    EXPECT_FALSE(manip.IsHideable());
    EXPECT_FALSE(manip.IsPivotSelected());
    EXPECT_TRUE(CsgGroup().IsHideable());
}

} // namespace
