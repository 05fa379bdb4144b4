/*
 * Checks the document's element store: how ids are given out, how names are kept unique, and who
 * owns an element at which moment. Adding chooses the next free id, inserting uses a given one and
 * may be refused, and removing hands the element back to the caller. The last bool of these calls
 * asks for the document to be marked as modified. The bool of the constructor switches the
 * handling of unique names on or off.
 */
#include "database/document/CqvDatabase.h"
#include "database/contours/CqvHotSpot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The kind sits above a 24-bit counter: kind 1 with counter 1 is 16777216 + 1 = 16777217.
constexpr std::int32_t Id(int kind, int counter) {
    return (kind << 24) | counter;
}

// An element that counts how often it is destroyed.
template <class Base> class Counted : public Base {
public:
    // The counter belongs to the test and has to outlive the element, since the destructor writes
    // to it. The call needs this-> because SetName comes from a base class that depends on the
    // template parameter.
    explicit Counted(int& deaths, const char* name = "") : m_deaths(&deaths) { this->SetName(name); }
    ~Counted() override { ++*m_deaths; }

private:
    int* m_deaths;
};

TEST(Database, FirstIdOfEveryKind) {
    CqvDatabase db(true);
    // Some ids are written out as plain numbers, so that a mistake in the Id helper could not hide
    // a change in the numbering.
    EXPECT_EQ(db.AddShot(new CqvShot, false), 16777217);
    EXPECT_EQ(db.AddStitch(new CqvStitch, false), Id(2, 1));
    EXPECT_EQ(db.AddCameraDevice(new CqvCameraDevice, false), Id(3, 1));
    EXPECT_EQ(db.AddEntity(new CqvEntity, false), 67108865);
    EXPECT_EQ(db.AddLocator(new CqvLocator, false), Id(5, 1));
    EXPECT_EQ(db.AddMonoCalibrationManip(new CqvMonoCalibrationManip, false), Id(6, 1));
    EXPECT_EQ(db.AddContour(new CqvHotSpot, false), Id(7, 1));
    EXPECT_EQ(db.AddGeometricConstraint(new CqvGeometricConstraint, false), 134217729);
    EXPECT_FALSE(db.IsModified());
    EXPECT_EQ(db.GetShot(16777217)->GetId(), 16777217);
    EXPECT_EQ(db.GetAuthor(), CqvString("QUARVEL"));
    EXPECT_EQ(db.GetId(), kNoElementId);
}

TEST(Database, CountersAfterRemovalsAndInserts) {
    struct Case {
        const char* what;
        std::function<void(CqvDatabase&)> run;
        std::int32_t next;
    };
    // Takes the counters 1 to 3, so that without further edits the next shot would get 4.
    auto addThree = [](CqvDatabase& db) {
        for (int i = 0; i < 3; ++i)
            db.AddShot(new CqvShot, false);
    };
    const Case cases[] = {
        {"removing 2 of 1..3",
         [&](CqvDatabase& db) {
             addThree(db);
             // A removal hands over ownership, hence the delete. The gap at 2 is not filled: the
             // next shot still gets 4.
             delete db.RemoveShot(Id(1, 2), false);
         },
         Id(1, 4)},
        {"inserting counter 500",
         [&](CqvDatabase& db) {
             addThree(db);
             // Inserting above the counter moves it along, so the next shot follows at 501.
             EXPECT_TRUE(db.InsertShot(new CqvShot, Id(1, 500), false));
         },
         Id(1, 501)},
        {"inserting the freed counter 2",
         [&](CqvDatabase& db) {
             addThree(db);
             delete db.RemoveShot(Id(1, 2), false);
             // Going back into the gap must not pull the counter down, or the following addition
             // would meet counter 3, which is in use.
             EXPECT_TRUE(db.InsertShot(new CqvShot, Id(1, 2), false));
         },
         Id(1, 4)},
        {"inserting a locator id",
         [&](CqvDatabase& db) {
             addThree(db);
             // The counter is taken from the lower 24 bits whatever the kind in the id, so 9 leads
             // to 10, and the new id carries the shots' own kind again.
             EXPECT_TRUE(db.InsertShot(new CqvShot, Id(5, 9), false));
         },
         Id(1, 10)},
        // The next id is taken (counters set back while shots stay): the next
        // free one is given instead of replacing a shot.
        {"counter set back by Reset",
         [&](CqvDatabase& db) {
             addThree(db);
             // After Reset numbering starts over while shots 1 and 2 are still stored, so the
             // search passes both and stops at 3.
             delete db.RemoveShot(Id(1, 3), false);
             db.Reset();
         },
         Id(1, 3)},
        {"last 24-bit counter taken",
         [&](CqvDatabase& db) {
             addThree(db);
             delete db.RemoveShot(Id(1, 2), false);
             // One more than the largest counter would spill into the kind bits. The search starts
             // again from the bottom instead and finds the gap at 2.
             EXPECT_TRUE(db.InsertShot(new CqvShot, Id(1, kElementCounterMask), false));
         },
         Id(1, 2)},
    };
    for (const Case& c : cases) {
        CqvDatabase db(true);
        c.run(db);
        auto* shot = new CqvShot;
        EXPECT_EQ(db.AddShot(shot, false), c.next) << c.what;
        // The pointer is checked as well, since the right id alone would not show that the new
        // shot is the one stored there.
        EXPECT_EQ(db.GetShot(c.next), shot) << c.what;
    }
}

