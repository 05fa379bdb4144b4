/*
 * Drives the movie and preview settings of a document kernel through its data server and checks
 * what is stored, refused and announced. Requests go out through the fixture's Get and Send
 * helpers; results come back from the kernel's getters, from the widget notices kept in doc and
 * from the Observer. An edit lives in the kernel until ApplyCommand passes it to the preferences,
 * and ResetCommand loads the preferences over it. The order of edit, apply and reset therefore
 * decides what a test sees. The two recorders add up, so tests empty them just before the step
 * they measure.
 */
#include "AppKernelSupport.h"

#include "app/kernels/CqtPrefsKernel.h"
#include "app/kernels/CqvQTChangeSizeActionNotifier.h"
#include "app/kernels/CqvQTSetConstraintsActionNotifier.h"
#include "app/kernels/CqvQTSetDefaultsActionNotifier.h"
#include "app/kernels/CqvQTSettingsActionNotifier.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "kernel/preferences/CqvPreferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using K = CqtPrefsKernel;

// Records the refusals and the movie-settings notices.
class Observer : public CqvSubscriber {
public:
    // Two class ids are enough: the size, constraint and default notifiers that Notify unpacks are
    // expected to arrive under the settings id.
    Observer() {
        Subscribe(CqvDataRejectedNotifier::kClassId);
        Subscribe(CqvQTSettingsActionNotifier::kClassId);
    }
    // A refusal adds to two vectors at once, so index i in both describes the same refusal.
    // Anything else counts as a settings notice and is logged by its sub id before its details are
    // unpacked. For example, a tilt minimum of -45 adds 4 to settings and leaves {2, -45, 90} in
    // lastConstraint.
    void Notify(CqvNotifier& notifier) override {
        if (auto* rejected = dynamic_cast<CqvDataRejectedNotifier*>(&notifier)) {
            rejections.push_back(std::string(rejected->GetMessage().ToCharString()));
            rejectedIds.push_back(rejected->GetDataId());
        } else {
            settings.push_back(notifier.GetSubId());
            // The last... members are overwritten by each notifier of their class, so they show
            // the latest one and not how many came.
            if (auto* size = dynamic_cast<CqvQTChangeSizeActionNotifier*>(&notifier))
                lastSize = {size->GetWidth(), size->GetHeight()};
            if (auto* limits = dynamic_cast<CqvQTSetConstraintsActionNotifier*>(&notifier))
                lastConstraint = {static_cast<float>(limits->GetWhich()), limits->GetMinimum(),
                                  limits->GetMaximum()};
            if (auto* fallback = dynamic_cast<CqvQTSetDefaultsActionNotifier*>(&notifier))
                lastDefault = {static_cast<float>(fallback->GetWhich()), fallback->GetDefault()};
        }
    }
    // Leaves lastSize, lastConstraint and lastDefault alone. A test that reads them after a Clear
    // must first cause a new notice, or it sees the values of an earlier one.
    void Clear() {
        rejections.clear();
        rejectedIds.clear();
        settings.clear();
    }

    std::vector<std::string> rejections;
    std::vector<std::int32_t> rejectedIds;
    std::vector<std::int32_t> settings;
    // Width, then height; empty until the first size notice.
    std::vector<int> lastSize;
    // Which angle, minimum, maximum. The selector is turned into a float so that one vector
    // comparison covers all three.
    std::vector<float> lastConstraint;
    // Which angle, then its default.
    std::vector<float> lastDefault;
};

class QtSettingsTest : public ::testing::Test {
protected:
    // The load comes first because the resets copy the preferences into the kernel. The recorders
    // are emptied last, so that nothing announced while loading or resetting counts towards a
    // test.
    void SetUp() override {
        doc.preferences.LoadFile(CqvString(prefsPath), CqvPreferencesKernel::kLoadModeSave);
        doc.Server().ResetCommand(K::kQTVRSettingsCommand);
        doc.Server().ResetCommand(K::kPreviewSettingsCommand);
        doc.widgets.notices.clear();
        observer.Clear();
    }

    CqtPrefsKernel& Qt() { return doc.kernel; }
    CqvPreferences& Prefs() { return doc.preferences.GetPreferences(); }

