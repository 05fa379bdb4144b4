/*
 * Writes a whole motion as one block: a header with the name, track count and step sizes, then
 * every track's keys. The first key of a track goes out as plain floats, and later ones as signs
 * and rounded counts of the change since the key before. While encoding, Write also works out the
 * keys those counts give back, and replaces each track in the motion with them, so writing changes
 * the source object.
 */
#include "converters/w3d/writers/CIFXWriterMotion.h"

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/resources/MotionResourceInterface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Length of one time step, the inverse of the 333.3 steps per unit used to count key times; the
// two must change together.
constexpr float kTimeStep = 0.0030003001f;

// Scalar part first, matching the order of rotation[0] to rotation[3] in a key frame.
struct Quaternion {
    float w, x, y, z;
};

Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// For a unit quaternion this is the inverse rotation, which is what Write relies on when it forms
// relative rotations.
Quaternion Conjugate(const Quaternion& q) {
    return {q.w, -q.x, -q.y, -q.z};
}

// Rounds the magnitude to whole steps and drops the sign, which callers send separately: -0.26 at
// factor 10 gives 3. Too large a result is held at 0xFFFFFFFF, because casting an out-of-range
// double to an integer is undefined.
std::uint32_t Count(float value, float factor) {
    const double c = std::round(std::fabs(double(value)) * factor);
    return c >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(c);
}

// Sign bits and counts of three differences, and what they rebuild.
IFXRESULT PutTriple(BitStreamInterface* s, std::uint32_t signContext, std::uint32_t countContext,
                    const float* d, float factor, float* rebuilt) {
    std::uint32_t signs = 0;
    std::uint32_t counts[3];
    for (int i = 0; i < 3; ++i) {
        // Bit i marks a negative component i, so differences of -1, 2 and -3 give 1 | 4 = 5.
        if (d[i] < 0)
            signs |= 1u << i;
        counts[i] = Count(d[i], factor);
        // The same arithmetic as decoding: 0.26 at factor 10 becomes count 3 and comes back as
        // 0.3.
        rebuilt[i] = (d[i] < 0 ? -1.0f : 1.0f) * static_cast<float>(counts[i]) / factor;
    }
    IFXRESULT r = s->PutCompressedU8(signContext, signs);
    for (int i = 0; i < 3 && IFXSUCCESS(r); ++i)
        r = s->PutCompressedU32(countContext, counts[i]);
    return r;
}

} // namespace

// The limit matches Write, whose formulas give way to fixed factors at 1000.
IFXRESULT CIFXWriterMotion::SetQuality(std::uint32_t quality) {
    return CIFXWriterQuality::SetQuality(std::min<std::uint32_t>(quality, 1000));
}

