// Panorama cube faces of the exporter base: a cylindrical or spherical
// panorama resampled into six square faces, or the six files of a cubic one.
#include "converters/exporter/CGenericTranslator.h"
#include "converters/exporter/cvFiles.h"

#include "converters/exporter/CopyFileOver.h"
#include "foundation/files/PathUtils.h"
#include "image/files/CqvImageLoader.h"
#include "image/model/CqvImageT.h"
#include "qvml/project/CqvmlProject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Face = CqvImageT<CqvColor>;

const char* const kFaceStems[6] = {"Sphere2Cube_f", "Sphere2Cube_l", "Sphere2Cube_b",
                                   "Sphere2Cube_r", "Sphere2Cube_u", "Sphere2Cube_d"};

// Reads the panorama bilinearly. Rows outside the image are no sample (the
// pixel stays black); columns wrap round the 360 degree seam.
class PanoramaReader {
public:
    explicit PanoramaReader(const Face& source)
        : m_source(source), m_width(source.GetWidth()), m_lastRow(source.GetHeight() - 1),
          m_lastColumn(source.GetWidth() - 1) {}

    void Sample(double x, double y, CqvColor& out) const {
        if (!(y >= 0 && y <= m_lastRow))
            return;
        if (!(x >= 0 && x < m_lastColumn)) {
            if (!std::isfinite(x))
                return;
            x = std::fmod(x, static_cast<double>(m_width));
            if (x < 0)
                x += m_width;
            if (x > m_lastColumn) {
                out = AcrossSeam(x - m_lastColumn, y);
                return;
            }
        }
        out = m_source(x, y, CqvImage::Bilinear);
    }

private:
    // Between the last column and the first, with the sampler's weights.
    CqvColor AcrossSeam(double fx, double y) const {
        const CqvColor a = m_source(static_cast<double>(m_lastColumn), y, CqvImage::Bilinear);
        const CqvColor b = m_source(0.0, y, CqvImage::Bilinear);
        const int wx = static_cast<int>(fx * 256 + 0.5);
        CqvColor out;
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<unsigned char>(((256 - wx) * a[c] + wx * b[c]) >> 8);
        return out;
    }

    const Face& m_source;
    int m_width;
    int m_lastRow;
    int m_lastColumn;
};

