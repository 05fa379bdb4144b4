// Uniform transformations of the (u, v) of every point of a patch, and
// the orientation and fitting of a layout.
#pragma once

class CqvTxUVPatch;

class CqvTxPatchLayout {
public:
    explicit CqvTxPatchLayout(CqvTxUVPatch* patch) : m_patch(patch) {}

    // Orientation, stretch scaling, placement at the origin, size.
    void OrientAndFit();
    // The orientation of smallest bounding box among 90 one-degree steps.
    void SearchRotation();
    // Turns the layout so that the face's first edge takes the angle's
    // direction; nothing happens for an index outside the faces or an
    // edge without length.
    void AlignToEdge(double angle, int faceIndex);
    double GetStretch() const;

    void Rotate(double angle);
    void Scale(double k);
    void ScaleU(double k);
    void ScaleV(double k);
    void Translate(double du, double dv);
    // Bounds widened by one unit on each side.
    void GetBounds(double& minU, double& maxU, double& minV, double& maxV) const;
    void GetBoundsExact(double& minU, double& maxU, double& minV, double& maxV) const;

    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    void GetSize(int& width, int& height) const {
        width = m_width;
        height = m_height;
    }
    void SetSearchRotation(bool value) { m_searchRotation = value; }
    bool GetSearchRotation() const { return m_searchRotation; }
    void SetAngle(double value) { m_angle = value; }
    double GetAngle() const { return m_angle; }
    void SetFaceIndex(int value) { m_faceIndex = value; }
    int GetFaceIndex() const { return m_faceIndex; }

    void FlipU();
    void FlipV();
    void RotateUVClockwise();
    void RotateUVCounterClockwise();

private:
    int m_width = 0;
    int m_height = 0;
    bool m_searchRotation = false;
    double m_angle = 0.0;
    int m_faceIndex = 0;
    CqvTxUVPatch* m_patch;
};
