/*
 * Holds a picture as raw pixels, as a queue of compressed blocks, or both, and converts between
 * them on demand. Three flags steer this: m_pixelsAbsent says the map has no usable pixels,
 * m_compressedStale that m_coded doesn't match the picture, and m_outputStale that m_output must
 * be rebuilt before blocks are handed out. Pixels come in through SetImageData and blocks through
 * AddBlock; GetImageData decodes when needed, and NextBlock encodes when needed. Initialize
 * supplies the queues and core services, so coding and decoding fail before it has run.
 */
#include "converters/w3d/resources/CIFXTextureImage.h"

#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/resources/CIFXTextureMap.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/core/ImageToolsInterface.h"
#include "converters/w3d/resources/TextureMapInterface.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The entries stand in the same order as the pointers in m_fields, so a new property needs a place
// in both.
const IFXPropertyDescriptor kImageProperties[] = {
    {"width", 1, 4, kIFXPropertyU32},          {"height", 2, 4, kIFXPropertyU32},
    {"format", 3, 1, kIFXPropertyByte},        {"originalwidth", 4, 4, kIFXPropertyU32},
    {"originalheight", 5, 4, kIFXPropertyU32}, {"keepcompressed", 6, 4, kIFXPropertyFlag},
};

// The accepted formats are their own byte counts, so 3 gives 3. Others, such as 2, give 0, which
// CopyOut treats as a failure.
std::uint32_t BytesPerPixel(std::uint8_t format) {
    return format == 1 || format == 3 || format == 4 ? format : 0;
}

} // namespace

// The property table works on the members themselves through m_fields, so accessors and properties
// see the same values.
CIFXTextureImage::CIFXTextureImage()
    : m_fields{&m_width, &m_height, &m_format, &m_originalWidth, &m_originalHeight, &m_keepCompressed},
      m_properties(kImageProperties, 6, m_fields) {
    m_description.format = 4;
}

CIFXTextureImage::~CIFXTextureImage() {
    IFXRelease(m_map);
    IFXRelease(m_coded);
    IFXRelease(m_output);
    IFXRelease(m_coreServices);
}

// Makes the image with its texture map but leaves Initialize to the caller.
IFXRESULT CIFXTextureImage::Create(TextureImageInterface** image) {
    if (!image)
        return IFX_E_INVALID_POINTER;
    CIFXTextureImage* made = new (std::nothrow) CIFXTextureImage();
    if (!made)
        return IFX_E_OUT_OF_MEMORY;
    TextureImageInterface* face = made;
    // Holds the new image while it is being set up. The release at the end destroys it if a step
    // failed, and otherwise leaves only the reference obtained for the caller.
    face->Retain();
    IFXRESULT r = IFXCreateComponent(CID_CIFXTextureMap, IID_TextureMapInterface, &made->m_map);
    if (IFXSUCCESS(r))
        r = made->GetInterface(IID_TextureImageInterface2, reinterpret_cast<void**>(image));
    face->Release();
    return r;
}

// The class has several interface bases, so each id needs the cast to its own base; a pointer to
// the wrong one would call the wrong methods.
IFXRESULT CIFXTextureImage::GetInterface(const IFXGUID& id, void** out) {
    auto* image = static_cast<TextureImageInterface*>(this);
    return IFXAnswerInterface(id, out,
                              {{&IID_BaseInterface, image},
                               {&IID_TextureImageInterface, image},
                               {&IID_CoreServicesUser, static_cast<CoreServicesUser*>(this)},
                               {&IID_BlockEncoderInterface, static_cast<BlockEncoderInterface*>(this)},
                               {&IID_SceneElementInterface, static_cast<SceneElementInterface*>(this)},
                               {&IID_TextureImageInterface2, image},
                               {&IID_TextureBaseInterface, image},
                               {&IID_TextureDeviceInterface, static_cast<TextureDeviceInterface*>(this)},
                               {&IID_PropertyInterface, static_cast<PropertyInterface*>(this)}});
}

