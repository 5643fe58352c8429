#include "formats/opd/OpdReader.h"

#include <cstring>
#include <new>

#include "data/ImageSTM.h"
#include "formats/ForeignReading.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"

namespace
{
constexpr LONGLONG DIRECTORY_AT = 2;
constexpr LONGLONG ENTRY_SIZE = 24;
constexpr LONGLONG ARRAY_HEADER = 6;
// Float values from here on (as a float) mark pixels without a height, and so do 16-bit values above
// the limit.
constexpr float FLOAT_INVALID = 1e38F;
constexpr int INT16_VALID_LIMIT = 32765;

struct ImageName_t
{
    const char* pszName;
    bool bHeights;
};

const ImageName_t IMAGE_NAMES[] = {
    {"OPD", true},    {"SAMPLE_DATA", true}, {"RAW_DATA", true},  {"RAW DATA", true},
    {"Image", false}, {"Intensity", false},  {"SecArr_0", false},
};

const ImageName_t* ImageNameOf(const OpdEntry_t& entry)
{
    if (entry.m_iType != OpdEntry_t::TYPE_ARRAY)
        return nullptr;
    for (const ImageName_t& name : IMAGE_NAMES)
        if (entry.m_strName == name.pszName)
            return &name;
    return nullptr;
}

std::int16_t Int16At(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(p[0] | p[1] << 8);
}
} // namespace

bool ReadOpdDirectoryEntry(CCommonStreamInterface* pStream, OpdEntry_t* pEntry)
{
    std::uint8_t bytes[ENTRY_SIZE] = {};
    if (!pStream || BytesLeft(pStream) < ENTRY_SIZE || !pStream->ReadExactly(bytes, sizeof(bytes)))
        return false;
    const auto* pName = reinterpret_cast<const char*>(bytes);
    pEntry->m_strName = CString(pName, static_cast<int>(strnlen(pName, 16)));
    pEntry->m_iType = Int16At(bytes + 16);
    pEntry->m_llLength = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[18]) | static_cast<std::uint32_t>(bytes[19]) << 8 |
        static_cast<std::uint32_t>(bytes[20]) << 16 | static_cast<std::uint32_t>(bytes[21]) << 24);
    pEntry->m_llOffset = 0;
    return true;
}

bool ReadOpdEntries(CCommonStreamInterface* pStream, std::vector<OpdEntry_t>* pEntries)
{
    pEntries->clear();
    OpdEntry_t directory;
    if (!pStream || !pStream->IsOpen() || pStream->Seek(DIRECTORY_AT, 0) != DIRECTORY_AT ||
        !ReadOpdDirectoryEntry(pStream, &directory) || directory.m_strName != "Directory" ||
        directory.m_llLength < ENTRY_SIZE || directory.m_llLength > pStream->GetLength() - DIRECTORY_AT)
    {
        LogMessage("[ReadOpdEntries] No directory at byte 2");
        return false;
    }
    const LONGLONG nEntries = directory.m_llLength / ENTRY_SIZE - 1;
    LONGLONG llOffset = DIRECTORY_AT + directory.m_llLength;
    for (LONGLONG i = 0; i < nEntries; ++i)
    {
        OpdEntry_t entry;
        if (!ReadOpdDirectoryEntry(pStream, &entry) || entry.m_llLength < 0)
        {
            LogMessage("[ReadOpdEntries] Entry %lld cannot be read", static_cast<long long>(i + 1));
            return false;
        }
        // A file cut short keeps the items before the cut.
        if (entry.m_llLength > pStream->GetLength() - llOffset)
        {
            LogMessage("[ReadOpdEntries] Entry %lld ends beyond the file", static_cast<long long>(i + 1));
            break;
        }
        // An entry of no data takes no room.
        if (entry.m_llLength == 0)
            continue;
        entry.m_llOffset = llOffset;
        llOffset += entry.m_llLength;
        pEntries->push_back(entry);
    }
    return true;
}

int FindOpdEntry(const std::vector<OpdEntry_t>& entries, const CString& strName)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].m_strName == strName)
            return static_cast<int>(i);
    return -1;
}

bool ReadOpdValue(CCommonStreamInterface* pStream, const std::vector<OpdEntry_t>& entries,
                  const CString& strName, double* pValue, int iType)
{
    const int i = FindOpdEntry(entries, strName);
    if (i < 0 || entries[static_cast<std::size_t>(i)].m_iType != iType)
        return false;
    const OpdEntry_t& entry = entries[static_cast<std::size_t>(i)];
    if (pStream->Seek(entry.m_llOffset, 0) != entry.m_llOffset)
        return false;
    if (iType == OpdEntry_t::TYPE_FLOAT)
    {
        float fValue = 0;
        if (entry.m_llLength < 4 || !ReadForeignValue(pStream, &fValue, false))
            return false;
        *pValue = fValue;
        return true;
    }
    std::int16_t iValue = 0;
    if (iType != OpdEntry_t::TYPE_INT16 || entry.m_llLength < 2 || !ReadForeignValue(pStream, &iValue, false))
        return false;
    *pValue = iValue;
    return true;
}

std::unique_ptr<COpdParser> COpdReader::Make()
{
    return std::make_unique<COpdReader>();
}

bool COpdReader::ReadOpdDirectory(CCommonStreamInterface* pStream)
{
    if (!ReadOpdEntries(pStream, &m_arrEntries))
        return false;
    if (!ReadOpdValue(pStream, m_arrEntries, "Pixel_size", &m_lfPixelSize, OpdEntry_t::TYPE_FLOAT) ||
        !ReadOpdValue(pStream, m_arrEntries, "Wavelength", &m_lfWavelength, OpdEntry_t::TYPE_FLOAT))
    {
        LogMessage("[COpdReader] The file gives no pixel size or no wavelength");
        return false;
    }
    m_lfMult = 1;
    m_lfAspect = 1;
    ReadOpdValue(pStream, m_arrEntries, "Mult", &m_lfMult, OpdEntry_t::TYPE_INT16);
    ReadOpdValue(pStream, m_arrEntries, "Aspect", &m_lfAspect, OpdEntry_t::TYPE_FLOAT);
    // A multiplier of 0 would leave no height: the wavelength is taken as it is.
    if (m_lfMult == 0)
        m_lfMult = 1;
    return true;
}

CImageSTM* COpdReader::BuildOpdImage(CCommonStreamInterface* pStream, int iEntry)
{
    if (!pStream || iEntry < 0 || iEntry >= CountOpdEntries())
        return nullptr;
    const OpdEntry_t& entry = m_arrEntries[static_cast<std::size_t>(iEntry)];
    const ImageName_t* pName = ImageNameOf(entry);
    if (!pName)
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
    const double lfPixel = m_lfPixelSize * 0.001;
    const double lfScale = pName->bHeights ? m_lfWavelength * 1e-9 / m_lfMult : 1.0;
    const CString strUnit = pName->bHeights ? "m" : "a.u.";
    pImage->SetXAmplitude(CMeasure(iColumns * lfPixel, "m"));
    pImage->SetYAmplitude(CMeasure(iRows * lfPixel * m_lfAspect, "m"));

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
