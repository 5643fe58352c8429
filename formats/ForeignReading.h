#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CImageSTM;

// What the separate readers share: counts from a file checked against the bytes that can hold
// them, the plain data-file names a header may give, and the numbers of foreign header lines.

// A file kept at full size with a fill is built only while the memory it takes stays within this
// many times the file's length; beyond it the file is refused.
inline constexpr LONGLONG FILL_ALLOCATION_FACTOR = 16;

// The number the text holds when it holds exactly one, else 0.
double LoneNumber(const CString& text);
// The bytes from the stream's position to its end; 0 past the end or without a stream.
LONGLONG BytesLeft(const CCommonStreamInterface* pStream);
// True when count1 x count2 x count3 elements of the width (each factor at least 0) take no
// more than llBytes; the product is never formed past the bytes.
bool FitsInBytes(LONGLONG llCount1, LONGLONG llCount2, LONGLONG llCount3, LONGLONG llWidth, LONGLONG llBytes);
// True when the memory of a filled file stays within FILL_ALLOCATION_FACTOR times its length.
bool FitsFillAllocation(LONGLONG llCount1, LONGLONG llCount2, LONGLONG llCount3, LONGLONG llWidth,
                        LONGLONG llFileLength);
// A data-file name from a header names a file of one folder and nothing beyond it: not empty, no
// "/", no "\", no "..".
bool IsPlainFileName(const CString& name);
// One value of the type in the byte order asked for; false (the target unchanged) when the stream
// is closed or ends first.
template <class T> bool ReadForeignValue(CCommonStreamInterface* pStream, T* pValue, bool bBigEndian);
// "Z Calibration" of an image of raw counts: its Z amplitude in "\xC5" over its range of counts of
// 3/32768 V each, in "\xC5/V"; 1 "nm/V" when the amplitude is not a length or the range is empty.
void SetZCalibrationFromAmplitude(CImageSTM* pImage);
