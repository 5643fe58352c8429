#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr const char* ANGSTROM = "\xC5";
// The raw unit of the converters: 10 V over 32768 counts.
constexpr double VOLTS_PER_COUNT = 10.0 / 32768.0;
// A packed byte of this value announces a whole 16-bit value.
constexpr signed char PACKED_ESCAPE = -128;

struct DataMillHeader_t
{
    double lfPacked = 0.0;
    double lfCode = 0.0;
    double lfColumns = 0.0;
    double lfRows = 0.0;
    double lfPolarity = 1.0;
    double lfPiezoX = 1.0;
    double lfPiezoY = 1.0;
    double lfPiezoZ = 1.0;
    double lfCurrentFactor = 1.0;
    double lfRangeX = 0.0;
    double lfRangeY = 0.0;
    double lfOffsetX = 0.0;
    double lfOffsetY = 0.0;
    double lfHvX = 0.0;
    double lfHvY = 0.0;
    double lfHvZ = 0.0;
    double lfSignalGain = 0.0;
};

constexpr const char* READER = "ReadStmDataMillFile";

enum HeaderResult_t
{
    HEADER_READ,
    HEADER_NO_END,
    HEADER_NO_COUNT,
};

// The header lines to the signal gain's, which ends it; a count below 1 stops at once.
HeaderResult_t ReadHeader(CZoltStream* pStream, DataMillHeader_t* pHeader)
{
    struct Key_t
    {
        const char* pszKey;
        double DataMillHeader_t::*pValue;
        bool bCount;
    };
    // Both spellings of the measured quantity, each in its own code page.
    static constexpr Key_t KEYS[] = {
        {"packed data", &DataMillHeader_t::lfPacked, false},
        {"\x4D\x65\xE1\x67\x72\x94\xE1\x65", &DataMillHeader_t::lfCode, false},
        {"Anzahl X", &DataMillHeader_t::lfColumns, true},
        {"Anzahl Y", &DataMillHeader_t::lfRows, true},
        {"Piezo-Pol.", &DataMillHeader_t::lfPolarity, false},
        {"Piezoempf. X", &DataMillHeader_t::lfPiezoX, false},
        {"Piezoempf. Y", &DataMillHeader_t::lfPiezoY, false},
        {"Piezoempf. Z", &DataMillHeader_t::lfPiezoZ, false},
        {"I-U-Faktor", &DataMillHeader_t::lfCurrentFactor, false},
        {"Range X", &DataMillHeader_t::lfRangeX, false},
        {"Range Y", &DataMillHeader_t::lfRangeY, false},
        {"Offset X", &DataMillHeader_t::lfOffsetX, false},
        {"Offset Y", &DataMillHeader_t::lfOffsetY, false},
        {"HV X", &DataMillHeader_t::lfHvX, false},
        {"HV Y", &DataMillHeader_t::lfHvY, false},
        {"HV Z", &DataMillHeader_t::lfHvZ, false},
        {"\x56\x56\x20\x4D\x65\xDF\x67\x72\xF6\xDF\x65", &DataMillHeader_t::lfSignalGain, false},
    };
    const Key_t& last = KEYS[std::size(KEYS) - 1];
    CString line;
    while (pStream->ReadString(line))
        for (const Key_t& key : KEYS)
        {
            const std::size_t length = std::strlen(key.pszKey);
            if (static_cast<std::size_t>(line.GetLength()) < length ||
                std::memcmp(line.GetString(), key.pszKey, length) != 0)
                continue;
            const double lfValue = StringToDouble(line);
            if (key.bCount && !(lfValue >= 1.0))
                return HEADER_NO_COUNT;
            pHeader->*key.pValue = lfValue;
            if (&key == &last)
                return HEADER_READ;
            break;
        }
    return HEADER_NO_END;
}

bool ToCount(double lfValue, int* pCount)
{
    if (!std::isfinite(lfValue) || lfValue < 1.0 || lfValue > INT_MAX)
        return false;
    *pCount = static_cast<int>(lfValue);
    return true;
}

// The packed rows from the bytes: each row's first value as a 16-bit integer, then byte steps, a
// step of -128 followed by a whole value. False when the bytes end first.
bool UnpackRows(const unsigned char* pBytes, std::size_t size, int rows, int columns,
                std::vector<std::int16_t>* pValues)
{
    std::size_t at = 0;
    const auto ReadWord = [&](std::int16_t* pValue)
    {
        if (size - at < 2)
            return false;
        *pValue = static_cast<std::int16_t>(pBytes[at] | (pBytes[at + 1] << 8));
        at += 2;
        return true;
    };
    std::int16_t* pOut = pValues->data();
    for (int r = 0; r < rows; ++r)
    {
        std::int16_t value = 0;
        if (!ReadWord(&value))
            return false;
        *pOut++ = value;
        for (int i = 1; i < columns; ++i)
        {
            if (at >= size)
                return false;
            const auto step = static_cast<signed char>(pBytes[at++]);
            if (step == PACKED_ESCAPE)
            {
                if (!ReadWord(&value))
                    return false;
            }
            else
                value = static_cast<std::int16_t>(value + step);
            *pOut++ = value;
        }
    }
    return true;
}
} // namespace

