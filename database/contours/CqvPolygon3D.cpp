/*
 * Projects the nodes of a 3-D outline through a camera and leaves the scanline fill to a temporary
 * CqvPolygon2D.
 */
#include "database/contours/CqvPolygon3D.h"

#include "database/contours/CqvPolygon2D.h"
#include "foundation/cameras/CqvDisto1Camera.h"

void CqvPolygon3D::AppendNode(double x, double y, double z) {
    m_nodes.push_back(Node{x, y, z, 0});
}

void CqvPolygon3D::Fill(CqvImage& image, bool wrap, const CqvDisto1Camera* camera) {
    if (!camera)
        return;
    const CqvDisto1Camera copy(*camera);
    const CqvMatrix34 inverse = copy.GetInverseMatrix();
    CqvPolygon2D projected;
    for (const Node& p : m_nodes) {
        // B^T p: the columns of B dotted with p.
        const CqvVect3<double> q(inverse.a00 * p.x + inverse.a10 * p.y + inverse.a20 * p.z,
                                 inverse.a01 * p.x + inverse.a11 * p.y + inverse.a21 * p.z,
                                 inverse.a02 * p.x + inverse.a12 * p.y + inverse.a22 * p.z);
        const CqvPoint2d image2d = copy.CameraToImage(q);
        projected.AppendNode(image2d.x, image2d.y);
    }
    // Only the nodes were projected, so the outline runs straight between them in the image. One
    // node that projects to a non-finite position makes the 2-D fill draw nothing.
    projected.Fill(image, wrap, nullptr);
}
