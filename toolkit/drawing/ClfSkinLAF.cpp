/*
 * Loads a skin's INI file into two tables, one of image elements and one of colours, and paints
 * control parts from them. The constructor builds the file path and passes the parsed file to
 * ReadSkin, which rebuilds both tables. The Draw methods turn state bits into a frame number and
 * leave the painting to PaintSkinElement, which cuts that frame from the strip. An element without
 * a usable image paints nothing, yet the text of buttons and tabs is still drawn. The skins folder
 * is process-wide and copied at construction, so it has to be set before a skin is created.
 */
#include "toolkit/drawing/ClfSkinLAF.h"

#include "toolkit/drawing/ClfBarGeometry.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapData.h"

#include "platform/files/CpfIniFile.h"
#include "platform/files/pfFiles.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Ties an element id to the section and key that name its strip; frames is the count used when the
// file gives no valid one. Rows with the same section also share its margins, Tile, Trans and
// FrameCount values.
struct ElementKey {
    int id;
    const char* section;
    const char* imageKey;
    int frames;
};

// ReadSkin makes an entry for every row, with or without an image. The Scrollbar strip holds four
// arrow directions of four frames each (0-15), then three horizontal thumb dots from 16 and three
// vertical ones from 19.
constexpr ElementKey kElements[] = {
    {ClfSkinLAF::kButtons, "Buttons", "Bitmap", 5},
    {ClfSkinLAF::kTabs, "Tabs", "Image", 5},
    {ClfSkinLAF::kTabBorder, "Tabs", "Border", 1},
    {ClfSkinLAF::kScrollbar, "Scrollbar", "Image", 23},
    {ClfSkinLAF::kHorzScrollThumb, "HorzScrollThumb", "Image", 3},
    {ClfSkinLAF::kVertScrollThumb, "VertScrollThumb", "Image", 3},
    {ClfSkinLAF::kHorzScroll, "HorzScroll", "Image", 4},
    {ClfSkinLAF::kVertScroll, "VertScroll", "Image", 4},
    {ClfSkinLAF::kCheckButton, "Buttons", "CheckButton", 4},
    {ClfSkinLAF::kRadioButton, "Buttons", "RadioButton", 4},
};

struct ColourKey {
    const char* key;
    int id;
};

// The ids are those the drawing code asks for: DrawButton and DrawTab use 14 for enabled text and
// 15 for disabled text.
constexpr ColourKey kColours[] = {{"Hilight", 3},        {"HilightText", 4},   {"ButtonFace", 12},
                                  {"ButtonText", 14},    {"GrayText", 15},     {"ButtonLight", 17},
                                  {"ButtonHilight", 18}, {"ButtonShadow", 19}, {"ButtonDkShadow", 20}};

CqvString g_skinsFolder;
// Kept apart from the string so that a folder set to empty still counts as set and does not bring
// the default back.
bool g_skinsFolderSet = false;

// "r g b": missing or broken numbers count as 0, values are held to 0-255.
CqvColor ParseColour(const std::string& text) {
    // Channels start at 0 so that a short text still gives a colour: "12 300" becomes 12, 255, 0.
    int channel[3] = {0, 0, 0};
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        // strtol leaves end at p when it finds no number, and the loop stops there: "10 x 30"
        // gives 10, 0, 0, since the 30 is never reached.
        if (end == p)
            break;
        // The clamp works on the long, before the cast, so a huge number cannot change value by
        // being narrowed first.
        channel[i] = static_cast<int>(std::clamp(v, 0L, 255L));
        p = end;
    }
    return CqvColor(static_cast<unsigned char>(channel[0]), static_cast<unsigned char>(channel[1]),
                    static_cast<unsigned char>(channel[2]));
}

// Frame from the state: 1 pressed (or the given extra bits), 2 hot, else 0.
int ThumbFrame(int state) {
    // Pressed wins when both bits are set, as when a thumb is held down under the pointer.
    if (state & ClfLookAndFeel::kPressed)
        return 1;
    if (state & ClfLookAndFeel::kHot)
        return 2;
    return 0;
}

} // namespace

// Skins that already exist keep the folder they copied; only those constructed later see the new
// one.
void ClfSkinLAF::SetSkinsFolder(const CqvString& folder) {
    g_skinsFolder = folder;
    g_skinsFolderSet = true;
}

