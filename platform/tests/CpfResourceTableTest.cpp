#include "platform/win/CpfResourceTable.h"

#include <gtest/gtest.h>

TEST(CpfResourceTableTest, TheProgramsResourcesAreThere) {
    std::string error;
    EXPECT_TRUE(CpfResourceTable::Load(CpfResourceTable::BuiltInText(), &error)) << error;

    for (int id : {10005, 10018, 10001, 812, 817, 10027, 10028, 10021, 10020, 10022, 804, 200, 201, 202}) {
        const CpfResourcePicture* cursor = CpfResourceTable::FindCursor(id);
        ASSERT_NE(cursor, nullptr) << id;
        EXPECT_EQ(cursor->bgra.size(), std::size_t(cursor->width) * cursor->height * 4) << id;
        EXPECT_TRUE(cursor->hotX >= 0 && cursor->hotX < cursor->width) << id;
        EXPECT_TRUE(cursor->hotY >= 0 && cursor->hotY < cursor->height) << id;
    }
    const CpfResourcePicture* pointer = CpfResourceTable::FindCursor(10005);
    EXPECT_EQ(pointer->hotX, 0);
    EXPECT_EQ(pointer->hotY, 0);
    EXPECT_EQ(pointer->bgra[3], 255);        // the tip is drawn
    EXPECT_EQ(pointer->bgra[4 * 11 + 3], 0); // the top right corner is transparent
    // The marker cursors leave the aimed pixel free.
    for (int id : {200, 201, 202}) {
        const CpfResourcePicture* aim = CpfResourceTable::FindCursor(id);
        EXPECT_EQ(aim->bgra[4 * (std::size_t(aim->hotY) * aim->width + aim->hotX) + 3], 0) << id;
    }

    for (int id : {10024, 10025, 10026, 818})
        EXPECT_NE(CpfResourceTable::FindBitmap(id), nullptr) << id;
    const CpfResourceBitmap* arrows = CpfResourceTable::FindBitmap(818);
    EXPECT_EQ(arrows->width, 56); // eight arrows of 7 pixels
    // Its background is the transparent magenta, stored blue, green, red.
    EXPECT_EQ(arrows->bgr[0], 255);
    EXPECT_EQ(arrows->bgr[1], 0);
    EXPECT_EQ(arrows->bgr[2], 255);

    const CpfResourceMenu* edit = CpfResourceTable::FindMenu(816);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->name, "EDITMENU");
    ASSERT_EQ(edit->items.size(), 1u);
    const auto& items = edit->items[0].items;
    const std::pair<int, const char*> expected[] = {{57635, "Cu&t"},   {57634, "&Copy"},
                                                    {57637, "&Paste"}, {57632, "&Delete"},
                                                    {0, ""},           {57642, "Select &All"}};
    ASSERT_EQ(items.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(items[i].id, expected[i].first) << i;
        EXPECT_EQ(items[i].text, expected[i].second) << i;
    }
    EXPECT_EQ(items[4].kind, CpfResourceMenuItem::kSeparator);

    EXPECT_EQ(CpfResourceTable::FindCursor(123456), nullptr);
    EXPECT_EQ(CpfResourceTable::FindBitmap(123456), nullptr);
    EXPECT_EQ(CpfResourceTable::FindMenu(123456), nullptr);
    EXPECT_EQ(CpfResourceTable::FindAccelerators(123456), nullptr);

    // The main accelerator table: keys with modifiers, and one character
    // (Redo has two keys, Ctrl+Y and Ctrl+Shift+Z).
    const std::vector<CpfResourceAccelerator>* keys = CpfResourceTable::FindAccelerators(128);
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->size(), 51u);
    EXPECT_TRUE((*keys)[0].character);
    EXPECT_EQ((*keys)[0].keys, "=");
    EXPECT_EQ((*keys)[0].command, 32836);
    EXPECT_FALSE((*keys)[3].character);
    EXPECT_EQ((*keys)[3].keys, "Ctrl+Shift+Alt+A");
    EXPECT_EQ((*keys)[3].command, 32889);
    ASSERT_NE(CpfResourceTable::FindMenu(128), nullptr);
    ASSERT_NE(CpfResourceTable::FindMenu(195), nullptr);
    EXPECT_EQ(CpfResourceTable::FindString(123456), nullptr);
}

