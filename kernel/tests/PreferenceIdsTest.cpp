// The data ids of the preferences sub-kernel, as the preference pages and
// option dialogs reach them through the data server: which ids are served,
// the values that are cut or refused, the lists, the sizes chosen by item,
// the annotations, the frames of the frame-import dialog and the reset actions.
#include "kernel/data/CqvDataControl.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/CqvSubscriber.h"

#include "RecordingWidgetServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using Notices = std::vector<RecordingWidgetServer::Notice>;

// The application's side of a refused value: records each message.
class Refusals : public CqvSubscriber {
public:
    Refusals() { Subscribe(1000002); }
    void Notify(CqvNotifier& notifier) override {
        // Notifiers of another type are passed over. A refusal adds one entry to both vectors, so
        // the same index in ids and messages belongs to the same refusal.
        if (auto* rejected = dynamic_cast<CqvDataRejectedNotifier*>(&notifier)) {
            ids.push_back(rejected->GetDataId());
            messages.push_back(std::string(rejected->GetMessage().ToCharString()));
        }
    }
    std::vector<std::int32_t> ids;
    std::vector<std::string> messages;
};

// A chosen list item travels in the pointer field of a request. The number is cast to a pointer
// value and is never dereferenced here: item 3 becomes the pointer with value 3, and ItemOf turns
// it back into 3. Going through intptr_t keeps negative items such as -1 intact.
void* Item(std::int64_t item) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(item));
}

std::int64_t ItemOf(const CqvDataControl& answer) {
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(answer.GetPointer()));
}

// The members are destroyed in reverse order of declaration: refusals, the kernel, the data
// server, then the widgets. The server therefore outlives the kernel attached to it, and the
// widget server outlives the data server it points to. Keep that order when adding members.
class PreferenceIdsTest : public testing::Test {
protected:
    PreferenceIdsTest() {
        widgets.SetDataServer(&server);
        prefs.Attach(nullptr, &server, &prefs);
    }

    // The server writes its answer into the request itself, which is then returned by value. With
    // no aspects asked for, the answer to 2000030 carries no range; an id without an answer shows
    // through IsUnserved.
    CqvDataControl Ask(std::int32_t id, std::int32_t param = -1, std::uint32_t aspects = 0) {
        CqvDataControl request;
        request.Init(id, -1, param);
        request.SetAspectMask(aspects);
        server.GetValue(request);
        return request;
    }
    // The recorded notices are dropped before the write, so a test that looks at them afterwards
    // sees those of this one write only. Anything that must be checked about an earlier write has
    // to be checked before the next Send.
    void Send(CqvDataControl& request) {
        widgets.notices.clear();
        server.SetValue(request);
    }
    void SendInt(std::int32_t id, std::int32_t value) {
        CqvDataControl request;
        request.Init(id);
        request.SetInt(value);
        Send(request);
    }
    void SendDouble(std::int32_t id, double value) {
        CqvDataControl request;
        request.Init(id);
        request.SetDouble(value);
        Send(request);
    }
    void SendItem(std::int32_t id, std::int64_t item) {
        CqvDataControl request;
        request.Init(id);
        request.SetPointer(Item(item));
        Send(request);
    }
    // Radio options carry their choice as the parameter of the request, with no value set. The
    // Item and Int helpers would put the number in another field.
    void SendParam(std::int32_t id, std::int32_t param) {
        CqvDataControl request;
        request.Init(id, -1, param);
        Send(request);
    }
    // The edited preferences brought back to the current ones, which the test set.
    void SetStored(void (CqvPreferences::*set)(int), int value) {
        (prefs.GetPreferences().*set)(value);
        // Ask answers from the edited record, so a value set directly on the current record shows
        // only after this copy.
        prefs.ResetCommand(CqvPreferencesKernel::kAllCommand);
    }

    RecordingWidgetServer widgets;
    CqvDataServer server;
    CqvPreferencesKernel prefs;
    Refusals refusals;
};

// The expected list is compared as a vector, so the order of the ids matters as well as their
// number: a notice sent twice or in another order fails the test.
Notices DataNotices(std::initializer_list<std::int32_t> ids, std::uint32_t mask = 31) {
    Notices notices;
    for (std::int32_t id : ids)
        notices.emplace_back('D', id, mask);
    return notices;
}

