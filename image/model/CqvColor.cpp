#include "image/model/CqvColor.h"

CqvColor::CqvColor(unsigned char r, unsigned char g, unsigned char b) : blue(b), green(g), red(r) {}

CqvColor::CqvColor(unsigned char v) : blue(v), green(v), red(v) {}

CqvColor::CqvColor(const CqvRGBA& c) : blue(c.blue), green(c.green), red(c.red) {}

CqvColor::CqvColor(const CqvGrayT<unsigned char>& g) : blue(g.value), green(g.value), red(g.value) {}

CqvColor::CqvColor(const CqvGrayT<unsigned short>& g) : CqvColor(static_cast<unsigned char>(g.value >> 8)) {}

CqvColor::CqvColor(const CqvColor16& c)
    : blue(static_cast<unsigned char>(c.blue >> 8)), green(static_cast<unsigned char>(c.green >> 8)),
      red(static_cast<unsigned char>(c.red >> 8)) {}

CqvColor::CqvColor(const CqvRGBA16& c)
    : blue(static_cast<unsigned char>(c.blue >> 8)), green(static_cast<unsigned char>(c.green >> 8)),
      red(static_cast<unsigned char>(c.red >> 8)) {}

CqvColor& CqvColor::operator*=(double f) {
    for (int i = 0; i < kNumChannel; ++i)
        (*this)[i] = qv::WrapFromReal<unsigned char>(static_cast<double>((*this)[i]) * f);
    return *this;
}

CqvColor CqvColor::operator*(double f) const {
    CqvColor r(*this);
    return r *= f;
}

long CqvColor::indexRGB() const {
    return static_cast<long>(red) + static_cast<long>(green) * 256 + static_cast<long>(blue) * 65536;
}

void CqvColor::SetIndexRGB(long v) {
    red = static_cast<unsigned char>(v & 0xFF);
    green = static_cast<unsigned char>((v >> 8) & 0xFF);
    blue = static_cast<unsigned char>((v >> 16) & 0xFF);
}
