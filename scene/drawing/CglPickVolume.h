// The clip volume of a selection pass in the model's own coordinates, from
// the projection and model-view matrices it runs under. A primitive whose
// points all lie beyond one of its six planes can give no hit, so the pass
// may leave it out and still fill the selection buffer the same.
#pragma once

class CglPickVolume {
public:
    // Column-major, as OpenGL keeps them.
    CglPickVolume(const double* projection, const double* modelView);
    // From the matrices current in the OpenGL context.
    static CglPickVolume FromCurrentMatrices();

    // One bit per plane the point lies beyond, with room for the rounding
    // of OpenGL's own single-precision clipping: a point near a plane counts
    // as inside.
    unsigned Outside(double x, double y, double z) const;

private:
    double m_clip[16]; // projection times model-view, column-major
};
