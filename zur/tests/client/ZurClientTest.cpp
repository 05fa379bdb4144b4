// A client of libCPlx.so: it sees only the public header and reaches every
// object through the virtual operations of the objects the manager gives.
#include "zur/tests/ZurClientHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

using namespace AvZur;

namespace {

// Allocations of the whole process counted down to a refusal: 0 refuses the
// next one, -1 refuses none.
long g_allocationsLeft = -1;

// Answers whether the current allocation must fail, and moves the countdown. Starting from 2, the
// first two calls answer false and leave 1 and then 0; the third answers true and leaves -1. The
// countdown therefore switches itself off after a single refusal, and the allocations that follow,
// such as those for throwing an exception or recording a warning, succeed again.
bool RefuseAllocation()
{
    // A negative counter has to return before the decrement below. Otherwise each ordinary
    // allocation of the test program would move it further down, and -1 would no longer be a
    // stable "off".
    if (g_allocationsLeft < 0)
        return false;
    return g_allocationsLeft-- == 0;
}

} // namespace

void* operator new(std::size_t size)
{
    // A request for zero bytes becomes a request for one, because malloc(0) may return null, and
    // that would be taken for a failure although new must give a valid pointer for size zero. A
    // refused allocation and a real shortage of memory end in the same exception, so the code
    // under test cannot tell them apart.
    void* memory = RefuseAllocation() ? nullptr : std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

// The nothrow form must count down too, or allocations made through it would escape the test. It
// reports a refusal as null; an exception leaving this noexcept function would end the process.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return RefuseAllocation() ? nullptr : std::malloc(size ? size : 1);
}

// The pair of the replaced allocation above (the sanitizers see malloc and
// free); the compiler cannot tell that they belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
// Since C++14 the compiler may call the sized form instead of the plain one. Both have to be
// replaced, so that memory from malloc goes back through free whichever is chosen.
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

// Records each warning together with the manager that came with it, and answers true to every
// call, so that the library is not told to stop.
class CFeedback final : public CPlxFeedback {
public:
    bool warning(CPlxMgr* manager, const char* text) override
    {
        // Both vectors grow in the same call, so managers[i] belongs to warnings[i]. The pointer
        // is null when the factory warns before there is a manager, and the tests check that
        // difference.
        managers.push_back(manager);
        warnings.emplace_back(text);
        return true;
    }
    bool progress(CPlxMgr*, int, int) override { return true; }

    std::vector<CPlxMgr*> managers;
    std::vector<std::string> warnings;
};

// Ends a manager with Release() in place of delete. A unique_ptr does not call its deleter for a
// null pointer, so the null that the factory gives a refused client can be held in a Manager as
// well.
struct Released {
    void operator()(CPlxMgr* manager) const { manager->Release(); }
};
using Manager = std::unique_ptr<CPlxMgr, Released>;

// The manager is given the address of the feedback, so the feedback must outlive it. The tests
// declare the feedback first for that reason: locals are destroyed in reverse order, and the
// manager is released while the feedback still exists. The default of 2 is the version that
// getZURVersion reports.
Manager Create(CFeedback& feedback, int version = 2) { return Manager(CPlxMgrHolder::Create(version, &feedback)); }

TEST(ZurClientFactory, ClientVersions)
{
    // Refusal does not follow the order of the numbers. Version 2 is served, 3 and above are too
    // new and 1 is too old, yet 0 and -5 are served like 2. A change of the version test to a
    // plain "less than" would break the rows for 0 and -5.
    const struct {
        int version;
        const char* warning; // null: a manager is made
    } cases[] = {
        {2, nullptr},
        {0, nullptr},
        {-5, nullptr},
        {3, "Client is newer than Zur Library!"},
        {1000, "Client is newer than Zur Library!"},
        {1, "Client is obsolete for this Zur Library!"},
    };
    for (const auto& c : cases) {
        CFeedback feedback;
        Manager manager = Create(feedback, c.version);
        if (!c.warning) {
            // The assertion is fatal because the lines after it call into the manager; a null
            // pointer there would crash the test program instead of failing one test.
            ASSERT_NE(manager, nullptr) << c.version;
            EXPECT_TRUE(feedback.warnings.empty()) << c.version;
            // The version read back belongs to the format the library writes about itself, not to
            // the client: it is 4.3 for each accepted client version in the table.
            int major = 0, minor = 0;
            EXPECT_TRUE(manager->GetFileVersion(&major, &minor));
            EXPECT_EQ(major, 4);
            EXPECT_EQ(minor, 3);
        } else {
            EXPECT_EQ(manager, nullptr) << c.version;
            ASSERT_EQ(feedback.warnings.size(), 1u) << c.version;
            EXPECT_EQ(feedback.warnings[0], c.warning);
            // The warning is raised although no manager exists, so the feedback receives null for
            // it. A client's feedback must not use the manager pointer unchecked.
            EXPECT_EQ(feedback.managers[0], nullptr);
        }
    }
    // Without a feedback a refused client is simply not served.
    EXPECT_EQ(CPlxMgrHolder::Create(3, nullptr), nullptr);
    EXPECT_EQ(CPlxMgrHolder::Create(1, nullptr), nullptr);
}

// Whichever allocation of the manager's construction fails, the factory
// answers null (with a warning when the failure was an exception) and leaks
// nothing; once enough memory is there, a whole manager comes back.
TEST(ZurClientFactory, FailedAllocationsGiveNull)
{
    // Each round refuses a later allocation: round 0 the first, round 1 the second, and so on,
    // until a round gives back a manager. The bound of 1000 ends the loop if that does not happen,
    // and the check of made after the loop then fails.
    bool made = false;
    for (long refused = 0; refused < 1000 && !made; ++refused) {
        CFeedback feedback;
        // Room for the entries is made before the countdown starts. The vectors then need no
        // memory of their own while the factory runs, so the number in refused counts the
        // allocations of the factory and not those of the recording.
        feedback.warnings.reserve(4);
        feedback.managers.reserve(4);
        g_allocationsLeft = refused;
        CPlxMgr* manager = CPlxMgrHolder::Create(2, &feedback);
        // Switched off right after the call, before anything else allocates. In a round that
        // succeeds the counter can still stand at 0 or above, and it would then refuse an
        // allocation of the test itself or of googletest.
        g_allocationsLeft = -1;
        if (manager) {
            made = true;
            // Reaching a list and counting it shows that the manager that came back is usable and
            // not just a pointer to a half-built object.
            EXPECT_EQ(manager->GetPoints()->GetCount(), 0);
            manager->Release();
        } else if (refused == 0) {
            // A refusal of the very first allocation must give null in silence. From the second
            // allocation on, exactly one warning is expected, which is the difference between a
            // null from a nothrow allocation and an exception that was caught.
            EXPECT_TRUE(feedback.warnings.empty());
        } else {
            EXPECT_EQ(feedback.warnings.size(), 1u) << refused;
            // Compares with a vector of the same length filled with null. With one warning
            // recorded this means a single null: the factory must not hand out the manager whose
            // construction failed.
            EXPECT_EQ(feedback.managers, std::vector<CPlxMgr*>(feedback.managers.size(), nullptr));
        }
    }
    EXPECT_TRUE(made);
}