// The data notice of a saver or export option, then the six reset actions.
Notices SaverNotices(std::int32_t id, std::uint32_t mask = 31) {
    // The mask applies to the option's own notice; the six actions are expected with 31 whatever
    // it is. SaverNotices(2000109, 1) gives seven notices: 2000109 with mask 1, then 2000136 to
    // 2000141 with mask 31.
    Notices notices{{'D', id, mask}};
    for (std::int32_t action = 2000136; action <= 2000141; ++action)
        notices.emplace_back('D', action, 31);
    return notices;
}

} // namespace

TEST_F(PreferenceIdsTest, EveryIdOfTheBlockIsServedOrNotAsItsRowSays) {
    prefs.SetSequenceFrames({{1, "f1.png"}});
    // Bounds, commands (they have a registry of their own) and rows that serve nothing.
    std::set<std::int32_t> unserved{2000000, 2000008, 2000009, 2000012, 2000096, 2000097,
                                    2000098, 2000121, 2000133, 2000134, 2000135, 2000142};
    for (std::int32_t id = 2000001; id <= 2000007; ++id)
        unserved.insert(id);
    for (std::int32_t id = 2000111; id <= 2000116; ++id)
        unserved.insert(id);
    // The sweep works both ways: an id listed as unserved that gets an answer fails, and so does
    // one left out of the set that gets none. Of the 143 ids, 25 are in the set. A new id in this
    // block needs its place here decided.
    for (std::int32_t id = 2000000; id <= 2000142; ++id)
        EXPECT_EQ(Ask(id).IsUnserved(), unserved.count(id) != 0) << id;
    EXPECT_TRUE(Ask(1999999).IsUnserved());
    EXPECT_TRUE(Ask(2000143).IsUnserved());
    // Each command id is served as a command.
    for (std::int32_t id = 2000001; id <= 2000007; ++id)
        EXPECT_TRUE(server.HasCommandId(id)) << id;
    EXPECT_FALSE(server.HasCommandId(2000008));
    // The annotation text of a field outside the list is not served.
    SendItem(CqvPreferencesKernel::kAnnotationFieldId, 9);
    // The fields run from 0 to 7, one for each of the eight texts 2000125 to 2000132, so field 9
    // names none of them. This id is served or not depending on the field chosen before, unlike in
    // the sweep above, where the initial field gave it a text.
    EXPECT_TRUE(Ask(CqvPreferencesKernel::kAnnotationTextId).IsUnserved());
}

// A write through the data server reaches the edited record, and the current record keeps its
// value until a command applies the edit. The checks read both records to catch a write that lands
// in the wrong one.
TEST_F(PreferenceIdsTest, PlainValuesGoToTheEditedRecordOnly) {
    CqvDataControl colour;
    colour.Init(2000055);
    colour.SetColor(10, 20, 30);
    Send(colour);
    EXPECT_EQ(widgets.notices, DataNotices({2000055}));
    // GetColor gives a pointer to the three channels, so adding 3 marks the end of the range
    // copied into the vector. The answer is kept in a variable because the pointer is used twice.
    const CqvDataControl back = Ask(2000055);
    EXPECT_EQ(std::vector<int>(back.GetColor(), back.GetColor() + 3), (std::vector<int>{10, 20, 30}));
    // The channels travel in the colour's memory order: blue, green, red.
    EXPECT_EQ(prefs.GetEditedPreferences().GetMarkerColor().blue, 10);
    EXPECT_EQ(prefs.GetEditedPreferences().GetMarkerColor().red, 30);
    // The current record still has its own blue, 255, and not the 10 just written.
    EXPECT_EQ(prefs.GetPreferences().GetMarkerColor().blue, 255);

    CqvDataControl text;
    text.Init(2000069);
    text.SetString("gimp");
    Send(text);
    EXPECT_EQ(Ask(2000069).GetString(), "gimp");
    EXPECT_TRUE(prefs.GetPreferences().GetImageEditor().IsEmpty());

    SendDouble(2000065, 2.5);
    EXPECT_EQ(Ask(2000065).GetDouble(), 2.5);
    SendInt(2000067, 300);
    EXPECT_EQ(Ask(2000067).GetInt(), 300);

    // The lens path is enabled with the automatic lens loading, which
    // refreshes it as well.
    EXPECT_FALSE(Ask(2000023).IsEnabled());
    CqvDataControl autoLoad;
    autoLoad.Init(2000024);
    autoLoad.SetBool(true);
    Send(autoLoad);
    // The written id comes first and the dependent one after it. Without the second notice a page
    // would go on showing the lens path as disabled.
    EXPECT_EQ(widgets.notices, DataNotices({2000024, 2000023}));
    EXPECT_TRUE(Ask(2000023).IsEnabled());
}

