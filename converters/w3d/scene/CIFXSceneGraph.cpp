/*
 * Builds the scene's eight palettes with their default entries and hands out the components that
 * the whole scene shares. BindCoreServices drives the set-up: it makes the palettes, fills in the
 * defaults, binds the particle shader and only then sets m_initialized, without which GetPalette
 * refuses. The set-up steps therefore reach m_palettes directly. Later, TakeStamp and
 * SetWritePriority carry a change to the scene by walking the entries of the palettes. The change
 * counter and the graph's own stamp together tell whether the graph has changed since it was last
 * stamped.
 */
#include "converters/w3d/scene/CIFXSceneGraph.h"

#include "converters/w3d/stream/BlockEncoderInterface.h"
#include "converters/w3d/scene/CIFXNodeRegistry.h"
#include "converters/w3d/scene/CIFXRecordFactory.h"
#include "converters/w3d/resources/CIFXShaderParticle.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXImageDescription.h"
#include "converters/w3d/resources/MaterialResourceInterface.h"
#include "converters/w3d/scene/ModelGeneratorInterface.h"
#include "converters/w3d/resources/MotionResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/base/PropertyInterface.h"
#include "converters/w3d/resources/StyleInterface.h"
#include "converters/w3d/resources/TextureImageInterface.h"
#include "converters/w3d/resources/TextureObjectInterface.h"

#include <new>

CIFXSceneGraph::CIFXSceneGraph() {
    // A failed allocation leaves the pointer null instead of throwing, and GetRecordFactory then
    // answers IFX_E_NOT_INITIALIZED.
    m_recordFactory = new (std::nothrow) CIFXRecordFactory();
    if (m_recordFactory)
        m_recordFactory->Retain();
}

IFXRESULT CIFXSceneGraph::GetInterface(const IFXGUID& id, void** out) {
    auto* face = static_cast<SceneGraphInterface*>(this);
    return IFXAnswerInterface(
        id, out,
        {{&IID_SceneGraphInterface, face}, {&IID_SceneElementInterface, face}, {&IID_BaseInterface, face}});
}

CIFXSceneGraph::~CIFXSceneGraph() {
    for (PaletteInterface*& palette : m_palettes)
        IFXRelease(palette);
    IFXRelease(m_recordFactory);
    // Nodes can outlive the palettes when others hold them, so those still registered are told to
    // unbind. The registry matches by address, which is why the pointer is cast to one definite
    // face before it is passed.
    CIFXNodeRegistry::ObjectGone(static_cast<SceneGraphInterface*>(this));
    IFXRelease(m_particleShader);
    IFXRelease(m_textureManager);
    IFXRelease(m_coreServices);
}

// Stamps the graph with the present counter, then asks the element behind each palette entry to do
// the same. The counter itself does not move.
IFXRESULT CIFXSceneGraph::TakeStamp() {
    m_stamp = m_changeCounter;
    IFXRESULT result = IFX_OK;
    for (PaletteInterface* palette : m_palettes) {
        if (!palette)
            continue;
        std::uint32_t id = 0;
        IFXRESULT r = palette->First(&id);
        while (IFXSUCCESS(r)) {
            SceneElementInterface* element = nullptr;
            r = palette->GetResourceInterface(id, IID_SceneElementInterface,
                                              reinterpret_cast<void**>(&element));
            if (IFXSUCCESS(r))
                r = element->TakeStamp();
            IFXRelease(element);
            // An entry without a component is no reason to stop: the code is turned into success
            // so that Next is still asked. With entries 1, 2 and 3 and nothing behind 2, both 1
            // and 3 are stamped.
            if (r == IFX_E_PALETTE_EMPTY_ENTRY || r == IFX_E_INVALID_VALUE)
                r = IFX_OK;
            // Other failures end the walk of this palette only; the outer loop goes on with the
            // next one.
            if (IFXFAILURE(r))
                break;
            r = palette->Next(&id);
        }
        // IFX_E_PALETTE_END is the normal way out of the walk, so it counts as success.
        result = r == IFX_E_PALETTE_END ? IFX_OK : r;
    }
    return result;
}

