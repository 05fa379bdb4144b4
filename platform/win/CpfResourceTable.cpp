/*
 * Turns a line-based resource text into maps keyed by id, one map per kind, and answers lookups
 * from them. The first load, lookup, addition or removal reads the built-in text once; later
 * records land in the same maps and replace an earlier one of the same kind and id. Parse takes
 * one record line at a time and hands the body of a picture, menu, accelerator table or dialog to
 * a helper that reads on from the same Reader. A record is stored only when it is complete, and
 * the first fault ends the reading.
 */
#include "platform/win/CpfResourceTable.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <utility>

// Each kind has its own id space, so a string and a menu may share an id. Map nodes stay where
// they are when other ids are added, which keeps pointers from the Find methods usable across a
// later Load.
struct CpfResourceTable::Tables {
    std::map<int, CpfResourceBitmap> bitmaps;
    std::map<int, CpfResourcePicture> cursors;
    std::map<int, CpfResourcePicture> icons;
    std::map<int, std::string> strings;
    std::map<int, CpfResourceMenu> menus;
    std::map<int, std::vector<CpfResourceAccelerator>> accelerators;
    std::map<int, CpfResourceDialog> dialogs;
};

namespace {

// The position in the text, shared by Parse and its helpers: a helper consumes the lines of its
// block, and Parse goes on right behind them.
struct Reader {
    std::istringstream in;
    int line = 0;
    std::string error;

    explicit Reader(const std::string& text) : in(text) {}

    // The next line that is not blank and not a comment.
    bool Next(std::string& out) {
        while (std::getline(in, out)) {
            // Skipped lines count too, so that an error names the line as an editor shows it.
            ++line;
            if (!out.empty() && out.back() == '\r')
                out.pop_back();
            const auto first = out.find_first_not_of(" \t");
            if (first == std::string::npos || out[first] == '#')
                continue;
            return true;
        }
        // The end of the text sets no error here. For Parse it is the normal end, while inside a
        // block the helper reports it as a missing "end".
        return false;
    }
    // The next line as it stands: picture rows may begin with '#'.
    bool Raw(std::string& out) {
        if (!std::getline(in, out))
            return false;
        ++line;
        // With CRLF text a leftover '\r' would make each picture row one character too wide.
        if (!out.empty() && out.back() == '\r')
            out.pop_back();
        return true;
    }
    // The result is false in every case, so a caller can record the reason and give up in one
    // statement.
    bool Fail(const std::string& why) {
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    }
};

bool ParseInt(const std::string& word, int& value) {
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // The empty word needs its own test: strtol stops at once on its terminator and gives 0, which
    // would pass for a number. The check on *end refuses words with a tail, such as "12px".
    if (word.empty() || *end != '\0' || v < -2147483647L || v > 2147483647L)
        return false;
    value = static_cast<int>(v);
    return true;
}

// The rest of a line after n words, with \t, \n and \\ escapes.
std::string TextAfter(const std::string& line, int words) {
    // Each round skips blanks and then one word. For "string 7 Two words" and 2 words, the
    // position ends behind "7" and the text is "Two words". Working on the line rather than on
    // split words keeps the blanks inside the text and at its end.
    std::size_t at = 0;
    for (int i = 0; i < words; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos)
            return std::string();
    }
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos)
        return std::string();
    std::string text;
    for (std::size_t i = at; i < line.size(); ++i) {
        // An escaped character other than t or n stands for itself, so "\\" gives one backslash
        // and a backslash before a blank keeps a leading blank. A single backslash at the very end
        // of the line stays as it is.
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char c = line[++i];
            text += c == 't' ? '\t' : c == 'n' ? '\n' : c;
        } else {
            text += line[i];
        }
    }
    return text;
}

// A colour per character; -1 is transparent.
using Palette = std::map<char, long>;