// The shared resampling; spherical chooses the vertical mapping.
int PanoramaToCube(const Face& source, bool spherical, Face*& front, Face*& left, Face*& back, Face*& right,
                   Face*& up, Face*& down) {
    front = left = back = right = up = down = nullptr;
    using T = CGenericTranslator;
    const int W = source.GetWidth();
    const int H = source.GetHeight();
    const double R = W / T::TWO_PI;
    const int N = static_cast<int>(R);
    if (N <= 0 || H <= 0)
        return 3;
    const int q = W / 4;
    const int h2 = H / 2;
    const int side = 2 * N;
    const PanoramaReader reader(source);

    Face* sides[4];
    for (Face*& face : sides)
        face = new Face(side, side, true);
    up = new Face(side, side, true);
    down = new Face(side, side, true);

    // Per column of a side face: the azimuth offset, and what the vertical
    // mapping needs of it.
    std::vector<double> theta(static_cast<std::size_t>(side)), columnScale(static_cast<std::size_t>(side));
    for (int i = -N; i < N; ++i) {
        const double t = std::atan(i / R);
        theta[static_cast<std::size_t>(i + N)] = t;
        columnScale[static_cast<std::size_t>(i + N)] =
            spherical ? std::sqrt((i / R) * (i / R) + 1) : std::cos(t);
    }

    // Every row position depends on the face's column and row but not on the
    // side, and every cap position on the pixel's offsets but not on the
    // quarter: each is worked out once and sampled for all four sides. A
    // row's positions are also the same for columns i and -i.
    // Rows j and -j mirror each other about the horizon, so each offset is
    // worked out once for both (atan is odd, so the mirror is exact).
    std::vector<double> offset(static_cast<std::size_t>(N) + 1);
    auto fillRow = [&](int j, double sign) {
        CqvColor* rows[4];
        for (int k = 0; k < 4; ++k)
            rows[k] = (*sides[k])[N + j];
        for (int i = -N; i < N; ++i) {
            const std::size_t c = static_cast<std::size_t>(i + N);
            const double x = R * theta[c];
            const double y = sign * offset[static_cast<std::size_t>(i < 0 ? -i : i)] + h2;
            for (int k = 0; k < 4; ++k)
                reader.Sample(x + (k * q + q / 2), y, rows[k][c]);
        }
    };
    for (int j = 0; j <= N; ++j) {
        for (int a = 0; a <= N; ++a) {
            const double scale = columnScale[static_cast<std::size_t>(N - a)];
            offset[static_cast<std::size_t>(a)] = spherical ? R * std::atan((j / R) / scale) : j * scale;
        }
        if (j < N)
            fillRow(j, 1.0);
        if (j > 0)
            fillRow(-j, -1.0);
    }
    // Each side also fills the quarter of the up and down faces round the
    // corner between it and the side before it. Negative columns of the
    // first quarter wrap round the seam in the reader.
    Face& u = *up;
    Face& d = *down;
    // In tiles, so that the quarters written down their columns stay in cache.
    constexpr int kTile = 32;
    const int tiles = (N + kTile - 1) / kTile;
    for (int tile = 0; tile < tiles * tiles; ++tile) {
        const int m0 = tile / tiles * kTile, w0 = tile % tiles * kTile;
        for (int m = m0; m < std::min(N, m0 + kTile); ++m) {
            for (int w = w0; w < std::min(N, w0 + kTile); ++w) {
                const double a = m == 0 ? T::HALF_PI : std::atan(static_cast<double>(w) / m);
                const double rho = std::sqrt(static_cast<double>(w) * w + static_cast<double>(m) * m);
                double yUp, yDown;
                if (spherical) {
                    if (rho == 0) {
                        yUp = 0;
                        yDown = H - 1;
                    } else {
                        const double e = R * std::atan(R / rho) - 1;
                        yUp = h2 - e;
                        yDown = h2 + e;
                    }
                } else {
                    const double e = rho == 0 ? 10000 : R * R / rho - 1;
                    yUp = h2 - e;
                    yDown = h2 + e;
                }
                const double x = R * a - q / 2;
                reader.Sample(x, yUp, u[N + w][N - m - 1]);
                reader.Sample(x, yDown, d[N - w - 1][N - m - 1]);
                reader.Sample(x + q, yUp, u[N + m][N + w]);
                reader.Sample(x + q, yDown, d[N - m - 1][N + w]);
                reader.Sample(x + 2 * q, yUp, u[N - w - 1][N + m]);
                reader.Sample(x + 2 * q, yDown, d[N + w][N + m]);
                reader.Sample(x + 3 * q, yUp, u[N - m - 1][N - w - 1]);
                reader.Sample(x + 3 * q, yDown, d[N + m][N - w - 1]);
            }
        }
    }
    front = sides[0];
    right = sides[1];
    back = sides[2];
    left = sides[3];
    return 0;
}

} // namespace

int CGenericTranslator::CylinderToCube(const Face& source, Face*& front, Face*& left, Face*& back,
                                       Face*& right, Face*& up, Face*& down) {
    return PanoramaToCube(source, false, front, left, back, right, up, down);
}

int CGenericTranslator::SphereToCube(const Face& source, Face*& front, Face*& left, Face*& back, Face*& right,
                                     Face*& up, Face*& down) {
    return PanoramaToCube(source, true, front, left, back, right, up, down);
}