TEST(ZurClientFactory, ExportsAndFileTypes)
{
    EXPECT_EQ(CPlxMgr::getZURVersion(), 2);
    EXPECT_EQ(CPlxMgr::getExtendedZurVersion(), 2);
    const CPlxFileType* const* list = CPlxMgr::getFileTypeList();
    ASSERT_NE(list, nullptr);
    // The second call must return the same address, so the table is not built anew for each
    // caller, and a client has nothing to free.
    EXPECT_EQ(list, CPlxMgr::getFileTypeList());
    ASSERT_NE(list[0], nullptr);
    ASSERT_NE(list[1], nullptr);
    // The list carries no count. A null entry after the two types marks its end, and a client
    // walks it until it meets that entry.
    EXPECT_EQ(list[2], nullptr);
    const char* extensions[] = {".zur", ".opt"};
    const char* labels[] = {"Art*lantis (.zur)", "Art*lantis (.opt)"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(list[i]->extension, extensions[i]);
        // Exactly four characters are taken from each field. The comparison therefore does not
        // depend on a terminating zero after them.
        EXPECT_EQ(std::string(list[i]->fileType, 4), "TEXT");
        EXPECT_EQ(std::string(list[i]->creator, 4), "ZUR2");
        EXPECT_EQ(list[i]->value, 6);
        EXPECT_STREQ(list[i]->label, labels[i]);
    }
}

TEST(ZurClientFactory, ClientInterfaceAndFileVersion)
{
    CFeedback feedback;
    Manager manager = Create(feedback);
    // The manager already exists here, so the warning about a client that is too new carries its
    // pointer, unlike the same warning from the factory, which carries null.
    EXPECT_EQ(manager->QueryClientInterface(3), nullptr);
    ASSERT_EQ(feedback.warnings.size(), 1u);
    EXPECT_EQ(feedback.warnings[0], "Client is newer than Zur Library!");
    EXPECT_EQ(feedback.managers[0], manager.get());
    CPlxClientInterface* client = manager->QueryClientInterface(2);
    ASSERT_NE(client, nullptr);
    // Version 1, which the factory refuses as obsolete, is accepted here and gets the same
    // interface object as version 2. Asking again does not create a second one.
    EXPECT_EQ(manager->QueryClientInterface(1), client);
    EXPECT_EQ(client->GetSequences(), client->GetSequences());
    // Each of the two result pointers may be null on its own. The call still answers true and
    // fills in the one that was given.
    EXPECT_TRUE(manager->GetFileVersion(nullptr, nullptr));
    int minor = 0;
    EXPECT_TRUE(manager->GetFileVersion(nullptr, &minor));
    EXPECT_EQ(minor, 3);
}

// Every list a client reaches: empty at first, appending, inserting at the
// front, refusing bad indices with the list's warnings, removing the last.
template <class T>
void ExerciseList(CPlxObjectList<T>* list, CFeedback& feedback, bool warns, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_NE(list, nullptr);
    // The list must be empty on entry, so the callers pass lists to which nothing was added
    // before. The function leaves them empty again, as its last check shows.
    EXPECT_EQ(list->GetCount(), 0);
    // An index of -1 appends and 0 inserts at the front. The second call therefore pushes the
    // first object from position 0 to 1, and the pointers already handed out still name the same
    // objects after the move.
    T* first = list->newZurObject(-1);
    T* front = list->newZurObject(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->getZurObject(0), front);
    EXPECT_EQ(list->getZurObject(1), first);
    // Cleared so that the comparison below sees the warnings of the three refused calls and
    // nothing from the calls before them.
    feedback.warnings.clear();
    // With two objects held, 3 lies beyond the end for an insertion, and 2 is one past the last
    // object for a lookup. -2 is refused too: of the negative numbers, -1 is the one these tests
    // use with a meaning. Each refused call answers null, and in a list that warns it adds one
    // message, in call order.
    EXPECT_EQ(list->newZurObject(3), nullptr);
    EXPECT_EQ(list->getZurObject(2), nullptr);
    EXPECT_EQ(list->getZurObject(-2), nullptr);
    if (warns)
        EXPECT_EQ(feedback.warnings, (std::vector<std::string>{"newZurObject: Bad index value",
                                                                "getZurObject: Bad index value",
                                                                "getZurObject: Bad index value"}));
    else
        EXPECT_TRUE(feedback.warnings.empty());
    // For a removal -1 means the last object. That is first, which moved to position 1, so front
    // must be left at position 0.
    list->removeObject(-1);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->getZurObject(0), front);
    list->removeObject(0);
    EXPECT_EQ(list->GetCount(), 0);
}

TEST(ZurClientLists, EveryListThroughItsInterface)
{
    CFeedback feedback;
    Manager manager = Create(feedback);
    CPlxClientInterface& client = *manager->QueryClientInterface(2);
    ExerciseList(manager->GetViews(), feedback, true, "views");
    ExerciseList(manager->GetPolygons(), feedback, true, "polygons");
    ExerciseList(manager->GetPoints(), feedback, true, "points");
    ExerciseList(manager->GetMaterials(), feedback, true, "materials");
    ExerciseList(manager->GetLights(), feedback, true, "lights");
    ExerciseList(client.GetPanoramas(), feedback, true, "panoramas");
    ExerciseList(client.GetVRPanoramaLinks(), feedback, true, "links");
    ExerciseList(client.GetSequences(), feedback, true, "sequences");
    ExerciseList(client.GetViewObjects(), feedback, true, "view objects");
    ExerciseList(client.GetBillboards(), feedback, true, "billboards");
    ExerciseList(client.GetParallelViews(), feedback, true, "parallel views");

    // ExerciseList emptied the list of sequences above, so a new sequence has to be made before
    // its inner lists can be reached; the billboard below is made for the same reason. The lists
    // inside an object refuse bad indices as the outer ones do, but without a warning, hence the
    // false.
    CAnimationSequence& sequence = *client.GetSequences()->newZurObject(-1);
    ExerciseList(sequence.getPathPoints(), feedback, false, "path points");
    ExerciseList(sequence.getKeys(), feedback, false, "keys");
    CPlxBillboard& billboard = *client.GetBillboards()->newZurObject(-1);
    ExerciseList(billboard.GetInfo()->GetNames(), feedback, false, "billboard names");
    ExerciseList(billboard.GetFaces(), feedback, false, "billboard faces");
}