    // The server writes its answer into the request itself, which is then returned. With range
    // set, the aspect mask asks for the allowed range, to be read with GetIntRange.
    CqvDataControl Get(std::int32_t id, bool range = false) {
        CqvDataControl request;
        request.Init(id);
        if (range)
            request.SetAspectMask(CqvDataControl::kAspectRange1);
        doc.Server().GetValue(request);
        return request;
    }
    // Runs fill on the request before it is sent, so the caller chooses the type of the value. The
    // preview source works differently: its choice travels in param and its fill is empty.
    void Send(std::int32_t id, const std::function<void(CqvDataControl&)>& fill, std::int32_t param = -1) {
        CqvDataControl request;
        request.Init(id, -1, param);
        fill(request);
        doc.Server().SetValue(request);
    }
    void SetDouble(std::int32_t id, double v) {
        Send(id, [v](CqvDataControl& r) { r.SetDouble(v); });
    }
    void SetInt(std::int32_t id, int v) {
        Send(id, [v](CqvDataControl& r) { r.SetInt(v); });
    }
    void SetBool(std::int32_t id, bool v) {
        Send(id, [v](CqvDataControl& r) { r.SetBool(v); });
    }
    // List choices travel as a pointer whose bits are the item's index, not an address. The step
    // through std::intptr_t widens the int to pointer size before the cast.
    void SetPointer(std::int32_t id, int v) {
        Send(id, [v](CqvDataControl& r) {
            r.SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(v)));
        });
    }
    std::vector<std::int32_t> Notices() { return doc.Notices(); }

    // The folder must stay declared before prefsPath, whose initialiser uses it. Members are
    // destroyed in reverse order, so the document also goes before the folder that holds its file.
    mktest::TempFolder folder;
    std::string prefsPath = folder / "prefs.qvml";
    apptest::Document doc;
    Observer observer;
};

TEST_F(QtSettingsTest, AResetLoadsThePreferenceDefaults) {
    EXPECT_EQ(Get(K::kPanMinimumId).GetDouble(), -180.0);
    EXPECT_EQ(Get(K::kPanMaximumId).GetDouble(), 180.0);
    EXPECT_EQ(Get(K::kFovMaximumId).GetDouble(), 120.0);
    EXPECT_EQ(Get(K::kWindowWidthId).GetInt(), 640);
    EXPECT_EQ(Get(K::kColumnsId).GetInt(), 36);
    EXPECT_EQ(Get(K::kRowsId).GetInt(), 18);
    EXPECT_EQ(Get(K::kQualityId).GetInt(), 3);
    EXPECT_EQ(std::string(Get(K::kQualityTextId).GetString().ToCharString()), "High");
    // The stored Photo-JPEG is the list's first compressor.
    EXPECT_EQ(Qt().GetMovieCodec().type, 0x6A706567u);
    // Item 1 and not 0: item 0 of the list gives the same codec type, so the type alone does not
    // say which item is chosen.
    EXPECT_EQ(Get(K::kCodecId).GetPointer(), reinterpret_cast<void*>(1));
    EXPECT_EQ(Get(K::kRenderQualityStaticId).GetPointer(), reinterpret_cast<void*>(3));
    EXPECT_EQ(Qt().GetPreviewCodec().quality, 1);
    EXPECT_EQ(Qt().GetPreviewParameters().m_size, 90);
}

