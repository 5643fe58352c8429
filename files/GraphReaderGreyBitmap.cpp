#include <algorithm>
#include <cstdint>
#include <memory>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{
struct Rgb_t
{
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
};

// Frees the bitmap's buffers whichever way the read ends.
class CBmpHold
{
public:
    CBmpHold() = default;
    ~CBmpHold() { FreeBmpFileData(&m_data); }
    CBmpHold(const CBmpHold&) = delete;
    CBmpHold& operator=(const CBmpHold&) = delete;
    CBmpFileData* Get() { return &m_data; }

private:
    CBmpFileData m_data;
};

// The colour of pixel j of a stored row; an index beyond the palette keeps the previous colour.
Rgb_t PixelColour(const CBmpFileData& bitmap, const BYTE* pRow, int j, Rgb_t previous)
{
    const int bits = bitmap.info.biBitCount;
    if (bits >= 24)
    {
        // Stored blue, green, red.
        const BYTE* pPixel = pRow + static_cast<std::size_t>(j) * static_cast<std::size_t>(bits / 8);
        return {pPixel[2], pPixel[1], pPixel[0]};
    }
    const long long bit = static_cast<long long>(bits) * j;
    const BYTE byte = pRow[bit / 8];
    const int shift = 8 - bits - static_cast<int>(bit % 8);
    const int index = (byte >> shift) & ((1 << bits) - 1);
    if (index >= bitmap.nPaletteEntries)
        return previous;
    const RGBQUAD& entry = bitmap.pPalette[index];
    return {entry.rgbRed, entry.rgbGreen, entry.rgbBlue};
}

constexpr const char* READER = "ReadBitmapFile";
} // namespace

int CGraphReader::ReadBitmapFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    CBmpHold hold;
    CBmpFileData& bitmap = *hold.Get();
    if (!ReadBmpFileData(&bitmap, pStream))
        return RefuseForeignFile(READER, name, "its bitmap cannot be loaded");
    const int bits = bitmap.info.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return RefuseForeignFile(READER, name, "its bit count is not one of a grey picture");
    const LONGLONG llWidth = bitmap.info.biWidth;
    const LONGLONG llHeight = bitmap.info.biHeight;
    // Each stored row, padding included, must hold the row's pixels.
    const LONGLONG llStride = llHeight > 0 ? static_cast<LONGLONG>(bitmap.dwPixelBytes) / llHeight : 0;
    if (llWidth <= 0 || llHeight <= 0 || llStride * 8 < llWidth * bits)
        return RefuseForeignFile(READER, name, "its size does not fit its pixel data");
    const int rows = static_cast<int>(llHeight);
    const int columns = static_cast<int>(llWidth);
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");
    pImage->SetAcquisitionPrimaryChannel("Topography");
    pImage->SetXOffset(CMeasure(0.0, "nm"));
    pImage->SetYOffset(CMeasure(0.0, "nm"));
    pImage->SetHeadType("AFM");
    pImage->SetZGain(100.0);
    pImage->SetXYGain(50.0);
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetZAmplitude(CMeasure(100.0, "\xC5"));
    pImage->SetXAmplitude(CMeasure(1000.0, "nm"));
    pImage->SetYAmplitude(CMeasure(1000.0, "nm"));
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                    CMeasure(0.0, "mV"));
    pImage->SetXFrequency(CMeasure(1.0, "Hz"));
    pImage->SetXCalibration(CMeasure(1.0, "\xC5/V"));
    pImage->SetZCalibration(CMeasure(100.0, "\xC5/V"));
    pImage->SetSignalGain(1.0);
    pImage->SetSetPoint(CMeasure(0.0, "V"));

    double lfSmallest = 0.0;
    double lfLargest = 0.0;
    Rgb_t colour;
    for (int i = 0; i < rows; ++i)
    {
        const BYTE* pRow = bitmap.pPixels + static_cast<std::size_t>(i) * static_cast<std::size_t>(llStride);
        double* pImageRow = pImage->m_mxData[i];
        for (int j = 0; j < columns; ++j)
        {
            colour = PixelColour(bitmap, pRow, j, colour);
            if (colour.red != colour.green || colour.green != colour.blue)
            {
                LogMessage("[CGraphReader::ReadBitmapFile] %s is refused: it is not grey", name.GetString());
                return GRAPH_READ_FULL_COLOR_BITMAP;
            }
            const double lfValue = 3.0 * colour.red;
            pImageRow[columns - 1 - j] = lfValue;
            lfSmallest = i == 0 && j == 0 ? lfValue : std::min(lfSmallest, lfValue);
            lfLargest = i == 0 && j == 0 ? lfValue : std::max(lfLargest, lfValue);
        }
    }
    // The grey levels span 0 to 100; a picture of one level is 0 everywhere.
    const double lfScale = lfLargest > lfSmallest ? 100.0 / (lfLargest - lfSmallest) : 0.0;
    for (int i = 0; i < rows; ++i)
    {
        double* pRow = pImage->m_mxData[i];
        for (int j = 0; j < columns; ++j)
            pRow[j] = (pRow[j] - lfSmallest) * lfScale;
    }
    pImage->UpdateZAmplitude();
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
