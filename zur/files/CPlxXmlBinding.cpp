/*
 * Carries the manager's settings and objects to and from child elements of one XML root, a named
 * section for each group. WriteAll and ReadAll run the sections in the same order, and each Write
 * method has a Read method that must use the same element names, enum tables and number forms.
 * Rendering and compression values go through shared helpers, which place both groups under one
 * "Options" child of the section. A section that is absent on reading leaves the manager's values
 * for it as they are. Failures mostly propagate, while a few parts catch them and keep what was
 * already read.
 */
#include "zur/files/CPlxXmlBinding.h"

#include <string>

#include "zur/xml/CPlxElementRef.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/xml/CPlxXmlAttribute.h"
#include "zur/xml/CPlxXmlElement.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

namespace {

// Returns the pointer it was given, so the null check can sit inside an expression; null ends in
// ThrowUnknownFailure instead of a dereference.
template <class T>
T* Required(T* object)
{
    if (!object)
        ThrowUnknownFailure();
    return object;
}

// Clears a list before a section is read into it, so that the section's objects replace the old
// ones instead of joining them. The loop ends only because each removal lowers the count.
template <class List>
void Empty(List& list)
{
    while (list.GetCount() > 0)
        list.removeObject(-1);
}

// Copies three doubles, so a caller can reuse its array for the next vector.
Vector3D ToVector(const double* xyz) { return Vector3D{xyz[0], xyz[1], xyz[2]}; }

} // namespace

// Refuses a null manager or root once, which is why the other methods use both without a test.
CPlxXmlBinding::CPlxXmlBinding(CPlxMgr* manager, CPlxXmlElement* root) : m_manager(manager), m_root(root)
{
    if (!manager || !root)
        ThrowUnknownFailure();
}

// No failure is caught at this level: one that leaves a section stops the sections after it, while
// those already written stay in the tree.
void CPlxXmlBinding::WriteAll()
{
    WriteBillboards();
    WriteInsertionObject();
    WritePreview();
    WriteImage();
    WritePanoramas();
    WriteAnimations();
    WriteViewObjects();
    WriteHeliodon();
    WriteParallelViews();
}

// A missing section is skipped by its own method, but a failure that leaves one ends the whole
// read, with the earlier sections already applied to the manager.
void CPlxXmlBinding::ReadAll()
{
    ReadBillboards();
    ReadInsertionObject();
    ReadPreview();
    ReadImage();
    ReadPanoramas();
    ReadAnimations();
    ReadViewObjects();
    ReadHeliodon();
    ReadParallelViews();
}

// Used for sections that are written even when they have nothing to hold. The insertion object and
// the parallel views use RemoveChild and AppendBefore instead, since they may have to leave no
// element at all.
CPlxXmlElement* CPlxXmlBinding::Replace(const char* name)
{
    return CPlxElementRef(m_root).ReplaceChild(name);
}

// Rendering and compression groups.

void CPlxXmlBinding::WriteRendering(CPlxXmlElement* owner, CPlxRenderSettings* settings)
{
    // Checked before the owner is touched, so null settings add no empty group.
    Required(settings);
    // "Options" is fetched or added, as WriteCompression does too, so both groups end up side by
    // side under one element whichever is written first.
    CPlxElementRef options(CPlxElementRef(owner).GetOrAddChild("Options", false));
    CPlxElementRef r(options.GetOrAddChild("Rendering", true));
    r.AddFlag("Raytracing", settings->getRaytracing());
    r.AddFlag("Shadow", settings->getShadow());
    r.AddFlag("Transparency", settings->getTransparency());
    r.AddInt("Nb.Reflections", settings->getNbReflection());
    r.AddInt("Nb.Refractions", settings->getNbRefraction());
    r.AddInt("Height", settings->getHeight());
    r.AddInt("Width", settings->getWidth());
    r.SetEnumAttribute("Antialias", EAntialiasNames, settings->getAntialias());
    r.SetEnumAttribute("Output.Type", EOutputTypeNames, settings->getOutputType());
    r.AddFlag("Alpha", settings->getAlpha());
    r.AddFlag("Render.All", settings->getRenderAll());
    r.AddInt("Render.First", settings->getRenderFirst());
    r.AddInt("Render.Last", settings->getRenderLast());
    // A null URL makes Required throw before the child is requested, so no URL element is added
    // for it. The values above are already in place and the caller sees no failure.
    try {
        const char* url = Required(settings->getURL());
        CPlxElementRef(r.GetOrAddChild("URL", true)).SetText(url);
    } catch (const std::exception&) {
        // The group ends without its URL.
    }
}

