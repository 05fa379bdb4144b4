/*
 * Holds the constant table that maps each QVML tag to the function that builds its element and to
 * the parents that can take it, plus a lookup by tag. A row pairs a builder from CqvmlParser with
 * up to four parent links, and a link wraps one typed adder, such as CqvmlShot::AddImagePlane, in
 * a plain function. Find turns a tag string into a row, whose pointers then lead to the right
 * class without a switch over tags. The rows are never changed or moved, so the pointers that Find
 * returns stay valid for the whole run.
 */
#include "qvml/project/CqvmlTagTable.h"

#include "qvml/shots/CqvmlEqualizationFunction.h"
#include "qvml/geometry/CqvmlMaterial.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/CqvmlSceneObject.h"
#include "qvml/geometry/CqvmlTransform.h"

#include <vector>

namespace {

// The typed adder of parent kind P for child kind C, when the parent is of that kind.
template <class P, class C, C* (P::*Add)()>
CxmlElement* Adder(CxmlElement& parent)
{
    // A null from the cast means the parent is not a P; the adder is then not called, no child is
    // made and the result is null.
    auto* typed = xmlCast<P>(&parent);
    // The C* converts to CxmlElement* only if C is a complete type derived from it, so the headers
    // of the child classes have to be reachable from the includes above.
    return typed ? (typed->*Add)() : nullptr;
}

// Naming Build<CqvmlShot> in a row is what instantiates BuildElement for that class. BuildElement
// has to be a static member, since its address goes into an ordinary function pointer.
template <class E>
constexpr PqvmlBuilder Build = &CqvmlParser::BuildElement<E>;

// The adder is a template argument and not a run-time value, so each pair of parent and child gets
// its own function that fits the plain PqvmlAdder type. The compiler checks that Add belongs to P
// and returns a C, but not the tag string: a link for CqvmlShot given the tag QVML would compile,
// and the cast in Adder would then give null for a CqvmlProject.
template <class P, class C, C* (P::*Add)()>
constexpr SqvmlParentLink Link(const char* tag)
{
    return SqvmlParentLink{tag, &Adder<P, C, Add>};
}

// There must be exactly kTagCount rows, 58 here. More do not compile, and with fewer the array
// would end in rows whose tag is null, which Find reads when it builds its index. Unused parent
// links stay null: QVML has none filled, while CFRM fills all four and leaves no null at the end,
// so a walk over the links has to stop at the array size too. SOBJ lists itself as a parent, which
// lets scene objects nest. Build has to name the same class as the child in the row's links.
const std::array<SqvmlTag, CqvmlTagTable::kTagCount> kRows{{
    {"QVML", {}, Build<CqvmlProject>},
    {"L", {{Link<CqvmlProject, CqvmlLocator, &CqvmlProject::AddLocator>("QVML")}}, Build<CqvmlLocator>},
    {"P",
     {{Link<CqvmlLocator, CqvmlPosition, &CqvmlLocator::AddPosition>("L"),
       Link<CqvmlPointRelation, CqvmlPosition, &CqvmlPointRelation::AddPosition>("PREL")}},
     Build<CqvmlPosition>},
    {"C",
     {{Link<CqvmlLocator, CqvmlColor, &CqvmlLocator::AddColor>("L"),
       Link<CqvmlMaterial, CqvmlColor, &CqvmlMaterial::AddColor>("MTL")}},
     Build<CqvmlColor>},
    {"RSYS",
     {{Link<CqvmlProject, CqvmlReferenceSystem, &CqvmlProject::AddReferenceSystem>("QVML")}},
     Build<CqvmlReferenceSystem>},
    {"RDST",
     {{Link<CqvmlReferenceSystem, CqvmlReferenceDistance, &CqvmlReferenceSystem::AddReferenceDistance>(
         "RSYS")}},
     Build<CqvmlReferenceDistance>},
    {"RAXIS",
     {{Link<CqvmlReferenceSystem, CqvmlReferenceAxis, &CqvmlReferenceSystem::AddReferenceAxis>("RSYS")}},
     Build<CqvmlReferenceAxis>},
    {"PREL",
     {{Link<CqvmlProject, CqvmlPointRelation, &CqvmlProject::AddPointRelation>("QVML")}},
     Build<CqvmlPointRelation>},
    {"CCSTR",
     {{Link<CqvmlCameraInfo, CqvmlCameraConstraint, &CqvmlCameraInfo::AddCameraConstraint>("CINF")}},
     Build<CqvmlCameraConstraint>},
    {"CINF",
     {{Link<CqvmlProject, CqvmlCameraInfo, &CqvmlProject::AddCameraInfo>("QVML")}},
     Build<CqvmlCameraInfo>},
    {"SHOT", {{Link<CqvmlProject, CqvmlShot, &CqvmlProject::AddShot>("QVML")}}, Build<CqvmlShot>},
    {"TRNG",
     {{Link<CqvmlProject, CqvmlTimeRange, &CqvmlProject::AddTimeRange>("QVML"),
       Link<CqvmlCameraConstraint, CqvmlTimeRange, &CqvmlCameraConstraint::AddTimeRange>("CCSTR"),
       Link<CqvmlShot, CqvmlTimeRange, &CqvmlShot::AddTimeRange>("SHOT")}},
     Build<CqvmlTimeRange>},
    {"IPLN", {{Link<CqvmlShot, CqvmlImagePlane, &CqvmlShot::AddImagePlane>("SHOT")}}, Build<CqvmlImagePlane>},
    {"MPLN", {{Link<CqvmlShot, CqvmlMaskPlane, &CqvmlShot::AddMaskPlane>("SHOT")}}, Build<CqvmlMaskPlane>},
    {"IFRM",
     {{Link<CqvmlImagePlane, CqvmlImageFrame, &CqvmlImagePlane::AddImageFrame>("IPLN")}},
     Build<CqvmlImageFrame>},
    {"M", {{Link<CqvmlImageFrame, CqvmlMarker, &CqvmlImageFrame::AddMarker>("IFRM")}}, Build<CqvmlMarker>},
    {"TKP",
     {{Link<CqvmlMarker, CqvmlTrackingPattern, &CqvmlMarker::AddTrackingPattern>("M")}},
     Build<CqvmlTrackingPattern>},
    {"TKA",
     {{Link<CqvmlMarker, CqvmlTrackingArea, &CqvmlMarker::AddTrackingArea>("M")}},
     Build<CqvmlTrackingArea>},
    {"RECT",
     {{Link<CqvmlTrackingPattern, CqvmlRectangle, &CqvmlTrackingPattern::AddRectangle>("TKP"),
       Link<CqvmlTrackingArea, CqvmlRectangle, &CqvmlTrackingArea::AddRectangle>("TKA"),
       Link<CqvmlRenderArea, CqvmlRectangle, &CqvmlRenderArea::AddRectangle>("RDA")}},
     Build<CqvmlRectangle>},
    {"CTR",
     {{Link<CqvmlImageFrame, CqvmlContourMask, &CqvmlImageFrame::AddContourMask>("IFRM"),
       Link<CqvmlHotSpot, CqvmlContourMask, &CqvmlHotSpot::AddContourMask>("HS")}},
     Build<CqvmlContourMask>},
    {"URL",
     {{Link<CqvmlHotSpot, CqvmlURLAddress, &CqvmlHotSpot::AddURLAddress>("HS")}},
     Build<CqvmlURLAddress>},
    {"EQLZ",
     {{Link<CqvmlImagePlane, CqvmlEqualizationFunction, &CqvmlImagePlane::AddEqualizationFunction>("IPLN")}},
     Build<CqvmlEqualizationFunction>},
    {"EQPR",
     {{Link<CqvmlEqualizationFunction, CqvmlPairEqualizationFunc,
            &CqvmlEqualizationFunction::AddPairEqualizationFunc>("EQLZ")}},
     Build<CqvmlPairEqualizationFunc>},
    {"LUT",
     {{Link<CqvmlPairEqualizationFunc, CqvmlLookupTable, &CqvmlPairEqualizationFunc::AddLookupTable>(
         "EQPR")}},
     Build<CqvmlLookupTable>},
    {"CFRM",
     {{Link<CqvmlProject, CqvmlCameraFrame, &CqvmlProject::AddCameraFrame>("QVML"),
       Link<CqvmlShot, CqvmlCameraFrame, &CqvmlShot::AddCameraFrame>("SHOT"),
       Link<CqvmlMosaic, CqvmlCameraFrame, &CqvmlMosaic::AddCameraFrame>("MOSAIC"),
       Link<CqvmlPreferences, CqvmlCameraFrame, &CqvmlPreferences::AddCameraFrame>("PREFS")}},
     Build<CqvmlCameraFrame>},
    {"HS", {{Link<CqvmlMosaic, CqvmlHotSpot, &CqvmlMosaic::AddHotSpot>("MOSAIC")}}, Build<CqvmlHotSpot>},
    {"RDA",
     {{Link<CqvmlMosaic, CqvmlRenderArea, &CqvmlMosaic::AddRenderArea>("MOSAIC")}},
     Build<CqvmlRenderArea>},
    {"MOSAIC", {{Link<CqvmlProject, CqvmlMosaic, &CqvmlProject::AddMosaic>("QVML")}}, Build<CqvmlMosaic>},
    {"STITCH",
     {{Link<CqvmlMosaic, CqvmlStitching, &CqvmlMosaic::AddStitching>("MOSAIC")}},
     Build<CqvmlStitching>},
    {"HZ", {{Link<CqvmlMosaic, CqvmlHorizon, &CqvmlMosaic::AddHorizon>("MOSAIC")}}, Build<CqvmlHorizon>},
    {"PAN", {{Link<CqvmlMosaic, CqvmlPanorama, &CqvmlMosaic::AddPanorama>("MOSAIC")}}, Build<CqvmlPanorama>},
    {"RULER", {{Link<CqvmlProject, CqvmlRuler, &CqvmlProject::AddRuler>("QVML")}}, Build<CqvmlRuler>},
    {"SOBJ",
     {{Link<CqvmlProject, CqvmlSceneObject, &CqvmlProject::AddSceneObject>("QVML"),
       Link<CqvmlSceneObject, CqvmlSceneObject, &CqvmlSceneObject::AddSceneObject>("SOBJ")}},
     Build<CqvmlSceneObject>},
    {"MESH", {{Link<CqvmlSceneObject, CqvmlMesh, &CqvmlSceneObject::AddMesh>("SOBJ")}}, Build<CqvmlMesh>},
    {"V",
     {{Link<CqvmlContourMask, CqvmlVertex, &CqvmlContourMask::AddVertex>("CTR"),
       Link<CqvmlRuler, CqvmlVertex, &CqvmlRuler::AddVertex>("RULER"),
       Link<CqvmlMesh, CqvmlVertex, &CqvmlMesh::AddVertex>("MESH")}},
     Build<CqvmlVertex>},
    {"N", {{Link<CqvmlMesh, CqvmlNormal, &CqvmlMesh::AddNormal>("MESH")}}, Build<CqvmlNormal>},
    {"TC",
     {{Link<CqvmlMesh, CqvmlTextureCoordinate, &CqvmlMesh::AddTextureCoordinate>("MESH")}},
     Build<CqvmlTextureCoordinate>},
    {"F", {{Link<CqvmlMesh, CqvmlFace, &CqvmlMesh::AddFace>("MESH")}}, Build<CqvmlFace>},
    {"SE", {{Link<CqvmlMesh, CqvmlSharpEdge, &CqvmlMesh::AddSharpEdge>("MESH")}}, Build<CqvmlSharpEdge>},
    {"MG",
     {{Link<CqvmlMesh, CqvmlMaterialGroup, &CqvmlMesh::AddMaterialGroup>("MESH")}},
     Build<CqvmlMaterialGroup>},
    {"MTL", {{Link<CqvmlProject, CqvmlMaterial, &CqvmlProject::AddMaterial>("QVML")}}, Build<CqvmlMaterial>},
    {"MAP",
     {{Link<CqvmlMaterial, CqvmlTextureMap, &CqvmlMaterial::AddTextureMap>("MTL")}},
     Build<CqvmlTextureMap>},
    {"XF",
     {{Link<CqvmlRuler, CqvmlTransform, &CqvmlRuler::AddTransform>("RULER"),
       Link<CqvmlSceneObject, CqvmlTransform, &CqvmlSceneObject::AddTransform>("SOBJ")}},
     Build<CqvmlTransform>},
    {"T",
     {{Link<CqvmlCameraFrame, CqvmlTranslation, &CqvmlCameraFrame::AddTranslation>("CFRM"),
       Link<CqvmlTransform, CqvmlTranslation, &CqvmlTransform::AddTranslation>("XF")}},
     Build<CqvmlTranslation>},
    {"R",
     {{Link<CqvmlCameraFrame, CqvmlRotation, &CqvmlCameraFrame::AddRotation>("CFRM"),
       Link<CqvmlHorizon, CqvmlRotation, &CqvmlHorizon::AddRotation>("HZ"),
       Link<CqvmlTransform, CqvmlRotation, &CqvmlTransform::AddRotation>("XF")}},
     Build<CqvmlRotation>},
    {"RP",
     {{Link<CqvmlTransform, CqvmlRotationPivot, &CqvmlTransform::AddRotationPivot>("XF")}},
     Build<CqvmlRotationPivot>},
    {"RPC",
     {{Link<CqvmlTransform, CqvmlRotationCompensation, &CqvmlTransform::AddRotationCompensation>("XF")}},
     Build<CqvmlRotationCompensation>},
    {"RA",
     {{Link<CqvmlTransform, CqvmlRotationAxis, &CqvmlTransform::AddRotationAxis>("XF")}},
     Build<CqvmlRotationAxis>},
    {"S", {{Link<CqvmlTransform, CqvmlScaling, &CqvmlTransform::AddScaling>("XF")}}, Build<CqvmlScaling>},
    {"SP",
     {{Link<CqvmlTransform, CqvmlScalingPivot, &CqvmlTransform::AddScalingPivot>("XF")}},
     Build<CqvmlScalingPivot>},
    {"SPC",
     {{Link<CqvmlTransform, CqvmlScalingCompensation, &CqvmlTransform::AddScalingCompensation>("XF")}},
     Build<CqvmlScalingCompensation>},
    {"PREFS",
     {{Link<CqvmlProject, CqvmlPreferences, &CqvmlProject::AddPreferences>("QVML")}},
     Build<CqvmlPreferences>},
    {"VINT",
     {{Link<CqvmlPreferences, CqvmlIntegerValue, &CqvmlPreferences::AddIntegerValue>("PREFS")}},
     Build<CqvmlIntegerValue>},
    {"VBOOL",
     {{Link<CqvmlPreferences, CqvmlBooleanValue, &CqvmlPreferences::AddBooleanValue>("PREFS")}},
     Build<CqvmlBooleanValue>},
    {"VREAL",
     {{Link<CqvmlPreferences, CqvmlRealValue, &CqvmlPreferences::AddRealValue>("PREFS")}},
     Build<CqvmlRealValue>},
    {"VSTR",
     {{Link<CqvmlPreferences, CqvmlStringValue, &CqvmlPreferences::AddStringValue>("PREFS")}},
     Build<CqvmlStringValue>},
    {"VCLR",
     {{Link<CqvmlPreferences, CqvmlColorValue, &CqvmlPreferences::AddColorValue>("PREFS")}},
     Build<CqvmlColorValue>},
    {"VBLOB",
     {{Link<CqvmlPreferences, CqvmlBinaryObject, &CqvmlPreferences::AddBinaryObject>("PREFS")}},
     Build<CqvmlBinaryObject>},
}};

} // namespace

