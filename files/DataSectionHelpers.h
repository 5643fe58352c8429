#pragma once

#include <vector>

#include "data/ImageSTM.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;

// The data sections many foreign readers end in: raw blocks of numbers, text matrices, lists of
// x y z points, bitmap files, single typed values and delta-coded rows. Each answers null or
// false on any read it cannot complete, and sizes every buffer against the bytes the stream
// still holds before allocating it.

// Data types of raw blocks; any other code reads 16-bit integers.
enum _eRawDataType
{
    RAW_DATA_INT8 = 0,
    RAW_DATA_INT16 = 1,
    RAW_DATA_INT32 = 2,
    RAW_DATA_FLOAT32 = 3,
    RAW_DATA_FLOAT64 = 4,
    // The heuristic open's own curve layout, read by its builders.
    RAW_DATA_HEURISTIC_CURVES = 10
};

// Bytes of one value of a raw data type.
int RawValueBytes(int iDataType);
// Bytes of lines x values of a raw data type (counts of 0 or more); -1 when they pass what 64 bits
// hold, which no file does.
long long RawBlockBytes(int iDataType, int nValues, int nLines);
// Bytes of one value of the data types 0 to 4 of the heuristic open; -1 for any other code.
int GetDataTypeSize(int iDataType);
// One value of the data type (0 to 4, signed integers and IEEE floats) from the current position,
// stored big-endian with bBigEndian, widened into *plfResult. False, the result untouched, for
// another code, a closed stream or a short read.
bool ReadValueOfType(CCommonStreamInterface* pStream, bool bBigEndian, int iDataType, double* plfResult);
// "Z Calibration" from the Z amplitude in Angstroms over the image's range of raw units of 3/32768
// V each, in "\xC5/V", when the Z unit is a length and the image is not flat; else 1 "nm/V". Then
// "X Calibration" 100 "nm/V" and "Z Gain" 1: what the foreign images without their own take.
void SetForeignCalibrations(CImageSTM* pImage);
// Decodes one value of the type from its bytes as stored, reversed first when bReverseBytes. With
// bUnsigned, 8- and 32-bit integers read unsigned and every other type the unsigned 16-bit
// integer of the value's first two bytes.
double DecodeRawValue(const unsigned char* pBytes, int iDataType, bool bUnsigned, bool bReverseBytes);

// Frame iFrame of rows x columns values from the current position (the frames before it
// skipped), rows from the bottom or, with bFlipRows, from the top, each row from its first or,
// with bFlipColumns, its last column. The Z amplitude is the given size with bUseZSize, else the
// data's range. Null when the stream or the frame cannot be read.
CImageSTM* ReadRawImageBlock(CCommonStreamInterface* pStream, int columns, int rows, bool bReverseBytes,
                             bool bUnsigned, int iDataType, bool bFlipColumns, bool bFlipRows, double lfXSize,
                             double lfYSize, double lfZSize, bool bUseZSize, int iFrame, const CString& xUnit,
                             const CString& yUnit, const CString& zUnit);

// The image's rows x columns values of T from the stream's position, the first of each row in its
// last column, each * scale + offset; with bReverseBytes each value's bytes are turned first. The
// values come in pieces of about a megabyte, so nothing of the size of the file is allocated, and
// the image takes its limits on the way, as UpdateLimits would find them. False when the stream
// ends early. For the integer types of 8 to 64 bits, float and double.
template <class T>
bool ReadScaledRowsReversed(CCommonStreamInterface* pStream, bool bReverseBytes, double lfScale,
                            double lfOffset, CImageSTM* pImage);

// The numbers of every non-empty line to the end of the stream, one row a line, as many columns
// as they divide into. Null for a single value or none.
CImageSTM* ReadTextMatrixImage(CCommonStreamInterface* pStream, double lfXSize, double lfYSize,
                               bool bFlipColumns, bool bFlipRows, const CString& xUnit, const CString& yUnit,
                               const CString& zUnit);

// The grid that x y z points give: the numbers of distinct x and y values (values closer than a
// hundred-thousandth of the range count as one), thinned to about ten points a cell when the
// points are too few for so many cells. False when x or y spans no range.
bool CountXyzGrid(const std::vector<CImageSTM::CScatteredPoint>& points, int* pColumns, int* pRows);

// A list of x y z points, one a line (missing numbers 0), gridded by the image's scattered-point
// interpolation. Null without points or when x or y spans no range.
CImageSTM* ReadXyzTextImage(CCommonStreamInterface* pStream, const CString& xUnit, const CString& yUnit,
                            const CString& zUnit, bool bReverseColumns, bool bReverseRows);

// Type codes of single values (those of wave files).
enum _eTypedValueCode
{
    TYPED_VALUE_FLOAT32 = 2,
    TYPED_VALUE_FLOAT64 = 4,
    TYPED_VALUE_INT8 = 8,
    TYPED_VALUE_INT16 = 16,
    TYPED_VALUE_INT32 = 32,
    TYPED_VALUE_UINT32 = 64
};

// Reads byteCount bytes (at most 8) and converts them by the type code; 0 for other codes.
double ReadTypedValue(CCommonStreamInterface* pStream, int byteCount, int iTypeCode);

// Fills the existing image, rows from the last, each row from a 16-bit start value in its last
// column and then one signed byte of change a column towards the first (-128: a 16-bit value
// follows and replaces the running one). False on a short read.
bool ReadDeltaCodedImage(CCommonStreamInterface* pStream, CImageSTM* pImage);

// A bitmap file as stored: the file header's fields that matter, the information header, the
// colour table (1 to 8 bits per pixel) and the pixel bytes. The record owns both buffers.
struct CBmpFileData
{
    WORD wType = 0;
    DWORD dwFileSize = 0;
    DWORD dwPixelOffset = 0;
    BITMAPINFOHEADER info = {};
    int nPaletteEntries = 0;
    RGBQUAD* pPalette = nullptr;
    DWORD dwPixelBytes = 0;
    BYTE* pPixels = nullptr;
};

// The most colour-table entries a bitmap has.
inline constexpr int MAX_BMP_PALETTE_ENTRIES = 256;

// Reads the bitmap from the beginning of the stream into the (cleared) record. False, the record
// empty, for a file without "BM", a bit count other than 1, 2, 4, 8, 16, 24 or 32, a colour table
// beyond the bit count or 256 entries, or data beyond the file.
bool ReadBmpFileData(CBmpFileData* pData, CCommonStreamInterface* pStream);
// Frees both buffers and clears their pointers.
void FreeBmpFileData(CBmpFileData* pData);

// True when the stream's last bytes are the text (without its terminating zero); the position
// is left where the comparison read.
bool StreamEndsWith(CCommonStreamInterface* pStream, const char* pszText);

// Logs why the reader refuses the file and answers GRAPH_READ_UNREADABLE.
int RefuseForeignFile(const char* pszReader, const CString& fileName, const char* pszWhy);
