// Names of numbered frame files: patterns with a run of '#' (zero-padded
// digits), '*' (plain digits), a printf-style number field or a bracket of
// letters, and the patterns derived from one file name.
//
// A pattern is never handed to printf: only its number field is filled in and
// every other '%' is a plain character of the name.
#pragma once

#include "foundation/text/CqvString.h"

// The file of frame n, or "" when n is outside first..last, off the step, or
// the pattern is empty. The number field is as for FillNumberField; a bracket
// before it takes its place. A pattern with no number field and no bracket names
// the same file for every frame; in face[FBLRUD].jpg frame k takes the k-th
// letter between the brackets (none past the ']').
CqvString FormatFrameFileName(int n, const CqvString& pattern, int first, int last, int step);

// The first run of '#' becomes a zero-padded field of that width (#### gives
// %04d), a first run of '*' a plain field (%d); only the first run changes.
CqvString ToPrintfPattern(const CqvString& pattern);

// Fills the number field of pattern with n: its first run of '#' or '*', or
// else its first printf-style field (%d, %Nd or %0Nd); a pattern without one
// is given back unchanged.
CqvString FillNumberField(const CqvString& pattern, int n);

// The pattern of the numbered series that fileName belongs to: the last run of
// digits in the file part becomes '#' per digit when zero-padded, else one '*'.
// Without the scan flag first and last become that number; with it both are 0
// (no folder is listed). A name without digits in its file part comes back
// unchanged, as does one whose number does not fit in an int or whose padded
// run is wider than a number field (64 digits).
CqvString FindSequencePattern(const CqvString& fileName, int& first, int& last, bool scan);
CqvString FindSequencePattern(const CqvString& fileName);

// True when the file opens and starts with a RIFF header of kind AVI.
bool IsAviFile(const CqvString& path);