void CPlxXmlBinding::ReadRendering(CPlxXmlElement* owner, CPlxRenderSettings* settings)
{
    Required(owner);
    Required(settings);
    // Either element may be missing: the method then returns before the first setter and the
    // settings keep all their values.
    CPlxXmlElement* options = CPlxElementRef(owner).Find("Options");
    if (!options)
        return;
    CPlxXmlElement* rendering = CPlxElementRef(options).Find("Rendering");
    if (!rendering)
        return;
    CPlxElementRef r(rendering);
    // A flag is stored as the presence of a child, not as a value. An absent child therefore sets
    // the flag to false; it does not keep the earlier setting.
    settings->setRaytracing(r.HasChild("Raytracing"));
    settings->setShadow(r.HasChild("Shadow"));
    settings->setTransparency(r.HasChild("Transparency"));
    // The numbers and enums are read outside the try below, so a failure here reaches the caller
    // with the settings above it already changed.
    settings->setNbReflection(r.ReadInt("Nb.Reflections"));
    settings->setNbRefraction(r.ReadInt("Nb.Refractions"));
    settings->setHeight(r.ReadInt("Height"));
    settings->setWidth(r.ReadInt("Width"));
    settings->setAntialias(r.ReadEnumAttribute("Antialias", EAntialiasNames));
    settings->setOutputType(r.ReadEnumAttribute("Output.Type", EOutputTypeNames));
    settings->setAlpha(r.HasChild("Alpha"));
    settings->setRenderAll(r.HasChild("Render.All"));
    settings->setRenderFirst(r.ReadInt("Render.First"));
    settings->setRenderLast(r.ReadInt("Render.Last"));
    try {
        // Only the URL may fail without stopping the read, which matches WriteRendering, where the
        // group can end without one.
        settings->setURL(CPlxElementRef(r.GetChild("URL")).Text());
    } catch (const std::exception&) {
        // The URL keeps its value.
    }
}

void CPlxXmlBinding::WriteCompression(CPlxXmlElement* owner, CCompressionSettings* settings)
{
    // As in WriteRendering, null settings are refused before any element is added.
    Required(settings);
    CPlxElementRef options(CPlxElementRef(owner).GetOrAddChild("Options", false));
    CPlxElementRef c(options.GetOrAddChild("Compression", true));
    // The codec is an unsigned code stored as a signed integer, so one with its top bit set
    // appears negative: 0xFFFFFFFF is written as -1. ReadCompression casts back to the same 32
    // bits.
    c.AddInt("Codec", static_cast<std::int32_t>(settings->getCodec()));
    c.AddInt("Depth", settings->getDepth());
    c.AddInt("Spacial.Quality", settings->getSpatialQuality());
    c.AddInt("Temporal.Quality", settings->getTemporalQuality());
    c.AddDouble("Frame.Rate", settings->getFrameRate());
    c.AddInt("Key.Frame.Rate", settings->getKeyFrameRate());
}

void CPlxXmlBinding::ReadCompression(CPlxXmlElement* owner, CCompressionSettings* settings)
{
    Required(owner);
    Required(settings);
    // A section without "Options" or without "Compression" leaves the compression settings
    // unchanged, so a section holding only rendering values is accepted.
    CPlxXmlElement* options = CPlxElementRef(owner).Find("Options");
    if (!options)
        return;
    CPlxXmlElement* compression = CPlxElementRef(options).Find("Compression");
    if (!compression)
        return;
    CPlxElementRef c(compression);
    // The cast undoes the one in WriteCompression: -1 becomes 0xFFFFFFFF again.
    settings->setCodec(static_cast<std::uint32_t>(c.ReadInt("Codec")));
    settings->setDepth(c.ReadInt("Depth"));
    settings->setSpatialQuality(c.ReadInt("Spacial.Quality"));
    settings->setTemporalQuality(c.ReadInt("Temporal.Quality"));
    settings->setFrameRate(c.ReadDouble("Frame.Rate"));
    settings->setKeyFrameRate(c.ReadInt("Key.Frame.Rate"));
}

