// The message ids of the application and the one way it fills their texts.
// Catalogue texts may come from a translated file, so they are never used as
// printf formats: qvFormatMessage puts each value in as text, and a
// placeholder without a value stays as written.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/qvMessageText.h"

#include <cstdint>
#include <initializer_list>

// Every id here must be in the built-in table; a test walks this list.
#define TF_APP_MESSAGE_IDS(X)                                                                                \
    X(kMsgReady, 100005)                                                                                     \
    X(kMsgUntitled, 100044)                                                                                  \
    X(kMsgStepStartProject, 8000005)                                                                         \
    X(kMsgStepCalibrate, 8000006)                                                                            \
    X(kMsgStepCreateModel, 8000007)                                                                          \
    X(kMsgStepTextureModel, 8000008)                                                                         \
    X(kMsgStepExportModel, 8000009)                                                                          \
    X(kMsgLoadImagesTitle, 8000062)                                                                          \
    X(kMsgLoadingImages, 8000063)                                                                            \
    X(kMsgLoadImages, 8000064)                                                                               \
    X(kMsgSupportAddress, 8000065)                                                                           \
    X(kMsgHelpStartPage, 8000066)                                                                            \
    X(kMsgDefaultCameraDevice, 8000067)                                                                      \
    X(kMsgAboutVersion, 8000069)                                                                             \
    X(kMsgFreeSoftwareNotice, 8000070)                                                                       \
    X(kMsgLoadPhotographsHelp, 8001067)                                                                      \
    X(kMsgLoadImagesKeys, 8001068)                                                                           \
    X(kMsgExportScene, 8001070)                                                                              \
    X(kMsgDeleteWorldSpaceLocator, 8003500)                                                                  \
    X(kMsgDeleteConstraintLocator, 8003501)                                                                  \
    X(kMsgSelectTwoLocators, 8003502)                                                                        \
    X(kMsgSelectOneLocator, 8003503)                                                                         \
    X(kMsgReloadChangedImage, 8003504)                                                                       \
    X(kMsgLoadMoreImages, 8007000)                                                                           \
    X(kMsgCheckForUpdates, 8007002)                                                                          \
    X(kMsgUpdateCheckAddress, 8007003)                                                                       \
    X(kMsgWebSiteAddress, 8007004)                                                                           \
    X(kMsgIntegrateObjects, 8007027)                                                                         \
    X(kMsgOutOfMemory, 14000007)                                                                             \
    X(kMsgInternalError, 14000008)                                                                           \
    X(kMsgVersionNumber, 14000009)                                                                           \
    X(kMsgSavingRescueProject, 14000010)                                                                     \
    X(kMsgAttentionRequired, 14000011)                                                                       \
    X(kMsgOverwriteFile, 14000012)                                                                           \
    X(kMsgLookingForFile, 14000013)                                                                          \
    X(kMsgChoosePreferencesFile, 14000014)                                                                   \
    X(kMsgPreferencesFileType, 14000015)                                                                     \
    X(kMsgPreferencesSaveError, 14000016)                                                                    \
    X(kMsgTextureProgressTitle, 15100000)                                                                    \
    X(kMsgPreparingExtraction, 15100001)                                                                     \
    X(kMsgPreparingGeometry, 15100002)                                                                       \
    X(kMsgExtractingTextures, 15100003)                                                                      \
    X(kMsgProcessingObject, 15100004)                                                                        \
    X(kMsgExtractingTextureOf, 15100005)                                                                     \
    X(kMsgMaterialName, 15100006)                                                                            \
    X(kMsgReextractingTexture, 15100007)                                                                     \
    X(kMsgNothingSelected, 15100008)                                                                         \
    X(kMsgMaterialNotAssigned, 15100009)                                                                     \
    X(kMsgNoImageEditor, 15100010)                                                                           \
    X(kMsgNoShotsSelected, 15100011)                                                                         \
    X(kMsgZeroAreaFaces, 15100012)                                                                           \
    X(kMsgTextureSizeTooLarge, 15100013)                                                                     \
    X(kMsgChooseShotsOfMaterial, 15100014)                                                                   \
    X(kMsgChooseShots, 15100015)                                                                             \
    X(kMsgPatchNotUnfolded, 15100016)                                                                        \
    X(kMsgCalibrated, 15100100)                                                                              \
    X(kMsgNotOptimallyCalibrated, 15100101)                                                                  \
    X(kMsgCalibratedWithoutConstraints, 15100102)                                                            \
    X(kMsgSurveyCoordinateSystem, 15100103)                                                                  \
    X(kMsgHide, 15100200)                                                                                    \
    X(kMsgShow, 15100201)                                                                                    \
    X(kMsgShowOnlySelected, 15100202)

// Turns one list entry into one constant: X(kMsgReady, 100005) becomes inline constexpr
// std::int32_t kMsgReady = 100005; with the semicolon supplied here because the entries have no
// separator between them. A name listed twice does not compile, but a number listed twice does,
// and both names then fetch the same text. The list is a single logical line: each entry but the
// last needs its backslash as the final character, so a new last entry means adding one to the
// entry before it, and a // comment inside the list would swallow the entries after it.
#define TF_DECLARE_MESSAGE_ID(name, id) inline constexpr std::int32_t name = id;
// Expands the whole list at global scope. The list takes the macro to apply as its argument, so
// other code can expand the same entries into something else; only the helper is undefined below,
// the list stays defined for includers. Entry order does not affect the constants, as each carries
// its own number. That number is the catalogue key, so changing it selects another text, while
// ValidateMessageFile checks the built-in table and not this list. CtfkTessaformKernel uses some
// of the same numbers for values: 8000006 is kMsgStepCalibrate here and kSnapVertexId there, both
// plain integers the compiler cannot tell apart.
TF_APP_MESSAGE_IDS(TF_DECLARE_MESSAGE_ID)
#undef TF_DECLARE_MESSAGE_ID

// The catalogue's text of id, its placeholders filled in order with values.
CqvString tfFormatMessage(std::int32_t id, std::initializer_list<CqvMessageValue> values = {});
