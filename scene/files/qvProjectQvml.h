// The mappings between the document's elements and their project-file
// elements, in both directions, used by the project writer and reader
// (CqvDatabase::SaveQvml, CqvDatabase::LoadQvml).
#pragma once

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/text/CqvString.h"
#include "foundation/geometry/CqvVect3.h"

#include <string>

class CqvCameraDevice;
class CqvDatabase;
class CqvLocator;
class CqvPointConstraint;
class CqvmlCameraFrame;
class CqvmlCameraInfo;
class CqvmlLocator;
class CqvmlPointRelation;
class CqvmlProject;
class CqvmlRuler;
class CqvmlSceneObject;
class CqvmlTransform;
class CqvEntity;
class CsgCamera;
class CsgFileTexture;
class CsgGroup;
class CsgRuler;
class CsgTransformParams;
class CsgTransformed;

// Rotation matrix to the three angles in degrees of an R element, and back.
CqvVect3<double> RotationToQvmlAngles(const CqvMatrix33& rotation);
CqvMatrix33 QvmlAnglesToRotation(const CqvVect3<double>& angles);

// Horizontal field of view in degrees from an image width and a focal length
// in pixels, and back; the focal length is one that gives the field of view
// back whenever a nearby double does.
double QvmlFieldOfView(double width, double focal);
double QvmlFocal(double width, double fovx);

// Parameter states of a camera device against their file codes.
int QvmlDeviceStateCode(int state);
int QvmlDeviceState(int code);

CqvmlCameraInfo* WriteCameraInfo(const CqvCameraDevice& device, CqvmlProject& root);
// The old-version flag makes the principal point's y count from the bottom.
CqvCameraDevice* ReadCameraInfo(const CqvmlCameraInfo& element, bool oldVersion);

// The pivots come from the locator's scene object when it has one, else from
// the record.
CqvmlLocator* WriteLocator(const CqvLocator& locator, CqvmlProject& root,
                           const CsgTransformParams* placement = nullptr);
CqvLocator* ReadLocator(const CqvmlLocator& element);

// A locator deleted since the relation named it is left out of the relation;
// a relation without the locators its kind needs is not written (null, with
// leftOut set).
CqvmlPointRelation* WritePointRelation(CqvDatabase& database, const CqvPointConstraint& constraint,
                                       CqvmlProject& root, bool* leftOut = nullptr);
CqvPointConstraint* ReadPointRelation(const CqvmlPointRelation& element, int locatorOffset);

bool WriteProperties(CqvmlSceneObject& element, const CqvEntity& entity);
bool ReadProperties(const CqvmlSceneObject& element, CqvEntity& entity);
bool WriteTransform(const CsgTransformParams& transform, CqvmlTransform& element);
bool ReadTransform(const CqvmlTransform& element, CsgTransformed& object);

bool WriteSceneObject(CqvDatabase& database, CsgTransformed& object, CqvmlSceneObject* parent,
                      CqvmlProject* root, int defaultMaterialId, int flags);
bool ReadSceneObject(CqvDatabase& database, CqvmlSceneObject& element, CsgGroup* parent, int entityOffset);

CqvmlRuler* WriteRuler(const CsgRuler& ruler, CqvmlProject& root);
// False for a ruler of other than two or three points, which is not read.
bool ReadRuler(CqvDatabase& database, const CqvmlRuler& element);

CqvmlCameraFrame* WriteSceneCameraFrame(const CsgCamera& camera, CqvmlProject& root);
CsgCamera* ReadSceneCameraFrame(const CqvmlCameraFrame& element);

class CqvMonoCalibrationManip;
class CqvmlReferenceSystem;
class CsgWorldSpace;

// Stops at a point that names no locator; the system stays as far as written.
CqvmlReferenceSystem* WriteWorldSpaceReferenceSystem(CqvDatabase& database, const CsgWorldSpace& space,
                                                     CqvmlProject& root);
CqvmlReferenceSystem* WriteManipReferenceSystem(const CqvMonoCalibrationManip& manip, CqvmlProject& root);
// Null when the system does not define an orientation, or lacks a locator.
CsgWorldSpace* ReadWorldSpaceReferenceSystem(const CqvmlReferenceSystem& element, int locatorOffset);
CqvMonoCalibrationManip* ReadManipReferenceSystem(const CqvmlReferenceSystem& element, int locatorOffset);

// Writes the texture's image for a material into the project's "_TX" folder
// under a temporary name (returned in temporary), to be renamed to the
// answered path once the project file is in place. Empty when nothing was
// written. The temporary stays locked through the descriptor answered in
// lock until the caller closes it. An image that could not be written names
// its file in failedPath, with the system's error number (0 when unknown).
CqvString SaveTextureImageFile(CsgFileTexture& texture, const CqvString& folder, const CqvString& baseName,
                               const std::string& fileName, int textureFormat, std::string& temporary,
                               int& lock, std::string& failedPath, int& error);
