// The drawing state of one view: its size, camera and OpenGL port, the view
// options, picking, the conversions between window, viewport, image and world,
// and the shared decorations (circle, cube, label boxes, arrows, dashed lines).
// Beside it, process-wide drawing settings that every view reads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvPoint2d.h"
#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"
#include "scene/graph/CsgTransformed.h"

// Forward declarations are enough because the header keeps and passes both types only as pointers;
// an inline method that called into either would need the full definition here.
class CsgCamera;
class CoglPort;

// The inline setters only store what they are given. Apart from SetRedrawNeeded, none of them
// touches m_redrawNeeded, so a caller that changes an option through one of them also has to ask
// for the redraw, for example with RequestRedraw.
class CsgDrawContext {
public:
    using Vect = CsgTransformed::Vect;
    using Homogeneous = CsgTransformed::Homogeneous;
    using Matrix = std::array<double, 16>; // column-major, as OpenGL loads it
    using NamePair = std::pair<std::uint32_t, std::uint32_t>;

    explicit CsgDrawContext(CsgCamera* camera);
    virtual ~CsgDrawContext();
    // Copying is off because a context holds OpenGL display list ids and a selection buffer of its
    // own; two copies would carry the same list ids.
    CsgDrawContext(const CsgDrawContext&) = delete;
    CsgDrawContext& operator=(const CsgDrawContext&) = delete;

    // The height set here is what ToViewportPoint flips y against, so it has to be current before
    // a mouse position is converted. While it is still 0, a window y of 10 comes out as -10.
    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // A const context still hands out a camera that can be changed: only the pointer is const
    // here, not the object behind it.
    CsgCamera* GetCamera() const { return m_camera; }
    void SetCamera(CsgCamera* camera) { m_camera = camera; }
    CoglPort* GetPort() const { return m_port; }
    // Only the pointer is kept, so the port has to stay alive for as long as this context may use
    // it. It is null until the first call.
    void SetPort(CoglPort* port) { m_port = port; }
    int GetPickSize() const { return m_pickSize; }
    void SetPickSize(int size) { m_pickSize = size; }

    int GetDrawingMode() const { return m_drawingMode; }
    void SetDrawingMode(int mode, bool refresh);
    int GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(int mode);
    int GetEditMode() const { return m_editMode; }
    void SetEditMode(int mode) {
        if (mode != m_editMode) m_editMode = mode;
    }
    bool GetDrawTextures() const { return m_drawTextures; }
    void SetDrawTextures(bool on) { m_drawTextures = on; }
    bool GetAntialiasing() const { return m_antialiasing; }
    void SetAntialiasing(const bool& on) { m_antialiasing = on; }
    bool GetBackFaceCulling() const { return m_backFaceCulling; }
    void SetBackFaceCulling(const bool& on) { m_backFaceCulling = on; }
    bool IsSelectionPass() const { return m_selectionPass; }
    void SetSelectionPass(const bool& on) { m_selectionPass = on; }
    bool GetUseAlpha() const { return m_useAlpha; }
    void SetUseAlpha(bool on) { m_useAlpha = on; }
    int GetAlphaLevel() const { return m_alphaLevel; }
    void SetAlphaLevel(int level) { m_alphaLevel = level; }
    bool GetDrawLocators() const { return m_drawLocators; }
    void SetDrawLocators(bool on) { m_drawLocators = on; }
    bool GetDrawLocatorLabels() const { return m_drawLocatorLabels; }
    void SetDrawLocatorLabels(bool on) { m_drawLocatorLabels = on; }
    bool GetDrawMarkers() const { return m_drawMarkers; }
    void SetDrawMarkers(bool on) { m_drawMarkers = on; }
    bool GetDraw3dObjects() const { return m_draw3dObjects; }
    void SetDraw3dObjects(bool on) { m_draw3dObjects = on; }
    bool GetDrawCameras() const { return m_drawCameras; }
    void SetDrawCameras(bool on) { m_drawCameras = on; }
    bool GetDrawGuidingLines() const { return m_drawGuidingLines; }
    void SetDrawGuidingLines(bool on) { m_drawGuidingLines = on; }
    bool GetDrawBackgroundImage() const { return m_drawBackgroundImage; }
    void SetDrawBackgroundImage(bool on) { m_drawBackgroundImage = on; }
    bool GetDrawNormals() const { return m_drawNormals; }
    void SetDrawNormals(bool on) { m_drawNormals = on; }
    bool GetDrawCentres() const { return m_drawCentres; }
    void SetDrawCentres(bool on) { m_drawCentres = on; }
    bool GetDrawSmartEdges() const { return m_drawSmartEdges; }
    void SetDrawSmartEdges(bool on) { m_drawSmartEdges = on; }
    bool IsViewLocked() const { return m_viewLocked; }
    void SetViewLocked(bool on) { m_viewLocked = on; }
    bool IsRedrawNeeded() const { return m_redrawNeeded; }
    void SetRedrawNeeded(bool on) { m_redrawNeeded = on; }
    // Raises a flag and draws nothing, so several requests before the next repaint count as one.
    // The flag stays up until SetRedrawNeeded(false) lowers it.
    void RequestRedraw() { m_redrawNeeded = true; }
    void SetDirectDrawing(bool on) { m_directDrawing = on; }
    // Kept apart from the direct drawing flag, so switching direct drawing on and off again brings
    // back the caching choice stored here.
    void SetCachedDrawing(bool on) { m_cachedDrawing = on; }
    // Direct drawing wins over caching: with both flags on the answer is true. It is false only
    // with caching on and direct drawing off, which is the state at start.
    bool UsesDirectDrawing() const { return !m_cachedDrawing || m_directDrawing; }
    // The same test under the name the meshes use.
    bool UseCachedDrawers() const { return UsesDirectDrawing(); }
    // Alpha needs the option and one of two modes. The starting values (option on, drawing mode 2)
    // give true; with drawing mode 1 and render mode 2 the option alone gives false, and render
    // mode 3 turns it true again whatever the drawing mode is.
    bool IsAlphaActive() const { return m_useAlpha && (m_drawingMode == 2 || m_renderMode == 3); }
    bool IsPrepared() const { return m_prepared; }
    void Prepare();