// Every angle rule, with the catalogue's messages and value names.
TEST_F(QtSettingsTest, AnglesAreCheckedAgainstTheirIntervalAndTheirGroup) {
    // Every ordered comparison with NaN is false, so a check written as "below the low end or
    // above the high end" would let it through. Its case below expects the interval message.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        // An empty function keeps the defaults. Because the setters check nothing, they can build
        // states that the checked requests refuse, such as a default that lies outside its own
        // range.
        std::function<void(CqtPrefsKernel&)> prepare; // unchecked setters of the render window
        std::int32_t id;
        double value;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {"pan minimum at its bound", nullptr, K::kPanMinimumId, -180.0, ""},
        {"pan maximum at its bound", nullptr, K::kPanMaximumId, 180.0, ""},
        {"pan minimum below", nullptr, K::kPanMinimumId, -180.5,
         "Minimum Pan Angle must be between -180 and 180."},
        {"pan minimum above the default", nullptr, K::kPanMinimumId, 10.0,
         "Minimum Pan Angle cannot be greater than Default Pan Angle"},
        {"pan minimum above the maximum",
         [](CqtPrefsKernel& k) {
             // Puts the default past the maximum on purpose. The value 165 then breaks one rule
             // alone: it is above the maximum of 160 but still below the default of 170. With a
             // default inside the range, the default's rule would be broken too and could answer
             // first.
             k.SetPanRange(-180, 160);
             k.SetPanDefault(170);
         },
         K::kPanMinimumId, 165.0, "Minimum Pan Angle cannot be greater than Maximum Pan Angle"},
        {"pan maximum below the minimum",
         [](CqtPrefsKernel& k) {
             // The mirror case: -120 is below the minimum of -100 but above the default of -150,
             // so just the minimum's rule can refuse it.
             k.SetPanRange(-100, 180);
             k.SetPanDefault(-150);
         },
         K::kPanMaximumId, -120.0, "Maximum Pan Angle cannot be lower than Minimum Pan Angle"},
        {"pan maximum below the default", nullptr, K::kPanMaximumId, -10.0,
         "Maximum Pan Angle cannot be lower than Default Pan Angle"},
        {"pan default below the minimum", [](CqtPrefsKernel& k) { k.SetPanRange(-90, 90); }, K::kPanDefaultId,
         -100.0, "Default Pan Angle cannot be lower than Minimum Pan Angle"},
        {"pan default above the maximum", [](CqtPrefsKernel& k) { k.SetPanRange(-90, 90); }, K::kPanDefaultId,
         100.0, "Default Pan Angle cannot be greater than Maximum Pan Angle"},
        {"pan default not a number", nullptr, K::kPanDefaultId, nan,
         "Default Pan Angle must be between -180 and 180."},
        {"tilt maximum above", nullptr, K::kTiltMaximumId, 91.0,
         "Maximum Tilt Angle must be between -90 and 90."},
        {"tilt default inside", nullptr, K::kTiltDefaultId, 30.0, ""},
        {"field of view minimum below", nullptr, K::kFovMinimumId, 4.0,
         "Minimum FOV Angle must be between 5 and 180."},
        {"field of view maximum up to 180", nullptr, K::kFovMaximumId, 180.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Accepted values would otherwise carry over and change the group rules for the next case.
        doc.Server().ResetCommand(K::kQTVRSettingsCommand);
        if (c.prepare)
            c.prepare(Qt());
        // Read after prepare, so that a refusal is compared with the prepared state and not with
        // the defaults.
        const double before = Get(c.id).GetDouble();
        observer.Clear();
        doc.widgets.notices.clear();
        SetDouble(c.id, c.value);
        // An accepted value gives exactly one widget notice, for its own id. Its neighbours in the
        // group are not announced.
        if (*c.message == '\0') {
            EXPECT_TRUE(observer.rejections.empty());
            EXPECT_EQ(Get(c.id).GetDouble(), c.value);
            EXPECT_EQ(Notices(), std::vector<std::int32_t>{c.id});
        } else {
            // Stops the test here when nothing was refused, since the next lines read element 0.
            ASSERT_EQ(observer.rejections.size(), 1u);
            EXPECT_EQ(observer.rejections[0], c.message);
            EXPECT_EQ(observer.rejectedIds[0], c.id);
            EXPECT_EQ(Get(c.id).GetDouble(), before);
            EXPECT_TRUE(Notices().empty());
            // A refusal must look to the outside as if no edit had happened: the old value, no
            // widget notice and no settings notice.
            EXPECT_TRUE(observer.settings.empty());
        }
    }
}

