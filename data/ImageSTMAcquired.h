#pragma once

#include "data/TypedImageSTM.h"
#include "platform/ui/DrawDib.h"

class CDC;
class CImageSTM;
class CProgressInterface;

// The image that an acquisition fills line by line: 16-bit converter counts, one image per
// acquired channel and scan direction, held by the acquisition document.
class CImageSTMAcquired : public CTypedImageSTM<short>
{
public:
    // Line kinds of the channel whose lines the image holds.
    static constexpr int LINE_KIND_ORDINARY = 0;
    static constexpr int LINE_KIND_RETRACE = 1;
    static constexpr int LINE_KIND_JUMPING_PLUS = 2;

    CImageSTMAcquired() = default;
    CImageSTMAcquired(BOOL bMirrorX, int iLineKind);
    // A copy of the source's samples, palette, header, limits and 3D parameters, with its mirror
    // flag, line kind and title; a null source gives an empty image.
    explicit CImageSTMAcquired(const CImageSTMAcquired* pSource);
    CImageSTMAcquired(const CImageSTMAcquired&) = delete;
    CImageSTMAcquired& operator=(const CImageSTMAcquired&) = delete;
    ~CImageSTMAcquired() override = default;

    const char* GetRuntimeClassName() const override { return "CImageSTMAcquired"; }
    bool IsImageSTMAcquired() const override { return true; }

    // The conversion into a double image reverses the column order when set.
    int m_bMirrorX = 0;
    int m_iLineKind = LINE_KIND_ORDINARY;

    // Conversion, previews, plane correction and correlation (ImageSTMAcquiredProcessing.cpp).
    // FFT directions.
    static constexpr int FFT_FORWARD = 0;
    static constexpr int FFT_INVERSE = -1;

    // A double image owned by the caller: rows in reverse order, columns too when m_bMirrorX is
    // set, scaled by UpdateDACRange as any double image made from counts. Null without memory.
    CImageSTM* ToImageSTM() const;
    // Draws the image into width x height at the origin (null: 0, 0), keeping its aspect, through
    // the video-drawing handle (smooth) or, once after m_bPrintOnce, by a plain stretch. The 24-bit
    // bitmap is rebuilt only when the redraw flag is set or its size changes.
    void DrawPreview(CDC* pDC, HDRAWDIB* phDrawDib, int width, int height, const POINT* pOrigin);
    // A new image owned by the caller: a copy with the least-squares plane of the region (columns
    // left..right, rows top..bottom, 1-based and inclusive, sampled every 4th row and column)
    // subtracted inside it. Null for an empty image, a region outside it, or without memory.
    CImageSTMAcquired* PlaneCorrect(const RECT& region) const;
    // The same over the whole image, with "plane" among its processes.
    CImageSTMAcquired* PlaneCorrectAll() const;
    // The cross-correlation of two square images of one size, scaled to 0..30000, with zero
    // displacement at row and column n/2 - 1. A new image owned by the caller; null (logged) for
    // images missing, not square, of different sizes, or without memory.
    static CImageSTMAcquired* CorrelationImage(const CImageSTMAcquired* pFirst,
                                               const CImageSTMAcquired* pSecond);

    // Single-precision transforms in place, unscaled; the inverse has the positive exponent. Each
    // call builds its own tables, so any number may run at once. FALSE (logged) for missing
    // arrays, a length below 1 or without memory.
    // By the split-radix FFT when bChooseFFT is 0 or n is a power of two, else by the direct
    // transform: a length that is no power of two always takes the direct transform, and the
    // length, not a given iLog2 that does not match it, decides the stages.
    static BOOL FourierTransform1D(float* pReal, float* pImaginary, int n, int iDirection, int bChooseFFT,
                                   CProgressInterface* pProgress, int iLog2, int bLog2Given);
    // n = 2^iLog2; FALSE for any other length.
    static BOOL FFTSplitRadix(float* pReal, float* pImaginary, int n, int iLog2, int iDirection);
    static BOOL DFTDirect(float* pReal, float* pImaginary, int n, int iDirection);
    // n x n values, row after row; the outputs hold n * n elements each. Rows first, then columns.
    static BOOL FFT2DFromShorts(const short* psValues, float* pReal, float* pImaginary, int n);
    // Columns first, then rows.
    static BOOL InverseFFT2D(float* pReal, float* pImaginary, int n);
    // The 16-bit native file.
    // The native image file with "Image Data Type" "short": the header, then the counts row by
    // row (row 0 first, column 0 first), 2 bytes little-endian each. FALSE when the file refused
    // bytes.
    BOOL Serialize(CFile* pFile) override;
    // Writes the native file through a temporary file beside the path, so that an old file is
    // only replaced by a complete new one. FALSE, with a log line and no message (the acquisition
    // saves from its worker), for an image without rows or columns and for a file not written.
    BOOL SaveToFile(const CString& strPath);
};