TEST(Database, NeverReplacesAnElement) {
    CqvDatabase db(true);
    int deaths = 0;
    auto* first = new Counted<CqvShot>(deaths, "First");
    const std::int32_t id = db.AddShot(first, false);

    auto* second = new Counted<CqvShot>(deaths, "Second");
    // The id is taken, so the insertion is refused. The second shot keeps its name, gets no id and
    // still belongs to the test, and the document is not marked although true was passed.
    EXPECT_FALSE(db.InsertShot(second, id, true));
    EXPECT_EQ(db.GetShot(id), first);
    EXPECT_EQ(second->GetId(), kNoElementId);
    EXPECT_EQ(second->GetName(), CqvString("Second"));
    EXPECT_FALSE(db.IsModified());
    // The refused name was not recorded.
    auto* third = new CqvShot;
    // Names are managed here, so a name left behind by the refused shot would turn this one into
    // Second_2.
    third->SetName("Second");
    db.AddShot(third, false);
    EXPECT_EQ(third->GetName(), CqvString("Second"));
    delete second;

    // A null element is turned down by both ways in, and again without marking the document.
    EXPECT_EQ(db.AddShot(nullptr, true), kNoElementId);
    EXPECT_FALSE(db.InsertShot(nullptr, Id(1, 40), true));
    EXPECT_FALSE(db.IsModified());
    // The one death is that of the refused shot deleted above; the first one is still alive in the
    // database.
    EXPECT_EQ(deaths, 1);
}

TEST(Database, LocatorIdInShotMapStoredUnchanged) {
    CqvDatabase db(false);
    auto* shot = new CqvShot;
    ASSERT_TRUE(db.InsertShot(shot, Id(5, 7), true));
    // The id is kept whole, kind bits included. It is found among the shots alone, and the
    // locators' own counter still starts at 1.
    EXPECT_EQ(shot->GetId(), Id(5, 7));
    EXPECT_EQ(db.GetShot(Id(5, 7)), shot);
    EXPECT_TRUE(db.IsModified());
    EXPECT_EQ(db.GetLocator(Id(5, 7)), nullptr);
    EXPECT_EQ(db.AddLocator(new CqvLocator, false), Id(5, 1));
}