// Common path of the output sections: the named element is replaced and then filled. A null
// compression is allowed and means that the section has no such group, whereas null render
// settings are refused.
void CPlxXmlBinding::WriteOutput(const char* name, CPlxRenderSettings* render, CCompressionSettings* compression)
{
    CPlxXmlElement* element = Replace(name);
    WriteRendering(element, Required(render));
    if (compression)
        WriteCompression(element, compression);
}

// Counterpart of WriteOutput. The section is looked up first, so when it is absent even null
// render settings pass without a failure.
void CPlxXmlBinding::ReadOutput(const char* name, CPlxRenderSettings* render, CCompressionSettings* compression)
{
    CPlxXmlElement* element = CPlxElementRef(m_root).Find(name);
    if (!element)
        return;
    ReadRendering(element, Required(render));
    if (compression)
        ReadCompression(element, compression);
}

// The preview has rendering settings only, hence the null compression here and in ReadPreview.
void CPlxXmlBinding::WritePreview() { WriteOutput("Preview", m_manager->PreviewSettings(), nullptr); }
void CPlxXmlBinding::ReadPreview() { ReadOutput("Preview", m_manager->PreviewSettings(), nullptr); }

void CPlxXmlBinding::WriteImage()
{
    CRenderOutput* output = Required(m_manager->RenderOutput());
    // The compression settings are required here because WriteOutput would take null as a request
    // to leave the group out.
    WriteOutput("Image", output->getRenderSettings(), Required(output->getCompressionSettings()));
}

void CPlxXmlBinding::ReadImage()
{
    CRenderOutput* output = Required(m_manager->RenderOutput());
    ReadOutput("Image", output->getRenderSettings(), Required(output->getCompressionSettings()));
}

void CPlxXmlBinding::WritePanoramas()
{
    CPlxPanoramaSettings* output = Required(m_manager->PanoramaOutput());
    WriteOutput("Panoramas", output->getRenderSettings(), Required(output->getCompressionSettings()));
    // WriteOutput does not return its element, so the section is looked up again. Its "Options"
    // child exists by now because WriteRendering added it; the resolution must therefore be
    // written after WriteOutput.
    CPlxElementRef options(CPlxElementRef(CPlxElementRef(m_root).Find("Panoramas")).GetChild("Options"));
    options.AddInt("Resolution.Level", output->getResolution());
}

void CPlxXmlBinding::ReadPanoramas()
{
    // ReadOutput is not used, since the element is needed once more for the resolution. The early
    // return also keeps an absent section from asking the manager for its panorama output.
    CPlxXmlElement* element = CPlxElementRef(m_root).Find("Panoramas");
    if (!element)
        return;
    CPlxPanoramaSettings* output = Required(m_manager->PanoramaOutput());
    ReadRendering(element, output->getRenderSettings());
    ReadCompression(element, output->getCompressionSettings());
    // The resolution lies directly under "Options", next to the rendering and compression groups,
    // where WritePanoramas puts it.
    CPlxElementRef options(CPlxElementRef(element).GetChild("Options"));
    output->setResolution(options.ReadInt("Resolution.Level"));
}

void CPlxXmlBinding::WriteAnimations()
{
    CRenderOutput* output = Required(m_manager->AnimationOutput());
    WriteOutput("Animations", output->getRenderSettings(), Required(output->getCompressionSettings()));
}

void CPlxXmlBinding::ReadAnimations()
{
    // The output is required before the section is looked up, so a manager without one fails here
    // even if the root has no "Animations" element.
    CRenderOutput* output = Required(m_manager->AnimationOutput());
    ReadOutput("Animations", output->getRenderSettings(), Required(output->getCompressionSettings()));
}

void CPlxXmlBinding::WriteViewObjects()
{
    CRenderOutput* output = Required(m_manager->ViewObjectOutput());
    WriteOutput("View.Objects", output->getRenderSettings(), Required(output->getCompressionSettings()));
}

void CPlxXmlBinding::ReadViewObjects()
{
    CRenderOutput* output = Required(m_manager->ViewObjectOutput());
    ReadOutput("View.Objects", output->getRenderSettings(), Required(output->getCompressionSettings()));
}

// Parallel views.