// A folder that was set comes back exactly as given, which is why the constructor adds a missing
// slash itself.
CqvString ClfSkinLAF::GetSkinsFolder() {
    if (g_skinsFolderSet)
        return g_skinsFolder;
    std::string program;
    if (!pf::GetModuleFileName(program))
        return CqvString("skins/");
    // "/opt/app/run" gives "/opt/app/skins/". Without any slash, rfind returns npos, npos + 1
    // wraps to 0 and the result is plain "skins/".
    return CqvString(program.substr(0, program.rfind('/') + 1) + "skins/");
}

ClfSkinLAF::ClfSkinLAF(const CqvString& skinName) : skinsFolder(GetSkinsFolder()) {
    std::string folder(static_cast<const char*>(skinsFolder));
    // An empty folder gets no slash, because "/" alone would turn a relative path into one from
    // the file system root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // The member keeps the form with the slash because ReadSkin puts it straight in front of the
    // image names. Those names are therefore relative to the skins folder, not to the folder of
    // this skin.
    skinsFolder = CqvString(folder);
    const std::string name(static_cast<const char*>(skinName));
    // Folder "/opt/skins/" and name "Blue" give "/opt/skins/Blue/Blue.uis".
    skinFile = CqvString(folder + name + "/" + name + ".uis");
    CpfIniFile file;
    file.Read(static_cast<const char*>(skinFile)); // a missing skin reads as empty
    ReadSkin(file);
}

ClfSkinLAF::~ClfSkinLAF() = default;

// Can be called again to change the skin. Both tables are emptied first, so pointers obtained from
// GetElement earlier are dead afterwards. The bitmap cache is flushed with them, since the new
// infos reuse the same ids.
void ClfSkinLAF::ReadSkin(const CpfIniFile& file) {
    elements.clear();
    colors.clear();
    FlushBitmapCache();
    const std::string folder(static_cast<const char*>(skinsFolder));
    for (const ElementKey& k : kElements) {
        auto element = std::make_unique<Element>();
        const std::string image = file.GetString(k.section, k.imageKey, "");
        // The rect serves as four separate thicknesses here, not as corners, so its Width() and
        // Height() mean nothing.
        element->margins.left = file.GetInt(k.section, "LeftWidth", 0);
        element->margins.top = file.GetInt(k.section, "TopHeight", 0);
        element->margins.right = file.GetInt(k.section, "RightWidth", 0);
        element->margins.bottom = file.GetInt(k.section, "BottomHeight", 0);
        element->tile = file.GetInt(k.section, "Tile", 0);
        element->showDot = file.GetInt(k.section, "ShowDot", 0) != 0;
        const bool transparent = file.GetInt(k.section, "Trans", 0) != 0;
        int frames = k.frames;
        // EnhancedMode adds one frame to the check and radio strips, 4 becoming 5, which changes
        // the width each frame is cut to.
        if ((k.id == kCheckButton || k.id == kRadioButton) && file.GetInt(k.section, "EnhancedMode", 0) != 0)
            ++frames;
        // A count below 1 would cut no frame at all: the default stays.
        const int count = file.GetInt(k.section, "FrameCount", -1);
        // A valid FrameCount replaces the table's number and the EnhancedMode one alike. In a
        // shared section such as Buttons it applies to every element read from there.
        if (count != -1 && count >= 1)
            frames = count;
        element->frameCount = frames;
        // The path stays empty when no image is named; PaintSkinElement relies on that to skip the
        // element. Joining anyway would leave the bare folder as the file name.
        const CqvString path = image.empty() ? CqvString() : CqvString(folder + image);
        if (transparent)
            element->info = CqvBitmapInfo(k.id, path, CqvColor(255, 0, 255), frames, 0);
        else
            element->info = CqvBitmapInfo(k.id, path, frames, 0, CqvString());
        elements[k.id] = std::move(element);
    }
    // Each listed id gets an entry even from an empty file, so GetColor answers true for all of
    // them.
    for (const ColourKey& k : kColours)
        colors[k.id] = std::make_unique<CqvColor>(ParseColour(file.GetString("Colours", k.key, "0 0 0", 15)));
}

