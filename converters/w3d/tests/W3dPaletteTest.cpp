/*
 * Checks the palette, a table of named entries whose numeric ids can each hold a resource, and the
 * name map, which finds numbers by string key. Most palette tests start from a PaletteHolder,
 * which sets the palette up and releases it at the end. AddText hands out an id, SetResource
 * attaches an object to it, and the Find calls lead back from a name or an object to the id.
 * Removing and compacting change which ids are in use, so the tests look entries up again
 * afterwards.
 */
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/base/NameMapInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/resources/StyleInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PaletteHolder {
    PaletteInterface* p = nullptr;
    PaletteHolder() {
        EXPECT_EQ(IFXCreateComponent(CID_CIFXPalette, IID_PaletteInterface, &p), IFX_OK);
        // Setup has to run once before any entry is added. A size of 10 leaves room for ids 1 to
        // 10 beside id 0, which is kept for the default entry.
        EXPECT_EQ(p->Setup(10, 0), IFX_OK);
    }
    ~PaletteHolder() { IFXRelease(p); }
    std::string Name(std::uint32_t id) const {
        std::uint32_t length = 0;
        if (IFXFAILURE(p->GetNameText(id, nullptr, &length)))
            return "<none>";
        // The length leaves out the terminating zero, so the buffer gets one character more and is
        // cut back after the copy.
        std::string s(length + 1, '\0');
        p->GetNameText(id, s.data(), &length);
        s.resize(length);
        return s;
    }
};

TEST(W3dPalette, BeforeSetupAndSetupErrors) {
    PaletteInterface* p = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXPalette, IID_PaletteInterface, &p), IFX_OK);
    std::uint32_t id = 7;
    EXPECT_EQ(p->AddText("a", &id), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(p->First(&id), IFX_E_NOT_INITIALIZED);
    // A refused size leaves the palette as it was, so the next Setup still succeeds; after that a
    // further one is an error.
    EXPECT_EQ(p->Setup(0, 0), IFX_E_INVALID_VALUE);
    EXPECT_EQ(p->Setup(3, 0), IFX_OK);
    EXPECT_EQ(p->Setup(3, 0), IFX_E_ALREADY_INITIALIZED);
    EXPECT_EQ(p->AddText(nullptr, &id), IFX_E_INVALID_POINTER);
    // A missing name and a missing id pointer are told apart by their codes.
    EXPECT_EQ(p->AddText("a", nullptr), IFX_E_CONVERSION);
    p->Release();
}

TEST(W3dPalette, IdsAndGrowthToCapacity21) {
    PaletteHolder h;
    for (std::uint32_t k = 1; k <= 11; ++k) {
        std::uint32_t id = 0;
        ASSERT_EQ(h.p->AddText(("n" + std::to_string(k)).c_str(), &id), IFX_OK);
        // Ids run upwards from 1 in the order of adding, and the eleventh name is the first that
        // needs a larger table.
        EXPECT_EQ(id, k);
    }
    // The eleventh entry doubled the table of 11 entries: the highest id is 21.
    std::uint32_t id = 0;
    for (std::uint32_t k = 12; k <= 21; ++k)
        ASSERT_EQ(h.p->AddText(("n" + std::to_string(k)).c_str(), &id), IFX_OK);
    // Doubling 11 entries gives 22, numbered 0 to 21. All of them but id 0 are filled now.
    EXPECT_EQ(id, 21u);
    EXPECT_EQ(h.p->Last(&id), IFX_OK);
    EXPECT_EQ(id, 21u);
    std::uint32_t count = 0;
    EXPECT_EQ(h.p->GetCount(&count), IFX_OK);
    EXPECT_EQ(count, 21u);
    // The first id past the table is refused even when only the length is asked for.
    EXPECT_EQ(h.p->GetNameText(22, nullptr, &count), IFX_E_INVALID_VALUE);
    EXPECT_EQ(h.Name(5), "n5");
}