// Hands out the table itself, not a copy, so the addresses of its rows equal those that Find
// returns.
const std::array<SqvmlTag, CqvmlTagTable::kTagCount>& CqvmlTagTable::Rows() {
    return kRows;
}

// Compares only with rows that share the tag's first character. RP, for example, goes to the
// bucket for R and is compared with RSYS, RDST, RAXIS, RECT, RDA, RULER and R before its own row
// matches; the whole string has to be equal, so the row R does not take it.
const SqvmlTag* CqvmlTagTable::Find(const std::string& tag) {
    // Rows by the tag's first character, in table order (so the first row of
    // a tag wins); a start tag costs a few short comparisons.
    static const auto index = [] {
        // One bucket for each value of an 8-bit character, so no first byte can fall outside the
        // array.
        std::array<std::vector<const SqvmlTag*>, 256> byFirst;
        // The reference matters: the index keeps the address of row, and the address of a loop
        // copy would dangle after its turn.
        for (const auto& row : kRows)
            byFirst[static_cast<unsigned char>(row.tag[0])].push_back(&row);
        // This runs once, on the first call of Find. Other threads that arrive meanwhile wait for
        // the finished index, and later calls only read it.
        return byFirst;
    }();
    // An empty tag has no first character to choose a bucket by, and no row has an empty tag.
    if (tag.empty())
        return nullptr;
    // The cast is needed where char is signed: a first byte of 0xC3 would otherwise be the index
    // -61 and not 195.
    for (const SqvmlTag* row : index[static_cast<unsigned char>(tag[0])])
        if (tag == row->tag)
            return row;
    // Also reached by a tag in the wrong case: shot looks in the bucket for s, which is empty
    // because the table's tags are all capitals.
    return nullptr;
}
