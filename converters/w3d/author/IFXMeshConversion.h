// Conversions between the authoring mesh and the author's mesh form, and from
// the author's resolution changes to authoring update records.
#pragma once

#include "converters/w3d/author/AuthorUpdateRecordGroupInterface.h"
#include "converters/w3d/author/MRMAuthorInterface.h"

// The mesh at its current counts; layer-0 coordinates only.
IFXRESULT IFXAuthorMeshToImesh(AuthorMeshInterface* mesh, Imesh* out);

// A new group of one authoring mesh holding the Imesh, at its counts.
IFXRESULT IFXImeshToAuthorGroup(const Imesh& mesh, bool withWeights, AuthorMeshGroupInterface** out);

// One resolution record per change, in the same order.
IFXRESULT IFXChangesToUpdateRecords(const ChangeList& changes, AuthorUpdateRecordGroupInterface** out);
