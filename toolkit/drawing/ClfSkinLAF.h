// The look drawn from a skin: an INI-style ".uis" file that names one image
// strip per kind of control part, how each strip is cut into frames and
// slices, and a few colours. Every frame is drawn nine-sliced: fixed corners,
// stretched edges and a stretched or tiled centre.
#pragma once

#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include <map>
#include <memory>

class CpfIniFile;

class ClfSkinLAF : public ClfLookAndFeel {
public:
    // Element ids.
    static constexpr int kButtons = 1000000;
    static constexpr int kTabs = 1000001;
    static constexpr int kTabBorder = 1000002;
    static constexpr int kScrollbar = 1000003;
    static constexpr int kHorzScrollThumb = 1000004;
    static constexpr int kVertScrollThumb = 1000005;
    static constexpr int kHorzScroll = 1000006;
    static constexpr int kVertScroll = 1000007;
    static constexpr int kCheckButton = 1000008;
    static constexpr int kRadioButton = 1000009;

    struct Element {
        CqvBitmapInfo info;
        CqvRect margins; // left, top, right, bottom: the parts that are not stretched
        int tile = 0;
        bool showDot = false;
        int frameCount = 1;
    };

    // Reads "<skins folder><name>/<name>.uis"; a missing file leaves every key
    // at its default (no images, black colours).
    explicit ClfSkinLAF(const CqvString& skinName);
    ~ClfSkinLAF() override;

    // The folder of the skins, ending in "/"; by default "skins/" in the
    // program's folder.
    static void SetSkinsFolder(const CqvString& folder);
    static CqvString GetSkinsFolder();

    // Reads the elements and colours from a parsed skin file.
    void ReadSkin(const CpfIniFile& file);
    const Element* GetElement(int id) const;
    const CqvString& GetSkinFile() const { return skinFile; }

    void PaintSkinElement(Cqv2DDraw* draw, int elementId, int frame, int x, int y, int width, int height);

    bool GetColor(int colorId, CqvColor& color) const override;
    int DrawFrame(Cqv2DDraw* draw, int x, int y, int width, int height, int state) override;
    CqvRect DrawTreeGlyph(Cqv2DDraw*, int, int, int, int, bool) override { return CqvRect(); }
    void DrawTreeLine(Cqv2DDraw*, int, int, int, int, bool) override {}
    void DrawGroupBox(Cqv2DDraw*, const CqvRect&, int, const CqvRect&) override {}
    void DrawButton(Cqv2DDraw* draw, const CqvRect& rect, const CqvString& text, int state, int kind,
                    const CqvBitmapInfo* info, int position, int margin, bool flat) override;
    void DrawScrollBarBack(Cqv2DDraw*, const CqvRect&, int, int, int, int, int, int) override {}
    void DrawScrollArrow(Cqv2DDraw* draw, const CqvRect& rect, int direction, int state) override;
    void DrawScrollTrack(Cqv2DDraw* draw, const CqvRect& first, const CqvRect& second, int state,
                         const ClfBarGeometry* bar, bool secondPressed) override;
    void DrawScrollThumb(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                         const ClfBarGeometry* bar) override;
    void DrawTrackBarTrack(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                           const ClfBarGeometry* slider) override;
    void DrawTrackBarThumb(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                           const ClfBarGeometry* slider) override;
    void DrawTab(Cqv2DDraw* draw, const CqvRect& rect, int state, const CqvString& text,
                 const CqvBitmapInfo* info, int position, int margin, int side) override;
    void DrawTabPage(Cqv2DDraw*, const CqvRect&, int, int, const CqvPoint&, const CqvSize&) override {}
    void DrawTabArea(Cqv2DDraw* draw, const CqvRect& rect) override;
    int GetTabSpacing() override { return 0; }
    void DrawGrip(Cqv2DDraw*, int, int, int, int, int) override {}
    void DrawComboButton(Cqv2DDraw*, const CqvRect&, int, int) override {}
    void DrawComboBoxBack(Cqv2DDraw*, const CqvRect&, int, int) override {}
    void DrawListCell1(Cqv2DDraw*, int, int, int) override {}
    void DrawListCell2(Cqv2DDraw*, int, int, int) override {}
    void DrawListCell3(Cqv2DDraw*, int, int, int) override {}
    void GetListCellRect1(CqvRect& out, Cqv2DDraw*, int, int, int) override { out = CqvRect(); }
    void GetListCellRect2(CqvRect& out, Cqv2DDraw*, int, int, int) override { out = CqvRect(); }
    void GetListCellRect3(CqvRect& out, Cqv2DDraw*, int, int, int) override { out = CqvRect(); }
    void DrawRidge(Cqv2DDraw*, int, int, int, int, const CqvColor&, const CqvColor&,
                   const CqvColor&) override {}
    void DrawFocusRect(Cqv2DDraw*, int, int, int, int) override {}

private:
    std::map<int, std::unique_ptr<Element>> elements;
    std::map<int, std::unique_ptr<CqvColor>> colors;
    CqvString skinsFolder;
    CqvString skinFile;
};
