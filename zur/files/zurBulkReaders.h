// The readers of the large "Points" and "Polygons" blocks, straight from
// their sections through the number scanner (which knows no "#" comments).
// They fill the manager's lists, or hand every point and polygon to the
// client's external storage when the manager has one.
#pragma once

namespace AvZur {

class CIndexList;
class CPlxNumberScanner;
class CPlxPolygon;

void ReadPointBlock(CPlxNumberScanner& scanner);
void ReadPolygonBlock(CPlxNumberScanner& scanner);
// One polygon record: type letter, property index, contours.
void ReadPolygonRecord(CPlxNumberScanner& scanner, CPlxPolygon& polygon);
void ReadIndexList(CPlxNumberScanner& scanner, CIndexList& list);

} // namespace AvZur
