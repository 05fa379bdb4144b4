/*
 * Drives the INI reader and the skin look with arbitrary bytes. The text is parsed, written and
 * parsed again, then the first reading feeds a look that draws each kind of part into a small
 * image in memory. Only the INI comparison decides the result; the drawing is there to run the
 * code.
 */
#include "toolkit/fuzz/SkinFuzzEntry.h"

#include "toolkit/widgets/Cbn2DDraw.h"
#include "toolkit/drawing/ClfBarGeometry.h"
#include "toolkit/drawing/ClfSkinLAF.h"

#include "platform/files/CpfIniFile.h"
#include "platform/gfx/CpfDC.h"

#include <QImage>

#include <cstdlib>
#include <string>

namespace {

// A minimal geometry for the scroll and track bar calls. The thumb is a third of the length, so 60
// gives 20, and horizontal is switched between calls to cover both directions.
struct Bar : ClfBarGeometry {
    bool horizontal = true;
    bool IsHorizontal() const override { return horizontal; }
    int GetMargin() const override { return 2; }
    int GetThumbLength(int length) const override { return length / 3; }
};

} // namespace

bool tkFuzzSkinFile(const std::uint8_t* data, std::size_t size) {
    static const bool offscreen = [] {
        // The last argument 0 keeps a platform already set in the environment. The static
        // initialiser makes this happen once per process.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return true;
    }();
    (void)offscreen;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CpfIniFile ini;
    ini.Parse(text);
    // What we write reads back as the same sections and values.
    CpfIniFile again;
    again.Parse(ini.ToText());
    // Compares the two written forms, not the input, whose layout may differ from what ToText
    // produces.
    const bool same = again.ToText() == ini.ToText();

    // Image names lead nowhere: the skins folder does not exist, so no file
    // outside the input is ever read.
    ClfSkinLAF::SetSkinsFolder(CqvString("/nonexistent-tessaform-skins/"));
    ClfSkinLAF look(CqvString("fuzz"));
    look.ReadSkin(ini);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    // Declared after the image it paints on, and so destroyed before it.
    CpfDC dc(&image);
    Cbn2DDraw draw;
    draw.SetDC(&dc);
    Bar bar;
    const CqvRect rect(2, 2, 60, 40);
    // Each state goes through every part in the loop, with and without text and in both directions
    // where a bar is involved.
    for (int state : {0x12, 0x1012, 0x4012, 0x32, 0x4000, 0x8 | 0x12}) {
        look.DrawButton(&draw, rect, CqvString("Fuzz"), state, 0, nullptr, 4, 2, false);
        look.DrawButton(&draw, rect, CqvString(), state, 0, nullptr, 4, 0, true);
        look.DrawButton(&draw, rect, CqvString("x"), state, 4, nullptr, 0, 0, false);
        look.DrawButton(&draw, rect, CqvString("x"), state, 8, nullptr, 0, 0, false);
        for (int direction = 0; direction < 4; ++direction)
            look.DrawScrollArrow(&draw, CqvRect(0, 0, 16, 16), direction, state);
        for (bool horizontal : {true, false}) {
            bar.horizontal = horizontal;
            look.DrawScrollTrack(&draw, CqvRect(0, 0, 20, 16), CqvRect(20, 0, 40, 16), state, &bar, true);
            look.DrawScrollThumb(&draw, 4, 4, 40, 20, state, &bar);
            look.DrawTrackBarTrack(&draw, 0, 0, 60, 30, state, &bar);
            look.DrawTrackBarThumb(&draw, 10, 4, 12, 20, state, &bar);
        }
        look.DrawTab(&draw, rect, state, CqvString("Tab"), nullptr, 4, 1, 1);
        look.DrawFrame(&draw, 0, 0, 64, 48, state | 0x40);
    }
    look.DrawTabArea(&draw, rect);
    CqvColor c;
    for (int id = 0; id < 30; ++id)
        look.GetColor(id, c);
    // The folder is set by a static call and would outlast look, so it is replaced before
    // returning.
    ClfSkinLAF::SetSkinsFolder(CqvString());
    return same;
}
