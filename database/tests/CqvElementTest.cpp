/*
 * Tests element ids, named elements, point constraints and typed properties without a database
 * around them. An id carries its kind above a 24-bit counter, and elements that have not been
 * given one report a negative id. Constraints and properties are handled partly through base-class
 * pointers, so dynamic_cast decides which concrete type a test may touch.
 */
#include "database/elements/CqvBoolProperty.h"
#include "database/elements/CqvDoubleProperty.h"
#include "database/elements/CqvElementNamed.h"
#include "database/elements/CqvIntProperty.h"
#include "database/shots/CqvLineConstraint.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/elements/CqvStringProperty.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ElementId, KindAndCounter) {
    struct Case {
        std::int32_t id;
        int kind;
        std::int32_t counter;
    };
    // Negative ids keep their sign when the kind is taken: -1 yields kind -1, not 255, while its
    // counter is still 0xFFFFFF. For a positive id, 0x05FFFFFF splits into 5 and the largest
    // counter, 0xFFFFFF.
    const Case cases[] = {
        {0x01000001, kShotKind, 1},
        {0x05FFFFFF, kLocatorKind, 0xFFFFFF},
        {0x08000010, kGeometricConstraintKind, 16},
        {kNoElementId, -1, kNoElementId & 0xFFFFFF},
        {-1, -1, 0xFFFFFF},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetElementKind(c.id), c.kind) << c.id;
        EXPECT_EQ(GetElementCounter(c.id), c.counter) << c.id;
    }
    EXPECT_EQ(kElementCounterMask, 0xFFFFFF);
}

TEST(ElementNamed, NoIdUntilTaken) {
    CqvElementNamed element;
    EXPECT_TRUE(element.GetName().IsEmpty());
    EXPECT_EQ(element.GetId(), -4217);
    element.SetId(0x04000123);
    EXPECT_EQ(element.GetCounter(), 0x123);
    EXPECT_EQ(GetElementKind(element.GetId()), kEntityKind);
}

TEST(PointConstraint, Kinds) {
    CqvPointConstraint shared(CqvPointConstraint::kSharedCoordinate);
    // There is no plane until SetAxis is called, so callers must test the pointer first.
    EXPECT_EQ(shared.GetPlane(), nullptr);
    EXPECT_EQ(shared.GetAxis(), 0);

    struct Case {
        int axis;
        double nx, ny, nz;
    };
    // One object goes through the four cases, so a later axis has to replace the normal left by
    // the one before. Axis 7 is reported back unchanged but gets the same z normal as axis 3.
    for (const Case& c : {Case{1, 1, 0, 0}, Case{2, 0, 1, 0}, Case{3, 0, 0, 1}, Case{7, 0, 0, 1}}) {
        shared.SetAxis(c.axis, 2.5);
        ASSERT_NE(shared.GetPlane(), nullptr);
        EXPECT_EQ(shared.GetAxis(), c.axis);
        EXPECT_EQ(shared.GetPlane()->normal.x, c.nx) << c.axis;
        EXPECT_EQ(shared.GetPlane()->normal.y, c.ny) << c.axis;
        EXPECT_EQ(shared.GetPlane()->normal.z, c.nz) << c.axis;
        // The coordinate 2.5 is kept as the value; the plane's distance stays 0.
        EXPECT_EQ(shared.GetPlane()->distance, 0.0);
        EXPECT_EQ(shared.GetValue(), 2.5);
    }

    CqvPointConstraint angle(CqvPointConstraint::kRightAngle);
    EXPECT_EQ(angle.GetAngle(), 0.0);
    angle.SetAngle(1.5707963267948966);
    // The id 0x05000003 comes twice on purpose: the list keeps duplicates and the order of entry.
    for (int id : {0x05000003, 0x05000001, 0x05000003})
        angle.AddLocatorId(id);
    EXPECT_EQ(angle.GetLocatorIds(), (std::vector<int>{0x05000003, 0x05000001, 0x05000003}));
    EXPECT_TRUE(angle.HasLocator(0x05000003));
    EXPECT_FALSE(angle.HasLocator(0x05000002));
    angle.SetKind(4);
    EXPECT_EQ(angle.GetKind(), 4);

    std::unique_ptr<CqvGeometricConstraint> survey = std::make_unique<CqvPointConstraint>(4);
    auto* point = dynamic_cast<CqvPointConstraint*>(survey.get());
    ASSERT_NE(point, nullptr);
    point->SetSurveyPoint(1.5, -2, 3);
    EXPECT_EQ(point->GetSurveyPoint().y, -2.0);
    // The assignment deletes the point constraint, so the raw pointer taken from it above must not
    // be used from here on.
    survey = std::make_unique<CqvLineConstraint>();
    EXPECT_EQ(survey->GetId(), kNoElementId);
}

TEST(Property, ValuesAndPersistence) {
    std::unique_ptr<CqvProperty> properties[] = {
        std::make_unique<CqvIntProperty>("Count"), std::make_unique<CqvDoubleProperty>("Radius"),
        std::make_unique<CqvBoolProperty>("Visible"), std::make_unique<CqvStringProperty>("")};
    for (const auto& p : properties)
        EXPECT_TRUE(p->IsPersistent());
    EXPECT_TRUE(properties[3]->GetName().IsEmpty());
    auto* radius = dynamic_cast<CqvDoubleProperty*>(properties[1].get());
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->m_value, 0.0);
    radius->m_value = 0.25;
    // Casting from the base pointer again shows that the write reached the stored property itself.
    EXPECT_EQ(dynamic_cast<CqvDoubleProperty*>(properties[1].get())->m_value, 0.25);
    EXPECT_EQ(dynamic_cast<CqvIntProperty*>(properties[1].get()), nullptr);
    EXPECT_FALSE(dynamic_cast<CqvBoolProperty*>(properties[2].get())->m_value);
    properties[0]->SetPersistent(false);
    EXPECT_FALSE(properties[0]->IsPersistent());
}

} // namespace