// These ids accept a write outside their range by storing the nearest bound. An angle of 400 for
// 2000093 becomes 359, not the 40 that wrapping round would give, and -1 becomes 0, not 359.
TEST_F(PreferenceIdsTest, ValuesOutOfRangeAreCutWithoutAMessage) {
    struct Case {
        std::int32_t id;
        std::int32_t written, stored;
    } cases[] = {
        {2000030, 150, 100},   {2000030, -5, 0},    {2000031, 101, 100}, {2000090, 8, 16},
        {2000090, 4096, 4096}, {2000092, 181, 180}, {2000093, 400, 359}, {2000093, -1, 0},
        {2000094, 1, 2},       {2000094, 21, 20},   {2000095, 1, 2},     {2000095, 25, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.written);
        SendInt(c.id, c.written);
        EXPECT_EQ(Ask(c.id).GetInt(), c.stored);
        // A cut write still sends its data notice, so that a widget showing the number typed can
        // read back the one stored.
        EXPECT_EQ(widgets.notices, DataNotices({c.id}));
    }
    // The TIFF compression comes as a radio parameter.
    SendParam(2000106, 7);
    // The choice is written as a parameter but read back as an item. 7 is cut to 2 and, below, -3
    // to 0, the two ends of the range.
    EXPECT_EQ(ItemOf(Ask(2000106)), 2);
    // A saver option also refreshes the reset actions, since whether they are enabled depends on
    // the options differing from their defaults.
    EXPECT_EQ(widgets.notices, SaverNotices(2000106));
    SendParam(2000106, -3);
    EXPECT_EQ(ItemOf(Ask(2000106)), 0);
    EXPECT_TRUE(refusals.messages.empty());
    // Asked for, the ranges come with the values.
    std::int32_t low = -1, high = -1;
    // A range is part of the answer only when the aspect mask of the request asks for it; the same
    // id asked without the mask has none, as checked below. The two limits start at -1 so that
    // untouched variables cannot pass for 0 and 100.
    const CqvDataControl withRange = Ask(2000030, -1, CqvDataControl::kAspectRange1);
    ASSERT_TRUE(withRange.GetIntRange(low, high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    EXPECT_FALSE(Ask(2000030).HasRange());
    // This id gives its range under another aspect than 2000030 does. The upper limit 9 is the
    // same one its refusal message names.
    const CqvDataControl pngRange = Ask(2000103, -1, CqvDataControl::kAspectRange2);
    ASSERT_TRUE(pngRange.GetIntRange(low, high));
    EXPECT_EQ(high, 9);
}

// Unlike the ids that cut, these keep their stored value when the input is out of range, send no
// data notice and report one message with the id. The accepted values sit mostly on the bounds,
// such as 1.0 and 0.0 for the blending factor, to show that the bounds themselves are allowed.
TEST_F(PreferenceIdsTest, ValuesOutOfTheirRangeAreRefusedWithTheirMessage) {
    struct Case {
        std::int32_t id;
        bool isDouble;
        double refused, accepted;
        const char* message;
    } cases[] = {
        {2000021, true, 0.0, 0.5, "Default focal must be greater than 0."},
        {2000033, true, 1.01, 1.0, "Blending factor must be between 0 and 1."},
        {2000033, true, -0.5, 0.0, "Blending factor must be between 0 and 1."},
        {2000034, false, 101, 100, "Border must be an integer between 0 and 100."},
        {2000035, true, 2.0, 0.25, "Equalization must be between 0 and 1."},
        {2000039, false, 0, 1, "Grid step must be an integer greater or equal to 1."},
        {2000048, false, -1, 0, "Artifact Removal Blending must be an integer greater or equal to 0."},
        {2000099, false, 101, 0, "JPEG Image Quality must be an integer between 0 and 100."},
        {2000102, false, -1, 100, "JPEG Smoothing must be an integer between 0 and 100."},
        {2000103, false, 10, 9, "PNG Compression Factor must be an integer between 0 and 9."},
        {2000107, false, 200, 50, "SW3D Textures Compression Factor must be an integer between 0 and 100."},
        {2000108, false, -7, 20, "SW3D Geometry Compression Factor must be an integer between 0 and 100."},
    };
    // The table keeps its numbers as doubles for both kinds of option. Those of the integer
    // options are whole, so the cast loses nothing.
    const auto send = [&](const Case& c, double value) {
        if (c.isDouble)
            SendDouble(c.id, value);
        else
            SendInt(c.id, static_cast<std::int32_t>(value));
    };
    // The two branches have the types double and int, so the result is a double in either case and
    // compares directly with the table.
    const auto read = [&](const Case& c) {
        const CqvDataControl answer = Ask(c.id);
        return c.isDouble ? answer.GetDouble() : answer.GetInt();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The value is read before the write because an id may come twice. The second case of
        // 2000033 starts from the 1.0 that the first one stored: -0.5 is refused, 1.0 must still
        // be there, and then 0.0 is accepted.
        const double before = read(c);
        refusals.ids.clear();
        refusals.messages.clear();
        send(c, c.refused);
        EXPECT_EQ(read(c), before);
        EXPECT_TRUE(widgets.notices.empty());
        EXPECT_EQ(refusals.ids, (std::vector<std::int32_t>{c.id}));
        EXPECT_EQ(refusals.messages, (std::vector<std::string>{c.message}));

        refusals.messages.clear();
        send(c, c.accepted);
        EXPECT_EQ(read(c), c.accepted);
        EXPECT_TRUE(refusals.messages.empty());
        // Ids in this span belong to the saver and export options, whose writes refresh the reset
        // actions too. An accepted 2000099 is expected to send seven notices, an accepted 2000048
        // just one.
        const bool saverOption = c.id >= 2000098 && c.id <= 2000115;
        EXPECT_EQ(widgets.notices, saverOption ? SaverNotices(c.id) : DataNotices({c.id}));
    }
    // A value that is not a number is refused too.
    SendDouble(2000021, std::nan(""));
    // A NaN compares false with any number, so a check written as "refuse when less or equal to 0"
    // would let it in. The 0.5 accepted by the first case must still be stored.
    EXPECT_EQ(Ask(2000021).GetDouble(), 0.5);
}

// A third way to treat bad input, beside cutting and refusing: the choice is dropped in silence,
// with no message, no data notice and no change to the edited record.
TEST_F(PreferenceIdsTest, ChoicesTheFileWouldRefuseAreIgnored) {
    struct Case {
        std::int32_t id;
        // True for the options that come as radio parameters, false for those that come as list
        // items in the pointer field.
        bool byParam;
        // The two differ where a list stands for sizes: item 3 of 2000025 stores 1024, and item 0
        // of 2000027 stores 64. Elsewhere in the table the item is stored as it is.
        std::int64_t good, stored; // the choice and the value it stores
        // Not just numbers beyond the ends: 2000042 takes 3 but ignores 4, because its list has
        // gaps. The large value for 2000071 is 2 to the power 33 plus 1, which would read as 1 if
        // it were cut to 32 bits before the check, and would then replace the stored 2.
        std::vector<std::int64_t> ignored;
        int (CqvPreferences::*get)() const;
    } cases[] = {
        {2000025, false, 3, 1024, {-1, 4}, &CqvPreferences::GetPW3DTextureSize},
        {2000027, false, 0, 64, {-1, 3}, &CqvPreferences::GetThumbnailSize},
        {2000042, false, 3, 3, {0, 4, 7}, &CqvPreferences::GetPWProofPreviewType},
        {2000045, false, 0, 0, {2, -1}, &CqvPreferences::GetPWPreviewModeCylinder},
        {2000049, false, 7, 7, {0, 8}, &CqvPreferences::GetPWInterpolationMethod},
        {2000071, false, 2, 2, {3, (std::int64_t{1} << 33) + 1}, &CqvPreferences::GetUpAxis},
        {2000074, true, 1, 1, {2, -1}, &CqvPreferences::GetManipLineWidth},
        {2000075, true, 1, 1, {5}, &CqvPreferences::GetManipSize},
        {2000076, false, 4, 4, {5, -1}, &CqvPreferences::GetBkgTextureSize},
        {2000078, false, 25, 25, {30, 0}, &CqvPreferences::GetTextureProxySize},
        {2000084, false, 6, 6, {7}, &CqvPreferences::GetDistanceUnits},
        {2000086, false, 9, 9, {6, 10}, &CqvPreferences::GetAngleUnits},
        {2000088, false, 5, 5, {6, -1}, &CqvPreferences::GetMeasurementNbDecimals},
        {2000117, false, 3, 200, {4, -1}, &CqvPreferences::GetVTObjectTextureSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto send = [&](std::int64_t v) {
            if (c.byParam)
                SendParam(c.id, static_cast<std::int32_t>(v));
            else
                SendItem(c.id, v);
        };
        send(c.good);
        EXPECT_EQ((prefs.GetEditedPreferences().*c.get)(), c.stored);
        EXPECT_EQ(widgets.notices, DataNotices({c.id}));
        // The answer gives the item back and not the size it stands for, so a widget can select
        // the matching row.
        EXPECT_EQ(ItemOf(Ask(c.id)), c.good);
        for (std::int64_t bad : c.ignored) {
            send(bad);
            EXPECT_EQ((prefs.GetEditedPreferences().*c.get)(), c.stored) << bad;
            EXPECT_TRUE(widgets.notices.empty()) << bad;
        }
    }
    EXPECT_TRUE(refusals.messages.empty());
}

// This is the way back from a stored size to its item, including sizes that match no item. In
// 2000025 the items double from 128, so 1024 is 128 times 2 to the power 3 and gives item 3.
// Thumbnails double from 64, so 128 gives item 1. Sizes of 0 or below, and the unknown percentage
// 300, fall back to item 0.
TEST_F(PreferenceIdsTest, SizesAreChosenAsItemsOfTheirLists) {
    struct Case {
        std::int32_t id;
        void (CqvPreferences::*set)(int);
        int stored;
        std::int64_t item;
    } cases[] = {
        {2000025, &CqvPreferences::SetPW3DTextureSize, 1024, 3},
        {2000025, &CqvPreferences::SetPW3DTextureSize, 512, 2},
        {2000025, &CqvPreferences::SetPW3DTextureSize, 0, 0}, // no logarithm of 0
        {2000025, &CqvPreferences::SetPW3DTextureSize, -8, 0},
        {2000027, &CqvPreferences::SetThumbnailSize, 128, 1},
        {2000027, &CqvPreferences::SetThumbnailSize, 256, 2},
        {2000027, &CqvPreferences::SetThumbnailSize, 0, 0},
        {2000117, &CqvPreferences::SetVTObjectTextureSize, 2048, 2}, // pixels, from an older file
        {2000117, &CqvPreferences::SetVTObjectTextureSize, 50, 1},
        {2000117, &CqvPreferences::SetVTObjectTextureSize, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.stored);
        SetStored(c.set, c.stored);
        EXPECT_EQ(ItemOf(Ask(c.id)), c.item);
    }
    SendItem(2000025, 0);
    // Item 0 is a real size, 128, and not a stored 0.
    EXPECT_EQ(prefs.GetEditedPreferences().GetPW3DTextureSize(), 128);
    SendItem(2000117, 3);
    EXPECT_EQ(prefs.GetEditedPreferences().GetVTObjectTextureSize(), 200);
}

TEST_F(PreferenceIdsTest, ListsAnswerTheirItems) {
    // Numbers travel as their text.
    struct Case {
        std::int32_t id;
        int count;
        // The key of an item, which need not be its position. The list 2000079 has five items and
        // one of them has the key 75, while 2000050 counts its seven items from 1, so "Lanczos5"
        // has the key 7.
        std::int32_t index;
        const char* text;
    } cases[] = {
        {2000026, 4, 3, "1024"},        {2000028, 3, 0, "Small"},
        {2000043, 3, 6, "Planar"},      {2000043, 3, 5, "Spherical"},
        {2000044, 2, 1, "On cylinder"}, {2000046, 2, 1, "On sphere"},
        {2000050, 7, 1, "Nearest"},     {2000050, 7, 7, "Lanczos5"},
        {2000072, 3, 2, "Z"},           {2000077, 5, 4, "4096"},
        {2000079, 5, 75, "75"},         {2000085, 7, 4, "inches"},
        {2000087, 3, 9, "gr"},          {2000089, 6, 5, "5"},
        {2000118, 4, 3, "Highest"},     {2000123, 8, 3, "Creation Date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.index);
        const CqvDataControl list = Ask(c.id);
        EXPECT_FALSE(list.IsUnserved());
        EXPECT_EQ(list.GetItemCount(), c.count);
        EXPECT_EQ(list.GetItemString(c.index), c.text);
    }
}

// The folder of this path does not exist, so the save fails. No subscriber here offers another
// path, and the kernel keeps the one it was given, which is what the path id then shows.
TEST_F(PreferenceIdsTest, TheFilePathAndTheLoadModeRadio) {
    prefs.SaveFileAs(CqvString("/nonexistent-tessaform/never.ini"));
    const CqvDataControl path = Ask(CqvPreferencesKernel::kFilePathId);
    EXPECT_EQ(path.GetString(), "/nonexistent-tessaform/never.ini");
    EXPECT_FALSE(path.IsEnabled());

    SendParam(CqvPreferencesKernel::kLoadModeId, 2);
    EXPECT_EQ(prefs.GetLoadMode(), 2);
    EXPECT_EQ(widgets.notices, DataNotices({CqvPreferencesKernel::kLoadModeId}));
    struct Case {
        std::int32_t param;
        bool enabled;
    } radios[] = {{0, true}, {1, false}, {2, true}};
    // Each radio asks with its own number as the parameter. The enabled state belongs to that
    // radio, but the choice is the same 2 in every answer, so a radio finds out whether it is the
    // selected one by comparing.
    for (const Case& r : radios) {
        const CqvDataControl answer = Ask(CqvPreferencesKernel::kLoadModeId, r.param);
        EXPECT_EQ(answer.IsEnabled(), r.enabled) << r.param;
        EXPECT_TRUE(answer.HasChoice());
        EXPECT_EQ(answer.GetChoice(), 2);
    }
}

// One text id, 2000124, stands for whichever annotation the field id points at, while 2000125 to
// 2000132 reach the same eight texts directly. Field n goes with 2000125 + n.
TEST_F(PreferenceIdsTest, TheAnnotationFieldChoosesTheTextThatIsEdited) {
    SendItem(CqvPreferencesKernel::kAnnotationFieldId, 6);
    // The text is announced together with the field, because its content changes with the field
    // although nobody wrote to it.
    EXPECT_EQ(widgets.notices, DataNotices({2000122, 2000124}));
    EXPECT_EQ(ItemOf(Ask(2000122)), 6);
    EXPECT_EQ(Ask(2000124).GetString(), CqvPreferences::kDefaultAnnotationSoftware);

    CqvDataControl text;
    text.Init(2000124);
    text.SetString("Tessaform");
    Send(text);
    // Field 6 leads to 2000125 + 6 = 2000131. The next two checks look at a neighbour and at the
    // first text, to catch an index that is off by one or not used.
    EXPECT_EQ(Ask(2000131).GetString(), "Tessaform");
    EXPECT_EQ(Ask(2000132).GetString(), CqvPreferences::kDefaultAnnotationURLLink);
    EXPECT_TRUE(Ask(2000125).GetString().IsEmpty());

    CqvDataControl artist;
    artist.Init(2000125);
    artist.SetString("Ada");
    Send(artist);
    SendItem(CqvPreferencesKernel::kAnnotationFieldId, 0);
    // A text written through its own id is seen through the shared one once field 0 is chosen.
    EXPECT_EQ(Ask(2000124).GetString(), "Ada");
    // Outside the list nothing is edited.
    SendItem(CqvPreferencesKernel::kAnnotationFieldId, 8);
    CqvDataControl lost;
    lost.Init(2000124);
    lost.SetString("lost");
    Send(lost);
    for (std::int32_t id = 2000125; id <= 2000132; ++id)
        EXPECT_NE(Ask(id).GetString(), "lost") << id;
}

TEST_F(PreferenceIdsTest, TheFrameSelectionAndItsClearAction) {
    // The numbers are frame keys and not positions: the selection below names 4 and 7, which are
    // the first two frames.
    prefs.SetSequenceFrames({{4, "a"}, {7, "b"}, {9, "c"}});
    EXPECT_FALSE(Ask(2000141).IsEnabled());
    CqvDataControl choose;
    choose.Init(CqvPreferencesKernel::kFrameSelectionId);
    choose.AddListIndex(4);
    choose.AddListIndex(7);
    Send(choose);
    // The selection's own notice has the mask 1 here, whereas the clear action below announces the
    // same id with 31.
    EXPECT_EQ(widgets.notices, SaverNotices(2000109, 1));
    const CqvDataControl selection = Ask(CqvPreferencesKernel::kFrameSelectionId);
    EXPECT_TRUE(selection.GetAuxFlag1());
    EXPECT_EQ(selection.GetIndexList(), (std::vector<std::int32_t>{4, 7}));
    EXPECT_EQ(prefs.GetFrameSelection(), (std::vector<std::int32_t>{4, 7}));
    EXPECT_TRUE(Ask(2000141).IsEnabled());

    // A request without an index list empties the selection.
    CqvDataControl none;
    none.Init(CqvPreferencesKernel::kFrameSelectionId);
    Send(none);
    EXPECT_TRUE(prefs.GetFrameSelection().empty());
    EXPECT_FALSE(Ask(2000141).IsEnabled());

    // The action empties it as well.
    Send(choose);
    // An action is carried out by a write to its id; the request needs no value.
    CqvDataControl clear;
    clear.Init(2000141);
    Send(clear);
    EXPECT_TRUE(prefs.GetFrameSelection().empty());
    // Only the selection and the action itself are announced, not the other five actions as after
    // a write to the selection.
    EXPECT_EQ(widgets.notices, DataNotices({2000109, 2000141}));
    EXPECT_FALSE(Ask(2000141).IsEnabled());
}

// The cases run one after another on the same kernel. That each action is disabled when its case
// begins therefore also shows that the case before it brought its whole group back to the
// defaults.
TEST_F(PreferenceIdsTest, ResetActionsAreEnabledByAChangeAndBringBackTheFactoryDefaults) {
    struct Case {
        std::int32_t action;
        std::int32_t changedId;
        std::int32_t value;
        Notices notices;
    } cases[] = {
        {2000136, 2000102, 5, DataNotices({2000099, 2000100, 2000101, 2000102, 2000136})},
        {2000136, 2000101, 1, DataNotices({2000099, 2000100, 2000101, 2000102, 2000136})},
        {2000137, 2000103, 1, DataNotices({2000103, 2000104, 2000137})},
        {2000137, 2000104, 1, DataNotices({2000103, 2000104, 2000137})},
        {2000138, 2000105, 1, DataNotices({2000105, 2000138})},
        {2000139, 2000106, 1, DataNotices({2000106, 2000139})},
        {2000140, 2000108, 3, DataNotices({2000107, 2000108, 2000140})},
    };
    // A newly constructed record holds the factory defaults, which serve as the reference after
    // the resets.
    const CqvPreferences factory;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.changedId);
        EXPECT_FALSE(Ask(c.action).IsEnabled());
        EXPECT_FALSE(Ask(c.action).IsUnserved());
        CqvDataControl change;
        change.Init(c.changedId, -1, c.value); // the TIFF radio writes its parameter
        // The table does not say whether an option reads an integer or a flag, so the request
        // carries both, next to the parameter.
        change.SetInt(c.value);
        change.SetBool(c.value != 0);
        Send(change);
        EXPECT_TRUE(Ask(c.action).IsEnabled());
        CqvDataControl act;
        act.Init(c.action);
        Send(act);
        // A reset announces the options of its group in the order of their ids, then itself. The
        // other actions are left out, as their groups did not change.
        EXPECT_EQ(widgets.notices, c.notices);
        EXPECT_FALSE(Ask(c.action).IsEnabled());
    }
    const CqvPreferences& edited = prefs.GetEditedPreferences();
    EXPECT_EQ(edited.GetJPEGSmoothing(), factory.GetJPEGSmoothing());
    EXPECT_EQ(edited.GetJPEGProgressive(), factory.GetJPEGProgressive());
    EXPECT_EQ(edited.GetPNGCompression(), 6);
    EXPECT_FALSE(edited.GetTGACompression());
    EXPECT_EQ(edited.GetTIFFCompression(), 0);
    EXPECT_EQ(edited.GetSW3DGeometryQuality(), 100);
    // The actions reset the edited record, never the current one.
    prefs.GetPreferences().SetJPEGQuality(10);
    CqvDataControl act;
    act.Init(2000136);
    Send(act);
    EXPECT_EQ(prefs.GetPreferences().GetJPEGQuality(), 10);
}