// The database objects of a scene through their own interfaces: materials,
// polygons with their point indices and holes, points and lights.
TEST(ZurClientLists, DatabaseObjectsThroughTheirInterfaces)
{
    CFeedback feedback;
    Manager manager = Create(feedback);
    CPlxProperty& material = *manager->GetMaterials()->newZurObject(-1);
    // Materials are numbered from 0 in their default names, while the first light further down is
    // "Light 1". A client that relies on these names has to know both ways of counting.
    EXPECT_STREQ(material.getName(), "Material #0");
    material.setName("Brick");
    EXPECT_STREQ(material.getName(), "Brick");
    // A value out of range is not refused but brought back into it: 1.5 becomes 1.0, and the false
    // tells the caller that the stored value is not the one given. The light's power below behaves
    // the same way, 6000 becoming 5000.
    EXPECT_FALSE(material.setValue1(1.5));
    EXPECT_DOUBLE_EQ(material.getValue1(), 1.0);

    *manager->GetPoints()->newZurObject(-1) = Vector3D{1, 2, 3};
    EXPECT_EQ(manager->GetPoints()->getZurObject(0)->z, 3);

    CPlxPolygon& polygon = *manager->GetPolygons()->newZurObject(-1);
    // One material exists, so index 0 is valid and silent while index 1 names nothing. The warning
    // does not stop the assignment: the polygon keeps 1, which lets a client set the index first
    // and add the material later.
    polygon.setPropertyIndex(0);
    EXPECT_TRUE(feedback.warnings.empty());
    polygon.setPropertyIndex(1);
    EXPECT_EQ(feedback.warnings,
              std::vector<std::string>{"You are assigning a property that does not exist to a polygon."});
    EXPECT_EQ(polygon.getPropertyIndex(), 1);
    polygon.setSmoothed(true);
    EXPECT_TRUE(polygon.isSmoothed());
    // The contour holds the indices 0, 1 and 2. Each new entry is returned as a pointer to an int,
    // through which the value is stored. Removing position 0 closes the gap, so position 0 then
    // reads 1.
    CIndexList& contour = *polygon.getPointIndices();
    for (int i = 0; i < 3; ++i)
        *contour.newZurObject(-1) = i;
    EXPECT_EQ(contour.getCount(), 3);
    EXPECT_EQ(*contour.getZurObject(2), 2);
    contour.removeObject(0);
    EXPECT_EQ(*contour.getZurObject(0), 1);
    // A hole has its own list of point indices, separate from the contour's. The value is written
    // through the reference and read back along the whole path from the polygon, which shows that
    // the list returns the stored hole and not a copy.
    CPlxHole& hole = *polygon.getHoles()->newZurObject(-1);
    *hole.getPointIndices()->newZurObject(-1) = 7;
    EXPECT_EQ(polygon.getHoles()->getCount(), 1);
    EXPECT_EQ(*polygon.getHoles()->getZurObject(0)->getPointIndices()->getZurObject(0), 7);

    CLight& light = *manager->GetLights()->newZurObject(-1);
    EXPECT_STREQ(light.getName(), "Light 1");
    EXPECT_EQ(light.getColour()->bytes[1], 127);
    EXPECT_FALSE(light.setPower(6000));
    EXPECT_DOUBLE_EQ(light.getPower(), 5000);
    light.setName("L1");
    EXPECT_STREQ(manager->GetLights()->getZurObject(0)->getName(), "L1");
}

// One row of the table of defaults: a label for the failure message, a way to read a value and the
// number it must have.
struct DefaultCase {
    const char* what;
    // Returns a double so that flags, integers, colour bytes and lengths share one table. A flag
    // reads as 0 or 1, and a text is turned into a number by its length or by a comparison that
    // must give 1.
    std::function<double(CPlxMgr&, CPlxClientInterface&)> get;
    double expected;
};

