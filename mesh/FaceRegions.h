// Selection tests on single edges and the growth, filtering and trimming of
// face regions held in ordered sets or collections.
#pragma once

#include "foundation/core/CqvCollection.h"

#include <set>

class CqvEdge;
class CqvFace;

// Exactly one side of the edge has a selected face.
bool IsSelectionBorderEdge(const CqvEdge* e);

// Angle limits are in degrees; a face qualifies when its unit normal's dot
// product with the reference face's is at least the cosine of half the limit.
int GrowFaceRegion(CqvFace* seed, int rings, std::set<CqvFace*>& set, int angleLimit);
int GrowFaceRegionStep(CqvFace* seed, int rings, std::set<CqvFace*>& set, int angleLimit);
void FilterFacesByAngle(const CqvFace* reference, std::set<CqvFace*>& set, int angleLimit);
void KeepConnectedFaces(CqvFace* seed, std::set<CqvFace*>& set);
bool FacesWithinAngle(const CqvFace* reference, CqvCollection<CqvFace*> faces, double angleLimit);
bool TrimFaceSet(CqvFace* seed, CqvCollection<CqvFace*>& faces);
