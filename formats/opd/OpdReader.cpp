#include "formats/opd/OpdReader.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "formats/ForeignReading.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"

namespace
{
constexpr LONGLONG ARRAY_HEADER = 6;
// Float values from here on (as a float) mark pixels without a height, and so do 16-bit values above
// the limit.
constexpr float FLOAT_INVALID = 1e38F;
constexpr int INT16_VALID_LIMIT = 32765;

std::int16_t Int16At(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(p[0] | p[1] << 8);
}
} // namespace

std::unique_ptr<COpdParser> COpdReader::Make()
{
    return std::make_unique<COpdReader>();
}

CImageSTM* COpdReader::ReadOPDArray(CCommonStreamInterface* pStream, const OpdEntry_t& entry, int,
                                    double lfPixel, double lfAspect, double lfScale, const CString& strUnit)
{
    if (!pStream || entry.m_iType != OpdEntry_t::TYPE_ARRAY)
        return nullptr;
    std::uint8_t header[ARRAY_HEADER] = {};
    if (entry.m_llLength < ARRAY_HEADER || pStream->Seek(entry.m_llOffset, 0) != entry.m_llOffset ||
        !pStream->ReadExactly(header, sizeof(header)))
        return nullptr;
    const int iColumns = Int16At(header);
    const int iRows = Int16At(header + 2);
    const int iSize = Int16At(header + 4);
    if (iSize != 1 && iSize != 2 && iSize != 4)
    {
        LogMessage("[COpdReader] %s has elements of %d bytes", entry.m_strName.GetString(), iSize);
        return nullptr;
    }
    if (iColumns <= 0 || iRows <= 0 ||
        !FitsInBytes(iColumns, iRows, 1, iSize, entry.m_llLength - ARRAY_HEADER))
    {
        LogMessage("[COpdReader] An array of %d x %d does not fit %s", iColumns, iRows,
                   entry.m_strName.GetString());
        return nullptr;
    }
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(iRows, iColumns);
    if (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns)
        return nullptr;
    pImage->SetXAmplitude(CMeasure(iColumns * lfPixel, "m"));
    pImage->SetYAmplitude(CMeasure(iRows * lfPixel * lfAspect, "m"));

    std::vector<bool> valid(static_cast<std::size_t>(iRows) * static_cast<std::size_t>(iColumns), true);
    std::vector<std::uint8_t> column(static_cast<std::size_t>(iRows) * static_cast<std::size_t>(iSize));
    double lfSum = 0;
    LONGLONG nValid = 0;
    // Column after column, the first stored the image's last.
    for (int i = 0; i < iColumns; ++i)
    {
        if (!pStream->ReadExactly(column.data(), column.size()))
            return nullptr;
        const int c = iColumns - 1 - i;
        for (int j = 0; j < iRows; ++j)
        {
            const std::uint8_t* p =
                column.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(iSize);
            double lfValue = 0;
            bool bValid = true;
            if (iSize == 4)
            {
                float fValue = 0;
                std::memcpy(&fValue, p, sizeof(fValue));
                bValid = fValue < FLOAT_INVALID;
                lfValue = fValue;
            }
            else if (iSize == 2)
            {
                lfValue = Int16At(p);
                bValid = lfValue <= INT16_VALID_LIMIT;
            }
            else
                lfValue = static_cast<std::int8_t>(*p);
            valid[static_cast<std::size_t>(j) * static_cast<std::size_t>(iColumns) +
                  static_cast<std::size_t>(c)] = bValid;
            pImage->m_mxData[j][c] = bValid ? lfValue * lfScale : 0.0;
            if (bValid && iSize != 1)
            {
                lfSum += lfValue * lfScale;
                ++nValid;
            }
        }
    }
    // Pixels without a value get the mean of the others; without any valid pixel they are 0.
    const double lfMean = nValid > 0 ? lfSum / static_cast<double>(nValid) : 0.0;
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
            if (!valid[static_cast<std::size_t>(r) * static_cast<std::size_t>(iColumns) +
                       static_cast<std::size_t>(c)])
                pImage->m_mxData[r][c] = lfMean;
    pImage->UpdateLimits();
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), strUnit));
    pImage->SetTitle(entry.m_strName);
    return pImage.release();
}