// The defaults of every settings object and every element kind.
TEST(ZurClientDefaults, EveryObject)
{
    CFeedback feedback;
    Manager manager = Create(feedback);
    CPlxClientInterface& client = *manager->QueryClientInterface(2);
    // The elements below are made before the table because its lambdas capture them by reference.
    // One of each kind is made, and nothing is set on any of them, so the rows read what
    // construction alone gave them.
    CCamera& view = *manager->GetViews()->newZurObject(-1);
    CParallelView& parallel = *client.GetParallelViews()->newZurObject(-1);
    CAnimationSequence& sequence = *client.GetSequences()->newZurObject(-1);
    CAnimationKey& key = *sequence.getKeys()->newZurObject(-1);
    CPlxViewObject& viewObject = *client.GetViewObjects()->newZurObject(-1);
    CPlxPanorama& panorama = *client.GetPanoramas()->newZurObject(-1);
    CPlxVRPanoLink& link = *client.GetVRPanoramaLinks()->newZurObject(-1);
    CPlxBillboard& billboard = *client.GetBillboards()->newZurObject(-1);
    CPlxLocalizedName& name = *billboard.GetInfo()->GetNames()->newZurObject(-1);
    CPlxBillboardFace& face = *billboard.GetFaces()->newZurObject(-1);
    Vector3D& pathPoint = *sequence.getPathPoints()->newZurObject(-1);
    // Filled with 9 and not with 0, as is the pair after it. The link getters receive them as
    // places for their result, and the expected value is 0; a getter that handed them back
    // untouched would read 9 and fail its row.
    Vector3D linkPoint{9, 9, 9};
    double pair[2] = {9, 9};

    auto render = [](CPlxRenderSettings* r) { return r; };
    // The rows use two kinds of lambda. Those for the settings objects capture nothing and go
    // through the manager or the client interface; those for list elements ignore both arguments
    // and use the references captured above. The same quantity can have a different default in
    // each place: getOutputType is 7 for the animation output, 6 for the panorama output and 2 for
    // the preview.
    const DefaultCase cases[] = {
        {"ambient red", [](CPlxMgr& m, auto&) { return m.GetAmbient()->getColor()->bytes[1]; }, 37},
        {"ambient byte 0", [](CPlxMgr& m, auto&) { return m.GetAmbient()->getColor()->bytes[0]; }, 0},
        {"atmosphere on", [](CPlxMgr& m, auto&) { return m.GetAtmosphere()->isOn(); }, 0},
        {"atmosphere blue", [](CPlxMgr& m, auto&) { return m.GetAtmosphere()->getColor()->bytes[3]; }, 221},
        {"atmosphere high", [](CPlxMgr& m, auto&) { return m.GetAtmosphere()->getHighDensity(); }, 0.6},
        {"atmosphere medium", [](CPlxMgr& m, auto&) { return m.GetAtmosphere()->getMediumDensity(); }, 0.6},
        {"atmosphere low", [](CPlxMgr& m, auto&) { return m.GetAtmosphere()->getLowDensity(); }, 0.6},
        {"atmosphere scale", [](CPlxMgr& m, auto&) { return m.GetAtmosphere()->getScale(); }, 2.0},
        {"atmosphere mini", [](CPlxMgr& m, auto&) { return m.GetAtmosphere()->getMini(); }, 0.0},
        {"atmosphere maxi", [](CPlxMgr& m, auto&) { return m.GetAtmosphere()->getMaxi(); }, 0.0},
        {"atmosphere noise", [](CPlxMgr& m, auto&) { return m.GetAtmosphere()->getNoise(); }, 0.0},
        {"background kind", [](CPlxMgr& m, auto&) { return m.GetBackground()->getKind(); }, 1},
        {"background red", [](CPlxMgr& m, auto&) { return m.GetBackground()->getColor()->bytes[1]; }, 255},
        {"background bottom green", [](CPlxMgr& m, auto&) { return m.GetBackground()->getBottomColor()->bytes[2]; }, 100},
        {"background gradient x", [](CPlxMgr& m, auto&) { return m.GetBackground()->getGradientVector()->x; }, 1.296153},
        {"background power", [](CPlxMgr& m, auto&) { return m.GetBackground()->getLinePower(); }, 1.0},
        {"background url", [](CPlxMgr& m, auto&) { return std::strlen(m.GetBackground()->getUrl()); }, 0},
        {"background origin", [](CPlxMgr& m, auto&) { return m.GetBackground()->get3DPictureOrigin(); }, 0.0},
        {"heliodon active", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->isActive(); }, 0},
        {"heliodon day", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->getTime()->GetDay(); }, 1},
        {"heliodon month", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->getTime()->GetMonth(); }, 1},
        {"heliodon hour", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->getTime()->GetHour(); }, 10},
        {"heliodon minute", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->getTime()->GetMinute(); }, 0},
        {"heliodon latitude", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->getPlace()->getLatitude(); }, 0},
        {"heliodon daylight", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->getPlace()->getDaylight(); }, 0},
        {"heliodon sunshine", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->getSunshine(); }, 0.5},
        {"heliodon north", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->getNorthAngle(); }, 0.0},
        {"heliodon shadow", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->hasShadow(); }, 0},
        {"heliodon shadow power", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->getShadowPower(); }, 0.8},
        {"heliodon gi", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->hasGlobalIllumination(); }, 0},
        {"heliodon gi power", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->getGlobalIlluminationPower(); }, 0.5},
        {"heliodon gi quality", [](auto&, CPlxClientInterface& c) { return c.GetHeliodon()->getGlobalIlluminationQuality(); }, 0},
        {"sun study width", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getRenderSettings()->getWidth(); }, 320},
        {"sun study height", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getRenderSettings()->getHeight(); }, 200},
        {"sun study type", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getRenderSettings()->getOutputType(); }, 7},
        {"sun study frame rate", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getCompressionSettings()->getFrameRate(); }, 25.0},
        {"sun study key frames", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getCompressionSettings()->getKeyFrameRate(); }, 10},
        {"sun study temporal", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getCompressionSettings()->getTemporalQuality(); }, 512},
        {"sun study spatial", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getCompressionSettings()->getSpatialQuality(); }, 512},
        {"sun study codec", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getCompressionSettings()->getCodec(); }, 0x72617720},
        {"sun study frequency type", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getFrequencyType(); }, 1},
        {"sun study frequency unit", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getFrequencyUnit(); }, 1},
        {"sun study frequency value", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getFrequencyValue(); }, 0},
        {"sun study duration", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getMovieDuration(); }, 15.0},
        {"sun study start hour", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getStartTime()->GetHour(); }, 10},
        {"sun study end day", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getEndTime()->GetDay(); }, 31},
        {"sun study end month", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getEndTime()->GetMonth(); }, 12},
        {"sun study end hour", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->getEndTime()->GetHour(); }, 15},
        {"sun study all range", [](auto&, CPlxClientInterface& c) { return c.GetSunStudyOutput()->isAllRange(); }, 0},
        {"preview width", [](auto&, CPlxClientInterface& c) { return c.GetPreview()->getWidth(); }, 320},
        {"preview height", [](auto&, CPlxClientInterface& c) { return c.GetPreview()->getHeight(); }, 240},
        {"preview reflections", [](auto&, CPlxClientInterface& c) { return c.GetPreview()->getNbReflection(); }, 2},
        {"preview refractions", [](auto&, CPlxClientInterface& c) { return c.GetPreview()->getNbRefraction(); }, 6},
        {"preview type", [](auto&, CPlxClientInterface& c) { return c.GetPreview()->getOutputType(); }, 2},
        {"preview antialias", [](auto&, CPlxClientInterface& c) { return c.GetPreview()->getAntialias(); }, 0},
        {"preview raytracing", [](auto&, CPlxClientInterface& c) { return c.GetPreview()->getRaytracing(); }, 0},
        {"preview render all", [](auto&, CPlxClientInterface& c) { return c.GetPreview()->getRenderAll(); }, 0},
        {"preview last", [](auto&, CPlxClientInterface& c) { return c.GetPreview()->getRenderLast(); }, 0},
        {"image width", [](auto&, CPlxClientInterface& c) { return c.GetRenderOutput()->getRenderSettings()->getWidth(); }, 384},
        {"image height", [](auto&, CPlxClientInterface& c) { return c.GetRenderOutput()->getRenderSettings()->getHeight(); }, 288},
        {"image type", [](auto&, CPlxClientInterface& c) { return c.GetRenderOutput()->getRenderSettings()->getOutputType(); }, 2},
        {"image frame rate", [](auto&, CPlxClientInterface& c) { return c.GetRenderOutput()->getCompressionSettings()->getFrameRate(); }, 0.0},
        {"image key frames", [](auto&, CPlxClientInterface& c) { return c.GetRenderOutput()->getCompressionSettings()->getKeyFrameRate(); }, 0},
        {"image codec", [](auto&, CPlxClientInterface& c) { return c.GetRenderOutput()->getCompressionSettings()->getCodec(); }, 0x72617720},
        {"animation width", [](auto&, CPlxClientInterface& c) { return c.GetAnimationOutput()->getRenderSettings()->getWidth(); }, 320},
        {"animation height", [](auto&, CPlxClientInterface& c) { return c.GetAnimationOutput()->getRenderSettings()->getHeight(); }, 240},
        {"animation type", [](auto&, CPlxClientInterface& c) { return c.GetAnimationOutput()->getRenderSettings()->getOutputType(); }, 7},
        {"animation temporal", [](auto&, CPlxClientInterface& c) { return c.GetAnimationOutput()->getCompressionSettings()->getTemporalQuality(); }, 512},
        {"animation frame rate", [](auto&, CPlxClientInterface& c) { return c.GetAnimationOutput()->getCompressionSettings()->getFrameRate(); }, 25.0},
        {"animation key frames", [](auto&, CPlxClientInterface& c) { return c.GetAnimationOutput()->getCompressionSettings()->getKeyFrameRate(); }, 10},
        {"animation depth", [](auto&, CPlxClientInterface& c) { return c.GetAnimationOutput()->getCompressionSettings()->getDepth(); }, 0},
        {"panorama output width", [](auto&, CPlxClientInterface& c) { return c.GetVRPanoramaOutput()->getRenderSettings()->getWidth(); }, 320},
        {"panorama output reflections", [](auto&, CPlxClientInterface& c) { return c.GetVRPanoramaOutput()->getRenderSettings()->getNbReflection(); }, 1},
        {"panorama output raytracing", [](auto&, CPlxClientInterface& c) { return c.GetVRPanoramaOutput()->getRenderSettings()->getRaytracing(); }, 1},
        {"panorama output type", [](auto&, CPlxClientInterface& c) { return c.GetVRPanoramaOutput()->getRenderSettings()->getOutputType(); }, 6},
        {"panorama output antialias", [](auto&, CPlxClientInterface& c) { return c.GetVRPanoramaOutput()->getRenderSettings()->getAntialias(); }, 2},
        {"panorama output codec", [](auto&, CPlxClientInterface& c) { return c.GetVRPanoramaOutput()->getCompressionSettings()->getCodec(); }, 0x63766964},
        {"panorama output resolution", [](auto&, CPlxClientInterface& c) { return c.GetVRPanoramaOutput()->getResolution(); }, 1},
        {"view object output width", [](auto&, CPlxClientInterface& c) { return c.GetViewObjectOutput()->getRenderSettings()->getWidth(); }, 375},
        {"view object output height", [](auto&, CPlxClientInterface& c) { return c.GetViewObjectOutput()->getRenderSettings()->getHeight(); }, 500},
        {"view object output url", [](auto&, CPlxClientInterface& c) { return std::string(c.GetViewObjectOutput()->getRenderSettings()->getURL()) == "file:///C|/ViewObject"; }, 1},
        {"parallel output width", [](auto&, CPlxClientInterface& c) { return c.GetParallelViewOutput()->getRendering()->getWidth(); }, 320},
        {"parallel output reflections", [](auto&, CPlxClientInterface& c) { return c.GetParallelViewOutput()->getRendering()->getNbReflection(); }, 1},
        {"parallel output transparency", [](auto&, CPlxClientInterface& c) { return c.GetParallelViewOutput()->getRendering()->getTransparency(); }, 1},
        {"parallel output type", [](auto&, CPlxClientInterface& c) { return c.GetParallelViewOutput()->getRendering()->getOutputType(); }, 6},
        {"parallel output antialias", [](auto&, CPlxClientInterface& c) { return c.GetParallelViewOutput()->getRendering()->getAntialias(); }, 2},
        {"parallel output codec", [](auto&, CPlxClientInterface& c) { return c.GetParallelViewOutput()->getCompression()->getCodec(); }, 0x63766964},
        {"parallel output scale on", [](auto&, CPlxClientInterface& c) { return c.GetParallelViewOutput()->getScaleOn(); }, 1},
        {"parallel output scale", [](auto&, CPlxClientInterface& c) { return c.GetParallelViewOutput()->getScale(); }, 100},
        {"parallel output resolution", [](auto&, CPlxClientInterface& c) { return c.GetParallelViewOutput()->getResolution(); }, 72},
        {"insertion present", [](auto&, CPlxClientInterface& c) { return c.GetInsertionObject()->isPresent(); }, 0},
        {"insertion size axis", [](auto&, CPlxClientInterface& c) { return c.GetInsertionObject()->getSizeAxis(); }, 0},
        {"insertion axes shown", [](auto&, CPlxClientInterface& c) { return c.GetInsertionObject()->getAxesVisibility(); }, 0},
        {"insertion repere z", [](auto&, CPlxClientInterface& c) { return c.GetInsertionObject()->getReperePosition(3).z; }, 0},
        {"view position z", [&](auto&, auto&) { return view.getPosition()->z; }, -60},
        {"view target z", [&](auto&, auto&) { return view.getTarget()->z; }, 50},
        {"view current", [&](auto&, auto&) { return view.isCurrent(); }, 0},
        {"view second flag", [&](auto&, auto&) { return view.getSecondFlag(); }, 1},
        {"view angle", [&](auto&, auto&) { return view.getAngle(); }, 0.00001},
        {"view focal", [&](auto&, auto&) { return view.getFocal(); }, 50},
        {"view flags", [&](auto&, auto&) { return view.getCameraData()->getFlags(); }, 2},
        {"view fifth vector", [&](auto&, auto&) { return view.getCameraData()->getVector()->y; }, 0},
        {"view integer", [&](auto&, auto&) { return view.getCameraData()->getInteger(); }, 0},
        {"view value A", [&](auto&, auto&) { return view.getCameraData()->getValueA(); }, 0},
        {"parallel type", [&](auto&, auto&) { return parallel.getType(); }, 1},
        {"parallel flags", [&](auto&, auto&) { return parallel.getFlags(); }, 0},
        {"parallel size", [&](auto&, auto&) { return parallel.getSize(); }, 0},
        {"parallel name", [&](auto&, auto&) { return std::strlen(parallel.getName()); }, 0},
        {"sequence flag A", [&](auto&, auto&) { return sequence.getFlagA(); }, 0},
        {"sequence flag B", [&](auto&, auto&) { return sequence.getFlagB(); }, 1},
        {"sequence duration", [&](auto&, auto&) { return sequence.getDuration(); }, 4.0},
        {"sequence images", [&](auto&, auto&) { return sequence.getNbXImage(); }, 0},
        {"sequence flag C", [&](auto&, auto&) { return sequence.getFlagC(); }, 0},
        {"sequence value D", [&](auto&, auto&) { return sequence.getValueD(); }, 0},
        {"sequence flag E", [&](auto&, auto&) { return sequence.getFlagE(); }, 1},
        {"path point", [&](auto&, auto&) { return pathPoint.x + pathPoint.y + pathPoint.z; }, 0},
        {"key angle A", [&](auto&, auto&) { return key.getAngleA(); }, 0},
        {"key count B", [&](auto&, auto&) { return key.getCountB(); }, 0},
        {"key factor C", [&](auto&, auto&) { return key.getFactorC(); }, 0},
        {"key vector", [&](auto&, auto&) { return key.getVector()->z; }, 0},
        {"view object count A", [&](auto&, auto&) { return viewObject.getCountA(); }, 3},
        {"view object point", [&](auto&, auto&) { return viewObject.getPoint()->y; }, 50},
        {"view object length", [&](auto&, auto&) { return viewObject.getLengthD(); }, 110},
        {"view object angle A", [&](auto&, auto&) { return viewObject.getAngleA(); }, 50},
        {"view object range H", [&](auto&, auto&) { return viewObject.getRangeH(); }, 360},
        {"view object range V", [&](auto&, auto&) { return viewObject.getRangeV(); }, 180},
        {"view object count H", [&](auto&, auto&) { return viewObject.getCountH(); }, 10},
        {"view object count V", [&](auto&, auto&) { return viewObject.getCountV(); }, 10},
        {"view object value E", [&](auto&, auto&) { return viewObject.getValueE(); }, 0},
        {"view object angle H", [&](auto&, auto&) { return viewObject.getAngleH(); }, 270},
        {"view object angle V", [&](auto&, auto&) { return viewObject.getAngleV(); }, 0},
        {"view object value G", [&](auto&, auto&) { return viewObject.getValueG(); }, -90},
        {"panorama point A z", [&](auto&, auto&) { return panorama.getPointA()->z; }, -200},
        {"panorama point B z", [&](auto&, auto&) { return panorama.getPointB()->z; }, 1},
        {"panorama value L", [&](auto&, auto&) { return panorama.getValueL(); }, 35},
        {"panorama angle", [&](auto&, auto&) { return panorama.getAngleA(); }, 103.358887},
        {"panorama value P", [&](auto&, auto&) { return panorama.getValueP(); }, 0.6},
        {"panorama value Q", [&](auto&, auto&) { return panorama.getValueQ(); }, 0},
        {"panorama value R", [&](auto&, auto&) { return panorama.getValueR(); }, 0},
        {"link number A", [&](auto&, auto&) { return link.getNumberA(); }, 0},
        {"link point A", [&](auto&, auto&) { return link.getPointA(&linkPoint)->x; }, 0},
        {"link U1", [&](auto&, auto&) { return link.getU1(); }, 0},
        {"link V2", [&](auto&, auto&) { return link.getV2(); }, 0},
        {"link table B", [&](auto&, auto&) { return link.getTableB(pair, 4)[1]; }, 0},
        {"billboard property", [&](auto&, auto&) { return billboard.GetProperty(); }, 0},
        {"billboard kind", [&](auto&, auto&) { return billboard.GetInfo()->GetKind(); }, 1},
        {"billboard face count", [&](auto&, auto&) { return billboard.GetInfo()->GetFaceCount(); }, 0},
        {"billboard animate", [&](auto&, auto&) { return billboard.GetInfo()->GetAnimate(); }, 0},
        {"billboard scale", [&](auto&, auto&) { return billboard.GetInfo()->GetScale(); }, 1.0},
        {"billboard normal", [&](auto&, auto&) { return billboard.GetInfo()->GetNormal()->y; }, 1.0},
        {"billboard texture width", [&](auto&, auto&) { return billboard.GetTexture()->getWidth(); }, 0},
        {"billboard name language", [&](auto&, auto&) { return name.GetLanguage(); }, 0x656E},
        {"billboard face value", [&](auto&, auto&) { return face.GetValue(); }, 4294967295.0},
        {"billboard face point", [&](auto&, auto&) { return face.GetPoints()[8]; }, 0},
    };
    (void)render;
    // The comparison allows the tiny rounding differences of doubles and is exact for the small
    // integers and flags. It is not fatal, so one run lists every default that is wrong, each
    // under its label.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.get(*manager, client), c.expected) << c.what;
    // Default names are numbered from 0 for views, sequences and panoramas but from 1 for view
    // objects, whose name is also in another language. The texts do not fit the table of numbers
    // and are checked here.
    EXPECT_STREQ(view.getName(), "View 0");
    EXPECT_STREQ(sequence.getName(), "Sequence 0");
    EXPECT_STREQ(viewObject.getName(), "Vue objet 1");
    EXPECT_STREQ(panorama.getName(), "Panorama 0");
    EXPECT_STREQ(name.GetText(), "Billboard");
    // Neither creating one element of each kind nor reading the defaults may bother the client
    // with a warning.
    EXPECT_TRUE(feedback.warnings.empty());
}

