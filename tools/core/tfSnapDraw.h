// Drawing shared by the snapping engines' feedback: the colour preferences,
// the colour rules, crosses and the highlight of the hit element. Everything
// draws in the current OpenGL context of the view; callers save and restore
// the state they touch.
#pragma once

#include "foundation/geometry/CqvVect3.h"

class CqvFace;
class CsgDrawContext;
class CsgMesh;
class CsgTransformed;

namespace tfsnap {

// The feedback colours as red, green, blue: the preferences where the host
// has them, else the scene's colours or fixed defaults.
struct SnapColours {
    unsigned char selected[3] = {255, 255, 0};
    unsigned char constraint[3] = {255, 128, 0};
    unsigned char wireframe[3] = {0, 0, 0};
    unsigned char tool[3] = {0, 160, 255};
    unsigned char axis[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

    SnapColours();
};

// (c + 255) / 2 and c / 2 per component.
void Lighten(const unsigned char in[3], unsigned char out[3]);
void Darken(const unsigned char in[3], unsigned char out[3]);

void GlVertex(const CqvVect3<double>& p);

// The images of x and y under the rotation that takes +z onto the unit
// normal n: the axes of a grid drawn on a plane.
void PlaneAxes(const CqvVect3<double>& n, CqvVect3<double>& u, CqvVect3<double>& v);

// Two unit segments along the camera's x and y through p, scaled by the
// world size of 5 pixels measured at scaleAt; colour blue, green, red.
void FacingCross(CsgDrawContext& context, const CqvVect3<double>& p, const CqvVect3<double>& scaleAt,
                 const unsigned char bgr[3], unsigned char alpha);

// A face of a mesh filled in world space at the given alpha, blended.
void DrawFaceFilled(CsgMesh& mesh, const CqvFace* face, const unsigned char rgb[3], unsigned char alpha);

// The hit element in the given colour: a locator as a point at its origin; on
// a mesh, depth-tested, a vertex as a point and an edge as a line (twice the
// point size and line width) or a face filled at alpha 60. Nothing for other
// entities or an index the mesh does not hold.
void DrawHitElement(CsgDrawContext& context, CsgTransformed* entity, int kind, int index,
                    const unsigned char rgb[3]);

} // namespace tfsnap
