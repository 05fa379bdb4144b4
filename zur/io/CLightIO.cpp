/*
 * Converts one light between its object and a "#" record. Reading finds the header, settles the
 * name, reads position and colour, then looks at one token to learn whether a target and cone
 * follow, and finally works through flag letters. The light's kind has no field of its own in the
 * text: it follows from the presence of the cone and the sign of its angle. The reader is left
 * where the search for the next record can start, so records can be read one after another.
 */
#include "zur/io/CLightIO.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "zur/materials/CLight.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/base/zurPaths.h"

namespace AvZur {

CLight* CLightIO::read(int /*version*/)
{
    if (!m_reader)
        throw std::runtime_error("Error in CLightIO::read()!");
    CPlxTextReader& in = *m_reader;
    // Whatever stands before the next "#" is passed over; reaching the end without one is an
    // error, not an empty result.
    if (in.skipTo('#') != '#')
        throw std::runtime_error("Error in CLightIO::read()!");
    std::string header;
    // The header runs to the line end or to the end of the input, which readChar() reports as a
    // negative value. It may hold 1023 characters; one more throws, which keeps a text without
    // line breaks from being gathered whole.
    int c = in.readChar();
    for (; c >= 0 && c != '\r' && c != '\n'; c = in.readChar()) {
        if (header.size() == 1023)
            throw std::runtime_error("Name of light too long.");
        header += static_cast<char>(c);
    }
    std::string name;
    bool named = false;
    // write() produces exactly this header. With any other header, the header text itself is the
    // name and is converted to UTF-8 further down.
    if (header == "Light") {
        // The name stands on the next line, after a "U".
        int next = in.readChar();
        // With a "\r\n" ending the loop above stopped at "\r", so the "\n" has to be taken before
        // the "U" can be seen.
        if (c == '\r' && next == '\n')
            next = in.readChar();
        if (next == 'U') {
            in.readString(name);
            named = true;
        } else if (next >= 0) {
            // This character already belongs to the position, so it goes back, and the light is
            // then simply named "Light".
            in.unreadChar();
        }
    }
    if (!named)
        name = ConvertToUtf8(header);

    const Vector3D position = in.readPoint();
    const CPlxColor colour = in.readColor();
    // Owned here until release() at the end, so a throw on an unknown flag also frees the light.
    auto light = std::make_unique<CLight>();
    int kind = 0;
    Vector3D target{0, 0, 0};
    double angle = 20.0, factor = 0.5;
    // A number means that a target and cone follow, and the reader goes back to take it as the
    // first coordinate. Otherwise the light is of kind 0 and keeps the defaults above.
    CPlxToken token = in.readToken();
    if (token.getKind() == eTokenNumber) {
        in.seek(token.getStart());
        target = in.readPoint();
        angle = in.readDouble();
        factor = in.readDouble();
        // The angle also tells the kind. An angle of -1 gives kind 3 with angle 0; 0 gives kind 2
        // with the default 20 and 0.5; 30 gives kind 1 and stays 30.
        if (angle < 0.0) {
            kind = 3;
            angle = 0.0;
        } else if (angle == 0.0) {
            kind = 2;
            angle = 20.0;
            factor = 0.5;
        } else {
            kind = 1;
        }
        token = in.readToken();
    }
    light->m_kind = kind;
    light->m_name = name;
    light->m_position = position;
    light->m_colour = colour;
    light->setTarget(target);
    light->setConeAngle(angle);
    light->setConeFactor(factor);

    // Flags may come in a different order from the one write() uses, and a repeated one overrides
    // the earlier. The loop ends at "E" or at the first token that is not a word; an unknown word
    // throws.
    while (token.getKind() == eTokenWord) {
        const std::string flag = token.getText();
        if (flag == "E") {
            // The token after "E" is read so that the seek below works for both ways out of the
            // loop: token is then the first one outside the record.
            token = in.readToken();
            break;
        }
        if (flag == "W") {
            light->m_power = in.readDouble();
        } else if (flag == "D") {
            light->m_dFirst = in.readDouble();
            light->m_dSecond = in.readDouble();
        } else if (flag == "N" || flag == "R" || flag == "S") {
            light->m_shadowMode = flag == "N" ? 0 : flag == "R" ? 1 : 2;
        } else if (flag == "P") {
            light->m_shadowPower = in.readDouble();
        } else if (flag == "Z") {
            light->m_zLevel = in.readInt();
            light->m_zFactor = in.readDouble();
        } else if (flag == "H") {
            light->m_hFlag = true;
            light->m_hFirst = in.readDouble();
            light->m_hSecond = in.readDouble();
        } else if (flag == "O" || flag == "F") {
            light->m_on = flag == "O";
        } else if (flag == "G") {
            light->m_globalIllumination = in.readInt() != 0;
            light->m_globalIlluminationPower = in.readDouble();
            light->m_globalIlluminationQuality = in.readInt();
        } else if (flag == "B") {
            // The same two values as in "G" but without the leading on/off integer, so that
            // setting is left alone.
            light->m_globalIlluminationPower = in.readDouble();
            light->m_globalIlluminationQuality = in.readInt();
        } else {
            throw std::runtime_error("Error in CLightIO::read() : error reading flags!");
        }
        token = in.readToken();
    }
    // Back to where the scan of the last token began, before what it skipped:
    // the next record's "#" may lie in there.
    in.seek(token.getScanStart());
    return light.release();
}

void CLightIO::write(CLight& light, int version)
{
    if (!m_writer)
        throw std::runtime_error("Error in CLightIO::write()!");
    CPlxTextWriter& out = *m_writer;
    out.writeString("#Light\nU");
    out.writeQuoted(light.getName());
    out.writeString("\n");
    const Vector3D* position = light.getPosition();
    out.writePoint(position->x, position->y, position->z);
    out.writeColor(*light.getColour());
    const int kind = light.getKind();
    if (kind != 0) {
        const Vector3D* target = light.getTarget();
        out.writePoint(target->x, target->y, target->z);
        // Encodes the kind in the way read() decodes it, so the angle held by a light of kind 2 or
        // 3 is not written.
        out.writeDouble(kind == 3 ? -1.0 : kind == 2 ? 0.0 : light.getConeAngle());
        out.writeDouble(light.getConeFactor());
    }
    if (version == 4) {
        out.writeString("W ");
        out.writeDouble(light.getPower());
        out.writeString("D ");
        out.writeDouble(light.getDFirst());
        out.writeDouble(light.getDSecond());
    }
    const int shadow = light.getShadowMode();
    // A shadow mode other than 1 or 2 is written as "N", which reads back as 0.
    out.writeString(shadow == 2 ? "S " : shadow == 1 ? "R " : "N ");
    out.writeString("P ");
    out.writeDouble(light.getShadowPower());
    if (version == 4) {
        out.writeString("Z ");
        out.writeInt(light.getZLevel());
        out.writeDouble(light.getZFactor());
    }
    out.writeString(light.isOn() ? "O " : "F ");
    if (version == 4) {
        out.writeString("G ");
        out.writeInt(light.hasGlobalIllumination() ? 1 : 0);
        out.writeDouble(light.getGlobalIlluminationPower());
        out.writeInt(light.getGlobalIlluminationQuality());
    }
    out.writeString("E");
}

} // namespace AvZur
