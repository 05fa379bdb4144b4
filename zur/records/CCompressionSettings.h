// The movie compression of an output: codec, depth, qualities and rates.
#pragma once

#include <cstdint>

#include "zur/base/zurReserved.h"

namespace AvZur {

// A four-character code with its first character in the most significant byte.
constexpr std::uint32_t PlxFourCC(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

class CCompressionSettings {
public:
    explicit CCompressionSettings(std::uint32_t codec) : m_codec(codec) {}
    CCompressionSettings(const CCompressionSettings&) = delete;
    CCompressionSettings& operator=(const CCompressionSettings&) = delete;

    virtual std::uint32_t getCodec() { return m_codec; }
    virtual void setCodec(std::uint32_t codec) { m_codec = codec; }
    virtual int getDepth() { return m_depth; }
    virtual void setDepth(int value) { m_depth = value; }
    virtual int getSpatialQuality() { return m_spatialQuality; }
    virtual void setSpatialQuality(int value) { m_spatialQuality = value; }
    virtual int getTemporalQuality() { return m_temporalQuality; }
    virtual void setTemporalQuality(int value) { m_temporalQuality = value; }
    virtual double getFrameRate() { return m_frameRate; }
    // Below 1.0 (or not a number) stores 1.0; true when the value was kept.
    virtual bool setFrameRate(double value)
    {
        const bool kept = value >= 1.0;
        m_frameRate = kept ? value : 1.0;
        return kept;
    }
    virtual int getKeyFrameRate() { return m_keyFrameRate; }
    virtual void setKeyFrameRate(int value) { m_keyFrameRate = value; }
    AVZUR_RESERVED_SLOTS

private:
    std::uint32_t m_codec;
    int m_depth = 0;
    int m_spatialQuality = 512;
    int m_temporalQuality = 0;
    double m_frameRate = 0.0;
    int m_keyFrameRate = 0;
};

using CPlxCompressionSettings = CCompressionSettings;

} // namespace AvZur