// One row of the table of changes: an operation that sets something and another that reads it
// back.
struct ChangeCase {
    const char* what;
    std::function<void(CPlxMgr&, CPlxClientInterface&)> set;
    std::function<double(CPlxMgr&, CPlxClientInterface&)> get;
    // What the reader must give after the change, which is not always the number that was set. A
    // day of 32 reads back as 31, a frame rate of 0.5 as 1.0 and a frequency of -2.9 as -2, cut
    // towards zero. A latitude of -91 and a sequence duration of -1 are kept as given.
    double expected;
};

// One change through each kind of operation a client has, read back.
TEST(ZurClientChanges, OneChangeEach)
{
    CFeedback feedback;
    Manager manager = Create(feedback);
    CPlxClientInterface& client = *manager->QueryClientInterface(2);
    CCamera& view = *manager->GetViews()->newZurObject(-1);
    CAnimationSequence& sequence = *client.GetSequences()->newZurObject(-1);
    CPlxVRPanoLink& link = *client.GetVRPanoramaLinks()->newZurObject(-1);
    CPlxBillboard& billboard = *client.GetBillboards()->newZurObject(-1);
    // The components all differ, here and in the point below, so that a setter or getter that
    // mixed up their order would read back a different number.
    const CPlxColor grey{{0, 1, 2, 3}};
    const Vector3D point{1, 2, 3};
    const double pair[2] = {0.25, 0.75};
    double out[2] = {};
    using M = CPlxMgr;
    using C = CPlxClientInterface;
    // Some rows read through another path than the one they write. The view's second flag is
    // cleared with setSecondFlag and read from the flags of the camera data, which go from their
    // default of 2 to 0: both are views of the same bit.
    const ChangeCase cases[] = {
        {"ambient", [&](M& m, C&) { m.GetAmbient()->setColor(&grey); }, [](M& m, C&) { return m.GetAmbient()->getColor()->bytes[3]; }, 3},
        {"atmosphere on", [](M& m, C&) { m.GetAtmosphere()->setOn(true); }, [](M& m, C&) { return m.GetAtmosphere()->isOn(); }, 1},
        {"atmosphere mini", [](M& m, C&) { m.GetAtmosphere()->setMini(-3); }, [](M& m, C&) { return m.GetAtmosphere()->getMini(); }, -3},
        {"background url", [](M& m, C&) { m.GetBackground()->setUrl("sky.jpg"); }, [](M& m, C&) { return std::string(m.GetBackground()->getUrl()) == "sky.jpg"; }, 1},
        {"background gradient", [&](M& m, C&) { m.GetBackground()->setGradientVector(&point); }, [](M& m, C&) { return m.GetBackground()->getGradientVector()->z; }, 3},
        {"heliodon north", [](M&, C& c) { c.GetHeliodon()->setNorthAngle(12.5); }, [](M&, C& c) { return c.GetHeliodon()->getNorthAngle(); }, 12.5},
        {"heliodon place", [](M&, C& c) { c.GetHeliodon()->getPlace()->setLatitude(-91); }, [](M&, C& c) { return c.GetHeliodon()->getPlace()->getLatitude(); }, -91},
        {"heliodon time", [](M&, C& c) { c.GetHeliodon()->getTime()->SetDay(32); }, [](M&, C& c) { return c.GetHeliodon()->getTime()->GetDay(); }, 31},
        {"sun study frequency", [](M&, C& c) { c.GetSunStudyOutput()->setFrequencyValue(-2.9); }, [](M&, C& c) { return c.GetSunStudyOutput()->getFrequencyValue(); }, -2},
        {"sun study duration", [](M&, C& c) { c.GetSunStudyOutput()->setMovieDuration(7.5); }, [](M&, C& c) { return c.GetSunStudyOutput()->getMovieDuration(); }, 7.5},
        {"preview url", [](M&, C& c) { c.GetPreview()->setURL("out"); }, [](M&, C& c) { return std::strlen(c.GetPreview()->getURL()); }, 3},
        {"image frame rate", [](M&, C& c) { c.GetRenderOutput()->getCompressionSettings()->setFrameRate(0.5); }, [](M&, C& c) { return c.GetRenderOutput()->getCompressionSettings()->getFrameRate(); }, 1.0},
        {"animation codec", [](M&, C& c) { c.GetAnimationOutput()->getCompressionSettings()->setCodec(7); }, [](M&, C& c) { return c.GetAnimationOutput()->getCompressionSettings()->getCodec(); }, 7},
        {"panorama output resolution", [](M&, C& c) { c.GetVRPanoramaOutput()->setResolution(4); }, [](M&, C& c) { return c.GetVRPanoramaOutput()->getResolution(); }, 4},
        {"view object output type", [](M&, C& c) { c.GetViewObjectOutput()->getRenderSettings()->setOutputType(13); }, [](M&, C& c) { return c.GetViewObjectOutput()->getRenderSettings()->getOutputType(); }, 13},
        {"parallel output scale on", [](M&, C& c) { c.GetParallelViewOutput()->setScaleOn(false); }, [](M&, C& c) { return c.GetParallelViewOutput()->getScaleOn(); }, 0},
        {"insertion tool point", [](M&, C& c) { c.GetInsertionObject()->setPerpectiveToolPosition(5, {4, 5}); }, [](M&, C& c) { return c.GetInsertionObject()->getPerpectiveToolPosition(5).y; }, 5},
        {"insertion visibility", [](M&, C& c) { c.GetInsertionObject()->setModelVisibility(true); }, [](M&, C& c) { return c.GetInsertionObject()->getModelVisibility(); }, 1},
        {"view target", [&](M&, C&) { view.setTarget(&point); }, [&](M&, C&) { return view.getTarget()->y; }, 2},
        {"view second flag", [&](M&, C&) { view.setSecondFlag(false); }, [&](M&, C&) { return view.getCameraData()->getFlags(); }, 0},
        {"view value B", [&](M&, C&) { view.getCameraData()->setValueB(-4); }, [&](M&, C&) { return view.getCameraData()->getValueB(); }, -4},
        {"sequence name", [&](M&, C&) { sequence.setName("Fly"); }, [&](M&, C&) { return std::string(sequence.getName()) == "Fly"; }, 1},
        {"sequence unchecked duration", [&](M&, C&) { sequence.setDuration(-1); }, [&](M&, C&) { return sequence.getDuration(); }, -1},
        {"link table", [&](M&, C&) { link.setTableA(7, pair); }, [&](M&, C&) { return link.getTableA(out, 4)[1]; }, 0.75},
        {"billboard texture", [&](M&, C&) { billboard.GetTexture()->setWidth(2.5); }, [&](M&, C&) { return billboard.GetTexture()->getWidth(); }, 2.5},
        {"billboard info", [&](M&, C&) { billboard.GetInfo()->SetScale(3); }, [&](M&, C&) { return billboard.GetInfo()->GetScale(); }, 3},
    };
    for (const auto& c : cases) {
        // The rows run in order on one manager and their changes stay, so each row reads its own
        // value straight after setting it. A new row must not depend on a default that an earlier
        // row has changed.
        c.set(*manager, client);
        EXPECT_DOUBLE_EQ(c.get(*manager, client), c.expected) << c.what;
    }
    // This must be checked before the width is set below. It shows that the clamped values among
    // the rows, the day of 32 and the frame rate of 0.5, were corrected without a message, whereas
    // the preview's width reports its correction.
    EXPECT_TRUE(feedback.warnings.empty());
    // A clamp with a manager reaches the client's feedback.
    EXPECT_FALSE(client.GetPreview()->setWidth(-5));
    EXPECT_EQ(feedback.warnings, std::vector<std::string>{"Method setWidth has clipped a value out of range."});
    // The warning names the manager whose settings object was changed, so a client that shares one
    // feedback between managers can tell them apart.
    EXPECT_EQ(feedback.managers.back(), manager.get());
}

