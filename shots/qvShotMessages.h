// Texts of the shot kernel's messages: the catalogue's text where it has
// one, else the program's own.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>

// Messages of the shot kernel.
inline constexpr std::int32_t kMsgInconsistentOverlay = 4000000;
inline constexpr std::int32_t kMsgDeleteShot = 4000001;
inline constexpr std::int32_t kMsgUndefined = 4000002;
inline constexpr std::int32_t kMsgKnown = 4000003;
inline constexpr std::int32_t kMsgConstant = 4000004;
inline constexpr std::int32_t kMsgVariable = 4000005;
inline constexpr std::int32_t kMsgAddImage = 4000006;
inline constexpr std::int32_t kMsgDeleteImage = 4000007;
inline constexpr std::int32_t kMsgAddCameraDevice = 4000008;
inline constexpr std::int32_t kMsgDeleteCameraDevice = 4000009;
inline constexpr std::int32_t kMsgCameraChange = 4000010;
inline constexpr std::int32_t kMsgFilmBackChange = 4000011;
inline constexpr std::int32_t kMsgFocalChange = 4000012;
inline constexpr std::int32_t kMsgDistoChange = 4000013;
inline constexpr std::int32_t kMsgOverlayChange = 4000014;
inline constexpr std::int32_t kMsgTransformationChange = 4000015;
inline constexpr std::int32_t kMsgTransformationNames = 4000016; // six texts, 4000016-4000021
inline constexpr std::int32_t kMsgPrincipalPointChange = 4000022;
inline constexpr std::int32_t kMsgScanChange = 4000023;
inline constexpr std::int32_t kMsgFocal = 4000024;
inline constexpr std::int32_t kMsgNoExifHeader = 4000026;
inline constexpr std::int32_t kMsgNoExifFocal = 4000027;
inline constexpr std::int32_t kMsgNoExifSensor = 4000028;

// Empty for an id without a text of either kind.
CqvString qvShotMessage(std::int32_t id);