TEST_F(QtSettingsTest, AcceptedAnglesAndSizesAreAnnouncedToObservers) {
    SetDouble(K::kTiltMinimumId, -45.0);
    EXPECT_EQ(observer.settings, std::vector<std::int32_t>{4});
    // The notice carries the whole interval, the new minimum together with the untouched maximum
    // of 90. The selector is 2 for tilt here and 3 for the field of view below.
    EXPECT_EQ(observer.lastConstraint, (std::vector<float>{2.0f, -45.0f, 90.0f}));
    SetDouble(K::kFovDefaultId, 60.0);
    EXPECT_EQ(observer.lastDefault, (std::vector<float>{3.0f, 60.0f}));
    SetInt(K::kWindowWidthId, 800);
    // Both dimensions are sent even when one changes: the width edit goes out with the default
    // height of 480, and the height edit then goes out with the width of 800 set before.
    EXPECT_EQ(observer.lastSize, (std::vector<int>{800, 480}));
    SetInt(K::kWindowHeightId, 600);
    EXPECT_EQ(observer.lastSize, (std::vector<int>{800, 600}));
    EXPECT_EQ(Qt().GetWindowSize().width, 800);
    EXPECT_EQ(Qt().GetWindowSize().height, 600);
}

// Numbers outside what a movie can use are refused with the value's name.
TEST_F(QtSettingsTest, OutOfRangeNumbersAreRefused) {
    struct Case {
        std::int32_t id;
        int value;
        const char* message;
    };
    const Case cases[] = {
        {K::kWindowWidthId, 0, "Window Width must be an integer greater or equal to 1."},
        {K::kTileHeightId, -3, "Tile Height must be an integer greater or equal to 1."},
        {K::kPreviewSizeId, 1000001, "Preview Width must be an integer between 1 and 1000000."},
        {K::kColumnsId, 0, "Columns must be an integer between 1 and 60."},
        {K::kRowsId, 500, "Rows must be an integer between 1 and 30."},
        {K::kQualityId, 9, "Quality must be an integer between 0 and 5."},
        {K::kPreviewQualityId, -1, "Quality must be an integer between 0 and 5."},
    };
    // No reset is needed between cases, because a refused value leaves the setting as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int before = Get(c.id).GetInt();
        observer.Clear();
        SetInt(c.id, c.value);
        ASSERT_EQ(observer.rejections.size(), 1u);
        EXPECT_EQ(observer.rejections[0], c.message);
        EXPECT_EQ(Get(c.id).GetInt(), before);
    }
    observer.Clear();
    // Kept out of the table because it is a double. The bound is strict, so 0 itself is refused,
    // while the integer ranges above include their ends.
    SetDouble(K::kMinPixelZoomId, 0.0);
    ASSERT_EQ(observer.rejections.size(), 1u);
    EXPECT_EQ(observer.rejections[0], "Minimum Pixel Zooming must be greater than 0.");

    // The ends of the ranges are accepted, and widgets are told the ranges.
    observer.Clear();
    SetInt(K::kColumnsId, 60);
    SetInt(K::kRowsId, 30);
    SetInt(K::kPreviewSizeId, 1000000);
    SetInt(K::kQualityId, 5);
    EXPECT_TRUE(observer.rejections.empty());
    // Both are filled by reference; the upper ends are compared, 30 for rows and 60 for columns,
    // the same limits that the refusal messages name.
    std::int32_t low = 0, high = 0;
    ASSERT_TRUE(Get(K::kRowsId, true).GetIntRange(low, high));
    EXPECT_EQ(high, 30);
    ASSERT_TRUE(Get(K::kColumnsId, true).GetIntRange(low, high));
    EXPECT_EQ(high, 60);
    // The text follows the number: quality 5, set a few lines above, reads "Lossless", as the
    // default 3 reads "High".
    EXPECT_EQ(std::string(Get(K::kQualityTextId).GetString().ToCharString()), "Lossless");

    // A stored quality outside the six steps loads as the default.
    Prefs().SetQTCodecQuality(9);
    // The 9 was written straight into the preferences, past the check on requests, so loading has
    // to deal with it. The result is the default 3, neither a clamp to 5 nor the 5 that was set
    // before the reset.
    doc.Server().ResetCommand(K::kQTVRSettingsCommand);
    EXPECT_EQ(Qt().GetCodecQuality(), 3);
}