TEST(W3dPalette, NamesMatchWithoutCase) {
    PaletteHolder h;
    std::uint32_t box = 0, again = 0, found = 0;
    ASSERT_EQ(h.p->AddText("box", &box), IFX_OK);
    // A name that differs only in case is not added again: the call answers 4 instead of IFX_OK
    // and gives the existing id.
    EXPECT_EQ(h.p->AddText("Box", &again), 4);
    EXPECT_EQ(again, box);
    EXPECT_EQ(h.p->FindText("BOX", &found), IFX_OK);
    EXPECT_EQ(found, box);
    // The spelling of the first AddText is the one kept.
    EXPECT_EQ(h.Name(box), "box");
    found = 9;
    EXPECT_EQ(h.p->FindText("crate", &found), IFX_E_NOT_FOUND);
    // A failed search overwrites the 9 with 0, so the earlier value of the variable is lost.
    EXPECT_EQ(found, 0u);
}

// While renaming is on, an equal name becomes a new entry with a numbered suffix; outside it, the
// existing entry is returned.
TEST(W3dPalette, RenamingAddsCopyNumbers) {
    PaletteHolder h;
    std::uint32_t first = 0, second = 0, third = 0, found = 0, renaming = 0;
    ASSERT_EQ(h.p->BeginRenaming(), IFX_OK);
    EXPECT_EQ(h.p->IsRenaming(&renaming), IFX_OK);
    EXPECT_EQ(renaming, 1u);
    ASSERT_EQ(h.p->AddText("Box", &first), IFX_OK);
    ASSERT_EQ(h.p->AddText("Box", &second), IFX_OK);
    ASSERT_EQ(h.p->AddText("Box", &third), IFX_OK);
    EXPECT_EQ(h.Name(first), "Box");
    EXPECT_EQ(h.Name(second), "Box-copy1");
    EXPECT_EQ(h.Name(third), "Box-copy2");
    // The index holds the changed name, and its suffix is matched without case too.
    EXPECT_EQ(h.p->FindText("box-COPY1", &found), IFX_OK);
    EXPECT_EQ(found, second);
    ASSERT_EQ(h.p->EndRenaming(), IFX_OK);
    EXPECT_EQ(h.p->AddText("Box", &found), 4);
}

TEST(W3dPalette, RemoveReusesIdAndDefaultIsProtected) {
    PaletteHolder h;
    std::uint32_t a = 0, b = 0, c = 0, id = 0;
    h.p->AddText("a", &a);
    h.p->AddText("b", &b);
    ASSERT_EQ(h.p->RemoveByNameText("A"), IFX_OK);
    EXPECT_EQ(h.p->FindText("a", &id), IFX_E_NOT_FOUND);
    ASSERT_EQ(h.p->AddText("c", &c), IFX_OK);
    // Removing "a" frees id 1, and the next name takes it instead of id 3.
    EXPECT_EQ(c, a);
    // Id 6 lies inside the table but was never handed out, so it is refused like an id out of
    // range.
    EXPECT_EQ(h.p->Remove(a + 5), IFX_E_INVALID_VALUE);

    // A palette with only its default entry starts its walk at id 0.
    PaletteHolder d;
    EXPECT_EQ(d.p->First(&id), IFX_E_PALETTE_END);
    ASSERT_EQ(d.p->SetDefaultNameText("World", &id), IFX_OK);
    EXPECT_EQ(d.p->First(&id), IFX_OK);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(d.p->Next(&id), IFX_E_PALETTE_END);
    // The general calls refuse id 0; the default entry is changed only through SetDefaultResource
    // and RemoveDefault.
    EXPECT_EQ(d.p->SetResource(0, d.p), IFX_E_CONVERSION);
    EXPECT_EQ(d.p->Remove(0), IFX_E_CONVERSION);
    EXPECT_EQ(d.p->SetDefaultResource(h.p), IFX_OK);
    BaseInterface* r = nullptr;
    EXPECT_EQ(d.p->GetResource(0, &r), IFX_OK);
    EXPECT_EQ(r, static_cast<BaseInterface*>(h.p));
    // GetResource hands out a reference, which has to be given back.
    IFXRelease(r);
    EXPECT_EQ(d.p->FindResource(h.p, &id), IFX_OK);
    EXPECT_EQ(id, 0u);
    // The next added entry takes id 1, not the default's.
    EXPECT_EQ(d.p->AddText("n", &id), IFX_OK);
    EXPECT_EQ(id, 1u);
    // The entry exists but holds no object, which has a code of its own, apart from that of an
    // invalid id.
    EXPECT_EQ(d.p->GetResource(1, &r), IFX_E_PALETTE_EMPTY_ENTRY);
    EXPECT_EQ(d.p->RemoveDefault(), IFX_OK);
    // Removing the default also takes its name out of the index.
    EXPECT_EQ(d.p->FindText("world", &id), IFX_E_NOT_FOUND);
}