int CGraphReader::ReadStmDataMillFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    DataMillHeader_t header;
    switch (ReadHeader(pStream, &header))
    {
    case HEADER_NO_COUNT:
        return RefuseForeignFile(READER, name, "a count is below 1");
    case HEADER_NO_END:
        return RefuseForeignFile(READER, name, "its header has no signal gain line");
    case HEADER_READ:
        break;
    }
    // An image without pixels is no content to show.
    int columns = 0;
    int rows = 0;
    if (!ToCount(header.lfColumns, &columns) || !ToCount(header.lfRows, &rows))
        return RefuseForeignFile(READER, name, "it has no columns or no rows");
    double lfGain = header.lfSignalGain;
    if (lfGain == 0.0 || !std::isfinite(lfGain))
    {
        LogMessage("[CGraphReader::ReadStmDataMillFile] %s: a signal gain of %g counts as 1",
                   name.GetString(), lfGain);
        lfGain = 1.0;
    }
    const int iCode = std::isfinite(header.lfCode) && std::fabs(header.lfCode) < 10.0
                          ? static_cast<int>(header.lfCode)
                          : -1;
    CString unit;
    double lfFactor = 0.0;
    switch (iCode)
    {
    case 0:
        unit = ANGSTROM;
        lfFactor = header.lfHvZ * VOLTS_PER_COUNT * header.lfPiezoZ / lfGain * header.lfPolarity;
        break;
    case 1:
        unit = "nA";
        lfFactor = header.lfCurrentFactor * VOLTS_PER_COUNT / lfGain;
        break;
    case 2:
    case 4:
        unit = "V";
        lfFactor = VOLTS_PER_COUNT / lfGain;
        break;
    default:
        return RefuseForeignFile(READER, name, "its measured quantity is not known");
    }
    // One byte follows the header's last line.
    const LONGLONG llData = pStream->GetPosition() + 1;
    const LONGLONG llLeft = pStream->GetLength() - llData;
    const bool bPacked = header.lfPacked == 1.0;
    // A packed row takes at least its first value and a byte a further point.
    if (!(bPacked ? ValuesFit(rows, columns + 1LL, 1, llLeft) : ValuesFit(rows, columns, 2, llLeft)))
        return RefuseForeignFile(READER, name, "its data lie beyond its end");
    try
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its image");
        std::vector<std::int16_t> values(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
        if (pStream->Seek(llData, 0) != llData)
            return RefuseForeignFile(READER, name, "its data cannot be reached");
        if (bPacked)
        {
            // Packed rows can be no longer than the rest of the file.
            std::vector<unsigned char> bytes(static_cast<std::size_t>(llLeft));
            if (!pStream->ReadExactly(bytes.data(), bytes.size()) ||
                !UnpackRows(bytes.data(), bytes.size(), rows, columns, &values))
                return RefuseForeignFile(READER, name, "its packed rows end early");
        }
        else if (!pStream->ReadExactly(values.data(), values.size() * sizeof(std::int16_t)))
            return RefuseForeignFile(READER, name, "its data end early");
        // The stored image is turned by 180 degrees.
        const std::int16_t* pValue = values.data();
        for (int k = 0; k < rows; ++k)
            for (int i = 0; i < columns; ++i)
                pImage->m_mxData[rows - 1 - k][columns - 1 - i] = lfFactor * *pValue++;
        pImage->UpdateLimits();
        pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), unit));
        pImage->SetXAmplitude(CMeasure(header.lfHvX * header.lfRangeX * header.lfPiezoX, ANGSTROM));
        pImage->SetYAmplitude(CMeasure(header.lfHvY * header.lfRangeY * header.lfPiezoY, ANGSTROM));
        pImage->SetXOffset(CMeasure(header.lfHvX * header.lfOffsetX * header.lfPiezoX, ANGSTROM));
        pImage->SetYOffset(CMeasure(header.lfHvY * header.lfOffsetY * header.lfPiezoY, ANGSTROM));
        pImage->SetComments("Converted from STMDataMill files");
        AddGraph(pImage.release(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its image");
    }
}
