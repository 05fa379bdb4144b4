// Result codes of the movie layer, with the values the movie calls of the
// program have always used: 0 is success, every failure is negative.
#pragma once

namespace pf {

constexpr int kQtNoErr = 0;
constexpr int kQtDiskFullErr = -34; // the disk or a size limit of the file is full
constexpr int kQtIOErr = -36;       // reading or writing a file failed
constexpr int kQtFileNotFoundErr = -43;
constexpr int kQtParamErr = -50; // a call out of order or with a wrong argument
constexpr int kQtMemFullErr = -108;
constexpr int kQtCodecErr = -8960;   // an image could not be compressed
constexpr int kQtBadDataErr = -8969; // a frame file holds no readable image

} // namespace pf