TEST(Database, LookupOfMinusOne) {
    CqvDatabase db(false);
    EXPECT_EQ(db.GetShot(-1), nullptr);
    auto* low = new CqvShot;
    auto* high = new CqvShot;
    // The larger id goes in first, so the lookup of -1 must go by the smallest id and not by the
    // order of insertion.
    db.InsertShot(high, Id(1, 30), false);
    db.InsertShot(low, Id(1, 4), false);
    EXPECT_EQ(db.GetShot(-1), low);
    // Any other id needs an exact match: 5 lies between the stored 4 and 30 and finds nothing.
    EXPECT_EQ(db.GetShot(Id(1, 5)), nullptr);
    // Removal and renaming take the id as it is: -1 names no shot.
    EXPECT_EQ(db.RemoveShot(-1, true), nullptr);
    db.RenameShot(-1, "Other");
    EXPECT_EQ(low->GetName(), CqvString(""));
    EXPECT_EQ(db.GetShotIterator().GetCount(), 2);
}

TEST(Database, RemovingSelectedShot) {
    for (bool selected : {false, true}) {
        CqvDatabase db(true);
        auto* shot = new CqvShot;
        const std::int32_t id = db.AddShot(shot, false);
        if (selected)
            db.Select(id);
        // Selecting marks the document too, so the flag is cleared to isolate the effect of the
        // removal.
        db.SetModified(false);
        // The removed shot belongs to the caller, and the pointer deletes it at the end of each
        // round.
        std::unique_ptr<CqvShot> removed(db.RemoveShot(id, false));
        EXPECT_EQ(removed.get(), shot);
        // False was passed, so the mark can only come from the selection having lost an id.
        EXPECT_EQ(db.IsModified(), selected);
        EXPECT_FALSE(db.IsSelected(id));
        EXPECT_EQ(db.GetShot(id), nullptr);
        // An absent id changes nothing, even when asked to mark the document.
        EXPECT_EQ(db.RemoveShot(id, true), nullptr);
        EXPECT_EQ(db.IsModified(), selected);
    }
}

TEST(Database, Names) {
    struct Case {
        bool managed;
        const char* name;
        const char* second;
        const char* third;
    };
    // With managed names the second locator becomes Name_2 while the first still holds Name. Once
    // the first is removed, the contour can take Name unchanged. Without management all three keep
    // what they were given.
    const Case cases[] = {
        {true, "Name", "Name_2", "Name"},
        {true, "", "_2", ""},
        {false, "Name", "Name", "Name"},
        {false, "", "", ""},
    };
    for (const Case& c : cases) {
        CqvDatabase db(c.managed);
        auto* a = new CqvLocator;
        auto* b = new CqvLocator;
        auto* third = new CqvHotSpot;
        a->SetName(c.name);
        b->SetName(c.name);
        third->SetName(c.name);
        const std::int32_t first = db.AddLocator(a, false);
        // Inserting under a given id goes through the same name handling as adding.
        db.InsertLocator(b, Id(5, 9), false);
        EXPECT_EQ(a->GetName(), CqvString(c.name));
        EXPECT_EQ(b->GetName(), CqvString(c.second));
        delete db.RemoveLocator(first, false);
        // Names are unique over every kind.
        db.AddContour(third, false);
        EXPECT_EQ(third->GetName(), CqvString(c.third)) << c.managed << " '" << c.name << "'";
        // The name is on record because the contour now holds it; an unmanaged database records
        // none.
        EXPECT_EQ(db.GetNameServer().Contains(c.name), c.managed);
    }
}

TEST(Database, Rename) {
    CqvDatabase db(true);
    auto* a = new CqvCameraDevice;
    auto* b = new CqvCameraDevice;
    a->SetName("Canon");
    b->SetName("Nikon");
    const std::int32_t ia = db.AddCameraDevice(a, false);
    const std::int32_t ib = db.AddCameraDevice(b, false);
    // Canon is held by the first device, so the second becomes Canon_2, and its former name Nikon
    // is released.
    db.RenameCameraDevice(ib, "Canon");
    EXPECT_EQ(b->GetName(), CqvString("Canon_2"));
    EXPECT_FALSE(db.GetNameServer().Contains("Nikon"));
    // Canon_2 is a name of its own and does not keep Canon reserved once the first device gives it
    // up.
    db.RenameCameraDevice(ia, "Leica");
    EXPECT_FALSE(db.GetNameServer().Contains("Canon"));
    // No device has this id, so the new name must not be recorded either.
    db.RenameCameraDevice(Id(3, 99), "Nikon");
    EXPECT_FALSE(db.GetNameServer().Contains("Nikon"));
    EXPECT_FALSE(db.IsModified());
}

