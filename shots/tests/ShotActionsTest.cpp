/*
 * Runs the shot and camera device operations of a Document through doc.Shots() and checks what its
 * database holds after the operation, after undo and after redo. Each test builds its own
 * Document, so ids, undo counts and labels start afresh. Where notices matter, a subscriber is set
 * up before the call it has to hear, and its record is compared by class, code and ids. Elements
 * are compared by id and often by pointer too, because undo has to bring back the same object and
 * not a copy.
 */
#include "ShotKernelSupport.h"

#include "kernel/notices/CqvAddCameraDeviceNotifier.h"
#include "kernel/notices/CqvAddShotNotifier.h"
#include "kernel/notices/CqvReleaseShotNotifier.h"
#include "kernel/notices/CqvShotTransformationChangeNotifier.h"

#include <map>

namespace {

using namespace shtest;

// A device that counts its destructions.
class CountedDevice : public CqvCameraDevice {
public:
    // The counter belongs to the test and must outlive the device, whose destructor writes through
    // this pointer. That is why deaths is declared outside the block that holds the Document.
    explicit CountedDevice(int* deaths) : m_deaths(deaths) {}
    ~CountedDevice() override { ++*m_deaths; }

private:
    int* m_deaths;
};

// Copies the labels to std::string so that a whole history compares with a list of literals. They
// come oldest first: the first operation of a test is the first label.
std::vector<std::string> UndoLabels(Document& doc) {
    std::vector<CqvString> labels;
    doc.Actions().ListUndoLabels(labels, -1);
    std::vector<std::string> texts;
    for (const CqvString& label : labels)
        texts.emplace_back(label.ToCharString());
    return texts;
}

TEST(ShotActions, AddUndoRedoPublishesAndKeepsTheId) {
    Document doc;
    Listener listener;
    const std::int32_t id = doc.Shots().AddShot(MakeShot(40, 30));
    ASSERT_NE(id, -1);
    // The id alone tells the kind of its element, without a lookup in the database.
    EXPECT_EQ(GetElementKind(id), kShotKind);
    doc.UndoGroups(1);
    EXPECT_EQ(doc.Db().GetShot(id), nullptr);
    doc.RedoGroups(1);
    ASSERT_NE(doc.Db().GetShot(id), nullptr);
    EXPECT_EQ(doc.Db().GetShot(id)->GetImageWidth(), 40);

    // An event is class, code and ids. The add gives code 0, its undo code 1 and the redo code 0
    // again, each with the same id.
    const std::vector<Listener::Event> expected = {
        {4000000, 0, {id}}, {4000000, 1, {id}}, {4000000, 0, {id}}};
    std::vector<Listener::Event> shots;
    // Notices of other classes are left out, so they cannot upset the comparison.
    for (const auto& e : listener.events)
        if (e.classId == 4000000)
            shots.push_back(e);
    EXPECT_EQ(shots, expected);
}

TEST(ShotActions, AddAnswersTheIdWhateverTheHistoryKeeps) {
    Document doc;
    // The limit is set before both adds: the ids have to come back as the answers of the calls
    // even when the history may keep no step.
    doc.SetUndoLimit(0);
    const std::int32_t shot = doc.Shots().AddShot(MakeShot(4, 4));
    const std::int32_t device = doc.Shots().AddCameraDevice(new CqvCameraDevice);
    EXPECT_NE(doc.Db().GetShot(shot), nullptr);
    EXPECT_NE(doc.Db().GetCameraDevice(device), nullptr);

    // Without a document the element is dropped, not lost.
    CshotKernel alone;
    EXPECT_EQ(alone.AddShot(MakeShot(4, 4)), -1);
    EXPECT_EQ(alone.AddCameraDevice(new CqvCameraDevice), -1);
}

TEST(ShotActions, DeleteShotUndoRestoresContoursAndMarkers) {
    Document doc;
    CqvDatabase& db = doc.Db();
    const std::int32_t shot = doc.Shots().AddShot(MakeShot(100, 80));
    const std::int32_t other = doc.Shots().AddShot(MakeShot(100, 80));
    // The mask comes before the contours, which are later read back through it.
    db.GetShot(shot)->CreateMask();
    CqvPolygon2D* first = MakePolygon({{1, 1}, {5, 1}, {5, 5}});
    CqvPolygon2D* second = MakePolygon({{10, 10}, {20, 10}, {20, 20}});
    const std::int32_t c1 = doc.Shots().AddContourToShot(shot, 0, first, -1);
    const std::int32_t c2 = doc.Shots().AddContourToShot(shot, 0, second, -1);
    ASSERT_NE(c1, -1);
    ASSERT_NE(c2, -1);
    std::vector<std::int32_t> locators;
    // Every locator gets a marker in both shots, with values that grow with i: for i = 2 it is x
    // 20, y 10, residual 1. A marker restored under the wrong locator would therefore show, and
    // those of the other shot must stay untouched.
    for (int i = 0; i < 3; ++i) {
        locators.push_back(db.AddLocator(new CqvLocator, true));
        CqvMarker marker(10.0 * i, 5.0 * i);
        marker.residual = 0.5 * i;
        db.AddMarker(marker, 4, 0, shot, locators.back());
        db.AddMarker(marker, 4, 0, other, locators.back());
    }
    db.GetMarkerDatabase().SetMainLocatorRange(shot, 1, 3);

    doc.Shots().DeleteShot(shot);
    EXPECT_EQ(db.GetShot(shot), nullptr);
    EXPECT_EQ(db.GetContour(c1), nullptr);
    EXPECT_EQ(db.GetContour(c2), nullptr);
    for (std::int32_t locator : locators) {
        EXPECT_EQ(db.GetMarkerDatabase().Find(4, 0, shot, locator), nullptr);
        EXPECT_NE(db.GetMarkerDatabase().Find(4, 0, other, locator), nullptr);
    }
    int low = 0, high = 0;
    EXPECT_FALSE(db.GetMarkerDatabase().GetMainLocatorRange(shot, low, high));

    doc.UndoGroups(1);
    CqvShot* back = db.GetShot(shot);
    ASSERT_NE(back, nullptr);
    // Equal pointers mean that the undo put back the contours themselves, under their old ids.
    EXPECT_EQ(db.GetContour(c1), first);
    EXPECT_EQ(db.GetContour(c2), second);
    // The cast is unchecked and relies on the mask being a CqvMaskContour. Frame 0 is the frame
    // both contours were added to.
    const auto& frame0 = static_cast<CqvMaskContour*>(back->GetMask())->FindFrameContours(0);
    EXPECT_EQ(frame0.size(), 2u);
    for (int i = 0; i < 3; ++i) {
        const CqvMarker* marker = db.GetMarkerDatabase().Find(4, 0, shot, locators[i]);
        ASSERT_NE(marker, nullptr) << i;
        EXPECT_EQ(marker->x, 10.0 * i);
        EXPECT_EQ(marker->residual, 0.5 * i);
        EXPECT_NE(db.GetMarkerDatabase().Find(4, 0, other, locators[i]), nullptr);
    }
    EXPECT_TRUE(db.GetMarkerDatabase().GetMainLocatorRange(shot, low, high));

    // Redo takes them out again; the history then frees the shot with its contours.
    doc.RedoGroups(1);
    EXPECT_EQ(db.GetShot(shot), nullptr);
    EXPECT_EQ(db.GetContour(c1), nullptr);
}

TEST(ShotActions, DroppedDeviceActionFreesTheDeviceOnlyWhenUndone) {
    int deaths = 0;
    {
        // The inner block ends the Document before the last count is read.
        Document doc;
        const std::int32_t kept = doc.Shots().AddCameraDevice(new CountedDevice(&deaths));
        // The add still stands here, so the database holds the device and dropping the action must
        // not delete it.
        doc.ClearUndoHistory();
        EXPECT_EQ(deaths, 0);
        EXPECT_NE(doc.Db().GetCameraDevice(kept), nullptr);

        const std::int32_t dropped = doc.Shots().AddCameraDevice(new CountedDevice(&deaths));
        doc.UndoGroups(1);
        EXPECT_EQ(doc.Db().GetCameraDevice(dropped), nullptr);
        EXPECT_EQ(deaths, 0);
        // After the undo only the history holds the second device, so clearing it takes the count
        // from 0 to 1.
        doc.ClearUndoHistory();
        EXPECT_EQ(deaths, 1);
    }
    // The document deletes the device it holds.
    EXPECT_EQ(deaths, 2);
}

TEST(ShotActions, DeletedDeviceComesBackUnderItsId) {
    Document doc;
    Listener listener;
    const std::int32_t id = doc.Shots().AddCameraDevice(new CqvCameraDevice);
    // Kept only to compare addresses: the undo must return this very object.
    CqvCameraDevice* device = doc.Db().GetCameraDevice(id);
    doc.Shots().DeleteCameraDevice(id);
    EXPECT_EQ(doc.Db().GetCameraDevice(id), nullptr);
    doc.UndoGroups(1);
    EXPECT_EQ(doc.Db().GetCameraDevice(id), device);
    // Code 2 comes twice, from the add and from the undo of the delete; code 3 comes once, from
    // the delete.
    EXPECT_EQ(listener.Of(4000000, 2).size(), 2u);
    EXPECT_EQ(listener.Of(4000000, 3).size(), 1u);
}

TEST(ShotActions, HistoryLabels) {
    Document doc;
    const std::int32_t shot = doc.Shots().AddShot(MakeShot(10, 10));
    const std::int32_t device = doc.Shots().AddCameraDevice(new CqvCameraDevice);
    doc.Shots().ChangeScanInfo(device, 640, 480);
    doc.Shots().ChangeFocalInfo(device, 1, 40.0);
    doc.Shots().ChangeTransformation(shot, 1);
    // Called on the shot itself, this leaves no label, so eight calls through Shots() make eight
    // labels.
    doc.Db().GetShot(shot)->CreateMask();
    doc.Shots().CreateContour(shot, 0, MakePolygon({{0, 0}, {1, 0}, {1, 1}}));
    doc.Shots().DeleteCameraDevice(device);
    doc.Shots().DeleteShot(shot);
    const std::vector<std::string> expected = {"Add image",
                                               "Add CameraDevice",
                                               "Change Scan Info",
                                               "Camera Device Focal Settings Change",
                                               "Image Transformation Change",
                                               "Create Contour",
                                               "Delete CameraDevice",
                                               "Delete image"};
    EXPECT_EQ(UndoLabels(doc), expected);
}

TEST(ShotActions, FieldOfViewUndoLeavesTheFilmBack) {
    Document doc;
    auto* device = new CqvCameraDevice;
    // Both states differ from the kKnown written below, so an undo that restored too little or
    // touched the film back would show.
    device->SetFilmBack(CqvCameraDevice::kVariable, 36.0, 24.0);
    device->SetFieldOfView(CqvCameraDevice::kConstant, 50.0);
    const std::int32_t id = doc.Shots().AddCameraDevice(device);
    doc.Shots().ChangeFocalInfo(id, CqvCameraDevice::kKnown, 30.0);
    EXPECT_EQ(device->GetFieldOfView(), 30.0);
    doc.UndoGroups(1);
    EXPECT_EQ(device->GetFieldOfViewState(), CqvCameraDevice::kConstant);
    EXPECT_EQ(device->GetFieldOfView(), 50.0);
    EXPECT_EQ(device->GetFilmBackState(), CqvCameraDevice::kVariable);
    doc.RedoGroups(1);
    EXPECT_EQ(device->GetFieldOfView(), 30.0);
}

TEST(ShotActions, UnrecordedCameraChangeLeavesOnlyTheFinalNotice) {
    Document doc;
    const std::int32_t shot = doc.Shots().AddShot(MakeShot(10, 10));
    // Counted after the add, so the baseline already includes its step.
    const int undoBefore = doc.GetUndoCount();
    Listener listener;
    // The second argument decides whether the change is recorded; with false, even the accepted
    // change leaves the undo count alone.
    doc.Shots().BeginChangeCamera({shot}, false);
    CqvCameraParameters moved;
    moved.m_focal = 1234.0;
    doc.Shots().UpdateChangeCamera({{shot, moved}});
    doc.Shots().EndChangeCamera(true);
    EXPECT_EQ(doc.GetUndoCount(), undoBefore);
    CqvCameraParameters now;
    ASSERT_TRUE(doc.Db().GetShot(shot)->GetCamera().GetParameters(now, 0));
    EXPECT_EQ(now.m_focal, 1234.0);
    ASSERT_FALSE(listener.finals.empty());
    EXPECT_TRUE(listener.finals.back());
    // Exactly one notice is final and it is the last, so any sent while the camera was moving must
    // be marked as not final.
    EXPECT_EQ(std::count(listener.finals.begin(), listener.finals.end(), true), 1);

    // Recorded and cancelled: the camera is back and no step is left either.
    doc.Shots().BeginChangeCamera({shot}, true);
    CqvCameraParameters again;
    again.m_focal = 99.0;
    doc.Shots().UpdateChangeCamera({{shot, again}});
    doc.Shots().EndChangeCamera(false);
    ASSERT_TRUE(doc.Db().GetShot(shot)->GetCamera().GetParameters(now, 0));
    // Cancelling drops 99 and returns to 1234, the value accepted by the unrecorded change, not to
    // the one the shot was made with.
    EXPECT_EQ(now.m_focal, 1234.0);
    EXPECT_EQ(doc.GetUndoCount(), undoBefore);
}

TEST(ShotActions, TransformationNoticeCarriesThePreviousCode) {
    Document doc;
    const std::int32_t shot = doc.Shots().AddShot(MakeShot(10, 10));
    std::map<std::int32_t, std::int32_t> previous;
    struct Catcher : CqvSubscriber {
        std::map<std::int32_t, std::int32_t>* out;
        void Notify(CqvNotifier& n) override {
            // Any other kind of notice is passed over, so the map keeps the codes of the last
            // transformation change.
            if (auto* t = dynamic_cast<CqvShotTransformationChangeNotifier*>(&n))
                *out = t->GetPreviousCodes();
        }
    } catcher;
    // The target has to be set before subscribing, since Notify writes through it.
    catcher.out = &previous;
    catcher.Subscribe(4000000, 8);
    doc.Shots().ChangeTransformation(shot, 4);
    EXPECT_EQ(doc.Db().GetShot(shot)->GetRotation(), 4);
    EXPECT_EQ(previous, (std::map<std::int32_t, std::int32_t>{{shot, 0}}));
    doc.UndoGroups(1);
    EXPECT_EQ(doc.Db().GetShot(shot)->GetRotation(), 0);
    // The undo is a change of its own: it goes from 4 to 0 and so reports 4 as the previous code.
    EXPECT_EQ(previous, (std::map<std::int32_t, std::int32_t>{{shot, 4}}));
}

} // namespace