void CPlxXmlBinding::WriteParallelViews()
{
    // The old element goes first, whatever the list holds, so an empty list leaves no section
    // behind. The returned element is kept as the place before which the new section is inserted.
    CPlxXmlElement* const next = CPlxElementRef(m_root).RemoveChild("Parallel.Views");
    auto* list = Required(m_manager->ParallelViewList());
    if (list->GetCount() == 0)
        return;
    CPlxParallelViewsSettings* settings = Required(m_manager->ParallelViewOutput());
    CPlxElementRef views(CPlxElementRef(m_root).AppendBefore("Parallel.Views", next));
    WriteRendering(views.Get(), settings->getRendering());
    WriteCompression(views.Get(), settings->getCompression());
    // Found rather than added: the two group writers above have already created "Options". The
    // scale and resolution values share it with them.
    CPlxElementRef options(views.GetChild("Options"));
    options.AddFlag("Scale.On", settings->getScaleOn());
    options.AddInt("Scale", settings->getScale());
    options.AddInt("Resolution", settings->getResolution());
    // The views are direct children of the section, beside "Options", and follow list order, so
    // ReadParallelViews rebuilds the list in the same order.
    for (int i = 0; i < list->GetCount(); ++i) {
        CParallelView* view = Required(list->getZurObject(i));
        CPlxElementRef v(views.Append("Parallel.View"));
        v.AddName("Name", view->getName());
        v.SetEnumAttribute("PV.Type", EParallelViewTypeNames, view->getType());
        v.AddInt("View.Flags", view->getFlags());
        v.AddDouble("North.Angle", view->getNorthAngle());
        v.AddDouble("Size", view->getSize());
        const Vector3D& p = *view->getPosition();
        v.AddVector3("Position", p.x, p.y, p.z);
        const Vector3D& t = *view->getTarget();
        v.AddVector3("Target", t.x, t.y, t.z);
    }
}

void CPlxXmlBinding::ReadParallelViews()
{
    // No element means no change: the list is not emptied in that case. As the writer leaves the
    // section out for an empty list, reading such a root keeps the views the manager already has.
    CPlxXmlElement* element = CPlxElementRef(m_root).Find("Parallel.Views");
    if (!element)
        return;
    CPlxParallelViewsSettings* settings = Required(m_manager->ParallelViewOutput());
    ReadRendering(element, settings->getRendering());
    ReadCompression(element, settings->getCompression());
    CPlxElementRef views(element);
    // "Options" may be missing here too; the scale and resolution then keep their values and the
    // views are still read.
    if (CPlxXmlElement* found = views.Find("Options")) {
        CPlxElementRef options(found);
        settings->setScaleOn(options.HasChild("Scale.On"));
        settings->setScale(options.ReadInt("Scale"));
        settings->setResolution(options.ReadInt("Resolution"));
    }
    auto* list = Required(m_manager->ParallelViewList());
    // Emptied only after the section's settings have been read, so a failure in those leaves the
    // old views in the list.
    Empty(*list);
    for (CPlxXmlElement* e = views.Find("Parallel.View"); e; e = e->NextSiblingNamed()) {
        // The view is obtained from the list before its values are read. If one of the reads below
        // fails, the method ends there, with the old views gone and the later elements not read.
        CParallelView* view = Required(list->newZurObject(-1));
        CPlxElementRef v(e);
        view->setName(v.ReadNameChild("Name").c_str());
        view->setType(v.ReadEnumAttribute("PV.Type", EParallelViewTypeNames));
        view->setFlags(v.ReadInt("View.Flags"));
        view->setNorthAngle(v.ReadDouble("North.Angle"));
        view->setSize(v.ReadDouble("Size"));
        double xyz[3];
        v.ReadVector3Child("Position", xyz);
        const Vector3D position = ToVector(xyz);
        view->setPosition(&position);
        v.ReadVector3Child("Target", xyz);
        const Vector3D target = ToVector(xyz);
        view->setTarget(&target);
    }
}

// Billboards and the insertion object.

