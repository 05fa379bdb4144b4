// Panorama stitches in the project file (MOSAIC elements).
#pragma once

#include "foundation/text/CqvString.h"

class CqvDatabase;
class CqvStitch;
class CqvmlMosaic;
class CqvmlProject;

// The CINF elements written take the lens values of the first stitch.
void CorrectCameraInfos(CqvDatabase& database, CqvmlProject& root);
CqvmlMosaic* WriteMosaic(CqvDatabase& database, CqvStitch& stitch, CqvmlProject& root);
// One stitch from one MOSAIC; false when it names a missing shot or needs a
// camera device that the document lacks. The render parameters and hot
// spots are taken only when asked (from the first MOSAIC).
bool ReadMosaic(CqvDatabase& database, CqvmlMosaic& mosaic, const CqvString& rootPath, int shotOffset,
                bool takeDocumentValues);