TEST(CpfResourceTableTest, RecordsOfTheTextForm) {
    std::string error;
    ASSERT_TRUE(CpfResourceTable::Load("palette a=102030 t=none\n"
                                       "icon 7001 2 2\n  at\n  ta\n"
                                       "string 7002 One\\tTwo\\nThree\n"
                                       "bitmap 7003 1 1\n  a\n",
                                       &error))
        << error;
    const CpfResourcePicture* icon = CpfResourceTable::FindIcon(7001);
    ASSERT_NE(icon, nullptr);
    const std::vector<std::uint8_t> pixels = {0x30, 0x20, 0x10, 255, 0,    0,    0,    0,
                                              0,    0,    0,    0,   0x30, 0x20, 0x10, 255};
    EXPECT_EQ(icon->bgra, pixels);
    ASSERT_NE(CpfResourceTable::FindString(7002), nullptr);
    EXPECT_EQ(*CpfResourceTable::FindString(7002), "One\tTwo\nThree");
    EXPECT_EQ(CpfResourceTable::FindBitmap(7003)->bgr, (std::vector<std::uint8_t>{0x30, 0x20, 0x10}));
    CpfResourceTable::RemoveBitmap(7003);
    EXPECT_EQ(CpfResourceTable::FindBitmap(7003), nullptr);
}

TEST(CpfResourceTableTest, FaultsAreReportedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"bitmap 7101 2 1\n  xx\n", "line 2: no colour for 'x'"},
        {"palette a=000000\nbitmap 7102 2 2\n  aa\n", "picture ends early"},
        {"palette a=000000\nbitmap 7103 2 1\n  aaa\n", "line 3: picture row is not 2 wide"},
        {"palette a=none\nbitmap 7104 1 1\n  a\n", "bitmaps have no transparent pixels"},
        {"cursor 7105 1 1\n", "cursor needs an id and a size and a hot spot"},
        {"bitmap 7106 0 5\n", "bitmap needs an id and a size"},
        {"palette a=12345\n", "bad colour 'a=12345'"},
        {"menu 7107 M\n  item x Text\nend\n", "menu item without a command id"},
        {"menu 7108 M\n  item 1 Text\n", "menu without end"},
        {"sound 7109\n", "line 1: unknown record 'sound'"},
        {"accel 7111\n  key Ctrl+A\nend\n", "accelerator entry needs a key and a command id"},
        {"accel 7112\n  chord A 1\nend\n", "unknown accelerator entry 'chord'"},
        {"accel 7113\n  key A 1\n", "accelerator table without end"},
    };
    for (auto [text, why] : cases) {
        std::string error;
        EXPECT_FALSE(CpfResourceTable::Load(text, &error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    EXPECT_EQ(CpfResourceTable::FindMenu(7108), nullptr);
    // What came before a fault stays.
    std::string error;
    EXPECT_FALSE(CpfResourceTable::Load("string 7110 kept\nbogus\n", &error));
    ASSERT_NE(CpfResourceTable::FindString(7110), nullptr);
}

TEST(CpfResourceTableTest, DialogRecords) {
    std::string error;
    ASSERT_TRUE(CpfResourceTable::Load("dialog 7201 300 200 Some \\tTitle\n"
                                       "  control edit 1001 10 10 100 20\n"
                                       "  control default 1 100 160 80 24 &OK\n"
                                       "end\n",
                                       &error))
        << error;
    const CpfResourceDialog* dialog = CpfResourceTable::FindDialog(7201);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width, 300);
    EXPECT_EQ(dialog->caption, "Some \tTitle");
    ASSERT_EQ(dialog->controls.size(), 2u);
    EXPECT_EQ(dialog->controls[0].kind, "edit");
    EXPECT_EQ(dialog->controls[0].text, "");
    EXPECT_EQ(dialog->controls[1].id, 1);
    EXPECT_EQ(dialog->controls[1].height, 24);
    EXPECT_EQ(dialog->controls[1].text, "&OK");

    const std::pair<const char*, const char*> cases[] = {
        {"dialog 7202 0 10 X\nend\n", "dialog needs an id and a size"},
        {"dialog 7203 10 10 X\n  control knob 5 0 0 1 1\nend\n", "line 2: unknown control kind 'knob'"},
        {"dialog 7204 10 10 X\n  control edit 5 0 0 1\nend\n", "control needs an id and a rectangle"},
        {"dialog 7205 10 10 X\n  control edit 5 0 0 -1 9\nend\n", "control rectangle out of range"},
        {"dialog 7206 10 10 X\n  control edit 5 0 0 1 1\n", "dialog without end"},
        {"dialog 7207 10 10 X\n  item 5\nend\n", "unknown dialog entry 'item'"},
    };
    for (auto [text, why] : cases) {
        EXPECT_FALSE(CpfResourceTable::Load(text, &error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    EXPECT_EQ(CpfResourceTable::FindDialog(7206), nullptr);
}