TEST(ZurClientFiles, ReadingAndWritingFailCleanlyWithoutAFile)
{
    CFeedback feedback;
    Manager manager = Create(feedback);
    EXPECT_FALSE(CPlxMgr::checkFormat(nullptr, nullptr, 0));
    // The two failures have different codes, 1 for reading and 2 for writing, so a caller must not
    // test for one value or treat the results as booleans.
    EXPECT_EQ(manager->Read(nullptr), 1);
    EXPECT_EQ(manager->Write(nullptr), 2);
    // One warning each for the failed read and the failed write. The format check is a static
    // function that is given no feedback, so its refusal of a null stream shows only in the
    // result.
    EXPECT_EQ(feedback.warnings.size(), 2u);
}

// Each kind of object a client can reach ends with the reserved slots: a
// client built for a later library that calls one ends here, with the
// message and a failure code.
TEST(ZurClientReservedDeathTest, EveryObjectKindEndsTheProcess)
{
    CFeedback feedback;
    Manager manager = Create(feedback);
    CPlxClientInterface& client = *manager->QueryClientInterface(2);
    // The sequence and the billboard are made once, in the parent process, because several entries
    // reach inner objects through them. The other elements are made inside the entries that need
    // them.
    CAnimationSequence& sequence = *client.GetSequences()->newZurObject(-1);
    CPlxBillboard& billboard = *client.GetBillboards()->newZurObject(-1);
    // The calls are stored and not made here, since the first one would end the test program. They
    // capture the manager and the references by reference, so the table must not outlive this
    // test.
    const std::vector<std::pair<const char*, std::function<void()>>> slots = {
        {"manager", [&] { manager->reserved1(); }},
        {"client interface", [&] { client.reserved2(); }},
        {"ambient", [&] { manager->GetAmbient()->reserved3(); }},
        {"atmosphere", [&] { manager->GetAtmosphere()->reserved1(); }},
        {"background", [&] { manager->GetBackground()->reserved1(); }},
        {"view list", [&] { manager->GetViews()->reserved1(); }},
        {"view", [&] { manager->GetViews()->newZurObject(-1)->reserved1(); }},
        {"camera data", [&] { manager->GetViews()->newZurObject(-1)->getCameraData()->reserved3(); }},
        {"parallel view", [&] { client.GetParallelViews()->newZurObject(-1)->reserved1(); }},
        {"sequence", [&] { sequence.reserved1(); }},
        {"path points", [&] { sequence.getPathPoints()->reserved2(); }},
        {"key", [&] { sequence.getKeys()->newZurObject(-1)->reserved1(); }},
        {"heliodon", [&] { client.GetHeliodon()->reserved1(); }},
        {"date and time", [&] { client.GetHeliodon()->getTime()->reserved1(); }},
        {"place", [&] { client.GetHeliodon()->getPlace()->reserved1(); }},
        {"sun study", [&] { client.GetSunStudyOutput()->reserved1(); }},
        {"render settings", [&] { client.GetPreview()->reserved1(); }},
        {"compression", [&] { client.GetRenderOutput()->getCompressionSettings()->reserved1(); }},
        {"output settings", [&] { client.GetAnimationOutput()->reserved1(); }},
        {"panorama settings", [&] { client.GetVRPanoramaOutput()->reserved1(); }},
        {"parallel settings", [&] { client.GetParallelViewOutput()->reserved1(); }},
        {"insertion object", [&] { client.GetInsertionObject()->reserved1(); }},
        {"view object", [&] { client.GetViewObjects()->newZurObject(-1)->reserved1(); }},
        {"panorama", [&] { client.GetPanoramas()->newZurObject(-1)->reserved1(); }},
        {"link", [&] { client.GetVRPanoramaLinks()->newZurObject(-1)->reserved1(); }},
        {"billboard", [&] { billboard.reserved1(); }},
        {"billboard info", [&] { billboard.GetInfo()->reserved1(); }},
        {"billboard name", [&] { billboard.GetInfo()->GetNames()->newZurObject(-1)->reserved1(); }},
        {"billboard face", [&] { billboard.GetFaces()->newZurObject(-1)->reserved1(); }},
        {"billboard texture", [&] { billboard.GetTexture()->reserved1(); }},
        {"material", [&] { manager->GetMaterials()->newZurObject(-1)->reserved1(); }},
        {"polygon", [&] { manager->GetPolygons()->newZurObject(-1)->reserved1(); }},
        {"point indices", [&] { manager->GetPolygons()->newZurObject(-1)->getPointIndices()->reserved1(); }},
        {"holes", [&] { manager->GetPolygons()->newZurObject(-1)->getHoles()->reserved1(); }},
        {"light", [&] { manager->GetLights()->newZurObject(-1)->reserved1(); }},
    };
    // EXPECT_EXIT runs each call in a child process, so objects that an entry adds to a list do
    // not pile up in the parent. The child must end through an exit with the failure code and
    // print the message to the error stream; ending by a signal, or returning from the call, fails
    // the entry.
    for (const auto& slot : slots)
        EXPECT_EXIT(slot.second(), testing::ExitedWithCode(EXIT_FAILURE),
                    "ZUR Library is obsolete\nPlease update ZUR Library and relaunch the application.")
            << slot.first;
}