TEST(W3dPalette, WalkPreviousAndCompact) {
    PaletteHolder h;
    std::uint32_t id = 0;
    for (const char* n : {"a", "b", "c", "d"})
        h.p->AddText(n, &id);
    // Leaves ids 1, 3 and 4 in use, so the backward walk has a gap to step over.
    h.p->RemoveByNameText("b");
    id = 4;
    EXPECT_EQ(h.p->Previous(&id), IFX_OK);
    EXPECT_EQ(id, 3u);
    EXPECT_EQ(h.p->Previous(&id), IFX_OK);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(h.p->Previous(&id), IFX_E_PALETTE_END);
    // At the end of the walk the id is set to 0 as well.
    EXPECT_EQ(id, 0u);

    std::uint32_t* map = nullptr;
    // The map is indexed by old id and gives the new one. The caller owns the array and frees it
    // with delete[].
    ASSERT_EQ(h.p->Compact(&map), IFX_OK);
    // There is no default entry, so "a" moves down to id 0. The removed id 2 maps to 0 as well, so
    // a 0 in the map does not tell whether an entry survived.
    EXPECT_EQ(map[1], 0u);
    EXPECT_EQ(map[2], 0u);
    EXPECT_EQ(map[3], 1u);
    EXPECT_EQ(map[4], 2u);
    delete[] map;
    // The name index follows the new ids.
    EXPECT_EQ(h.p->FindText("d", &id), IFX_OK);
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(h.Name(1), "c");
    EXPECT_EQ(h.p->AddText("e", &id), IFX_OK);
    EXPECT_EQ(id, 3u);
    EXPECT_EQ(h.Name(0), "a");
}

