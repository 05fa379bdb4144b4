// Point tracks as text. WriteTrack writes the "pointTrack" form; ReadTrack
// reads that form back and also the older reading form, told apart by the
// word after the keyword: a quoted name here, the track number there.
#pragma once

#include <istream>
#include <ostream>

#include "calibration/tracker/CqvPointTrack.h"

std::ostream& WriteTrack(std::ostream& out, const CqvPointTrack& track);
std::ostream& WriteTrackEntries(std::ostream& out, const CqvPointTrack& track);
std::ostream& WriteTrackPoint(std::ostream& out, const CqvTrackPoint& point);

// Failure shows in the stream's state. A written-form track changes only when
// it was read whole; the reading form fills fields as it goes.
std::istream& ReadTrack(std::istream& in, CqvPointTrack& track);
std::istream& ReadTrackEntries(std::istream& in, CqvPointTrack& track);
std::istream& ReadTrackPoint(std::istream& in, CqvTrackPoint& point);
