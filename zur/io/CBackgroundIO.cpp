/*
 * Writes the background as a comment line followed by the keys for its kind: a colour, a gradient,
 * or an image address with extra keys for how the image is used. The kind is fetched once and
 * picks a single branch, so values the object holds for another kind do not reach the text.
 */
#include "zur/io/CBackgroundIO.h"

#include <stdexcept>

#include "zur/materials/CBackground.h"
#include "zur/streams/CPlxTextWriter.h"

namespace AvZur {

void CBackgroundIO::write(CBackground& background, int /*flag*/)
{
    if (!m_writer)
        throw std::runtime_error("CBackgroundIO::write() : no writer provided!");
    CPlxTextWriter& out = *m_writer;
    out.writeString("\n");
    const int kind = background.getKind();
    if (kind == eBgColor) {
        out.writeString("# Background color :\n-bg ");
        out.writeColor(*background.getColor());
    } else if (kind == eBgGradient || kind == eBgGradient2) {
        // Both gradient kinds give the same keys, so the text does not tell one from the other.
        // The top colour comes from getColor(), which also serves the plain colour.
        out.writeString("# Background Gradiant Colors :\n-bgtop ");
        out.writeColor(*background.getColor());
        out.writeString("\n-bgbot ");
        out.writeColor(*background.getBottomColor());
        out.writeString("\n-bgup ");
        const Vector3D& up = *background.getGradientVector();
        out.writePoint(up.x, up.y, up.z);
        out.writeString("\n-bgpow ");
        out.writeDouble(background.getLinePower());
        out.writeString("\n-bglevel ");
        out.writeDouble(background.getLevel());
    } else {
        // A kind that is neither colour nor gradient ends up here. The metasphere and the pattern
        // add their keys after the address; a remaining kind is written as a plain image.
        out.writeString("# BackGround Map (2D Image):\n-backmapping\n-bg_url ");
        out.writeQuoted(background.getUrl());
        out.writeString("\n");
        if (kind == eBgMetasphere) {
            out.writeString("# BackGround Metasphere (3D Image):\n-metasphere\n-metasphereangle ");
            // The angle is always a full turn, whatever the object holds.
            out.writeDouble(360.0);
            out.writeString("\n-metasphereorigin ");
            out.writeDouble(background.get3DPictureOrigin());
        } else if (kind == eBgPattern) {
            out.writeString("# BackGround Pattern (Motif Image):\n-motif");
        }
    }
    out.writeString("\n");
}

} // namespace AvZur