// Null for an unknown id. The element stays owned by the map and lives until the next ReadSkin or
// the end of this object.
const ClfSkinLAF::Element* ClfSkinLAF::GetElement(int id) const {
    auto it = elements.find(id);
    return it == elements.end() ? nullptr : it->second.get();
}

// When the result is false, color is left untouched.
bool ClfSkinLAF::GetColor(int colorId, CqvColor& color) const {
    auto it = colors.find(colorId);
    if (it != colors.end()) {
        color = *it->second;
        return true;
    }
    // These two ids are not in kColours; both are derived by lightening colour 17, or black if 17
    // is absent.
    if (colorId == 25 || colorId == 26) {
        auto light = colors.find(17);
        color = ClfLookAndFeelHandler::Lighten(light != colors.end() ? *light->second : CqvColor(0, 0, 0));
        return true;
    }
    return false;
}

// Paints one frame of an element into the given box. Unknown elements, elements without an image
// and strips that failed to load are skipped silently, so callers need no checks of their own.
void ClfSkinLAF::PaintSkinElement(Cqv2DDraw* draw, int elementId, int frame, int x, int y, int width,
                                  int height) {
    auto it = elements.find(elementId);
    if (it == elements.end() || it->second->info.fileName.IsEmpty())
        return;
    Element& element = *it->second;
    CqvBitmap* bitmap = GetCachedBitmap(&element.info);
    if (!bitmap || !bitmap->GetData() || !bitmap->GetData()->image)
        return;
    // Written into the shared element, which is why the lookup here is not const; DrawBitmapInfo
    // below receives the frame through it.
    element.info.index = frame;
    // The thumb dots are drawn whole, without slicing, and width and height play no part. Arrow
    // frames, 0 to 15, go on to the nine-slice code.
    if (elementId == kScrollbar && frame > 15) {
        draw->MoveTo(x, y);
        draw->DrawBitmapInfo(*bitmap, element.info, 0, 0);
        return;
    }
    const CqvImage& image = *bitmap->GetData()->image;
    // Frames have equal width and leftover columns are ignored: a strip of 103 pixels with 5
    // frames gives 20 each and leaves 3 unused.
    const int fw = bitmap->GetTotalWidth() / std::max(1, element.frameCount);
    const int ih = bitmap->GetHeight();
    if (fw <= 0 || ih <= 0 || frame < 0 || frame >= element.frameCount)
        return;
    // Margins from the file are held to the frame, so no band reaches outside it.
    const int l = std::clamp(element.margins.left, 0, fw), r = std::clamp(element.margins.right, 0, fw);
    const int t = std::clamp(element.margins.top, 0, ih), b = std::clamp(element.margins.bottom, 0, ih);
    // With frames 100 wide, frame 2 covers source columns 200 to 300. Margins of 10 make its
    // centre 210 to 290, which a box 150 wide at x 0 stretches over 10 to 140.
    const CqvRect src(frame * fw, 0, (frame + 1) * fw, ih);
    const CqvRect srcIn(src.left + l, src.top + t, src.right - r, src.bottom - b);
    const CqvRect dstIn(x + l, y + t, x + width - r, y + height - b);
    // Drops empty or negative pieces. Left and right are limited separately, so together they can
    // exceed the frame or the box: a box 15 wide with margins of 10 and 10 has a centre of -5,
    // which must not be blitted.
    auto copy = [&](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
        if (dw > 0 && dh > 0 && sw > 0 && sh > 0)
            draw->BlitImage(dx, dy, dw, dh, sx, sy, sw, sh, image, 0);
    };
    // The corners keep their source size, while the piece between them stretches sideways only.
    if (t != 0) {
        if (l != 0)
            copy(x, y, l, t, src.left, src.top, l, t);
        if (r != 0)
            copy(dstIn.right, y, r, t, srcIn.right, src.top, r, t);
        copy(dstIn.left, y, dstIn.Width(), t, srcIn.left, src.top, srcIn.Width(), t);
    }
    if (b != 0) {
        if (l != 0)
            copy(x, dstIn.bottom, l, b, src.left, srcIn.bottom, l, b);
        if (r != 0)
            copy(dstIn.right, dstIn.bottom, r, b, srcIn.right, srcIn.bottom, r, b);
        copy(dstIn.left, dstIn.bottom, dstIn.Width(), b, srcIn.left, srcIn.bottom, srcIn.Width(), b);
    }
    if (l != 0) {
        copy(x, dstIn.top, l, dstIn.Height(), src.left, srcIn.top, l, srcIn.Height());
        copy(dstIn.right, dstIn.top, r, dstIn.Height(), srcIn.right, srcIn.top, r, srcIn.Height());
    }
    if (!element.tile) {
        copy(dstIn.left, dstIn.top, dstIn.Width(), dstIn.Height(), srcIn.left, srcIn.top, srcIn.Width(),
             srcIn.Height());
        return;
    }
    const int sw = srcIn.Width(), sh = srcIn.Height();
    // A tile size of 0 would keep the loops below from ever advancing.
    if (sw <= 0 || sh <= 0 || dstIn.Width() <= 0 || dstIn.Height() <= 0)
        return;
    // Tiles are always laid at full size and cut by the clip: a centre 100 wide with tiles of 30
    // gets them at 0, 30, 60 and 90, the last showing 10 pixels. The caller's clip is put back
    // afterwards.
    const CqvRegion saved = draw->GetClip();
    draw->SetClipRect(dstIn);
    for (int ty = dstIn.top; ty < dstIn.bottom; ty += sh)
        for (int tx = dstIn.left; tx < dstIn.right; tx += sw)
            copy(tx, ty, sw, sh, srcIn.left, srcIn.top, sw, sh);
    draw->SetClip(saved);
}