bool CGenericTranslator::CubicFaceSources(CqvString (&sources)[6], CqvString (&names)[6]) const {
    const std::string pattern = m_shots[0]->GetImagePlane()->GetImage();
    const std::string::size_type open = pattern.find('[');
    if (open == std::string::npos || pattern.size() < open + 7)
        return false;
    const std::string letters = pattern.substr(open + 1, 6);
    for (const char c : letters)
        if (c == '/' || c == '\\' || c == '.' || c == '[' || c == ']' ||
            static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    // The extension of the name, when it has one after the letters.
    const std::string::size_type dot = pattern.rfind('.');
    const std::string suffix = dot != std::string::npos && dot > open ? pattern.substr(dot) : std::string();
    const std::string prefix = pattern.substr(0, open);
    for (int i = 0; i < 6; ++i) {
        const CqvString file((prefix + letters[static_cast<std::size_t>(i)] + suffix).c_str());
        sources[i] = ResolveOutputPath(file, true);
        names[i] = GetFileName(file);
    }
    return true;
}

int CGenericTranslator::ExportPanoramaFaces(CqvString& front, CqvString& left, CqvString& back,
                                            CqvString& right, CqvString& up, CqvString& down,
                                            int code) const {
    CqvString* outputs[6] = {&front, &left, &back, &right, &up, &down};
    const int kind = HasImagePlane(0) ? m_shots[0]->GetImagePlane()->GetKind() : 0;
    if (kind != 2 && kind != 3 && kind != 5)
        return 1;
    const CqvString folder = GetTextureFolderPath();
    if (kind == 2) {
        CqvString sources[6], names[6];
        if (!CubicFaceSources(sources, names))
            return 3;
        CreateFolder(folder);
        int result = 0;
        for (int i = 0; i < 6; ++i) {
            *outputs[i] = folder + names[i];
            if (!CopyFileOver(sources[i], *outputs[i]))
                result = 3;
        }
        return result;
    }
    Face* faces[6] = {};
    {
        std::unique_ptr<CqvImage> loaded(cvFiles::LoadImageFile(GetShotImageFile(0)));
        if (!loaded)
            return 3;
        const Face panorama(*loaded);
        loaded.reset();
        const int made =
            kind == 3 ? CylinderToCube(panorama, faces[0], faces[1], faces[2], faces[3], faces[4], faces[5])
                      : SphereToCube(panorama, faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
        if (made != 0)
            return 3;
    }
    CreateFolder(folder);
    const CqvString ext = TextureExtension(code);
    int result = 0;
    for (int i = 0; i < 6; ++i) {
        *outputs[i] = folder + CqvString(kFaceStems[i]) + ext;
        if (SaveTextureImage(faces[i], *outputs[i], code) != 0)
            result = 3;
        delete faces[i];
    }
    return result;
}

int CGenericTranslator::BuildPanoramaCube(CqvImage*& front, CqvImage*& left, CqvImage*& back,
                                          CqvImage*& right, CqvImage*& up, CqvImage*& down) const {
    CqvImage** outputs[6] = {&front, &left, &back, &right, &up, &down};
    for (CqvImage** out : outputs)
        *out = nullptr;
    const int kind = HasImagePlane(0) ? m_shots[0]->GetImagePlane()->GetKind() : 0;
    if (kind != 2 && kind != 3 && kind != 5)
        return 1;
    if (kind == 2) {
        CqvString sources[6], names[6];
        if (!CubicFaceSources(sources, names))
            return 3;
        bool all = true;
        for (int i = 0; i < 6; ++i) {
            *outputs[i] = cvFiles::LoadImageFile(sources[i]);
            all = all && *outputs[i];
        }
        if (all)
            return 0;
        // The caller gets all six faces or none.
        for (CqvImage** out : outputs) {
            delete *out;
            *out = nullptr;
        }
        return 3;
    }
    std::unique_ptr<CqvImage> loaded(cvFiles::LoadImageFile(GetShotImageFile(0)));
    if (!loaded)
        return 3;
    const Face panorama(*loaded);
    loaded.reset();
    Face* faces[6] = {};
    const int made =
        kind == 3 ? CylinderToCube(panorama, faces[0], faces[1], faces[2], faces[3], faces[4], faces[5])
                  : SphereToCube(panorama, faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
    if (made != 0)
        return 3;
    for (int i = 0; i < 6; ++i)
        *outputs[i] = faces[i];
    return 0;
}