// Brings description, property fields and map in line with a new picture. The caller sets the
// state flags according to the result.
IFXRESULT CIFXTextureImage::StorePixels(const IFXImageDescription& d, const std::uint8_t* pixels) {
    m_description.name.Assign(&d.name);
    m_description.width = m_width = d.width;
    m_description.height = m_height = d.height;
    m_description.size = d.size;
    m_description.format = d.format;
    m_description.quality = d.quality;
    m_description.kind = d.kind;
    m_originalWidth = d.width;
    m_originalHeight = d.height;
    // Multiplied in 64 bits because 32 could wrap: 65536 by 65536 at 4 bytes would come out as 0
    // there. The format serves as the bytes per pixel.
    const std::uint64_t bytes = std::uint64_t(d.width) * d.height * d.format;
    // The stated size must match the picture, so no read runs past the pixels.
    if (bytes != d.size)
        return IFX_E_INVALID_VALUE;
    // The map must have its new size before its pixel pointer is fetched, as the copy below writes
    // the whole picture through it.
    IFXRESULT r = m_map->Allocate(d.width, d.height, d.format);
    std::uint8_t* target = nullptr;
    if (IFXSUCCESS(r))
        r = m_map->Pixels(&target);
    if (IFXFAILURE(r))
        return r;
    std::memcpy(target, pixels, static_cast<std::size_t>(bytes));
    m_format = d.format;
    return IFX_OK;
}

// Works before Initialize too, as it needs only the map; the queues are cleared only if they
// exist.
IFXRESULT CIFXTextureImage::SetImageData(const IFXImageDescription* description, const std::uint8_t* pixels) {
    if (!description || !pixels)
        return IFX_E_INVALID_POINTER;
    if (!m_map)
        return IFX_E_NOT_INITIALIZED;
    IFXRESULT r = StorePixels(*description, pixels);
    // A failed picture is not coded: the image stays without pixels.
    m_pixelsAbsent = IFXSUCCESS(r) ? 0 : 1;
    // New pixels make both the stored blocks and the prepared output out of date, so later calls
    // code again from the pixels.
    m_compressedStale = 1;
    m_outputStale = 1;
    if (IFXSUCCESS(r)) {
        if (m_coded)
            r = m_coded->Clear();
        if (m_output)
            r = m_output->Clear();
    }
    return r;
}

// Compresses the current pixels into the given queue, replacing its contents. It serves both the
// stored blocks and the output, and the caller updates the stale flag that belongs to the queue.
IFXRESULT CIFXTextureImage::CodeInto(BlockQueueInterface* queue) {
    if (m_pixelsAbsent)
        return IFX_E_NOT_INITIALIZED;
    IFXRESULT r = queue->Clear();
    ImageToolsInterface* tools = nullptr;
    if (IFXSUCCESS(r))
        r = m_coreServices->GetImageTools(IID_ImageToolsInterface, reinterpret_cast<void**>(&tools));
    IFXImageDescription d;
    std::uint8_t* pixels = nullptr;
    // Compression works on a copy, so the map's pixels stay as they are.
    if (IFXSUCCESS(r))
        r = CopyOut(&d, &pixels);
    if (IFXSUCCESS(r))
        r = tools->Compress(queue, &d, pixels, GetWritePriority());
    // Still null if an earlier step failed, and free accepts null.
    std::free(pixels);
    IFXRelease(tools);
    // Compress gets the description by pointer and can alter it, so the values are taken back on
    // success. The name stays as it was.
    if (IFXSUCCESS(r)) {
        m_description.width = d.width;
        m_description.height = d.height;
        m_description.size = d.size;
        m_description.format = d.format;
        m_description.quality = d.quality;
        m_description.kind = d.kind;
    }
    return r;
}

// Gives the caller a malloc buffer that must be released with std::free, and a description to
// match. For 640 by 480 in format 3 that is 921600 bytes.
IFXRESULT CIFXTextureImage::CopyOut(IFXImageDescription* description, std::uint8_t** pixels) {
    if (!m_map)
        return IFX_E_NOT_INITIALIZED;
    const std::uint32_t bpp = BytesPerPixel(m_description.format);
    std::uint8_t* source = nullptr;
    // The map must have exactly the described layout, because the copy below reads as many bytes
    // as the description implies.
    if (!bpp || IFXFAILURE(m_map->Pixels(&source)) ||
        m_map->HasLayout(m_description.width, m_description.height, bpp) != 1)
        return IFX_E_INVALID_POINTER;
    const std::size_t size = std::size_t(m_description.width) * m_description.height * bpp;
    m_description.size = static_cast<std::uint32_t>(size);
    std::uint8_t* buffer = static_cast<std::uint8_t*>(std::malloc(size));
    if (!buffer)
        return IFX_E_INVALID_POINTER;
    std::memcpy(buffer, source, size);
    description->name.Assign(&m_description.name);
    description->width = m_description.width;
    description->height = m_description.height;
    description->size = m_description.size;
    description->format = m_description.format;
    description->quality = m_description.quality;
    description->kind = m_description.kind;
    *pixels = buffer;
    return IFX_OK;
}