// A new graph has stamp 0 and counter 1 and so is not current. TakeStamp makes the two equal, and
// the next AdvanceChangeCounter parts them again.
IFXRESULT CIFXSceneGraph::HasCurrentStamp(std::uint32_t* current) {
    if (!current)
        return IFX_E_INVALID_POINTER;
    *current = m_stamp == m_changeCounter ? 1u : 0u;
    return IFX_OK;
}

void CIFXSceneGraph::SetWritePriority(std::uint32_t priority, std::uint32_t recursive,
                                      std::uint32_t onlyLower) {
    // With onlyLower set, the value may only fall: from 256, a priority of 100 is taken and 300 is
    // ignored. With onlyLower zero, the new value is stored whatever it is.
    if (!onlyLower || priority < m_writePriority)
        m_writePriority = priority;
    // Only the exact value 1 asks for the walk; other nonzero values change just the graph.
    if (recursive != 1)
        return;
    for (PaletteInterface* palette : m_palettes) {
        if (!palette)
            continue;
        std::uint32_t id = 0;
        IFXRESULT r = palette->First(&id);
        while (IFXSUCCESS(r)) {
            SceneElementInterface* element = nullptr;
            r = palette->GetResourceInterface(id, IID_SceneElementInterface,
                                              reinterpret_cast<void**>(&element));
            // The elements get the caller's priority, not the graph's resulting one, and each
            // decides for itself by the same onlyLower switch.
            if (IFXSUCCESS(r))
                element->SetWritePriority(priority, 1, onlyLower);
            IFXRelease(element);
            if (r == IFX_E_PALETTE_EMPTY_ENTRY || r == IFX_E_INVALID_VALUE)
                r = IFX_OK;
            if (IFXFAILURE(r))
                break;
            r = palette->Next(&id);
        }
    }
}

// The state is tested before the arguments, so an unbound graph answers IFX_E_NOT_INITIALIZED even
// for a bad index.
IFXRESULT CIFXSceneGraph::GetPalette(std::uint32_t index, PaletteInterface** palette) {
    if (!m_initialized)
        return IFX_E_NOT_INITIALIZED;
    if (index > 7)
        return IFX_E_BAD_INDEX;
    if (!palette || !m_palettes[index])
        return IFX_E_INVALID_POINTER;
    // The caller receives its own reference and has to release it, as CIFXView does after it has
    // looked up its layer material.
    m_palettes[index]->Retain();
    *palette = m_palettes[index];
    return IFX_OK;
}

IFXRESULT CIFXSceneGraph::GetSceneValue(std::uint32_t* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    *value = m_sceneValue;
    return IFX_OK;
}

IFXRESULT CIFXSceneGraph::SetSceneValue(std::uint32_t value) {
    m_sceneValue = value;
    return IFX_OK;
}

IFXRESULT CIFXSceneGraph::AdvanceChangeCounter() {
    // In the ordinary case the counter just grows. Only the step from 0xFFFFFFFF wraps to 0 and
    // goes on below.
    if (++m_changeCounter != 0)
        return IFX_OK;
    // After a wrap, old stamps could match counter values that come round again. So the scene is
    // stamped while the counter is 0 and the counter then moves to 1, which leaves the graph's own
    // stamp of 0 out of date, as a change requires.
    const IFXRESULT r = TakeStamp();
    ++m_changeCounter;
    return r;
}

// The factory is handed out without a Retain, unlike the other shared components here. The pointer
// is borrowed from the graph and must not be released by the caller.
IFXRESULT CIFXSceneGraph::GetRecordFactory(BaseInterface** factory) {
    if (!factory)
        return IFX_E_INVALID_POINTER;
    if (!m_recordFactory)
        return IFX_E_NOT_INITIALIZED;
    *factory = m_recordFactory;
    return IFX_OK;
}

