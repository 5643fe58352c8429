#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr LONGLONG PIXELS_OFFSET = 54;
constexpr int PIXEL_BYTES = 3;
constexpr double LARGEST_CODE = 65535.0;

struct BitmapHeader_t
{
    int iSize = 0;
    int iWidth = 0;
    int iHeight = 0;
};

// "BM", the size of the bitmap part, three words not used here, the width and the height.
bool ReadBitmapHeader(CZoltStream* pStream, BitmapHeader_t* pHeader)
{
    char signature[2] = {};
    int unused = 0;
    return pStream->Read(signature, 2) == 2 && signature[0] == 'B' && signature[1] == 'M' &&
           pStream->ReadInt32(&pHeader->iSize, false) && pStream->ReadInt32(&unused, false) &&
           pStream->ReadInt32(&unused, false) && pStream->ReadInt32(&unused, false) &&
           pStream->ReadInt32(&pHeader->iWidth, false) && pStream->ReadInt32(&pHeader->iHeight, false);
}

// The leading run of digits, "-" and "." is the value, the rest the unit.
CMeasure ParseCspmMeasure(const CString& text)
{
    const CString number = text.SpanIncluding("0123456789-.");
    CString unit = text.Mid(number.GetLength());
    unit.Trim();
    return CMeasure(StringToDouble(number), unit);
}

struct CspmTrailer_t
{
    CMeasure scanSize;
    CMeasure heightScale;
    CMeasure startHeight;
    double lfMaxValue = LARGEST_CODE;
};

void ParseTrailerLine(const CString& line, CspmTrailer_t* pTrailer)
{
    const int equals = line.Find('=');
    if (equals < 0)
        return;
    CString key = line.Left(equals);
    CString value = line.Mid(equals + 1);
    key.Trim();
    value.Trim();
    if (key.IsEmpty() || value.IsEmpty())
        return;
    if (key == "ScanSize")
        pTrailer->scanSize = ParseCspmMeasure(value);
    else if (key == "HeightScale")
        pTrailer->heightScale = ParseCspmMeasure(value);
    else if (key == "StartHeightScale")
        pTrailer->startHeight = ParseCspmMeasure(value);
    else if (key == "MaxValue")
    {
        // Truncated to an unsigned 16-bit code; a code of 0 would divide by zero and counts as the
        // largest.
        const double lfCode = StringToDouble(value);
        const double lfTruncated = std::isfinite(lfCode) ? std::fmod(std::trunc(lfCode), 65536.0) : 0.0;
        const double lfWrapped = lfTruncated < 0.0 ? lfTruncated + 65536.0 : lfTruncated;
        pTrailer->lfMaxValue = lfWrapped == 0.0 ? LARGEST_CODE : lfWrapped;
    }
}

constexpr const char* READER = "ReadBenyuanCspmFile";
} // namespace

int CGraphReader::ReadBenyuanCspmFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    BitmapHeader_t bitmap;
    if (pStream->Seek(0, 0) != 0 || !ReadBitmapHeader(pStream, &bitmap))
        return RefuseForeignFile(READER, name, "its bitmap header cannot be read");
    if (bitmap.iWidth <= 0 || bitmap.iHeight <= 0)
        return RefuseForeignFile(READER, name, "it has no rows or no columns");
    const int rows = bitmap.iHeight;
    const int columns = bitmap.iWidth;
    if (!ValuesFit(rows, columns, PIXEL_BYTES, llLength - PIXELS_OFFSET) || bitmap.iSize < 0 ||
        bitmap.iSize > llLength)
        return RefuseForeignFile(READER, name, "its pixels or its trailer lie beyond its end");
    const LONGLONG llPixelBytes = static_cast<LONGLONG>(rows) * columns * PIXEL_BYTES;
    CspmTrailer_t trailer;
    CString line;
    if (pStream->Seek(bitmap.iSize, 0) == bitmap.iSize)
        while (pStream->ReadString(line))
            ParseTrailerLine(line, &trailer);
    const CString unit = trailer.heightScale.GetUnit();
    const double lfStart = trailer.startHeight.GetValue(unit.GetString());
    const double lfStep = (trailer.heightScale.GetValue("") - lfStart) / trailer.lfMaxValue;
    try
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its image");
        std::vector<unsigned char> bytes(static_cast<std::size_t>(llPixelBytes));
        if (pStream->Seek(PIXELS_OFFSET, 0) != PIXELS_OFFSET ||
            !pStream->ReadExactly(bytes.data(), bytes.size()))
            return RefuseForeignFile(READER, name, "its pixels cannot be read");
        // Rows in file order, each mirrored; a pixel's blue and green bytes are its code.
        const unsigned char* pPixel = bytes.data();
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < columns; ++i, pPixel += PIXEL_BYTES)
                pImage->m_mxData[r][columns - 1 - i] = (pPixel[1] * 256 + pPixel[0]) * lfStep + lfStart;
        pImage->UpdateLimits();
        pImage->SetXAmplitude(trailer.scanSize);
        pImage->SetYAmplitude(trailer.scanSize);
        pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), unit));
        pImage->SetRelativeZValue(ConvertUnitFactor(unit, "m") != -1.0);
        pImage->SetVersion("1.0 (April 2000)");
        pImage->SetComments("Converted from Benyuan CSPM files");
        AddGraph(pImage.release(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its image");
    }
}