// The library's dynamic symbol table holds the five exported functions and
// nothing else (read with binutils' nm).
TEST(ZurClientLibrary, ExportsOnlyTheFiveFunctions)
{
    // TF_CPLX_LIBRARY is a path supplied by the build as a string. The single quotes keep a path
    // with spaces in one piece when the shell splits the command; a path that itself contains a
    // single quote would break it.
    const std::string command = std::string("nm -D --defined-only '") + TF_CPLX_LIBRARY + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // A set makes the comparison independent of the order in which nm prints the symbols.
    std::set<std::string> symbols;
    // fgets takes at most 1023 characters at a time. A longer line would arrive in two pieces and
    // the second would be taken for a symbol of its own, so the buffer must stay well above the
    // length of an nm line.
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        // The line end has to go first, because it would otherwise be part of the name and no
        // symbol would match the expected ones.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // nm prints the address, a type letter and the name, separated by spaces, and the name is
        // what follows the last space: "0000000000001139 T name" gives "name". For a line without
        // a space, rfind gives npos, and adding 1 wraps it to 0, so the whole line is taken.
        symbols.insert(text.substr(text.rfind(' ') + 1));
    }
    // popen succeeds as soon as the shell starts, so a missing nm or an unreadable library shows
    // up in the exit status. Checking it first gives that cause instead of a puzzling difference
    // between two sets.
    ASSERT_EQ(pclose(pipe), 0);
    // The mangled names include the parameter types, so changing the signature of one of these
    // five static functions of CPlxMgr fails the test just as a new export does. Return types are
    // not part of these names, and a change there would pass unnoticed.
    const std::set<std::string> expected = {
        "_ZN5AvZur7CPlxMgr10newCPlxMgrENS_11EVersionZUREPNS_12CPlxFeedbackEPNS_14CPlxExtStorageE",
        "_ZN5AvZur7CPlxMgr11checkFormatEPNS_10CPlxStreamEPci",
        "_ZN5AvZur7CPlxMgr13getZURVersionEv",
        "_ZN5AvZur7CPlxMgr21getExtendedZurVersionEv",
        "_ZN5AvZur7CPlxMgr15getFileTypeListEv",
    };
    // Equality works in both directions: a symbol that leaks out of the library fails, and so does
    // one of the five that is no longer exported.
    EXPECT_EQ(symbols, expected);
}

} // namespace