// Can be called again: it then throws away the palettes and builds new ones with fresh defaults.
IFXRESULT CIFXSceneGraph::BindCoreServices(CoreServicesInterface* coreServicesRef) {
    // A null argument keeps the services bound earlier. Retaining first makes it harmless to pass
    // the same services twice.
    if (coreServicesRef) {
        coreServicesRef->Retain();
        IFXRelease(m_coreServices);
        m_coreServices = coreServicesRef;
    }
    // Cleared before the first palette is touched, so that a failure half way leaves a graph whose
    // GetPalette refuses rather than one that hands out a partly filled set.
    m_initialized = 0;
    for (PaletteInterface*& palette : m_palettes) {
        IFXRelease(palette);
        IFXRESULT r = IFXCreateComponent(CID_CIFXPalette, IID_PaletteInterface, &palette);
        if (IFXSUCCESS(r))
            r = palette->Setup(10, 0);
        if (IFXFAILURE(r)) {
            IFXRelease(palette);
            return r;
        }
    }
    // Needs all eight palettes in place, because SetDefault uses them without a null check.
    IFXRESULT r = FillDefaults();
    if (IFXFAILURE(r))
        return r;

    IFXRelease(m_particleShader);
    SceneElementInterface* particle = nullptr;
    r = IFXCreateComponent(CID_CIFXShaderParticle, IID_ParticleShaderInterface, &particle);
    // The shader is stored in the member only once it is bound; when binding fails, the local
    // reference is dropped and the member stays null.
    if (IFXSUCCESS(r))
        r = particle->BindSceneGraph(this);
    if (IFXFAILURE(r)) {
        IFXRelease(particle);
        return r;
    }
    m_particleShader = particle;
    m_initialized = 1;
    return IFX_OK;
}

// The name is entered first and the component second, so a null component leaves a named default
// with nothing behind it. The index is not checked and must name a palette that exists.
IFXRESULT CIFXSceneGraph::SetDefault(std::uint32_t index, const char* name, BaseInterface* component) {
    std::uint32_t id = 0;
    IFXRESULT r = m_palettes[index]->SetDefaultNameText(name, &id);
    if (IFXSUCCESS(r) && component)
        r = m_palettes[index]->SetDefaultResource(component);
    return r;
}

IFXRESULT CIFXSceneGraph::FillDefaults() {
    // Failures of these defaults are not reported: an entry without its
    // component is skipped by every walk.
    const struct {
        std::uint32_t palette;
        const char* name;
        const IFXGUID* classId;
        // The face through which the component is created, which has to offer BindSceneGraph and
        // fit the SceneElementInterface pointer in the loop.
        const IFXGUID* bindFace;
    } plain[] = {
        {kIFXLightPalette, "DefaultLight", &CID_CIFXLightResource, &IID_SceneElementInterface},
        {kIFXMaterialPalette, "DefaultMaterial", &CID_CIFXMaterialResource, &IID_SceneElementInterface},
        {kIFXShaderPalette, "DefaultShader", &CID_CIFXShaderLitTexture, &IID_SceneElementInterface},
        {kIFXMotionPalette, "DefaultIFXMotion", &CID_CIFXMotionResource, &IID_SceneElementInterface},
        {kIFXMixerPalette, "DefaultMotion", &CID_CIFXMixerConstruct, &IID_SceneElementInterface},
        {kIFXNodePalette, "World", &CID_CIFXGroup, &IID_SceneElementInterface},
    };
    // Each row is created, bound, prepared and entered in that order. When one step fails, the
    // later ones are skipped, but the name is still entered so that the palette has its default
    // entry.
    for (const auto& row : plain) {
        SceneElementInterface* element = nullptr;
        IFXRESULT r = IFXCreateComponent(*row.classId, *row.bindFace, &element);
        if (IFXSUCCESS(r))
            r = element->BindSceneGraph(this);
        if (IFXSUCCESS(r))
            r = PrepareDefault(row.palette, element);
        SetDefault(row.palette, row.name, IFXSUCCESS(r) ? element : nullptr);
        IFXRelease(element);
    }
    // The texture's result is dropped while the model's is returned. A graph can thus be bound
    // without its default texture, but not without its default model.
    DefaultTexture();
    return DefaultModel();
}

