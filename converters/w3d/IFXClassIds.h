// Class ids of the writer's components, by which IFXCreateComponent makes them.
#pragma once

#include "converters/w3d/IFXTypes.h"

// Gives each component a 128-bit id as a compile-time constant, so that code can name the class it
// wants created without including that class's header. The CID_ constants name classes; the two
// IID_ constants name interfaces, the kind of id GetInterface is asked with. The earlier ids are
// written out in full, while the later ones are built by IFX_STUB_ID from one small number.
// Nothing here runs or holds state, but every value has to be unique, since a lookup can't tell
// two equal ids apart. Being inline, each constant is one object with one address throughout the
// program.
inline constexpr IFXGUID CID_CIFXCoreServices = {
    0xAE842700, 0xA9E5, 0x11D3, {0x98, 0xA8, 0x00, 0xA0, 0xC9, 0x90, 0x2D, 0x25}};
// Differs from the id above in the first two fields and in the second of the eight bytes (0xA9
// against 0xA8), so a lookup sees two unrelated classes.
inline constexpr IFXGUID CID_CIFXCoreServicesRef = {
    0xB47CC270, 0xAD04, 0x11D3, {0x98, 0xA9, 0x00, 0xA0, 0xC9, 0x90, 0x2D, 0x25}};
// The first field is 0x33ACB9A0 here and 0x33ACB9A6, 0x33ACB9A7 and 0x33ACB9A8 for three texture
// classes below, with everything after it equal. A comparison that skipped the first field would
// take all four for one class.
inline constexpr IFXGUID CID_CIFXPerformanceTimer = {
    0x33ACB9A0, 0x9772, 0x11D3, {0xA8, 0x86, 0x00, 0xA0, 0xC9, 0x77, 0x9A, 0xE4}};
inline constexpr IFXGUID CID_CIFXMoaLanguageTools = {
    0x55A40955, 0xA5B1, 0x487E, {0xAE, 0x8B, 0x5E, 0xDF, 0xCF, 0x33, 0x11, 0x91}};
// A similar name does not mean a related id: this one has no field in common with
// CID_CIFXMoaLanguageTools, so neither can be derived from the other.
inline constexpr IFXGUID CID_CIFXLanguageTools = {
    0xECFC0A93, 0x7EB1, 0x453D, {0xA3, 0x63, 0x7E, 0x8B, 0xC5, 0x2D, 0x03, 0x2C}};
// CID_CIFXWriteManager and CID_CIFXBlockPriorityQueue end in the same eight bytes as this id; only
// the fields before them tell the three apart.
inline constexpr IFXGUID CID_CIFXScheduler = {
    0x973D75E1, 0x9B9B, 0x11D3, {0xA9, 0x24, 0x00, 0xA0, 0xC9, 0x77, 0xEB, 0x2F}};