    // The fixed polygon, culling, lighting and blending choices.
    int GetPolygonModeChoice() const { return m_polygonModeChoice; }
    int GetCullFront() const { return m_cullFront; }
    int GetTwoSidedLighting() const { return m_twoSidedLighting; }
    int GetBlendSourceChoice() const { return m_blendSourceChoice; }
    int GetBlendDestinationChoice() const { return m_blendDestinationChoice; }
    // The display bar's choices; an index outside its list is ignored, since
    // the blend factors are read from tables by these indices.
    void SetPolygonModeChoice(int choice);
    void SetCullFront(int choice);
    void SetTwoSidedLighting(int choice);
    void SetBlendSourceChoice(int choice);
    void SetBlendDestinationChoice(int choice);
    // Gives the OpenGL factor that the stored choice stands for, not the index that
    // GetBlendSourceChoice returns; only the factor is fit for glBlendFunc.
    unsigned GetBlendSourceFactor() const;
    unsigned GetBlendDestinationFactor() const;

    // Process-wide settings.
    static float GetLineWidth() { return s_lineWidth; }
    // A static setter has no context at hand, so it cannot raise a redraw flag. Each view that
    // should show the new value needs its own RequestRedraw.
    static void SetLineWidth(float v) { s_lineWidth = v; }
    static float GetThickLineWidth() { return s_thickLineWidth; }
    static void SetThickLineWidth(float v) { s_thickLineWidth = v; }
    static float GetPointSize() { return s_pointSize; }
    static void SetPointSize(float v) { s_pointSize = v; }
    static float GetSelectedPointSize() { return s_selectedPointSize; }
    static void SetSelectedPointSize(float v) { s_selectedPointSize = v; }
    static int GetMaxBackgroundTextureSize() { return s_maxBackgroundTextureSize; }
    static void SetMaxBackgroundTextureSize(int v) { s_maxBackgroundTextureSize = v; }
    static double GetTextureProxyScale() { return s_textureProxyScale; }
    static void SetTextureProxyScale(double v);
    static int GetDistanceUnits() { return s_distanceUnits; }
    static void SetDistanceUnits(int v) { s_distanceUnits = v; }
    static int GetAngleUnits() { return s_angleUnits; }
    static void SetAngleUnits(int v) { s_angleUnits = v; }
    static int GetMeasurementDecimals() { return s_measurementDecimals; }
    static void SetMeasurementDecimals(int v) { s_measurementDecimals = v; }
    static double GetSymbolScale() { return s_symbolScale; }
    static void SetSymbolScale(double v) { s_symbolScale = v; }
    static bool GetApplyToAllViews() { return s_applyToAllViews; }
    static void SetApplyToAllViews(bool v) { s_applyToAllViews = v; }
    static bool GetShowRulers() { return s_showRulers; }
    static void SetShowRulers(bool v) { s_showRulers = v; }
    // Picking takes the nearest hit (false: the farthest); true at start.
    static bool GetPickNearest() { return s_pickNearest; }
    static void SetPickNearest(bool v) { s_pickNearest = v; }
    // Colours cross this interface as three bytes in the order blue, green, red, so pure red is 0,
    // 0, 255. glColor3ubv reads red first and would swap the outer two. The array length in the
    // parameter is not enforced by the compiler, so the caller must provide room for three bytes.
    static void GetWireframeColor(unsigned char out[3]) { CopyOut(s_wireframeColor, out); }
    static void SetWireframeColor(const unsigned char in[3]) { CopyIn(in, s_wireframeColor); }
    static void GetSelectionColor(unsigned char out[3]) { CopyOut(s_selectionColor, out); }
    static void SetSelectionColor(const unsigned char in[3]) { CopyIn(in, s_selectionColor); }
    static void GetSubMeshColor(unsigned char out[3]) { CopyOut(s_subMeshColor, out); }
    static void SetSubMeshColor(const unsigned char in[3]) { CopyIn(in, s_subMeshColor); }
    static void GetSubMeshSelectedColor(unsigned char out[3]) { CopyOut(s_subMeshSelectedColor, out); }
    static void SetSubMeshSelectedColor(const unsigned char in[3]) { CopyIn(in, s_subMeshSelectedColor); }
    static void GetDefaultColor(unsigned char out[3]) { CopyOut(s_defaultColor, out); }
    static void SetDefaultColor(const unsigned char in[3]) { CopyIn(in, s_defaultColor); }
    static void GetRulerColor(unsigned char out[3]) { CopyOut(s_rulerColor, out); }
    static void SetRulerColor(const unsigned char in[3]) { CopyIn(in, s_rulerColor); }