// Gives two of the defaults their special settings, before they are entered; the other palettes
// pass through with success.
IFXRESULT CIFXSceneGraph::PrepareDefault(std::uint32_t palette, SceneElementInterface* element) {
    if (palette == kIFXMotionPalette) {
        MotionResourceInterface* motion = nullptr;
        IFXRESULT r = element->GetInterface(IID_MotionResourceInterface, reinterpret_cast<void**>(&motion));
        // The palette entry is called "DefaultIFXMotion" while the motion inside it is named
        // "DefaultMotion", the name that the mixer palette uses for its own default. The two names
        // should not be merged by accident.
        if (IFXSUCCESS(r) && motion->GetMotion())
            motion->GetMotion()->SetName("DefaultMotion");
        IFXRelease(motion);
        return r;
    }
    if (palette != kIFXMaterialPalette)
        return IFX_OK;
    MaterialResourceInterface* material = nullptr;
    IFXRESULT r = element->GetInterface(IID_MaterialResourceInterface, reinterpret_cast<void**>(&material));
    if (IFXSUCCESS(r))
        r = material->SetTransparencySwitch(1);
    IFXRelease(material);
    return r;
}

// Makes a small white texture through a new texture manager. Every step runs only if r is still a
// success, so control falls through to the common releases at the end from whichever step failed.
IFXRESULT CIFXSceneGraph::DefaultTexture() {
    // The old manager goes first, so after a failed rebuild GetTextureManager answers
    // IFX_E_NOT_INITIALIZED instead of returning a stale one.
    IFXRelease(m_textureManager);
    TextureManagerInterface* manager = nullptr;
    TextureObjectInterface* texture = nullptr;
    SceneElementInterface* element = nullptr;
    TextureImageInterface* image = nullptr;
    PropertyInterface* properties = nullptr;
    CoreServicesUser* user = nullptr;
    IFXRESULT r = IFXCreateComponent(CID_CIFXTextureManager, IID_TextureManagerInterface, &manager);
    if (IFXSUCCESS(r))
        r = manager->CreateTexture(&texture);
    if (IFXSUCCESS(r))
        r = texture->GetInterface(IID_SceneElementInterface, reinterpret_cast<void**>(&element));
    if (IFXSUCCESS(r))
        r = element->BindSceneGraph(this);
    if (IFXSUCCESS(r))
        r = manager->AddImage(texture, 5, &image);
    // Core services are optional here. Without them, or when the image has no CoreServicesUser
    // face, r keeps its success and the chain goes on; only a failing Initialize stops it.
    if (IFXSUCCESS(r) && m_coreServices &&
        IFXSUCCESS(image->GetInterface(IID_CoreServicesUser, reinterpret_cast<void**>(&user))))
        r = user->Initialize(m_coreServices);
    if (IFXSUCCESS(r)) {
        // Two by two pixels of three bytes each make the 12 bytes, and width, height and size
        // below have to agree with that.
        static const std::uint8_t white[12] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        IFXImageDescription d;
        d.name.Assign("DefaultTexture");
        d.width = d.height = 2;
        d.size = sizeof white;
        d.format = 3;
        d.quality = 75;
        r = image->SetImageData(&d, white);
    }
    if (IFXSUCCESS(r))
        r = texture->GetInterface(IID_PropertyInterface, reinterpret_cast<void**>(&properties));
    if (IFXSUCCESS(r)) {
        const std::uint32_t off = 0, one = 1;
        // The results of these calls are not looked at, so a property that is refused does not
        // cost the scene its default texture.
        properties->SetProperty(3, 4, &off); // "animated"
        properties->SetProperty(7, 4, &one); // "mipmode"
        properties->SetProperty(6, 4, &one); // "minmode"
        properties->SetProperty(5, 4, &one); // "magmode"
        // The pointer is used again for the image's properties, so the texture's reference has to
        // be given back before it is overwritten.
        IFXRelease(properties);
        r = image->GetInterface(IID_PropertyInterface, reinterpret_cast<void**>(&properties));
    }
    if (IFXSUCCESS(r)) {
        const std::uint32_t keep = 1;
        properties->SetProperty(6, 4, &keep); // "keepcompressed"
    }
    SetDefault(kIFXTexturePalette, "DefaultTexture",
               IFXSUCCESS(r) ? static_cast<BaseInterface*>(texture) : nullptr);
    // On success the local reference to the manager passes to the member, so it is not released
    // here; on failure it is dropped.
    if (IFXSUCCESS(r))
        m_textureManager = manager;
    else
        IFXRelease(manager);
    IFXRelease(properties);
    IFXRelease(user);
    IFXRelease(image);
    IFXRelease(element);
    IFXRelease(texture);
    return r;
}