TEST_F(QtSettingsTest, PreviewValuesAreEnabledByTheirSource) {
    // The answers are collected in this order and compared as a vector, so the lists in the cases
    // must keep it. The codec options appear in none of them.
    const std::vector<std::int32_t> previewIds = {
        K::kPreviewSourceId,  K::kPreviewFileId,        K::kPreviewGroup1Id,      K::kPreviewSizeId,
        K::kPreviewBlurId,    K::kPreviewGrayId,        K::kPreviewGroup2Id,      K::kPreviewCodecId,
        K::kPreviewQualityId, K::kPreviewQualityTextId, K::kPreviewCodecOptionsId};
    struct Case {
        bool make;
        int source;
        std::vector<std::int32_t> enabled;
    };
    // With the preview off, nothing is enabled whatever the source. With it on, source 0 enables
    // size, blur and gray, and source 1 enables the file in their place; the codec and quality
    // controls do not depend on the source.
    const Case cases[] = {
        {false, 0, {}},
        {false, 1, {}},
        {true,
         0,
         {K::kPreviewSourceId, K::kPreviewGroup1Id, K::kPreviewSizeId, K::kPreviewBlurId, K::kPreviewGrayId,
          K::kPreviewGroup2Id, K::kPreviewCodecId, K::kPreviewQualityId, K::kPreviewQualityTextId}},
        {true,
         1,
         {K::kPreviewSourceId, K::kPreviewFileId, K::kPreviewGroup1Id, K::kPreviewGroup2Id,
          K::kPreviewCodecId, K::kPreviewQualityId, K::kPreviewQualityTextId}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.make) + "/" + std::to_string(c.source));
        SetBool(K::kMakePreviewId, c.make);
        Send(
            K::kPreviewSourceId, [](CqvDataControl&) {}, c.source);
        std::vector<std::int32_t> enabled;
        for (std::int32_t id : previewIds) {
            const CqvDataControl answer = Get(id);
            // IsEnabled alone would not show whether the part gave an answer about enabling, so
            // that is checked first.
            EXPECT_TRUE(answer.HasEnabled()) << id;
            if (answer.IsEnabled())
                enabled.push_back(id);
        }
        EXPECT_EQ(enabled, c.enabled);
    }
    // Switching the preview announces every preview value, then the preview notice.
    doc.widgets.notices.clear();
    observer.Clear();
    // The last case left the preview on, so this is a real change.
    SetBool(K::kMakePreviewId, false);
    // The id of the switch is expected twice: once for the edited value itself, then again as the
    // first of the block that the loop adds. The loop relies on the preview ids being consecutive.
    std::vector<std::int32_t> expected = {K::kMakePreviewId};
    for (std::int32_t id = K::kMakePreviewId; id <= K::kPreviewCodecOptionsId; ++id)
        expected.push_back(id);
    EXPECT_EQ(Notices(), expected);
    EXPECT_EQ(observer.settings, std::vector<std::int32_t>{2});
}

TEST_F(QtSettingsTest, TheCodecListOffersWhatTheMovieLayerWrites) {
    const CqvDataControl list = Get(K::kCodecListId);
    std::vector<std::string> names;
    for (int i = 0; i < list.GetItemCount(); ++i)
        names.push_back(std::string(list.GetItemString(i).ToCharString()));
    // The order matters as much as the names, because the codec requests below choose by position:
    // 1 is Photo - JPEG, 2 is PNG, 3 is None.
    EXPECT_EQ(names, (std::vector<std::string>{"Default Component", "Photo - JPEG", "PNG", "None"}));

    SetPointer(K::kCodecId, 2);
    EXPECT_EQ(Qt().GetMovieCodec().type, 0x706E6720u); // 'png '
    // Choosing a codec also announces the options value, whose state belongs to the codec.
    EXPECT_EQ(Notices(), (std::vector<std::int32_t>{K::kCodecId, K::kCodecOptionsId}));
    EXPECT_EQ(observer.settings, std::vector<std::int32_t>{2});

    // Item 0 is Photo-JPEG by any compressor; an item past the list changes nothing.
    SetPointer(K::kCodecId, 0);
    EXPECT_EQ(Qt().GetMovieCodec().type, 0x6A706567u);
    // The item is held beside the type: items 0 and 1 share this type and are told apart by the
    // item alone.
    EXPECT_EQ(Qt().GetMovieCodec().item, 0);
    // The list has four items, 0 to 3, so 7 is outside it and the choice stays at 0.
    SetPointer(K::kCodecId, 7);
    EXPECT_EQ(Qt().GetMovieCodec().item, 0);

    // No compressor has options; the request is served all the same.
    const CqvDataControl options = Get(K::kCodecOptionsId);
    EXPECT_FALSE(options.IsEnabled());
    EXPECT_FALSE(options.IsUnserved());

    // A stored type 0 loads as Photo-JPEG; an unknown one leaves the choice.
    SetPointer(K::kCodecId, 3);
    Prefs().SetQTCodecType(0x63766964); // 'cvid'
    // The stored type matches no item of the list, so the reset keeps item 3, chosen just before.
    // Starting from an item other than the default shows that the choice was kept and not
    // replaced.
    doc.Server().ResetCommand(K::kQTVRSettingsCommand);
    EXPECT_EQ(Qt().GetMovieCodec().type, 0x72617720u); // 'raw ' stays
    Prefs().SetQTCodecType(0);
    doc.Server().ResetCommand(K::kQTVRSettingsCommand);
    EXPECT_EQ(Qt().GetMovieCodec().type, 0x6A706567u);
    // A stored 0 comes back as item 0, while a stored Photo-JPEG type comes back as item 1.
    EXPECT_EQ(Qt().GetMovieCodec().item, 0);
}