// Appends the colours row by row, top row first, so pixel (x, y) lands at y * width + x. After a
// fault pixels holds only part of the picture, and the caller must drop it.
bool ReadRows(Reader& r, int width, int height, const Palette& palette, std::vector<long>& pixels) {
    std::string row;
    for (int y = 0; y < height; ++y) {
        if (!r.Raw(row))
            return r.Fail("picture ends early");
        // Rows may be indented, but blanks behind the last pixel count towards the width and make
        // the row fail. An empty line is a row of width 0, not a line to skip.
        const auto first = row.find_first_not_of(" \t");
        row = first == std::string::npos ? std::string() : row.substr(first);
        if (static_cast<int>(row.size()) != width)
            return r.Fail("picture row is not " + std::to_string(width) + " wide");
        for (char c : row) {
            const auto it = palette.find(c);
            if (it == palette.end())
                return r.Fail(std::string("no colour for '") + c + "'");
            pixels.push_back(it->second);
        }
    }
    return true;
}

// Reads up to the table's "end". The key is a single word, so "key Ctrl+F2 40" gives keys
// "Ctrl+F2" and command 40, and a key written with blanks around the plus signs would fail on the
// command id.
bool ReadAccelerators(Reader& r, std::vector<CpfResourceAccelerator>& entries) {
    std::string line;
    while (r.Next(line)) {
        std::istringstream words(line);
        std::string kind, keys, command;
        words >> kind;
        if (kind == "end")
            return true;
        if (kind != "key" && kind != "char")
            return r.Fail("unknown accelerator entry '" + kind + "'");
        CpfResourceAccelerator entry;
        entry.character = kind == "char";
        if (!(words >> keys >> command) || !ParseInt(command, entry.command))
            return r.Fail("accelerator entry needs a key and a command id");
        entry.keys = keys;
        entries.push_back(std::move(entry));
    }
    return r.Fail("accelerator table without end");
}

// Calls itself for each popup, with every level taking the lines up to its own "end". The shared
// Reader brings the outer level back to the line behind that "end".
bool ReadMenuItems(Reader& r, std::vector<CpfResourceMenuItem>& items, int depth) {
    std::string line;
    while (r.Next(line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "end")
            return true;
        CpfResourceMenuItem item;
        if (kind == "separator") {
            item.kind = CpfResourceMenuItem::kSeparator;
        } else if (kind == "item") {
            std::string id;
            words >> id;
            if (!ParseInt(id, item.id))
                return r.Fail("menu item without a command id");
            item.text = TextAfter(line, 2);
        } else if (kind == "popup") {
            // Bounds the recursion. Parse starts at depth 0, so nine popups can be nested in one
            // another (found at depths 0 to 8) and a tenth, found at depth 9, is refused.
            if (depth > 8)
                return r.Fail("menus nested too deep");
            item.kind = CpfResourceMenuItem::kPopup;
            item.text = TextAfter(line, 1);
            if (!ReadMenuItems(r, item.items, depth + 1))
                return false;
        } else {
            return r.Fail("unknown menu entry '" + kind + "'");
        }
        // Reached only after a popup's items were read in full, so the moved item carries its
        // whole subtree.
        items.push_back(std::move(item));
    }
    return r.Fail("menu without end");
}

bool ReadDialogControls(Reader& r, std::vector<CpfResourceControl>& controls) {
    static const char* const kinds[] = {"button", "default", "check",    "radio",  "edit", "combo",
                                        "list",   "slider",  "progress", "static", "group"};
    std::string line;
    while (r.Next(line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "end")
            return true;
        if (what != "control")
            return r.Fail("unknown dialog entry '" + what + "'");
        CpfResourceControl c;
        words >> c.kind;
        // A control line without a kind leaves the string empty, which is not in the list and is
        // refused here too.
        if (std::find(std::begin(kinds), std::end(kinds), c.kind) == std::end(kinds))
            return r.Fail("unknown control kind '" + c.kind + "'");
        std::string n[5];
        int* fields[5] = {&c.id, &c.x, &c.y, &c.width, &c.height};
        // The numbers follow the order of the fields array: "control button 1 10 20 75 23 OK"
        // gives id 1, position (10, 20), size 75 by 23.
        for (int i = 0; i < 5; ++i)
            if (!(words >> n[i]) || !ParseInt(n[i], *fields[i]))
                return r.Fail("control needs an id and a rectangle");
        if (c.width < 0 || c.height < 0 || c.width > 4096 || c.height > 4096 || c.x < 0 || c.y < 0 ||
            c.x > 4096 || c.y > 4096)
            return r.Fail("control rectangle out of range");
        // Seven words come before the text: "control", the kind, the id and the four numbers of
        // the rectangle.
        c.text = TextAfter(line, 7);
        controls.push_back(std::move(c));
    }
    return r.Fail("dialog without end");
}

} // namespace