void CPlxXmlBinding::WriteTexture(CPlxXmlElement* parent, CPlxBillboardTexture* texture)
{
    // Checked before "Texture" is requested, so a null texture adds no element.
    Required(texture);
    CPlxElementRef t(CPlxElementRef(parent).GetOrAddChild("Texture", true));
    CPlxElementRef(t.GetOrAddChild("URL", true)).SetText(texture->getURL());
    const Vector3D& o = *texture->getOrigin();
    t.AddVector3("Origin", o.x, o.y, o.z);
    const Vector3D& x = *texture->getXAxis();
    t.AddVector3("X.Axis", x.x, x.y, x.z);
    const Vector3D& y = *texture->getYAxis();
    t.AddVector3("Y.Axis", y.x, y.y, y.z);
    t.AddDouble("Width", texture->getWidth());
    t.AddDouble("Height", texture->getHeight());
    // A cut-out colour is written only while its switch is on, because the child itself stands for
    // the switch: ReadTexture turns the switch on whenever it finds the child.
    if (texture->getCutOut1())
        t.AddColor("CutOut1", *texture->getCutOut1Color());
    if (texture->getCutOut2())
        t.AddColor("CutOut2", *texture->getCutOut2Color());
    t.AddFlag("CutSet", texture->getCutSet());
}

void CPlxXmlBinding::ReadTexture(CPlxXmlElement* parent, CPlxBillboardTexture* texture)
{
    Required(parent);
    Required(texture);
    // A parent without "Texture" is accepted and the texture keeps its values.
    CPlxXmlElement* element = CPlxElementRef(parent).Find("Texture");
    if (!element)
        return;
    CPlxElementRef t(element);
    CPlxElementRef url(t.GetChild("URL"));
    // The library writes an empty URL as an element without text.
    texture->setURL(url->GetData() ? url.Text() : "");
    double xyz[3];
    t.ReadVector3Child("Origin", xyz);
    texture->setOrigin(ToVector(xyz));
    t.ReadVector3Child("X.Axis", xyz);
    texture->setXAxis(ToVector(xyz));
    t.ReadVector3Child("Y.Axis", xyz);
    texture->setYAxis(ToVector(xyz));
    texture->setWidth(t.ReadDouble("Width"));
    texture->setHeight(t.ReadDouble("Height"));
    // The switch comes from the presence of the child and then guards the colour read. With no
    // "CutOut1" child, the switch goes off and the earlier colour is left alone.
    texture->setCutOut1(t.HasChild("CutOut1"));
    if (texture->getCutOut1())
        texture->setCutOut1Color(t.ReadColorChild("CutOut1"));
    texture->setCutOut2(t.HasChild("CutOut2"));
    if (texture->getCutOut2())
        texture->setCutOut2Color(t.ReadColorChild("CutOut2"));
    texture->setCutSet(t.HasChild("CutSet"));
}

void CPlxXmlBinding::WriteBillboards()
{
    // Replaced even when the list is empty. ReadBillboards then finds a section without billboards
    // and empties its list, unlike the parallel views, whose section is left out.
    CPlxElementRef billboards(Replace("Billboards"));
    auto* list = Required(m_manager->BillboardList());
    for (int i = 0; i < list->GetCount(); ++i) {
        CPlxBillboard* billboard = Required(list->getZurObject(i));
        CPlxElementRef b(billboards.Append("Billboard"));
        CPlxElementRef info(b.Append("Mgr.Info"));
        // Written as hexadecimal and read back with ScanAttributeHex; the two forms must change
        // together. The same holds for the quad text below.
        info.SetAttributeHex("Property", billboard->GetProperty());
        CPlxElementRef quads(info.Append("Quads"));
        auto* faces = Required(billboard->GetFaces());
        for (int f = 0; f < faces->GetCount(); ++f) {
            CPlxBillboardFace* face = Required(faces->getZurObject(f));
            CPlxElementRef quad(quads.Append("Quad"));
            // The quad's own text holds the face value, while its points go into a "Triangle"
            // child of the same element.
            quad.SetTextHex(face->GetValue());
            quad.AddTriangle("Triangle", face->GetPoints());
        }
        WriteTexture(b.Get(), billboard->GetTexture());
        CPlxBillboardInfo* bbInfo = Required(billboard->GetInfo());
        CPlxElementRef bb(b.Append("Bb.Info"));
        auto* names = Required(bbInfo->GetNames());
        // "Names" is added only when there is a name to hold, and ReadBillboards treats it as
        // optional.
        if (names->GetCount() > 0) {
            CPlxElementRef n(bb.Append("Names"));
            for (int k = 0; k < names->GetCount(); ++k) {
                CPlxLocalizedName* name = Required(names->getZurObject(k));
                // Each name becomes one attribute of "Names": the language gives the attribute's
                // name and the text its value.
                n.SetNameAttribute(name->GetLanguage(), name->GetText());
            }
        }
        CPlxElementRef(bb.Append("Behavior")).SetEnumAttribute("Kind", EBillboardKindNames, bbInfo->GetKind());
        bb.AddInt("NbFaces", bbInfo->GetFaceCount());
        bb.AddFlag("Animate", bbInfo->GetAnimate());
        bb.AddDouble("Scale", bbInfo->GetScale());
        const Vector3D& normal = *bbInfo->GetNormal();
        bb.AddVector3("Normal", normal.x, normal.y, normal.z);
    }
}