// Decodes the stored blocks if the pixels are missing and keeps the result in the map, so the next
// call only copies. The caller frees the returned buffer.
IFXRESULT CIFXTextureImage::GetImageData(IFXImageDescription* description, std::uint8_t** pixels) {
    if (!description || !pixels)
        return IFX_E_INVALID_POINTER;
    if (!m_coreServices || !m_initialized)
        return IFX_E_NOT_INITIALIZED;
    if (m_pixelsAbsent) {
        // With neither pixels nor current blocks there is nothing to decode from.
        if (m_compressedStale)
            return IFX_E_NOT_INITIALIZED;
        ImageToolsInterface* tools = nullptr;
        IFXImageDescription decoded;
        std::uint8_t* buffer = nullptr;
        IFXRESULT r =
            m_coreServices->GetImageTools(IID_ImageToolsInterface, reinterpret_cast<void**>(&tools));
        if (IFXSUCCESS(r))
            r = tools->Decompress(m_coded, &decoded, &buffer);
        IFXRelease(tools);
        if (IFXSUCCESS(r)) {
            // StorePixels takes over the name from its argument, so the present name is put in
            // first to survive decoding.
            decoded.name.Assign(&m_description.name);
            r = StorePixels(decoded, buffer);
        }
        // StorePixels has copied the pixels by now, and after a failure the pointer may still be
        // null.
        std::free(buffer);
        if (IFXFAILURE(r))
            return r;
        m_pixelsAbsent = 0;
    }
    return CopyOut(description, pixels);
}

// With 1 the image is held as compressed blocks only; with 0 its pixels are brought back if they
// are absent. Other values are refused.
IFXRESULT CIFXTextureImage::SetKeepCompressed(std::uint32_t keep) {
    if (keep > 1)
        return IFX_E_UNSUPPORTED;
    if (!m_initialized)
        return IFX_E_NOT_INITIALIZED;
    if (keep == 1) {
        m_keepCompressed = 1;
        // The blocks must be current before the pixels are dropped, or the picture would be lost.
        if (m_compressedStale) {
            const IFXRESULT r = CodeInto(m_coded);
            if (IFXFAILURE(r))
                return r;
            m_compressedStale = 0;
        }
        // Shrinking the map to a single one-byte pixel gives up the large buffer while keeping a
        // valid map. GetImageData allocates the full size again when it decodes.
        const IFXRESULT r = m_map->Allocate(1, 1, 1);
        if (IFXFAILURE(r))
            return r;
        m_pixelsAbsent = 1;
        m_outputStale = 1;
        m_compressed = 1;
        return IFX_OK;
    }
    m_keepCompressed = 0;
    m_compressed = 0;
    if (m_pixelsAbsent) {
        IFXImageDescription d;
        std::uint8_t* pixels = nullptr;
        // Called for its effect of decoding into the map; the copy it returns is not needed and is
        // freed at once.
        const IFXRESULT r = GetImageData(&d, &pixels);
        std::free(pixels);
        return r;
    }
    return IFX_OK;
}

IFXRESULT CIFXTextureImage::IsCompressed(std::uint32_t* compressed) {
    if (!compressed)
        return IFX_E_INVALID_POINTER;
    *compressed = m_compressed;
    return IFX_OK;
}

IFXRESULT CIFXTextureImage::GetPictureSize(std::uint32_t* width, std::uint32_t* height,
                                           std::uint32_t* format) {
    if (!width || !height || !format)
        return IFX_E_INVALID_POINTER;
    *width = m_width;
    *height = m_height;
    *format = m_format;
    return IFX_OK;
}

IFXRESULT CIFXTextureImage::GetProperty(std::uint32_t id, std::uint32_t bufferSize, void* buffer) {
    return m_properties.Get(id, bufferSize, buffer);
}

// Ids 1, 2 and 3 are width, height and format. Changing one of them reshapes the map, while the
// other properties only store their value.
IFXRESULT CIFXTextureImage::SetProperty(std::uint32_t id, std::uint32_t size, const void* value) {
    const bool shape = id == 1 || id == 2 || id == 3;
    if (shape)
        m_pixelsAbsent = 1;
    const IFXRESULT r = m_properties.Set(id, size, value);
    if (IFXFAILURE(r) || !shape)
        return r;
    // The description has its own copies of these three, and CopyOut compares it with the map, so
    // it has to follow the fields.
    m_description.width = m_width;
    m_description.height = m_height;
    m_description.format = m_format;
    return m_map->Resample(m_width, m_height, m_format);
}