// No element describes a frame, so the skin's images are not used here: flat frames go to the base
// class, others get the classic rings.
int ClfSkinLAF::DrawFrame(Cqv2DDraw* draw, int x, int y, int width, int height, int state) {
    if (state & kFlat)
        return ClfLookAndFeel::DrawFrame(draw, x, y, width, height, state);
    DrawClassicFrameRings(draw, x, y, width, height, state);
    return GetFrameWidth(state);
}

void ClfSkinLAF::DrawButton(Cqv2DDraw* draw, const CqvRect& rect, const CqvString& text, int state, int kind,
                            const CqvBitmapInfo* info, int position, int margin, bool flat) {
    const bool enabled = IsEnabled(state);
    // Kind 4 is a check box and 8 a radio button; any other value is painted as a push button.
    if (kind == 4 || kind == 8) {
        // Frames run unchecked, checked, disabled, disabled and checked. Pressed and hot do not
        // change the picture.
        const int frame = (enabled ? 0 : 2) + ((state & kChecked) ? 1 : 0);
        PaintSkinElement(draw, kind == 4 ? kCheckButton : kRadioButton, frame, rect.left,
                         (rect.Height() - 13) / 2, 13, 13);
        draw->SetTextColor(Color(enabled ? 14 : 15));
        // The text starts 17 pixels in: 13 for the glyph and a gap of 4.
        DrawTextAndBitmap(draw, 0, rect.left + 17, rect.top, rect.Width(), rect.Height(), 0, info, text);
        return;
    }
    // Disabled outranks pressed or checked, which outrank hot. Note that 2 is disabled and 3 is
    // hot here, whereas ThumbFrame uses 2 for hot.
    int frame = 0;
    if (!enabled)
        frame = 2;
    else if (state & (kPressed | kChecked))
        frame = 1;
    else if (state & kHot)
        frame = 3;
    // A flat button at rest shows only its text and icon; in any other state, disabled included,
    // it gets its background.
    if (!(flat && frame == 0))
        PaintSkinElement(draw, kButtons, frame, rect.left, rect.top, rect.Width(), rect.Height());
    draw->SetTextColor(Color(enabled ? 14 : 15));
    DrawTextAndBitmap(draw, position, rect.left, rect.top, rect.Width(), rect.Height(), margin, info, text);
}

void ClfSkinLAF::DrawScrollArrow(Cqv2DDraw* draw, const CqvRect& rect, int direction, int state) {
    static constexpr int kBase[4] = {0, 8, 4, 12}; // left, up, right, down
    int s = 0;
    if (!IsEnabled(state))
        s = 2;
    else if (state & kPressed)
        s = 1;
    else if (state & kHot)
        s = 3;
    // Pressed down arrow: 12 + 1 = frame 13. The clamp keeps the index inside kBase, and the sum
    // never passes 15, where the unsliced dots begin.
    PaintSkinElement(draw, kScrollbar, kBase[std::clamp(direction, 0, 3)] + s, rect.left, rect.top,
                     rect.Width(), rect.Height());
}