// Every value edited, applied, and read back: through the preferences, and
// for the stored ones through the preferences file in another document.
TEST_F(QtSettingsTest, ApplyThenResetRoundTripsEveryValue) {
    // The zero in the middle would expose a copy that stops at a null byte. The two codecs get
    // different lengths, 4 and 3, so that mixing them up would show.
    const unsigned char bytes[] = {7, 0, 255, 42};
    Prefs().SetQTCodecSettings(bytes, 4);
    Prefs().SetQTPreviewCodecSettings(bytes, 3);
    // Brings the bytes into the kernel, which has to hold them before the apply further down.
    doc.Server().ResetCommand(K::kQTVRSettingsCommand);
    doc.Server().ResetCommand(K::kPreviewSettingsCommand);

    SetPointer(K::kCodecId, 2);
    SetInt(K::kQualityId, 5);
    SetPointer(K::kRenderQualityStaticId, 2);
    SetPointer(K::kRenderQualityMotionId, 3);
    // Each default is set before its limits, so the limits are checked against the final default:
    // 10 first, then -170 below it and 170 above it. Raising a minimum past the default then in
    // force would be refused.
    SetDouble(K::kPanDefaultId, 10);
    SetDouble(K::kPanMinimumId, -170);
    SetDouble(K::kPanMaximumId, 170);
    SetDouble(K::kTiltDefaultId, 5);
    SetDouble(K::kTiltMinimumId, -80);
    SetDouble(K::kTiltMaximumId, 80);
    SetDouble(K::kFovDefaultId, 50);
    SetDouble(K::kFovMinimumId, 10);
    SetDouble(K::kFovMaximumId, 150);
    SetBool(K::kOptimalMinFovId, true);
    SetBool(K::kOptimalDefFovId, true);
    SetDouble(K::kMinPixelZoomId, 3.5);
    SetDouble(K::kDefPixelZoomId, 1.5);
    SetInt(K::kWindowWidthId, 320);
    SetInt(K::kWindowHeightId, 240);
    SetInt(K::kTileWidthId, 4);
    SetInt(K::kTileHeightId, 5);
    SetBool(K::kAutoTilingId, true);
    SetInt(K::kAutoTileSizeId, 256);
    SetBool(K::kAutoplayId, true);
    SetInt(K::kColumnsId, 12);
    SetInt(K::kRowsId, 6);
    SetPointer(K::kPreviewCodecId, 3);
    SetInt(K::kPreviewQualityId, 4);
    Send(
        K::kPreviewSourceId, [](CqvDataControl&) {}, 1);
    Send(K::kPreviewFileId, [](CqvDataControl& r) { r.SetString(CqvString("/some/preview.png")); });
    // Source 1 leaves size, blur and gray disabled, yet the edits are taken and must survive.
    // Enabling tells widgets what to offer and does not guard the value.
    SetInt(K::kPreviewSizeId, 120);
    SetBool(K::kPreviewBlurId, false);
    SetBool(K::kPreviewGrayId, false);
    SetBool(K::kMakePreviewId, false);
    // The streamed rejections[0] is evaluated only when the assertion fails, which is when the
    // vector has an element.
    ASSERT_TRUE(observer.rejections.empty()) << observer.rejections[0];
    // A copy, not a reference, so the later edits and resets do not change it.
    const CqtParametersQTVR edited = Qt().GetQTVRParameters();

    // The two commands cover different settings, so both must be applied, and later both reset.
    doc.Server().ApplyCommand(K::kQTVRSettingsCommand);
    doc.Server().ApplyCommand(K::kPreviewSettingsCommand);

    // Edits after the apply are dropped by the next reset.
    SetInt(K::kColumnsId, 2);
    SetInt(K::kWindowWidthId, 100);
    doc.Server().ResetCommand(K::kQTVRSettingsCommand);
    doc.Server().ResetCommand(K::kPreviewSettingsCommand);

    // Run on both documents. The heldOnly flag adds the values that the preferences keep in memory
    // but not in the file, so it is true just for the document that made the edits.
    const auto checkStored = [&](const CqtPrefsKernel& k, bool heldOnly) {
        const CqtParametersQTVR& p = k.GetQTVRParameters();
        EXPECT_EQ(k.GetMovieCodec().type, 0x706E6720u);
        // The preferences store the type; loading finds its position in the list again.
        EXPECT_EQ(k.GetMovieCodec().item, 2);
        EXPECT_EQ(k.GetCodecQuality(), 5);
        EXPECT_EQ(p.m_renderQualityStatic, 2);
        EXPECT_EQ(p.m_renderQualityMotion, 3);
        EXPECT_TRUE(p.m_optimalMinFov);
        EXPECT_TRUE(p.m_optimalDefFov);
        EXPECT_EQ(p.m_minPixelZoom, 3.5);
        EXPECT_EQ(p.m_defPixelZoom, 1.5);
        EXPECT_EQ(p.m_windowWidth, 320);
        EXPECT_EQ(p.m_windowHeight, 240);
        EXPECT_EQ(p.m_tileWidth, 4);
        EXPECT_EQ(p.m_tileHeight, 5);
        EXPECT_TRUE(p.m_autoTiling);
        EXPECT_EQ(p.m_autoTileSize, 256);
        EXPECT_EQ(k.GetPreviewCodec().type, 0x72617720u);
        EXPECT_EQ(k.GetPreviewCodec().quality, 4);
        const CqtParametersPreview& preview = k.GetPreviewParameters();
        EXPECT_FALSE(preview.m_makePreview);
        EXPECT_EQ(preview.m_source, 1);
        EXPECT_EQ(std::string(preview.m_file.ToCharString()), "/some/preview.png");
        EXPECT_EQ(preview.m_size, 120);
        EXPECT_FALSE(preview.m_blur);
        EXPECT_FALSE(preview.m_gray);
        // The settings bytes pass through unchanged.
        EXPECT_EQ(k.GetCodecSettings(K::kMovieCodec), std::vector<unsigned char>(bytes, bytes + 4));
        EXPECT_EQ(k.GetCodecSettings(K::kPreviewCodec), std::vector<unsigned char>(bytes, bytes + 3));
        if (!heldOnly)
            return;
        EXPECT_EQ(p.m_panMinimum, edited.m_panMinimum);
        EXPECT_EQ(p.m_panMaximum, 170);
        EXPECT_EQ(p.m_panDefault, 10);
        EXPECT_EQ(p.m_tiltMinimum, -80);
        EXPECT_EQ(p.m_tiltMaximum, 80);
        EXPECT_EQ(p.m_tiltDefault, 5);
        EXPECT_EQ(p.m_fovMinimum, 10);
        EXPECT_EQ(p.m_fovMaximum, 150);
        EXPECT_EQ(p.m_fovDefault, 50);
        EXPECT_TRUE(p.m_autoplay);
        EXPECT_EQ(p.m_columns, 12);
        EXPECT_EQ(p.m_rows, 6);
    };
    {
        SCOPED_TRACE("same document");
        checkStored(Qt(), true);
    }

    // Another run of the program reads the file: the stored values come back,
    // the viewer angles and the grid (never written to the file) are defaults.
    apptest::Document other;
    // The first document is still alive here, so the file must already hold the values without
    // waiting for that document to close.
    other.preferences.LoadFile(CqvString(prefsPath), CqvPreferencesKernel::kLoadModeLoad);
    other.Server().ResetCommand(K::kQTVRSettingsCommand);
    other.Server().ResetCommand(K::kPreviewSettingsCommand);
    {
        SCOPED_TRACE("from the file");
        checkStored(other.kernel, false);
        const CqtParametersQTVR& p = other.kernel.GetQTVRParameters();
        // The edited document had -170, 12 and true for these three. Getting the defaults shows
        // that they did not travel through the file.
        EXPECT_EQ(p.m_panMinimum, -180);
        EXPECT_EQ(p.m_columns, 36);
        EXPECT_FALSE(p.m_autoplay);
    }
}