void CPlxXmlBinding::ReadBillboards()
{
    CPlxXmlElement* element = CPlxElementRef(m_root).Find("Billboards");
    if (!element)
        return;
    auto* list = Required(m_manager->BillboardList());
    // Reached only when the section exists, so an absent one keeps the present billboards, while
    // an empty one removes them all.
    Empty(*list);
    for (CPlxXmlElement* e = CPlxElementRef(element).Find("Billboard"); e; e = e->NextSiblingNamed()) {
        CPlxBillboard* billboard = Required(list->newZurObject(-1));
        CPlxElementRef b(e);
        CPlxElementRef info(b.GetChild("Mgr.Info"));
        billboard->SetProperty(info.ScanAttributeHex("Property"));
        CPlxElementRef quads(info.GetChild("Quads"));
        auto* faces = Required(billboard->GetFaces());
        for (CPlxXmlElement* q = quads.Find("Quad"); q; q = q->NextSiblingNamed()) {
            CPlxElementRef quad(q);
            // Scanned before the face is requested, so a quad whose text cannot be read adds no
            // face to the billboard.
            const std::uint32_t value = quad.ScanTextHex();
            CPlxBillboardFace* face = Required(faces->newZurObject(-1));
            face->SetValue(value);
            // A failure in the triangle costs only the points of this face. SetPoints runs after
            // the whole child has been read, so a half-filled array never reaches the face, and
            // the loop goes on with the next quad.
            try {
                double points[9];
                quad.ReadTriangleChild("Triangle", points);
                face->SetPoints(points);
            } catch (const std::exception&) {
                // The face keeps its zero points.
            }
        }
        ReadTexture(e, billboard->GetTexture());
        CPlxBillboardInfo* bbInfo = Required(billboard->GetInfo());
        CPlxElementRef bb(b.GetChild("Bb.Info"));
        if (CPlxXmlElement* n = bb.Find("Names")) {
            auto* names = Required(bbInfo->GetNames());
            // The attributes are walked in order instead of being looked up, because their names
            // are the language codes and are not known beforehand.
            for (CPlxXmlAttribute* a = n->FirstAttribute(); a; a = a->NextAttribute()) {
                CPlxLocalizedName* name = Required(names->newZurObject(-1));
                const char* code = a->GetName();
                // Packs the first two characters into one number: "en" gives 101 * 256 + 110 =
                // 25966. Further characters are ignored. The cast to signed char gives the same
                // result on platforms whose plain char is unsigned.
                const int first = static_cast<signed char>(code[0]);
                // An empty name has no second character to read, hence the test. For a single
                // letter the terminator is read, so "e" gives 101 * 256 + 0 = 25856.
                const int second = code[0] ? static_cast<signed char>(code[1]) : 0;
                name->SetLanguage(static_cast<std::uint32_t>(first * 256 + second));
                name->SetText(a->GetValue());
            }
        }
        bbInfo->SetKind(CPlxElementRef(bb.GetChild("Behavior")).ReadEnumAttribute("Kind", EBillboardKindNames));
        bbInfo->SetFaceCount(bb.ReadInt("NbFaces"));
        bbInfo->SetAnimate(bb.HasChild("Animate"));
        bbInfo->SetScale(bb.ReadDouble("Scale"));
        double xyz[3];
        bb.ReadVector3Child("Normal", xyz);
        const Vector3D normal = ToVector(xyz);
        bbInfo->SetNormal(&normal);
    }
}