void ClfSkinLAF::DrawScrollTrack(Cqv2DDraw* draw, const CqvRect& first, const CqvRect& second, int state,
                                 const ClfBarGeometry* bar, bool secondPressed) {
    if (!IsEnabled(state))
        return;
    // Without a bar the track counts as horizontal. Only the second part can show the pressed
    // frame.
    const int id = (!bar || bar->IsHorizontal()) ? kHorzScroll : kVertScroll;
    PaintSkinElement(draw, id, 0, first.left, first.top, first.Width(), first.Height());
    PaintSkinElement(draw, id, secondPressed ? 1 : 0, second.left, second.top, second.Width(),
                     second.Height());
}

void ClfSkinLAF::DrawScrollThumb(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                                 const ClfBarGeometry* bar) {
    if (!IsEnabled(state))
        return;
    const bool horizontal = !bar || bar->IsHorizontal();
    const int id = horizontal ? kHorzScrollThumb : kVertScrollThumb;
    const int frame = ThumbFrame(state);
    PaintSkinElement(draw, id, frame, x, y, width, height);
    const Element* element = GetElement(id);
    if (!element || !element->showDot)
        return;
    // Centres a dot of 17 by 17 on the thumb: 40 by 17 gives offsets 11 and 0.
    const int ox = (width - 17) / 2, oy = (height - 17) / 2;
    // Only the length along the bar is tested. The division rounds towards zero, so a length of 16
    // gives 0 and keeps the dot, while 15 gives -1 and loses it.
    if ((horizontal ? ox : oy) < 0)
        return;
    // The dot follows the thumb's own frame: a hot vertical thumb uses 19 + 2 = 21.
    PaintSkinElement(draw, kScrollbar, (horizontal ? 16 : 19) + frame, x + ox, y + oy, 17, 17);
}

void ClfSkinLAF::DrawTrackBarTrack(Cqv2DDraw* draw, int x, int y, int width, int height, int,
                                   const ClfBarGeometry* slider) {
    // The groove is 7 pixels thick and centred between the margins: height 27 with margin 2 puts
    // it 10 below y, leaving 10 under it.
    const int m = slider ? slider->GetMargin() : 0;
    if (!slider || slider->IsHorizontal())
        PaintSkinElement(draw, kHorzScroll, 1, x + m, y + m + (height - 2 * m - 7) / 2, width - 2 * m, 7);
    else
        PaintSkinElement(draw, kVertScroll, 1, x + m + (width - 2 * m - 7) / 2, y + m, 7, height - 2 * m);
}

// Shares the strips of the scroll thumbs, but is painted when disabled too and never gets a dot.
void ClfSkinLAF::DrawTrackBarThumb(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                                   const ClfBarGeometry* slider) {
    PaintSkinElement(draw, (!slider || slider->IsHorizontal()) ? kHorzScrollThumb : kVertScrollThumb,
                     ThumbFrame(state), x, y, width, height);
}

// A selected tab shares the pressed frame. The side is ignored, so tabs on every side use the same
// picture.
void ClfSkinLAF::DrawTab(Cqv2DDraw* draw, const CqvRect& rect, int state, const CqvString& text,
                         const CqvBitmapInfo* info, int position, int margin, int) {
    const bool enabled = IsEnabled(state);
    int frame = 0;
    if (!enabled)
        frame = 2;
    else if (state & (kPressed | kSelected))
        frame = 1;
    else if (state & kHot)
        frame = 3;
    PaintSkinElement(draw, kTabs, frame, rect.left, rect.top, rect.Width(), rect.Height());
    draw->SetTextColor(Color(enabled ? 14 : 15));
    DrawTextAndBitmap(draw, position, rect.left, rect.top, rect.Width(), rect.Height(), margin, info, text);
}

void ClfSkinLAF::DrawTabArea(Cqv2DDraw* draw, const CqvRect& rect) {
    PaintSkinElement(draw, kTabBorder, 0, rect.left, rect.top, rect.Width(), rect.Height());
}