TEST_F(QtSettingsTest, RestoreBackupBringsBackTheViewNotTheCodec) {
    // Taken before any edit, so the backup holds the defaults.
    Qt().SaveBackup();
    // The edits mix values that the backup covers with two that it does not, the quality and the
    // tile width.
    SetDouble(K::kPanMinimumId, -90);
    SetInt(K::kQualityId, 1);
    SetInt(K::kColumnsId, 8);
    SetInt(K::kTileWidthId, 9);
    SetBool(K::kAutoplayId, true);
    doc.widgets.notices.clear();

    Qt().RestoreBackup();
    EXPECT_EQ(Get(K::kPanMinimumId).GetDouble(), -180.0);
    EXPECT_EQ(Get(K::kColumnsId).GetInt(), 36);
    EXPECT_FALSE(Get(K::kAutoplayId).GetBool());
    EXPECT_EQ(Qt().GetCodecQuality(), 1); // kept
    EXPECT_EQ(Get(K::kTileWidthId).GetInt(), 9);
    // Compared as an ordered list: the 14 notices must come once each and in this order.
    EXPECT_EQ(Notices(),
              (std::vector<std::int32_t>{9000015, 9000018, 9000021, 9000013, 9000014, 9000016, 9000017,
                                         9000019, 9000020, 9000026, 9000027, 9000047, 9000048, 9000049}));
}