IFXRESULT CIFXTextureImage::GetPropertyType(std::uint32_t id, std::uint32_t* type) {
    return m_properties.GetType(id, type);
}
IFXRESULT CIFXTextureImage::GetPropertyIds(const char* const* names, std::uint32_t count,
                                           std::uint32_t* ids) {
    return m_properties.GetIds(names, count, ids);
}
IFXRESULT CIFXTextureImage::GetPropertyIdAt(std::uint32_t index, std::uint32_t* id) {
    return m_properties.GetIdAt(index, id);
}
IFXRESULT CIFXTextureImage::GetPropertySize(std::uint32_t id, std::uint32_t* size) {
    return m_properties.GetSize(id, size);
}
IFXRESULT CIFXTextureImage::GetPropertyCount(std::uint32_t* count) {
    return m_properties.GetCount(count);
}

// Prepares m_output for NextBlock and does nothing if it is already current.
IFXRESULT CIFXTextureImage::Encode() {
    if (!m_initialized)
        return IFX_E_NOT_INITIALIZED;
    if (!m_outputStale)
        return IFX_OK;
    IFXRESULT r = m_output ? m_output->Clear() : IFX_OK;
    if (m_compressedStale) {
        if (!m_output)
            r = IFXCreateComponent(CID_CIFXDataBlockQueue, IID_BlockQueueInterface, &m_output);
        if (IFXSUCCESS(r))
            r = CodeInto(m_output);
    } else {
        // The blocks are cloned because NextBlock takes them out of the output queue; m_coded must
        // stay whole for decoding and for further rounds.
        BlockQueueInterface* clone = nullptr;
        r = m_coded->Clone(&clone);
        if (IFXSUCCESS(r)) {
            // The old queue is given up only once its replacement exists.
            IFXRelease(m_output);
            m_output = clone;
        }
    }
    if (IFXSUCCESS(r))
        m_outputStale = 0;
    return r;
}

// Hands out the blocks one at a time, encoding before the first.
IFXRESULT CIFXTextureImage::NextBlock(DataBlockInterface** block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    if (!m_initialized)
        return IFX_E_NOT_INITIALIZED;
    if (m_pixelsAbsent || m_outputStale || !m_output) {
        const IFXRESULT r = Encode();
        if (IFXFAILURE(r))
            return r;
    }
    const IFXRESULT r = m_output->TakeNext(block);
    // At the end of the series the output is marked stale, so a further call builds it again and
    // starts from the first block.
    if (r == IFX_E_QUEUE_EMPTY || r == IFX_W_LAST_BLOCK)
        m_outputStale = 1;
    return r;
}

IFXRESULT CIFXTextureImage::GetEncoderConstant(std::uint32_t* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    if (!m_initialized)
        return IFX_E_NOT_INITIALIZED;
    *value = 1;
    return IFX_OK;
}

// Succeeds only once per image; a second call is refused before it could overwrite the queues.
IFXRESULT CIFXTextureImage::Initialize(CoreServicesInterface* coreServices) {
    if (!coreServices)
        return IFX_E_INVALID_POINTER;
    if (m_initialized)
        return IFX_E_ALREADY_INITIALIZED;
    IFXRESULT r = IFXCreateComponent(CID_CIFXDataBlockQueue, IID_BlockQueueInterface, &m_coded);
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXDataBlockQueue, IID_BlockQueueInterface, &m_output);
    // The image keeps both queues or neither, and m_initialized stays unset.
    if (IFXFAILURE(r)) {
        IFXRelease(m_coded);
        IFXRelease(m_output);
        return r;
    }
    // Keep the core services' reference object: the core services own the
    // scene graph that owns this image, so holding them would keep them alive.
    if (IFXFAILURE(coreServices->GetCoreServicesRef(&m_coreServices))) {
        // This path needs its own reference, because the destructor releases m_coreServices
        // whichever way it was obtained.
        coreServices->Retain();
        m_coreServices = coreServices;
    }
    m_initialized = 1;
    return IFX_OK;
}

// Collects the picture as compressed blocks and doesn't decode yet; GetImageData does that on
// first use.
IFXRESULT CIFXTextureImage::AddBlock(DataBlockInterface* block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    if (!m_initialized)
        return IFX_E_NOT_INITIALIZED;
    // From here the blocks are the valid form of the picture: pixels in the map no longer count
    // and the output must be cloned anew.
    m_pixelsAbsent = 1;
    m_compressedStale = 0;
    m_outputStale = 1;
    std::uint32_t type = 0;
    block->GetBlockType(&type);
    // A declaration block starts a new picture, so blocks of the previous one are removed; other
    // types are added to those already there.
    if (type == kIFXTextureDeclarationBlock)
        m_coded->Clear();
    return m_coded->Add(block);
}
