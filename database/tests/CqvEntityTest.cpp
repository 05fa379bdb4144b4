/*
 * Tests how entities hold properties, flags and identity, and how a camera device converts between
 * focal length and field of view. An entity has two property collections: one registered under
 * numeric data ids, whose objects are members of the derived class, and one filled by AddProperty,
 * whose objects the entity owns. Copying an entity carries over its identity and flags but not the
 * added properties.
 */
#include "database/elements/CqvEntity.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/elements/CqvIntProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

class Box : public CqvEntity {
public:
    Box() : width("Width"), height("Height") {
        // The members are constructed before this body runs, so their addresses are valid here.
        // They belong to the box, and the table must not delete them.
        RegisterProperty(15000000, &width);
        RegisterProperty(15000001, &height);
    }
    CqvIntProperty width;
    CqvIntProperty height;
};

TEST(Entity, PropertyTableByDataId) {
    Box box;
    EXPECT_EQ(box.GetPropertyById(15000000), &box.width);
    EXPECT_EQ(box.GetPropertyById(15000001), &box.height);
    EXPECT_EQ(box.GetPropertyById(15000002), nullptr); // one past the table
    EXPECT_EQ(box.GetPropertyById(14999999), nullptr);
    // The lowest int would overflow if the first id were simply subtracted from it, yet it must
    // give null too. It is spelt as a difference because 2147483648 does not fit in an int.
    EXPECT_EQ(box.GetPropertyById(-2147483647 - 1), nullptr);
    EXPECT_EQ(box.Clone(), nullptr);
}

TEST(Entity, UserPropertiesAreOwnedAndFoundByExactName) {
    Box box;
    // Names differing just in case are two separate properties. AddProperty takes ownership of
    // both, so the test has no delete.
    auto* first = new CqvIntProperty("Tag");
    auto* second = new CqvIntProperty("tag");
    box.AddProperty(first, false);
    box.AddProperty(second, true);
    EXPECT_FALSE(first->IsPersistent());
    EXPECT_TRUE(second->IsPersistent());
    EXPECT_EQ(box.GetProperty(0), first);
    EXPECT_EQ(box.GetProperty(2), nullptr);
    EXPECT_EQ(box.GetProperty(-1), nullptr);
    EXPECT_EQ(box.FindProperty("tag"), second);
    EXPECT_EQ(box.IndexOfProperty("Tag"), 0);
    EXPECT_EQ(box.IndexOfProperty("TAG"), 2); // the count when absent
    EXPECT_EQ(box.FindProperty("TAG"), nullptr);
    // Destroying the box frees both (the sanitizer build would report a leak).
}

TEST(Entity, FlagsSelectionAndIdentityCopy) {
    CqvEntity entity;
    // Bits 0 to 2 are the valid flags and start out set; 3 and -1 below are the nearest positions
    // outside.
    for (int bit = 0; bit < 3; ++bit)
        EXPECT_TRUE(entity.TestFlag(bit)) << bit;
    EXPECT_FALSE(entity.IsSelected());
    entity.SetFlag(1, false);
    entity.SetSelected(true);
    entity.SetName("Mesh");
    entity.SetId((4 << 24) | 12);
    EXPECT_THROW(entity.SetFlag(3, true), std::out_of_range);
    EXPECT_THROW(entity.TestFlag(-1), std::out_of_range);
    try {
        entity.TestFlag(5);
    } catch (const std::out_of_range& e) {
        // The standard does not fix the wording of this message, so the test ties the code to one
        // text.
        EXPECT_STREQ(e.what(), "invalid bitset<N> position");
    }
    entity.AddProperty(new CqvIntProperty("Kept"), true);

    CqvEntity copy(entity);
    EXPECT_EQ(copy.GetId(), entity.GetId());
    EXPECT_EQ(copy.GetName(), CqvString("Mesh"));
    EXPECT_TRUE(copy.IsSelected());
    EXPECT_FALSE(copy.TestFlag(1));
    EXPECT_TRUE(copy.TestFlag(2));
    // Added properties are owned through raw pointers; sharing them with the copy would delete
    // them twice.
    EXPECT_EQ(copy.GetPropertyCount(), 0);
}

TEST(CameraDevice, DefaultsAndFocalFieldOfViewConversions) {
    CqvCameraDevice device;
    EXPECT_EQ(device.GetFilmBackState(), 0);
    EXPECT_EQ(device.GetFilmWidth(), 36.0);
    EXPECT_EQ(device.GetFilmHeight(), 24.0);
    EXPECT_DOUBLE_EQ(device.GetAspectRatio(), 1.5);
    EXPECT_EQ(device.GetFieldOfViewState(), 2);
    EXPECT_EQ(device.GetFieldOfView(), 50.0);
    double x = 0, y = 0;
    device.GetPrincipalPoint(x, y);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(y, 0.5);

    // 36 mm film and 50 degrees: 18 / tan(25 degrees) = 38.60 mm.
    EXPECT_NEAR(device.GetFocalLength(), 38.601, 1e-3);
    device.SetImageSize(3000, 2000);
    // Half the image width takes the place of half the film width: 1500 / tan(25 degrees) is about
    // 3216.8 pixels, the same ratio as 38.60 mm to 36 mm.
    EXPECT_NEAR(device.GetFocalLengthInPixels(), 1500.0 / std::tan(25.0 * 3.14159265358979323846 / 180.0),
                1e-9);

    device.SetFocalLength(1, 50.0); // 2 atan(18 / 50) = 39.60 degrees
    EXPECT_EQ(device.GetFieldOfViewState(), 1);
    EXPECT_NEAR(device.GetFieldOfView(), 39.598, 1e-3);
    // A tolerance is used because converting through atan and tan may round.
    EXPECT_NEAR(device.GetFocalLength(), 50.0, 1e-9);

    device.SetFilmBack(0, 23.6, 15.7);
    device.SetDistortion(2, -0.05);
    device.SetPrincipalPoint(1, 0.48, 0.51);
    EXPECT_EQ(device.GetDistortionState(), 2);
    EXPECT_EQ(device.GetDistortion(), -0.05);
    EXPECT_EQ(device.GetPrincipalPointState(), 1);
    device.GetPrincipalPoint(x, y);
    EXPECT_EQ(x, 0.48);
    EXPECT_EQ(y, 0.51);
}

} // namespace