void CPlxXmlBinding::WriteInsertionObject()
{
    // Removed before the presence test, so an object that is not present leaves no element from an
    // earlier write. The returned element keeps the place for the new one.
    CPlxXmlElement* const next = CPlxElementRef(m_root).RemoveChild("InsertionObject");
    CInsertionObject* object = Required(m_manager->InsertionObject());
    if (!object->isPresent())
        return;
    CPlxElementRef io(CPlxElementRef(m_root).AppendBefore("InsertionObject", next));
    CPlxElementRef axes(io.Append("AxesPositions"));
    // The counts of 4, 6 and 4 positions in this method must match those in ReadInsertionObject,
    // which refuses a group with more or fewer. The order of the children is the index.
    for (unsigned i = 0; i < 4; ++i) {
        const Vector2D p = object->getAxesPosition(i);
        axes.AddVector2("Vector2D", p.x, p.y);
    }
    // The reader looks this element up by exactly this spelling, so the name can only change on
    // both sides at once.
    CPlxElementRef tool(io.Append("PerpectiveToolPositions"));
    for (unsigned i = 0; i < 6; ++i) {
        const Vector2D p = object->getPerpectiveToolPosition(i);
        tool.AddVector2("Vector2D", p.x, p.y);
    }
    CPlxElementRef repere(io.Append("ReperePositions"));
    for (unsigned i = 0; i < 4; ++i) {
        const Vector3D p = object->getReperePosition(i);
        repere.AddVector3("Vector3D", p.x, p.y, p.z);
    }
    io.SetEnumAttribute("SizeAxis", ESizeAxisNames, object->getSizeAxis());
    io.AddFlag("AxesVisibility", object->getAxesVisibility());
    io.AddFlag("ModelVisibility", object->getModelVisibility());
    io.AddFlag("PerpectiveToolVisibility", object->getPerpectiveToolVisibility());
}

namespace {

// Exactly count children of that name, each given to the setter in turn.
template <class Set>
void ReadPositions(CPlxElementRef parent, const char* name, unsigned count, int dimensions, Set set)
{
    // Counts the children met so far and serves as the index given to the setter, so document
    // order decides which position each child fills.
    unsigned index = 0;
    for (CPlxXmlElement* e = parent.Find(name); e; e = e->NextSiblingNamed(), ++index) {
        // Tested before the setter is called, so it never gets an index outside its range: with a
        // count of 4, a fifth child arrives as index 4 and is refused. The four before it have
        // already been set.
        if (index >= count)
            ThrowUnknownFailure();
        // Zeroed for each child, so the third value is 0 when only two are read.
        double xyz[3] = {};
        if (dimensions == 2)
            CPlxElementRef(e).ReadVector2(xyz);
        else
            CPlxElementRef(e).ReadVector3(xyz);
        set(index, xyz);
    }
    // Catches too few children: with three of four the loop ends at index 3 and fails here, after
    // those three were set.
    if (index != count)
        ThrowUnknownFailure();
}

} // namespace

void CPlxXmlBinding::ReadInsertionObject()
{
    CPlxXmlElement* element = CPlxElementRef(m_root).Find("InsertionObject");
    if (!element)
        return;
    CInsertionObject* object = Required(m_manager->InsertionObject());
    // The element itself marks the object as present, since the writer leaves it out otherwise.
    // When it is missing, the return above keeps the mark as it was.
    object->setPresent(true);
    CPlxElementRef io(element);
    ReadPositions(io.GetChild("AxesPositions"), "Vector2D", 4, 2,
                  [&](unsigned i, const double* v) { object->setAxesPosition(i, Vector2D{v[0], v[1]}); });
    ReadPositions(io.GetChild("PerpectiveToolPositions"), "Vector2D", 6, 2,
                  [&](unsigned i, const double* v) { object->setPerpectiveToolPosition(i, Vector2D{v[0], v[1]}); });
    ReadPositions(io.GetChild("ReperePositions"), "Vector3D", 4, 3,
                  [&](unsigned i, const double* v) { object->setReperePosition(i, ToVector(v)); });
    object->setSizeAxis(io.ReadEnumAttribute("SizeAxis", ESizeAxisNames));
    object->setAxesVisibility(io.HasChild("AxesVisibility"));
    object->setModelVisibility(io.HasChild("ModelVisibility"));
    object->setPerpectiveToolVisibility(io.HasChild("PerpectiveToolVisibility"));
}

// Heliodon.