TEST_F(QtSettingsTest, OpeningThePreviewIsAnnounced) {
    EXPECT_TRUE(Get(K::kOpenPreviewId).IsEnabled());
    SetBool(K::kOpenPreviewId, true);
    EXPECT_EQ(observer.settings, std::vector<std::int32_t>{1});
    // Unlike the requests, which refuse such numbers, the label function takes the nearest end: 9
    // reads as step 5 and -2 as step 0. The flag adds the word "Quality".
    EXPECT_EQ(std::string(CqtPrefsKernel::GetQualityLabel(9, true).ToCharString()), "Lossless Quality");
    EXPECT_EQ(std::string(CqtPrefsKernel::GetQualityLabel(-2, false).ToCharString()), "Minimum");
}

// The document kernel holds the settings and routes the whole block to them.
TEST_F(QtSettingsTest, TheDocumentKernelServesTheBlock) {
    // The document kernel contains several server parts, one in each sub-kernel, so the cast first
    // picks the sub-kernel whose part is meant.
    CqvDataServerPart* part = static_cast<CqtPrefsKernel*>(&doc.kernel);
    for (std::int32_t id = 9000005; id <= 9000049; ++id)
        EXPECT_EQ(doc.Server().FindPart(id), part) << id;
    // The id just past the block must belong to no part.
    EXPECT_EQ(doc.Server().FindPart(9000050), nullptr);
    EXPECT_EQ(doc.Server().FindCommandPart(K::kQTVRSettingsCommand), part);
    EXPECT_EQ(doc.Server().FindCommandPart(K::kPreviewSettingsCommand), part);
    EXPECT_TRUE(doc.Server().CanApplyCommand(K::kQTVRSettingsCommand));
}

} // namespace