    // Coordinates: window (top left, y down), viewport (bottom left, y up),
    // the camera's image (pixels, y down) and the world.
    CqvPoint ToViewportPoint(const CqvPoint& window) const { return CqvPoint(window.x, m_height - window.y); }
    CqvPoint2d ToViewportPoint(const CqvPoint2d& window) const { return CqvPoint2d(window.x, m_height - window.y); }
    // Expects a viewport point with y up, so a mouse position goes through ToViewportPoint first;
    // passed in directly, it would pick at the mirrored height.
    void GetPickRay(const CqvPoint& viewport, Homogeneous& origin, Vect& direction) const;
    void GetPickRay(const CqvPoint2d& viewport, Homogeneous& origin, Vect& direction) const;
    CqvPoint2d Project(const Homogeneous& world) const;
    CqvPoint ProjectToWindow(const Homogeneous& world) const;
    CqvPoint2d WindowToCameraXY(const CqvPoint& window) const;
    CqvPoint2d WindowToCameraXY(const CqvPoint2d& window) const;
    CqvPoint2d WindowToImage(const CqvPoint& window) const;
    CqvPoint2d WindowToImage(const CqvPoint2d& window) const;
    CqvPoint2d ImageToViewport(const CqvPoint2d& image) const;
    CqvPoint ImageToViewportPoint(const CqvPoint2d& image) const;
    double GetWorldSizeOfPixels(const Vect& point, int pixels) const;
    // The result has the column-major Matrix layout, so its data() can go to glMultMatrixd without
    // transposing.
    Matrix GetFacingMatrix(const CsgTransformed* object) const;
    double GetPolygonOffsetFactor(double distance);

    // Picking.
    static int GetSelectionBufferSize() { return kSelectionBufferSize; }
    std::uint32_t* GetSelectionBuffer();
    std::uint32_t* GetSelectBuffer() { return GetSelectionBuffer(); }
    // Entries of the buffer now; it starts at GetSelectionBufferSize and
    // doubles for a selection pass that overflowed. False when it cannot.
    int GetSelectionBufferCapacity() const { return m_selectionBufferCapacity; }
    // An array held by a unique_ptr cannot be extended in place, so growth means new storage.
    // Fetch the pointer from GetSelectionBuffer again afterwards and register it with
    // glSelectBuffer before the pass is repeated; a pointer kept from before no longer counts.
    bool GrowSelectionBuffer();
    // (first name, last name) of the nearest or farthest named record; false
    // without a named record, with a negative count, or past the buffer.
    bool GetNearestHit(int hitCount, NamePair& pair);
    bool GetFarthestHit(int hitCount, NamePair& pair);
    bool GetAllHits(int hitCount, std::vector<NamePair>& pairs);
    bool GetHitNames(int hitCount, std::vector<NamePair>& pairs) { return GetAllHits(hitCount, pairs); }

    // Decorations.
    void DrawUnitCircle(bool filled);
    void DrawUnitCube(bool filled);
    void DrawLabelBackground(const Vect& anchor, const Vect& position, const CqvString& text);
    void DrawRoundedRect(double left, double top, double right, double bottom);
    void DrawCornerArc(const CqvPoint2d& first, const CqvPoint2d& second, bool flag);
    void DrawArrow(const Vect& a, const Vect& b, double headLength, double headRatio, bool bothEnds);
    void DrawDashedLine(const Vect& a, const Vect& b, int parts, const unsigned char colour1[3],
                        const unsigned char colour2[3]);
    // The label box's extent along x for a text of n characters.
    static std::pair<double, double> LabelBoxSpan(int characters);