void CPlxXmlBinding::WriteHeliodon()
{
    // Replaced on each write, so nothing from an earlier heliodon remains. The same element also
    // takes the sun study output further down.
    CPlxElementRef h(Replace("Heliodon"));
    CHeliodon* heliodon = Required(m_manager->Heliodon());
    h.AddFlag("Active", heliodon->isActive());
    h.AddTime("Time", *Required(heliodon->getTime()));
    h.AddPlace("Place", *Required(heliodon->getPlace()));
    h.AddDouble("Sunshine", heliodon->getSunshine());
    h.AddDouble("North.Angle", heliodon->getNorthAngle());
    h.AddFlag("Shadow", heliodon->hasShadow());
    h.AddDouble("Shadow.Power", heliodon->getShadowPower());
    h.AddFlag("Global.Illumination", heliodon->hasGlobalIllumination());
    h.AddDouble("Global.Illumination.Power", heliodon->getGlobalIlluminationPower());
    h.AddInt("Global.Illumination.Quality", heliodon->getGlobalIlluminationQuality());
    CSunStudyOutput* options = Required(m_manager->SunStudyOutput());
    WriteRendering(h.Get(), options->getRenderSettings());
    WriteCompression(h.Get(), options->getCompressionSettings());
    // Already created by the group writers above, so this step has to follow them. The sun study's
    // own values sit beside the "Rendering" and "Compression" groups.
    CPlxElementRef o(h.GetChild("Options"));
    o.SetEnumAttribute("Frequency.Type", EFrequencyTypeNames, options->getFrequencyType());
    o.SetEnumAttribute("Frequency.Unit", EFrequencyUnitNames, options->getFrequencyUnit());
    o.AddDouble("Frequency.Value", options->getFrequencyValue());
    o.AddDouble("Movie.Duration", options->getMovieDuration());
    o.AddTime("Start.Time", *Required(options->getStartTime()));
    o.AddTime("End.Time", *Required(options->getEndTime()));
    o.AddFlag("All.Range", options->isAllRange());
}

void CPlxXmlBinding::ReadHeliodon()
{
    CPlxXmlElement* element = CPlxElementRef(m_root).Find("Heliodon");
    if (!element)
        return;
    CPlxElementRef h(element);
    // The sun's values are read in one try: if "Sunshine" fails, the active flag, time and place
    // are already set, and the north angle and everything after it keep their old values.
    try {
        CHeliodon* heliodon = Required(m_manager->Heliodon());
        heliodon->setActive(h.HasChild("Active"));
        // Time and place are filled in place through the pointers from the getters, so no setter
        // follows.
        h.ReadTimeChild("Time", *Required(heliodon->getTime()));
        h.ReadPlaceChild("Place", *Required(heliodon->getPlace()));
        heliodon->setSunshine(h.ReadDouble("Sunshine"));
        heliodon->setNorthAngle(h.ReadDouble("North.Angle"));
        heliodon->setShadow(h.HasChild("Shadow"));
        heliodon->setShadowPower(h.ReadDouble("Shadow.Power"));
        heliodon->setGlobalIllumination(h.HasChild("Global.Illumination"));
        heliodon->setGlobalIlluminationPower(h.ReadDouble("Global.Illumination.Power"));
        heliodon->setGlobalIlluminationQuality(h.ReadInt("Global.Illumination.Quality"));
    } catch (const std::exception&) {
        // What was read stays; the movie part is still read.
    }
    CSunStudyOutput* options = Required(m_manager->SunStudyOutput());
    // These two calls stand between the try blocks, so a failure in the rendering or compression
    // group leaves the method and the frequency values are not read.
    ReadRendering(element, options->getRenderSettings());
    ReadCompression(element, options->getCompressionSettings());
    try {
        // Inside the try, so trouble with "Options" ends only this last part. The values are
        // applied one by one, and those after a failed one keep what they had.
        CPlxElementRef o(h.GetChild("Options"));
        options->setFrequencyType(o.ReadEnumAttribute("Frequency.Type", EFrequencyTypeNames));
        options->setFrequencyUnit(o.ReadEnumAttribute("Frequency.Unit", EFrequencyUnitNames));
        options->setFrequencyValue(o.ReadDouble("Frequency.Value"));
        options->setMovieDuration(o.ReadDouble("Movie.Duration"));
        o.ReadTimeChild("Start.Time", *Required(options->getStartTime()));
        o.ReadTimeChild("End.Time", *Required(options->getEndTime()));
        options->setAllRange(o.HasChild("All.Range"));
    } catch (const std::exception&) {
        // What was read stays.
    }
}

} // namespace AvZur
