// The program's resources by id: bitmaps, cursors with their hot spots,
// icons, strings and menus. They come from our resource text (drawn for the
// ids the program uses, see resources/tessaform.res) and from AddBitmap. An id
// that is not there is simply not loaded.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CpfResourceBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr; // width * height * 3 bytes, rows top-down, no padding
};

// A cursor or icon: blue, green, red, alpha bytes (alpha 0 or 255), rows top-down.
struct CpfResourcePicture {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint8_t> bgra;
};

struct CpfResourceMenuItem {
    enum Kind { kCommand, kSeparator, kPopup };
    Kind kind = kCommand;
    int id = 0;
    std::string text;                       // UTF-8
    std::vector<CpfResourceMenuItem> items; // of a popup
};

struct CpfResourceMenu {
    std::string name;
    std::vector<CpfResourceMenuItem> items;
};

// An entry of an accelerator table: a key with its modifiers as written
// ("Ctrl+Shift+A", "F2", "Delete") or one character, and the command it gives.
struct CpfResourceAccelerator {
    bool character = false;
    std::string keys; // UTF-8
    int command = 0;
};

// A control of a dialog: kind ("button", "default", "check", "radio",
// "edit", "combo", "list", "slider", "progress", "static", "group"), id and
// rectangle in pixels, text in UTF-8.
struct CpfResourceControl {
    std::string kind;
    int id = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string text;
};

struct CpfResourceDialog {
    int width = 0;
    int height = 0;
    std::string caption;
    std::vector<CpfResourceControl> controls;
};

class CpfResourceTable {
public:
    // False, adding nothing, when the pixels do not match the size.
    static bool AddBitmap(int id, CpfResourceBitmap bitmap);
    static const CpfResourceBitmap* FindBitmap(int id);
    static void RemoveBitmap(int id);
    static const CpfResourcePicture* FindCursor(int id);
    static const CpfResourcePicture* FindIcon(int id);
    // Null for an id without a string.
    static const std::string* FindString(int id);
    static const CpfResourceMenu* FindMenu(int id);
    static const CpfResourceDialog* FindDialog(int id);
    // Null for an id without an accelerator table.
    static const std::vector<CpfResourceAccelerator>* FindAccelerators(int id);

    // Adds the records of a resource text; false with the first fault's line
    // and reason in error, keeping the records read before it.
    static bool Load(const std::string& text, std::string* error);
    // The program's own resource text.
    static const char* BuiltInText();

private:
    struct Tables;
    static Tables& Raw();
    // The tables with the program's own resources read.
    static Tables& Get();
    static bool Parse(const std::string& text, std::string* error);
};