IFXRESULT CIFXWriterMotion::Write(BaseInterface* object, const IFXString* name) {
    IFXRESULT r = CheckWrite(object, name);
    MotionResourceInterface* motion = nullptr;
    if (IFXSUCCESS(r))
        r = object->GetInterface(IID_MotionResourceInterface, reinterpret_cast<void**>(&motion));
    if (IFXFAILURE(r))
        return r;
    const double q = m_quality;
    // R, P0 and S are steps per unit for rotation, position and scale, so a larger factor keeps
    // finer detail. R rises from about 255 at quality 0 to about 4096 at 999, then jumps to 65536
    // at 1000.
    const float R = m_quality >= 1000 ? 65536.0f : static_cast<float>(std::pow(1.0027820076332643, q + 1995));
    const float P0 =
        m_quality >= 1000 ? 32768.0f : static_cast<float>(std::pow(1.0020857809803534, q + 1995));
    const float S = m_quality >= 1000 ? 32768.0f : static_cast<float>(std::pow(1.0017378489449165, q + 1995));

    BitStreamInterface* s = nullptr;
    std::uint32_t tracks = 0;
    r = NewStream(&s);
    if (IFXSUCCESS(r))
        r = motion->TrackCount(&tracks);
    if (IFXSUCCESS(r))
        r = s->PutString(*name);
    if (IFXSUCCESS(r))
        r = s->PutU32(tracks);
    if (IFXSUCCESS(r))
        r = s->PutF32(kTimeStep);
    // The header carries the size of a step, not the number of steps per unit, so a count times
    // this value gives the rebuilt number.
    if (IFXSUCCESS(r))
        r = s->PutF32(1.0f / R);
    for (std::uint32_t t = 0; t < tracks && IFXSUCCESS(r); ++t) {
        IFXString trackName;
        std::uint32_t n = 0;
        std::vector<IFXKeyFrame> keys;
        r = motion->GetTrackName(t, &trackName);
        if (IFXSUCCESS(r))
            r = motion->KeyFrameCount(t, &n);
        if (IFXSUCCESS(r)) {
            keys.resize(n);
            r = motion->GetKeyFrames(t, 0, n, keys.data());
        }
        if (IFXSUCCESS(r))
            r = s->PutString(trackName);
        if (IFXSUCCESS(r))
            r = s->PutU32(n);
        // The position step follows the spread of the key-to-key moves.
        float range[3] = {0, 0, 0};
        for (int axis = 0; axis < 3 && n > 1; ++axis) {
            float lo = 0, hi = 0;
            for (std::uint32_t k = 1; k < n; ++k) {
                const float d = keys[k].translation[axis] - keys[k - 1].translation[axis];
                // The first move seeds both bounds instead of zero. Positions 0, 5, 10 therefore
                // have a spread of 0, not 5, and steady motion keeps the full precision.
                lo = k == 1 ? d : std::min(lo, d);
                hi = k == 1 ? d : std::max(hi, d);
            }
            range[axis] = hi - lo;
        }
        const float length = std::sqrt(range[0] * range[0] + range[1] * range[1] + range[2] * range[2]);
        // A spread above 1 coarsens the step in proportion: P0 of 32768 with length 4 gives 8192
        // steps per unit. The floor of 1 keeps a step from growing beyond one unit. With fewer
        // than two keys the spread is 0 and P is P0.
        float P = length > 1.0f ? P0 / length : P0;
        if (P < 1.0f)
            P = 1.0f;
        if (IFXSUCCESS(r))
            r = s->PutF32(1.0f / P);
        if (IFXSUCCESS(r))
            r = s->PutF32(1.0f / S);

        std::vector<IFXKeyFrame> rebuilt(n);
        IFXKeyFrame previous;
        // Makes the first key's dt its absolute time. The other fields of previous are not read
        // until the second key, after the loop has filled them.
        previous.time = 0.0f;
        for (std::uint32_t k = 0; k < n && IFXSUCCESS(r); ++k) {
            const IFXKeyFrame& key = keys[k];
            IFXKeyFrame& out = rebuilt[k];
            const float dt = key.time - previous.time;
            // The two end keys carry dt as a float, so the track's start and end do not suffer
            // step rounding; the key count written earlier tells which key is the last.
            if (k == 0 || k == n - 1) {
                r = s->PutF32(dt);
                out.time = previous.time + dt;
            } else {
                // A dt of 0.1 gives 33 steps, rebuilt as about 0.09901. The next dt is measured
                // from that rebuilt time and so takes up the missing 0.00099.
                const std::uint32_t steps = Count(dt, 333.3f);
                r = s->PutCompressedU8(1, dt < 0 ? 1 : 0);
                if (IFXSUCCESS(r))
                    r = s->PutCompressedU32(2, steps);
                out.time = previous.time + (dt < 0 ? -1.0f : 1.0f) * static_cast<float>(steps) * kTimeStep;
            }
            if (k == 0) {
                for (int i = 0; i < 3 && IFXSUCCESS(r); ++i)
                    r = s->PutF32(key.translation[i]);
                for (int i = 0; i < 4 && IFXSUCCESS(r); ++i)
                    r = s->PutF32(key.rotation[i]);
                for (int i = 0; i < 3 && IFXSUCCESS(r); ++i)
                    r = s->PutF32(key.scale[i]);
                for (int i = 0; i < 3; ++i) {
                    out.translation[i] = key.translation[i];
                    out.scale[i] = key.scale[i];
                }
                for (int i = 0; i < 4; ++i)
                    out.rotation[i] = key.rotation[i];
            } else {
                float d[3], back[3];
                for (int i = 0; i < 3; ++i)
                    d[i] = key.translation[i] - previous.translation[i];
                if (IFXSUCCESS(r))
                    r = PutTriple(s, 3, 4, d, P, back);
                for (int i = 0; i < 3; ++i)
                    out.translation[i] = previous.translation[i] + back[i];

                const Quaternion before = {previous.rotation[0], previous.rotation[1], previous.rotation[2],
                                           previous.rotation[3]};
                const Quaternion now = {key.rotation[0], key.rotation[1], key.rotation[2], key.rotation[3]};
                // The turn from the rebuilt previous rotation to this key's; multiplying it by
                // before on the left gives now again, for unit quaternions.
                const Quaternion rel = Multiply(Conjugate(before), now);
                // Bit 0 is the sign of w and bits 1 to 3 those of x, y and z: negative x and z
                // alone give 2 | 8 = 10.
                std::uint32_t signs = rel.w < 0 ? 1u : 0u;
                const float v[3] = {rel.x, rel.y, rel.z};
                std::uint32_t counts[3];
                float rv[3];
                for (int i = 0; i < 3; ++i) {
                    if (v[i] < 0)
                        signs |= 2u << i;
                    counts[i] = Count(v[i], R);
                    rv[i] = (v[i] < 0 ? -1.0f : 1.0f) * static_cast<float>(counts[i]) / R;
                }
                if (IFXSUCCESS(r))
                    r = s->PutCompressedU8(5, signs);
                for (int i = 0; i < 3 && IFXSUCCESS(r); ++i)
                    r = s->PutCompressedU32(6, counts[i]);
                // Only the sign of w is written; its size follows from unit length. Rounding can
                // push the three squares slightly past 1, and fabs then keeps the square root from
                // giving NaN.
                const float w = std::sqrt(std::fabs(1.0f - rv[0] * rv[0] - rv[1] * rv[1] - rv[2] * rv[2]));
                const Quaternion relBack = {rel.w < 0 ? -w : w, rv[0], rv[1], rv[2]};
                const Quaternion result = Multiply(before, relBack);
                out.rotation[0] = result.w;
                out.rotation[1] = result.x;
                out.rotation[2] = result.y;
                out.rotation[3] = result.z;

                for (int i = 0; i < 3; ++i)
                    d[i] = key.scale[i] - previous.scale[i];
                if (IFXSUCCESS(r))
                    r = PutTriple(s, 7, 8, d, S, back);
                for (int i = 0; i < 3; ++i)
                    out.scale[i] = previous.scale[i] + back[i];
            }
            // Differences are taken from the rebuilt key, not the source key, so rounding errors
            // do not add up along the track.
            previous = out;
        }
        // The motion keeps what a reader will rebuild.
        if (IFXSUCCESS(r))
            r = motion->ClearTrack(t);
        // A track without keys stays cleared, with nothing to insert.
        if (IFXSUCCESS(r) && n)
            r = motion->InsertKeyFrames(t, n, rebuilt.data());
    }
    if (IFXSUCCESS(r))
        r = s->PutU32(0);
    if (IFXSUCCESS(r))
        r = Queue(s, kIFXMotionBlock);
    IFXRelease(s);
    motion->Release();
    return r;
}
