// A small reader of the camera data in photographs: the EXIF entries of a
// JPEG file (its Exif APP1 segment) or of a TIFF file, as one flat list that
// typed queries look up by tag. Nothing is decoded or written.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// TIFF field types.
inline constexpr int kExifByte = 1;
inline constexpr int kExifAscii = 2;
inline constexpr int kExifShort = 3;
inline constexpr int kExifLong = 4;
inline constexpr int kExifRational = 5;
inline constexpr int kExifSByte = 6;
inline constexpr int kExifUndefined = 7;
inline constexpr int kExifSShort = 8;
inline constexpr int kExifSLong = 9;
inline constexpr int kExifSRational = 10;
inline constexpr int kExifFloat = 11;
inline constexpr int kExifDouble = 12;

// The tag of the first entry of every list, which gives the byte order.
inline constexpr std::int32_t kExifByteOrderTag = 1;

struct ExifEntry {
    std::int32_t tag = 0;
    std::int32_t type = 0;
    std::uint32_t count = 0;
    std::vector<std::uint8_t> data; // the value bytes, in the file's byte order
};

// Owned by the caller, who frees it with ClearExifEntries.
using ExifEntryList = std::vector<ExifEntry*>;

// Bytes per value of a field type; 0 outside 1-12.
int GetExifTypeSize(int type);

// True when the file holds an Exif header; the list then gets the byte-order
// entry (tag 1, count 1 for little-endian "II" and 0 for big-endian "MM", no
// data), then the entries of the first image directory, the EXIF directory
// and the next image directory that could be read. False, the list
// unchanged, when the file does not open or has no usable header.
bool ReadExifEntries(const CqvString& path, ExifEntryList& entries);
// The same from an open stream positioned anywhere; the stream stays open.
bool ReadExifEntries(std::FILE* file, ExifEntryList& entries);
// Frees every entry and empties the list.
void ClearExifEntries(ExifEntryList& entries);
// The first entry of the tag, or null.
const ExifEntry* FindExifEntry(const ExifEntryList& entries, std::int32_t tag);
// The first value of an integer-like tag: BYTE unsigned 8-bit, SHORT unsigned
// 16-bit, LONG 32-bit, SSHORT signed 16-bit, any other type its first byte as
// a signed 8-bit value. False when the tag or the byte order is missing or the
// tag has no value.
bool GetExifInteger(const ExifEntryList& entries, std::int32_t tag, std::int32_t& value);
// Numerator over denominator of the first value of a RATIONAL or SRATIONAL
// tag. False for other types, no value, or a zero denominator.
bool GetExifRational(const ExifEntryList& entries, std::int32_t tag, double& value);