// Sets up a plane generator as the default model, with a one-layer style. The generator answers
// GetModelResource and GetShaderList with itself, so generator, resource and holder are one object
// with a reference for each pointer, and each is released below.
IFXRESULT CIFXSceneGraph::DefaultModel() {
    ModelGeneratorInterface* generator = nullptr;
    GeneratorSwitchInterface* generatorSwitch = nullptr;
    GeneratedResourceInterface* resource = nullptr;
    GeneratedResourceInterface* holder = nullptr;
    StyleInterface* style = nullptr;
    IFXRESULT r = IFXCreateComponent(CID_CIFXPlaneGenerator, IID_ModelGeneratorInterface, &generator);
    if (IFXSUCCESS(r))
        r = generator->BindSceneGraph(this);
    if (IFXSUCCESS(r))
        r = generator->GetInterface(IID_GeneratorSwitchInterface, reinterpret_cast<void**>(&generatorSwitch));
    if (IFXSUCCESS(r))
        r = generatorSwitch->SetGeneratorSwitch(0);
    if (IFXSUCCESS(r))
        r = generator->GetModelResource(&resource);
    if (IFXSUCCESS(r))
        r = resource->GetShaderList(&holder);
    if (IFXSUCCESS(r))
        r = holder->SetStyleName("DefaultStyle");
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXStyle, IID_StyleInterface, &style);
    if (IFXSUCCESS(r))
        r = style->SetupLayers(1, this);
    if (IFXSUCCESS(r))
        r = holder->SetStyle(style);
    // Entered last, when everything before it has worked. Unlike the other defaults, a failure
    // leaves no named entry in the palette, and the error goes up to BindCoreServices.
    if (IFXSUCCESS(r))
        r = SetDefault(kIFXModelPalette, "DefaultModel", generator);
    IFXRelease(style);
    IFXRelease(holder);
    IFXRelease(resource);
    IFXRelease(generatorSwitch);
    IFXRelease(generator);
    return r;
}

// Decides by the id alone and does not ask the shader. An accepted id yields a new reference for
// the caller; any other sets the result to null. The two early errors leave the caller's pointer
// untouched.
IFXRESULT CIFXSceneGraph::GetParticleShader(const IFXGUID& id, void** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (!m_particleShader)
        return IFX_E_NOT_INITIALIZED;
    if (id == IID_BaseInterface || id == IID_SceneGraphInterface || id == IID_ParticleShaderInterface ||
        id == IID_ShaderInterface || id == IID_SceneElementInterface) {
        m_particleShader->Retain();
        *out = m_particleShader;
        return IFX_OK;
    }
    *out = nullptr;
    return IFX_E_UNSUPPORTED;
}

// Fails until BindCoreServices has been given services that are not null. The caller owns the
// reference it gets.
IFXRESULT CIFXSceneGraph::GetCoreServicesRef(CoreServicesInterface** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (!m_coreServices)
        return IFX_E_NOT_INITIALIZED;
    m_coreServices->Retain();
    *out = m_coreServices;
    return IFX_OK;
}

IFXRESULT CIFXSceneGraph::GetTextureManager(BaseInterface** textureManager) {
    if (!textureManager)
        return IFX_E_INVALID_POINTER;
    if (!m_textureManager)
        return IFX_E_NOT_INITIALIZED;
    m_textureManager->Retain();
    *textureManager = m_textureManager;
    return IFX_OK;
}

// The flag is kept in the graph itself, yet it can be read or set only once core services are
// bound. The scene value has no such condition.
IFXRESULT CIFXSceneGraph::GetSceneFlag(std::uint32_t* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    if (!m_coreServices)
        return IFX_E_NOT_INITIALIZED;
    *value = m_sceneFlag;
    return IFX_OK;
}

IFXRESULT CIFXSceneGraph::SetSceneFlag(std::uint32_t value) {
    if (!m_coreServices)
        return IFX_E_NOT_INITIALIZED;
    m_sceneFlag = value;
    return IFX_OK;
}