inline constexpr IFXGUID CID_CIFXTextureIdManager = {
    0x0C37BDA1, 0x6CBF, 0x11D4, {0xA1, 0x49, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};
inline constexpr IFXGUID CID_CIFXSceneGraph = {
    0x4A89D430, 0x996F, 0x11D3, {0x84, 0x69, 0x00, 0xA0, 0xC9, 0x39, 0xB1, 0x04}};
inline constexpr IFXGUID CID_CIFXTextureManager = {
    0x33ACB9A6, 0x9772, 0x11D3, {0xA8, 0x86, 0x00, 0xA0, 0xC9, 0x77, 0x9A, 0xE4}};
inline constexpr IFXGUID CID_CIFXMoaImageTools = {
    0xD08EA641, 0x51EB, 0x11D4, {0xA1, 0x3F, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};
inline constexpr IFXGUID CID_CIFXHashMap = {
    0xA14FECF1, 0xC916, 0x11D3, {0xA1, 0x01, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};
// The first field is 0x4AC57842 here and 0x4AC57840 in CID_CIFXDataBlockQueue, and all the rest
// matches: one changed digit turns the one class into the other.
inline constexpr IFXGUID CID_CIFXStdioWriteBuffer = {
    0x4AC57842, 0xEB76, 0x11D3, {0x95, 0x19, 0x00, 0xA0, 0xC9, 0x0A, 0xB1, 0x36}};
inline constexpr IFXGUID CID_CIFXBitStream = {
    0x0157C621, 0xCD00, 0x11D3, {0x95, 0x19, 0x00, 0xA0, 0xC9, 0x0A, 0xB1, 0x36}};
inline constexpr IFXGUID CID_CIFXDataBlock = {
    0x9DCB6A21, 0x9DE3, 0x11D3, {0x98, 0xA5, 0x00, 0xA0, 0xC9, 0x90, 0x2D, 0x25}};
inline constexpr IFXGUID CID_CIFXDataBlockQueue = {
    0x4AC57840, 0xEB76, 0x11D3, {0x95, 0x19, 0x00, 0xA0, 0xC9, 0x0A, 0xB1, 0x36}};
inline constexpr IFXGUID CID_CIFXWriteManager = {
    0xC7C93F08, 0xD804, 0x11D3, {0xA9, 0x24, 0x00, 0xA0, 0xC9, 0x77, 0xEB, 0x2F}};
inline constexpr IFXGUID CID_CIFXBlockWriter = {
    0x5CFFC222, 0xCEA4, 0x11D3, {0x95, 0x19, 0x00, 0xA0, 0xC9, 0x0A, 0xB1, 0x36}};
inline constexpr IFXGUID CID_CIFXBlockPriorityQueue = {
    0xAFD9C401, 0x1C51, 0x11D4, {0xA9, 0x24, 0x00, 0xA0, 0xC9, 0x77, 0xEB, 0x2F}};
// The seven writer ids from here to CID_CIFXWriterTexture count up in the first field, from
// 0x2B4244C2 to 0x2B4244C8, and are equal in all the others.
inline constexpr IFXGUID CID_CIFXWriterLight = {
    0x2B4244C2, 0xEBBE, 0x11D3, {0x94, 0xC8, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
inline constexpr IFXGUID CID_CIFXWriterMaterial = {
    0x2B4244C3, 0xEBBE, 0x11D3, {0x94, 0xC8, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
inline constexpr IFXGUID CID_CIFXWriterMisc = {
    0x2B4244C4, 0xEBBE, 0x11D3, {0x94, 0xC8, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
// CIFXWriterModel has a protected destructor, so whoever holds the component made from this id
// can't delete it directly.
inline constexpr IFXGUID CID_CIFXWriterModel = {
    0x2B4244C5, 0xEBBE, 0x11D3, {0x94, 0xC8, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
inline constexpr IFXGUID CID_CIFXWriterNode = {
    0x2B4244C6, 0xEBBE, 0x11D3, {0x94, 0xC8, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
inline constexpr IFXGUID CID_CIFXWriterShader = {
    0x2B4244C7, 0xEBBE, 0x11D3, {0x94, 0xC8, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
inline constexpr IFXGUID CID_CIFXWriterTexture = {
    0x2B4244C8, 0xEBBE, 0x11D3, {0x94, 0xC8, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
// Breaks the run of writer ids: the first field jumps from 0x2B4244C8 to 0xD69C9D01 and the last
// eight bytes change too, so a writer's id can't be found by counting on from its neighbour.
inline constexpr IFXGUID CID_CIFXWriterMotion = {
    0xD69C9D01, 0x1AE0, 0x11D4, {0x96, 0x4F, 0x00, 0x90, 0x27, 0xA6, 0xDC, 0x3A}};

inline constexpr IFXGUID CID_CIFXPalette = {
    0xD12EC0A0, 0xADD7, 0x11D3, {0xA0, 0xE9, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};
// One digit in the first field separates this from CID_CIFXLight: 0x4517C9F2 here, 0x4517C9F1
// there.
inline constexpr IFXGUID CID_CIFXGroup = {
    0x4517C9F2, 0xB31E, 0x11D3, {0x94, 0xB1, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
// Not the same id as CID_CIFXWriterLight or CID_CIFXLightResource. All of them have the type
// IFXGUID, so the compiler won't notice if one is used for another.
inline constexpr IFXGUID CID_CIFXLight = {
    0x4517C9F1, 0xB31E, 0x11D3, {0x94, 0xB1, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
inline constexpr IFXGUID CID_CIFXLightResource = {
    0xCA165391, 0xB33D, 0x11D3, {0x94, 0xB1, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
// Follows CID_CIFXLightResource by one in the first field, 0xCA165392 after 0xCA165391, and equals
// it elsewhere.
inline constexpr IFXGUID CID_CIFXMaterialResource = {
    0xCA165392, 0xB33D, 0x11D3, {0x94, 0xB1, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
inline constexpr IFXGUID CID_CIFXShaderLitTexture = {
    0x7A298616, 0x8B01, 0x11D3, {0x84, 0x67, 0x00, 0xA0, 0xC9, 0x39, 0xB1, 0x04}};
inline constexpr IFXGUID CID_CIFXStyle = {
    0x1A588CF1, 0xD2C3, 0x11D3, {0xA1, 0x06, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};
inline constexpr IFXGUID CID_CIFXUserPropertyList = {
    0x35F48D81, 0x16B8, 0x11D4, {0x8E, 0xD6, 0x00, 0x90, 0x27, 0xA6, 0xD7, 0xB4}};
inline constexpr IFXGUID CID_CIFXShaderData = {
    0xA56112B1, 0x18CD, 0x11D4, {0x94, 0xD6, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
inline constexpr IFXGUID CID_CIFXMotionResource = {
    0x5CC4FF81, 0x1794, 0x11D4, {0x8E, 0xD6, 0x00, 0x90, 0x27, 0xA6, 0xD7, 0xB4}};
inline constexpr IFXGUID CID_CIFXView = {
    0x1BF87865, 0x4A17, 0x4392, {0xAF, 0x00, 0x16, 0x7D, 0xE7, 0x44, 0x3F, 0x03}};

inline constexpr IFXGUID CID_CIFXTextureMap = {
    0x33ACB9A7, 0x9772, 0x11D3, {0xA8, 0x86, 0x00, 0xA0, 0xC9, 0x77, 0x9A, 0xE4}};
inline constexpr IFXGUID CID_CIFXTextureObject = {
    0x33ACB9A8, 0x9772, 0x11D3, {0xA8, 0x86, 0x00, 0xA0, 0xC9, 0x77, 0x9A, 0xE4}};
// Differs from IID_ImageToolsInterface only in the first field, 0xF8ED3228 against 0xF8ED322A,
// although this names a class and that one an interface.
inline constexpr IFXGUID CID_CIFXLocalImageTools = {
    0xF8ED3228, 0x4935, 0x11D4, {0xA1, 0x3D, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};

// Interfaces of components made by the core services whose own classes come
// with the scene graph and texture parts of the writer.
inline constexpr IFXGUID IID_TextureManagerInterface = {
    0xDEC1B7A5, 0x3DC7, 0x11D3, {0x81, 0xF4, 0x00, 0x04, 0xAC, 0x2E, 0xDB, 0xCD}};
inline constexpr IFXGUID IID_ImageToolsInterface = {
    0xF8ED322A, 0x4935, 0x11D4, {0xA1, 0x3D, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};

// Components known only by their class ids; creating one is not supported.
// They have no published ids, so these are our own.
#define IFX_STUB_ID(n)                                                                                       \
    {                                                                                                        \
        0x7F3A0000u + (n), 0x5F33, 0x4D57, {                                                                 \
            0x9A, 0x11, 0x54, 0x46, 0x53, 0x54, 0x42, (n)                                                    \
        }                                                                                                    \
    }
// The number enters the id twice, added to the first field and as the last byte: 1 gives
// 0x7F3A0001 and a closing 0x01. It must therefore fit in one byte, 255 at most.
inline constexpr IFXGUID CID_CIFX3DGlyphGenerator = IFX_STUB_ID(1);
// The identity lies in the number, not in the place in the list: lines can be moved freely, but a
// new number makes a new id, and a repeated one makes two classes equal.
inline constexpr IFXGUID CID_CIFXBlockReader = IFX_STUB_ID(2);
inline constexpr IFXGUID CID_CIFXContour = IFX_STUB_ID(3);
inline constexpr IFXGUID CID_CIFXContourExtruder = IFX_STUB_ID(4);
inline constexpr IFXGUID CID_CIFXContourGenerator = IFX_STUB_ID(5);
inline constexpr IFXGUID CID_CIFXContourTessellator = IFX_STUB_ID(6);
inline constexpr IFXGUID CID_CIFXDeviceList = IFX_STUB_ID(7);
inline constexpr IFXGUID CID_CIFXGlyphCurveToBlock = IFX_STUB_ID(8);
inline constexpr IFXGUID CID_CIFXGlyphLineToBlock = IFX_STUB_ID(9);
// The argument is decimal, so 10 appears in the id as 0x7F3A000A with a closing 0x0A.
inline constexpr IFXGUID CID_CIFXGlyphMoveToBlock = IFX_STUB_ID(10);
inline constexpr IFXGUID CID_CIFXGlyphTagBlock = IFX_STUB_ID(11);
inline constexpr IFXGUID CID_CIFXLoadManager = IFX_STUB_ID(12);
inline constexpr IFXGUID CID_CIFXLoadStreamTask = IFX_STUB_ID(13);
inline constexpr IFXGUID CID_CIFXModelLoader = IFX_STUB_ID(14);
inline constexpr IFXGUID CID_CIFXModifierParamLoader = IFX_STUB_ID(15);
inline constexpr IFXGUID CID_CIFXNodeLoader = IFX_STUB_ID(16);
inline constexpr IFXGUID CID_CIFXLightLoader = IFX_STUB_ID(17);
inline constexpr IFXGUID CID_CIFXShaderParticleDecoder = IFX_STUB_ID(18);
inline constexpr IFXGUID CID_CIFXShaderLoader = IFX_STUB_ID(19);
inline constexpr IFXGUID CID_CIFXSimpleList = IFX_STUB_ID(20);
inline constexpr IFXGUID CID_CIFXTextureLoader = IFX_STUB_ID(21);
inline constexpr IFXGUID CID_CIFXMaterialLoader = IFX_STUB_ID(22);
inline constexpr IFXGUID CID_CIFXMoaServices = IFX_STUB_ID(23);
inline constexpr IFXGUID CID_CIFXModifier3DGlyphGen = IFX_STUB_ID(24);
inline constexpr IFXGUID CID_CIFXMotionLoader = IFX_STUB_ID(25);
inline constexpr IFXGUID CID_CIFXParticleGenerator = IFX_STUB_ID(26);
inline constexpr IFXGUID CID_CIFXModifierDecoder = IFX_STUB_ID(27);
inline constexpr IFXGUID CID_CIFXShaderLitTextureDecoder = IFX_STUB_ID(28);
inline constexpr IFXGUID CID_CIFXShaderEngraverDecoder = IFX_STUB_ID(29);
inline constexpr IFXGUID CID_CIFXShaderInkerDecoder = IFX_STUB_ID(30);
inline constexpr IFXGUID CID_CIFXShaderPainterDecoder = IFX_STUB_ID(31);
inline constexpr IFXGUID CID_CIFXShaderNewsprintDecoder = IFX_STUB_ID(32);
inline constexpr IFXGUID CID_CIFXTaskCallback = IFX_STUB_ID(33);
inline constexpr IFXGUID CID_CIFXTaskIdle = IFX_STUB_ID(34);
inline constexpr IFXGUID CID_CIFXNameMapTable = IFX_STUB_ID(35);
// The last number of the first run. 37 to 63 are unused, as the second run starts at 64.
inline constexpr IFXGUID CID_CIFXStatusTask = IFX_STUB_ID(36);
// Components the scene graph and its elements make whose contents never reach
// a file; they have no published ids either.
inline constexpr IFXGUID CID_CIFXPlaneGenerator = IFX_STUB_ID(64);
// 65 gives 0x7F3A0041 and a closing 0x41, well clear of the first run, which ends at 0x7F3A0024.
inline constexpr IFXGUID CID_CIFXMixerConstruct = IFX_STUB_ID(65);
inline constexpr IFXGUID CID_CIFXShaderParticle = IFX_STUB_ID(66);
inline constexpr IFXGUID CID_CIFXModelGroup = IFX_STUB_ID(67);
// The macro is undefined right after this, so another id built from a number has to go above that
// point; 69 is the next one unused in this run.
inline constexpr IFXGUID CID_CIFXProximityGroupList = IFX_STUB_ID(68);
#undef IFX_STUB_ID