TEST(Database, RemoveAllDeletesWhatItOwns) {
    int deaths = 0;
    int keptDeaths = 0;
    auto* kept = new Counted<CqvEntity>(keptDeaths, "Grid");
    // Entities with this flag off survive RemoveAll. The two kept ones have their own death
    // counter, so a wrong deletion cannot be lost among the expected ones.
    kept->SetFlag(CqvEntity::kRemovedWhenEmptied, false);
    auto* keptToo = new Counted<CqvEntity>(keptDeaths, "Axes");
    keptToo->SetFlag(CqvEntity::kRemovedWhenEmptied, false);
    // Its address gives the handler setters something other than null, so the null checks after
    // RemoveAll have a meaning.
    char handlerStandIn = 0;
    {
        // The inner scope ends the database's life before the kept entities are checked for the
        // last time.
        CqvDatabase db(true);
        db.InsertEntity(kept, Id(4, 7), false);
        // The smaller id is inserted after the larger, so the later check on the counter depends
        // on the largest kept id and not on the last one inserted.
        db.InsertEntity(keptToo, Id(4, 3), false);
        db.InsertEntity(new Counted<CqvEntity>(deaths, "Mesh"), Id(4, 12), false);
        db.AddShot(new Counted<CqvShot>(deaths, "Shot"), false);
        db.AddShot(new Counted<CqvShot>(deaths, "Shot"), false);
        db.AddStitch(new Counted<CqvStitch>(deaths), false);
        db.AddCameraDevice(new Counted<CqvCameraDevice>(deaths), false);
        const std::int32_t locator = db.AddLocator(new Counted<CqvLocator>(deaths), false);
        db.AddMonoCalibrationManip(new Counted<CqvMonoCalibrationManip>(deaths), false);
        db.AddContour(new Counted<CqvHotSpot>(deaths), false);
        db.AddGeometricConstraint(new Counted<CqvGeometricConstraint>(deaths), false);
        db.AddMarker(CqvMarker(1.0, 2.0), 4, 0, Id(1, 1), locator);

        // One kept and one removable element are selected, because RemoveAll has to clear the
        // selection of both.
        db.Select(Id(4, 7));
        db.AddToSelection(Id(1, 2));
        db.SetFrameRange(2, 9);
        db.SetCurrentFrame(4);
        db.SetCreateShotHandler(reinterpret_cast<CqvCreateShotHandler*>(&handlerStandIn));
        db.SetShotLoadedHandler(reinterpret_cast<CqvShotLoadedHandler*>(&handlerStandIn));
        db.SetDisplayMessageHandler(reinterpret_cast<CqvDisplayMessageHandler*>(&handlerStandIn));
        db.SetChangedOnLoad(true);
        db.GetPanoweldRenderParams().SetPanoramaFormat(3);
        ASSERT_TRUE(db.IsModified());

        db.RemoveAll();
        // Nine counted elements were handed over: one entity, two shots, and one each of the six
        // other kinds.
        EXPECT_EQ(deaths, 9);
        EXPECT_EQ(keptDeaths, 0);
        EXPECT_FALSE(db.IsModified());
        EXPECT_FALSE(db.IsChangedOnLoad());
        EXPECT_EQ(db.GetCreateShotHandler(), nullptr);
        EXPECT_EQ(db.GetShotLoadedHandler(), nullptr);
        EXPECT_EQ(db.GetDisplayMessageHandler(), nullptr);
        EXPECT_EQ(db.GetShotIterator().GetCount(), 0);
        EXPECT_EQ(db.GetEntityIterator().GetCount(), 2);
        EXPECT_EQ(db.GetEntity(Id(4, 7)), kept);
        EXPECT_EQ(db.GetMarkerDatabase().GetCount(), 0);
        // Compared with a newly made parameter set, so the test does not depend on what the
        // default format is.
        EXPECT_EQ(db.GetPanoweldRenderParams().GetPanoramaFormat(),
                  CqvPanoweldRenderParams().GetPanoramaFormat());
        EXPECT_EQ(db.GetActiveSelectionKind(), 0);
        EXPECT_FALSE(db.HasSelection(4));
        EXPECT_FALSE(db.HasSelection(1));
        // The entity stays, but its selected flag must fall together with the queue that held it.
        EXPECT_FALSE(kept->IsSelected());
        EXPECT_EQ(db.GetFrameRange(), std::make_pair(0, 0));
        EXPECT_EQ(db.GetCurrentFrame(), 0);

        // The kept entities keep their names; the removed names are free.
        EXPECT_TRUE(db.GetNameServer().Contains("Grid"));
        EXPECT_FALSE(db.GetNameServer().Contains("Shot"));
        EXPECT_FALSE(db.GetNameServer().Contains("Mesh"));
        auto* grid = new CqvEntity;
        grid->SetName("Grid");
        // The counter continues after the kept 7. The removed entity with counter 12 no longer
        // counts, or the id would end in 13.
        EXPECT_EQ(db.AddEntity(grid, false), Id(4, 8)) << "after the largest kept entity";
        EXPECT_EQ(grid->GetName(), CqvString("Grid_2"));
        // No shot or locator is ever kept, so their counters start again at 1.
        EXPECT_EQ(db.AddShot(new CqvShot, false), Id(1, 1));
        EXPECT_EQ(db.AddLocator(new CqvLocator, false), Id(5, 1));

        // Emptying again leaves no entity counter from the removed ones.
        db.RemoveAll();
        // The entity added as 8 has gone with this second emptying, so 8 is given out once more
        // after the kept 7.
        EXPECT_EQ(db.AddEntity(new CqvEntity, false), Id(4, 8));
    }
    EXPECT_EQ(keptDeaths, 0) << "the destructor drops kept entities without deleting them";
    // The database has let go of the two kept entities, so deleting them falls to the test.
    delete kept;
    delete keptToo;
    EXPECT_EQ(keptDeaths, 2);
}