// Gives the tables without triggering the first read. Parse must use this and not Get, because Get
// runs Parse inside call_once and a nested call on the same flag would wait for itself.
CpfResourceTable::Tables& CpfResourceTable::Raw() {
    static Tables tables;
    return tables;
}

CpfResourceTable::Tables& CpfResourceTable::Get() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A fault in the built-in text is not reported; the records before it stay available.
        std::string ignored;
        Parse(BuiltInText(), &ignored);
    });
    return Raw();
}

bool CpfResourceTable::Load(const std::string& text, std::string* error) {
    // The built-in records must go in first. Otherwise the first lookup after this would read them
    // later and overwrite loaded records of the same ids.
    Get();
    return Parse(text, error);
}

// Reads record by record until the end or the first fault. The palette lives for one call, so a
// text must define its colours ahead of its own pictures.
bool CpfResourceTable::Parse(const std::string& text, std::string* error) {
    Tables& t = Raw();
    Reader r(text);
    Palette palette;
    std::string line;
    bool ok = true;
    while (ok && r.Next(line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        std::vector<std::string> args;
        for (std::string w; words >> w;)
            args.push_back(w);
        // Only the leading run of numbers is kept: "string 7 12 apples" gives {7, 12}, and "string
        // x 7" gives nothing. Text that starts with digits therefore adds entries, which is why
        // strings, menus and dialogs do not insist on an exact count.
        std::vector<int> n;
        for (const std::string& a : args) {
            int v = 0;
            if (!ParseInt(a, v))
                break;
            n.push_back(v);
        }
        if (kind == "palette") {
            // A palette line replaces the former palette as a whole; pictures use the last one
            // read before them.
            palette.clear();
            for (const std::string& a : args) {
                if (a.size() < 3 || a[1] != '=') {
                    ok = r.Fail("palette entries are c=RRGGBB or c=none");
                    break;
                }
                char* end = nullptr;
                const long v = a.substr(2) == "none" ? -1 : std::strtol(a.c_str() + 2, &end, 16);
                // For "none" strtol is not called and end stays null, so v must be tested before
                // *end is read. The size of 8 is the character, the '=' and six hex digits.
                if (v != -1 && (a.size() != 8 || *end != '\0')) {
                    ok = r.Fail("bad colour '" + a + "'");
                    break;
                }
                palette[a[0]] = v;
            }
        } else if (kind == "bitmap" || kind == "cursor" || kind == "icon") {
            // A cursor has id, width, height and the two hot spot coordinates; the others stop
            // after the height. The count is tested first, so n[1] and n[2] exist when they are
            // read.
            const std::size_t want = kind == "cursor" ? 5 : 3;
            if (n.size() != want || n[1] <= 0 || n[2] <= 0 || n[1] > 4096 || n[2] > 4096) {
                ok = r.Fail(kind + " needs an id and a size" + (kind == "cursor" ? " and a hot spot" : ""));
                break;
            }
            std::vector<long> pixels;
            if (!(ok = ReadRows(r, n[1], n[2], palette, pixels)))
                break;
            if (kind == "bitmap") {
                CpfResourceBitmap b{n[1], n[2], {}};
                for (long p : pixels) {
                    if (p < 0) {
                        ok = r.Fail("bitmaps have no transparent pixels");
                        break;
                    }
                    // Colours are held as RRGGBB and stored in reverse byte order: FF8000 becomes
                    // 00, 80, FF.
                    b.bgr.insert(b.bgr.end(), {std::uint8_t(p & 0xFF), std::uint8_t((p >> 8) & 0xFF),
                                               std::uint8_t((p >> 16) & 0xFF)});
                }
                // The break above leaves only the pixel loop, so the flag must be asked before
                // storing.
                if (ok)
                    t.bitmaps[n[0]] = std::move(b);
            } else {
                CpfResourcePicture pic{
                    n[1], n[2], kind == "cursor" ? n[3] : 0, kind == "cursor" ? n[4] : 0, {}};
                // A transparent pixel becomes four zero bytes, any other gets alpha 255.
                for (long p : pixels)
                    pic.bgra.insert(pic.bgra.end(), {std::uint8_t(p < 0 ? 0 : p & 0xFF),
                                                     std::uint8_t(p < 0 ? 0 : (p >> 8) & 0xFF),
                                                     std::uint8_t(p < 0 ? 0 : (p >> 16) & 0xFF),
                                                     std::uint8_t(p < 0 ? 0 : 255)});
                (kind == "cursor" ? t.cursors : t.icons)[n[0]] = std::move(pic);
            }
        } else if (kind == "string") {
            if (n.empty()) {
                ok = r.Fail("string needs an id");
                break;
            }
            t.strings[n[0]] = TextAfter(line, 2);
        } else if (kind == "menu") {
            if (n.empty()) {
                ok = r.Fail("menu needs an id");
                break;
            }
            CpfResourceMenu menu;
            menu.name = TextAfter(line, 2);
            if (!(ok = ReadMenuItems(r, menu.items, 0)))
                break;
            t.menus[n[0]] = std::move(menu);
        } else if (kind == "accel") {
            if (n.empty()) {
                ok = r.Fail("accelerator table needs an id");
                break;
            }
            std::vector<CpfResourceAccelerator> entries;
            if (!(ok = ReadAccelerators(r, entries)))
                break;
            t.accelerators[n[0]] = std::move(entries);
        } else if (kind == "dialog") {
            // More than three numbers are allowed because the caption may begin with one: "dialog
            // 5 200 100 3 wishes" has the caption "3 wishes".
            if (n.size() < 3 || n[1] <= 0 || n[2] <= 0 || n[1] > 4096 || n[2] > 4096) {
                ok = r.Fail("dialog needs an id and a size");
                break;
            }
            CpfResourceDialog dialog{n[1], n[2], TextAfter(line, 4), {}};
            if (!(ok = ReadDialogControls(r, dialog.controls)))
                break;
            t.dialogs[n[0]] = std::move(dialog);
        } else {
            ok = r.Fail("unknown record '" + kind + "'");
        }
    }
    // On success the caller's string is left untouched; a null error is allowed.
    if (!ok && error)
        *error = r.error;
    return ok;
}

bool CpfResourceTable::AddBitmap(int id, CpfResourceBitmap bitmap) {
    // The signs are tested before the casts, since a negative size would turn into a huge unsigned
    // one. Multiplying as size_t keeps large sizes from overflowing int. A 2 by 3 bitmap needs 18
    // bytes.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.bgr.size() !=
            static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 3)
        return false;
    Get().bitmaps[id] = std::move(bitmap);
    return true;
}

// The pointer leads into the table itself: RemoveBitmap ends its life, and a new bitmap under the
// same id changes what it shows.
const CpfResourceBitmap* CpfResourceTable::FindBitmap(int id) {
    const auto& m = Get().bitmaps;
    const auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

void CpfResourceTable::RemoveBitmap(int id) {
    Get().bitmaps.erase(id);
}

const CpfResourcePicture* CpfResourceTable::FindCursor(int id) {
    const auto& m = Get().cursors;
    const auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const CpfResourcePicture* CpfResourceTable::FindIcon(int id) {
    const auto& m = Get().icons;
    const auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const std::string* CpfResourceTable::FindString(int id) {
    const auto& m = Get().strings;
    const auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const std::vector<CpfResourceAccelerator>* CpfResourceTable::FindAccelerators(int id) {
    const auto& a = Get().accelerators;
    const auto it = a.find(id);
    return it == a.end() ? nullptr : &it->second;
}

const CpfResourceMenu* CpfResourceTable::FindMenu(int id) {
    const auto& m = Get().menus;
    const auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const CpfResourceDialog* CpfResourceTable::FindDialog(int id) {
    const auto& m = Get().dialogs;
    const auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}
