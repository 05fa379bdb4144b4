// The product picture of the splash screen and the About box, drawn here at
// run time: a tiled title band, a dimmed dusk photograph of a building with
// its model's edges over it (the band in which the credits scroll), and a
// white band below it for the version and notice lines.
#pragma once

#include "platform/win/CpfResourceTable.h"

namespace tfSplashPicture {

inline constexpr int kResourceId = 228;
inline constexpr int kWidth = 475;
inline constexpr int kHeight = 305;
// The photograph band, rows [kBandTop, kBandBottom).
inline constexpr int kBandTop = 76;
inline constexpr int kBandBottom = 226;
// No pixel of the photograph band is brighter than this in any channel, so
// that white text over it stays readable.
inline constexpr int kBandBrightest = 200;

// The picture, the same at every call.
CpfResourceBitmap Make();
// Adds the picture to the resource table under kResourceId unless a picture
// of that id is there already.
void Register();

} // namespace tfSplashPicture