    // The three list ids start at 0, a value glGenLists does not return for a list it created, so
    // 0 can be told apart from a real list.
    unsigned GetCircleOutlineList() const { return m_circleOutlineList; }
    unsigned GetCircleFilledList() const { return m_circleFilledList; }
    unsigned GetCubeList() const { return m_cubeList; }

private:
    // Counted in 32-bit entries, as glSelectBuffer expects, not in bytes: 102400 entries take
    // 409600 bytes.
    static constexpr int kSelectionBufferSize = 102400;
    // This pair fixes the blue, green, red byte order for the colour getters and setters above.
    // Change both together, or a colour read and written back would swap its red and blue.
    static void CopyOut(const CqvColor& c, unsigned char out[3]) {
        out[0] = c.blue;
        out[1] = c.green;
        out[2] = c.red;
    }
    static void CopyIn(const unsigned char in[3], CqvColor& c) {
        c.blue = in[0];
        c.green = in[1];
        c.red = in[2];
    }
    bool ScanHits(int hitCount, bool nearest, NamePair& pair);
    void CheckVendor();

    int m_width = 0;
    int m_height = 0;
    unsigned m_circleOutlineList = 0;
    unsigned m_circleFilledList = 0;
    unsigned m_cubeList = 0;
    int m_pickSize = 0;
    CsgCamera* m_camera = nullptr;
    // Owned by the context and freed with it, so pointers handed out by GetSelectionBuffer must
    // not outlive the context.
    std::unique_ptr<std::uint32_t[]> m_selectionBuffer;
    // Must match the real length of the buffer, since it is the bound against which records are
    // read.
    int m_selectionBufferCapacity = kSelectionBufferSize;
    bool m_directDrawing = false;
    // True from the start, so a new view counts as needing its first drawing.
    bool m_redrawNeeded = true;
    bool m_cachedDrawing = true;
    // The starting value 2 is also one of the two modes in which IsAlphaActive can be true.
    int m_drawingMode = 2;
    int m_renderMode = 2;
    bool m_drawTextures = true;
    int m_editMode = 0;
    bool m_antialiasing = true;
    bool m_backFaceCulling = true;
    bool m_selectionPass = false;
    bool m_useAlpha = true;
    int m_alphaLevel = 80;
    CoglPort* m_port = nullptr;
    bool m_drawLocators = true;
    bool m_drawLocatorLabels = true;
    bool m_drawMarkers = true;
    bool m_draw3dObjects = true;
    bool m_drawCameras = true;
    bool m_drawGuidingLines = true;
    bool m_drawBackgroundImage = true;
    bool m_drawNormals = false;
    bool m_drawCentres = false;
    bool m_drawSmartEdges = false;
    bool m_viewLocked = false;
    int m_polygonModeChoice = 0;
    int m_cullFront = 0;
    int m_twoSidedLighting = 0;
    // Both blend choices are positions in the factor tables, not OpenGL constants, so reordering a
    // table would change what these defaults select.
    int m_blendSourceChoice = 4;
    int m_blendDestinationChoice = 5;
    bool m_autoRefresh = true;
    bool m_prepared = false;
    // Tells "not asked yet" from "neither of the two": both vendor flags are false in either case,
    // and only this one differs.
    bool m_vendorChecked = false;
    bool m_vendorNvidia = false;
    bool m_vendorAti = false;

    // These are declarations only; storage and starting values come from a single definition in a
    // source file, so a new setting needs a line there as well.
    static float s_lineWidth;
    static float s_thickLineWidth;
    static float s_pointSize;
    static float s_selectedPointSize;
    static int s_maxBackgroundTextureSize;
    static double s_textureProxyScale;
    static int s_distanceUnits;
    static int s_angleUnits;
    static int s_measurementDecimals;
    static double s_symbolScale;
    static bool s_applyToAllViews;
    static bool s_showRulers;
    static bool s_pickNearest;
    static CqvColor s_wireframeColor;
    static CqvColor s_selectionColor;
    static CqvColor s_subMeshColor;
    static CqvColor s_subMeshSelectedColor;
    static CqvColor s_defaultColor;
    static CqvColor s_rulerColor;

public:
    // For tests of drivers this machine does not have.
    void SetVendorForTest(bool nvidia, bool ati) {
        m_vendorChecked = true;
        m_vendorNvidia = nvidia;
        m_vendorAti = ati;
    }
};