// Far more entries than the palette was set up for: every name and every
// resource is still found, resources at the lowest id that holds them.
TEST(W3dPalette, ManyEntriesAreFoundByNameAndByResource) {
    PaletteHolder h;
    BaseInterface* shared = nullptr;
    BaseInterface* other = nullptr;
    // Two property lists serve as plain objects here; only their identity matters.
    ASSERT_EQ(IFXCreateComponent(CID_CIFXUserPropertyList, IID_BaseInterface, &shared), IFX_OK);
    ASSERT_EQ(IFXCreateComponent(CID_CIFXUserPropertyList, IID_BaseInterface, &other), IFX_OK);
    constexpr std::uint32_t kCount = 3000;
    for (std::uint32_t k = 1; k <= kCount; ++k) {
        std::uint32_t id = 0;
        ASSERT_EQ(h.p->AddText(("Polyline " + std::to_string(k)).c_str(), &id), IFX_OK);
        ASSERT_EQ(id, k);
    }
    // Every seventh name is tried, in capitals, so the match without case is checked in the grown
    // index too.
    for (std::uint32_t k = 1; k <= kCount; k += 7) {
        std::uint32_t id = 0;
        ASSERT_EQ(h.p->FindText(("POLYLINE " + std::to_string(k)).c_str(), &id), IFX_OK);
        EXPECT_EQ(id, k);
    }
    std::uint32_t id = 0;
    EXPECT_EQ(h.p->FindText("Polyline 0", &id), IFX_E_NOT_FOUND);

    ASSERT_EQ(h.p->SetResource(2900, shared), IFX_OK);
    // The higher id was set first, so finding 1200 shows that the lowest id counts and not the
    // earliest call.
    ASSERT_EQ(h.p->SetResource(1200, shared), IFX_OK);
    ASSERT_EQ(h.p->SetResource(40, other), IFX_OK);
    // Gives 0 for an object that is not found, which is unambiguous here since nothing is stored
    // at id 0.
    const auto found = [&](BaseInterface* r) {
        std::uint32_t at = 0;
        return IFXSUCCESS(h.p->FindResource(r, &at)) ? at : 0u;
    };
    EXPECT_EQ(found(shared), 1200u);
    ASSERT_EQ(h.p->Remove(1200), IFX_OK);
    EXPECT_EQ(found(shared), 2900u);
    ASSERT_EQ(h.p->SetResource(2900, other), IFX_OK);
    // Id 2900 was the last one holding it, and replacing the object there ends the link.
    EXPECT_EQ(found(shared), 0u);
    EXPECT_EQ(found(other), 40u);
    // A null object empties entry 40 without removing it, so the search moves on to 2900.
    ASSERT_EQ(h.p->SetResource(40, nullptr), IFX_OK);
    EXPECT_EQ(found(other), 2900u);
    // Compacting moves the ids, and the resources follow.
    std::uint32_t* map = nullptr;
    ASSERT_EQ(h.p->Compact(&map), IFX_OK);
    // Id 0 was free and 1200 was removed, so 2900 moves down by two, to 2898.
    EXPECT_EQ(found(other), map[2900]);
    delete[] map;
    shared->Release();
    other->Release();
}

// A name map set up with two buckets and given thousands of keys; the latest
// of equal keys is found first, and removing it shows the one before.
TEST(W3dNameMap, GrowsAndKeepsTheLatestOfEqualKeysFirst) {
    NameMapInterface* map = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXHashMap, IID_NameMapInterface, &map), IFX_OK);
    ASSERT_EQ(map->Initialize(2), IFX_OK);
    constexpr std::uint32_t kCount = 5000;
    for (std::uint32_t k = 0; k < kCount; ++k) {
        const IFXString key(("k" + std::to_string(k)).c_str());
        ASSERT_EQ(map->Add(&key, k), IFX_OK);
    }
    const IFXString again("k77");
    // Adding a key again does not overwrite: the map now holds both 77 and 9999 for "k77".
    ASSERT_EQ(map->Add(&again, 9999), IFX_OK);
    for (std::uint32_t k = 0; k < kCount; ++k) {
        const IFXString key(("k" + std::to_string(k)).c_str());
        std::uint32_t value = 0;
        ASSERT_EQ(map->Find(&key, &value), IFX_OK) << k;
        EXPECT_EQ(value, k == 77 ? 9999u : k);
    }
    std::uint32_t value = 0;
    // Takes away one entry at a time, the newest first: 9999 goes, then 77, and a third removal
    // finds nothing.
    ASSERT_EQ(map->Remove(&again), IFX_OK);
    ASSERT_EQ(map->Find(&again, &value), IFX_OK);
    EXPECT_EQ(value, 77u);
    ASSERT_EQ(map->Remove(&again), IFX_OK);
    EXPECT_EQ(map->Find(&again, &value), IFX_E_NOT_FOUND);
    EXPECT_EQ(map->Remove(&again), IFX_E_NOT_FOUND);
    map->Release();
}

} // namespace