TEST(Database, AddMarkerMovesTheLocatorCounter) {
    CqvDatabase db(true);
    db.AddMarker(CqvMarker(3.0, 4.0), 4, 0, Id(1, 1), Id(5, 20));
    // The marker for locator 20 has already moved the counter, and the lower 6 must not move it
    // back: the next locator gets 21 although no locator was added before.
    db.AddMarker(CqvMarker(5.0, 6.0), 4, 0, Id(1, 1), Id(5, 6));
    EXPECT_EQ(db.GetMarkerDatabase().GetCount(), 2);
    EXPECT_EQ(db.AddLocator(new CqvLocator, false), Id(5, 21));
}

TEST(Database, CreateEntity) {
    CqvDatabase db(true);
    // Without a factory there is nothing to create the entity, and the call returns null.
    EXPECT_EQ(db.CreateEntity(nullptr, 0), nullptr);
    CqvDatabase* seen = nullptr;
    int seenOffset = 0;
    // The factory gets the calling database and the offset unchanged. A null from it, as for the
    // offset -1 below, is passed on to the caller.
    db.SetEntityFactory([&](CxmlElement*, CqvDatabase* database, int idOffset) -> CqvEntity* {
        seen = database;
        seenOffset = idOffset;
        return idOffset < 0 ? nullptr : new CqvEntity;
    });
    // The caller owns the entity that is made, so it is held here and deleted with the pointer.
    std::unique_ptr<CqvEntity> made(db.CreateEntity(nullptr, 40));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(seen, &db);
    EXPECT_EQ(seenOffset, 40);
    EXPECT_EQ(db.CreateEntity(nullptr, -1), nullptr);
}

} // namespace
