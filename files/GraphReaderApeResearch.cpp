#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{
// Offsets of the header's fields.
constexpr int HEAD_AT = 1;
constexpr int X_FACTOR_AT = 12;
constexpr int Y_FACTOR_AT = 16;
constexpr int SIZE_EXPONENT_AT = 28;
constexpr int X_CALIBRATION_AT = 174;
constexpr int Y_CALIBRATION_AT = 178;
constexpr int Z_CALIBRATION_AT = 182;
constexpr int COMMON_FACTOR_AT = 186;
constexpr int CHANNEL_MASK_AT = 216;
constexpr int X_RANGE_FACTOR_AT = 220;
constexpr int Y_RANGE_FACTOR_AT = 224;
constexpr int HEADER_BYTES = 274;
// The largest side whose blocks a 64-bit size still holds.
constexpr int LARGEST_SIDE_EXPONENT = 30;

template <class T> T Field(const unsigned char* pHeader, int offset)
{
    T value;
    std::memcpy(&value, pHeader + offset, sizeof(T));
    return value;
}

const char* HeadType(signed char iCode)
{
    if (iCode == 0)
        return "SNOM";
    return iCode == 3 ? "STM" : "AFM";
}

constexpr const char* READER = "ReadApeResearchFile";
} // namespace

int CGraphReader::ReadApeResearchFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    unsigned char header[HEADER_BYTES];
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(header, sizeof(header)))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    const int iExponent = Field<std::int16_t>(header, SIZE_EXPONENT_AT) + 4;
    if (iExponent < 0)
        return RefuseForeignFile(READER, name, "its size exponent gives no pixels");
    if (iExponent > LARGEST_SIDE_EXPONENT)
        return RefuseForeignFile(READER, name, "its size exponent gives images larger than any file");
    const LONGLONG llSide = LONGLONG{1} << iExponent;
    const LONGLONG llBlockValues = (llSide + 1) * (llSide + 1);
    const LONGLONG llBlockBytes = llBlockValues * 4;
    const int nImages = std::popcount(Field<std::uint32_t>(header, CHANNEL_MASK_AT));
    const double lfCommon = Field<float>(header, COMMON_FACTOR_AT);
    const double lfXCalibration = Field<std::int32_t>(header, X_CALIBRATION_AT);
    const double lfYCalibration = Field<std::int32_t>(header, Y_CALIBRATION_AT);
    const double lfZCalibration = Field<std::int32_t>(header, Z_CALIBRATION_AT);
    const double lfXAmplitude = lfXCalibration * Field<float>(header, X_FACTOR_AT) * lfCommon *
                                Field<float>(header, X_RANGE_FACTOR_AT) / 65535.0;
    const double lfYAmplitude = lfYCalibration * Field<float>(header, Y_FACTOR_AT) * lfCommon *
                                Field<float>(header, Y_RANGE_FACTOR_AT) / 65535.0;

    int nRead = 0;
    for (int k = 0; k < nImages; ++k)
    {
        // The blocks end with the first that the file does not hold whole.
        const LONGLONG llBlock = HEADER_BYTES + k * llBlockBytes;
        if (llBlockBytes > pStream->GetLength() - llBlock)
        {
            LogMessage("[CGraphReader::ReadApeResearchFile] %s: image %d of %d lies beyond the file",
                       name.GetString(), k + 1, nImages);
            break;
        }
        const int n = static_cast<int>(llSide);
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(n, n);
        if (pImage->GetRows() != n || pImage->GetColumns() != n)
            return RefuseForeignFile(READER, name, "no memory for its images");
        std::vector<float> row(static_cast<std::size_t>(n) + 1);
        // The block's first row and each row's first value are skipped; the image stands turned by
        // 180 degrees against the file.
        if (pStream->Seek(llBlock + 4 * (llSide + 1), 0) != llBlock + 4 * (llSide + 1))
            break;
        for (int r = 1; r <= n; ++r)
        {
            if (!pStream->ReadExactly(row.data(), row.size() * sizeof(float)))
                return RefuseForeignFile(READER, name, "its data end early");
            double* pRow = pImage->m_mxData[n - r];
            for (int c = 1; c <= n; ++c)
                pRow[n - c] = row[static_cast<std::size_t>(c)];
        }
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(lfXAmplitude, "nm"));
        pImage->SetYAmplitude(CMeasure(lfYAmplitude, "nm"));
        pImage->SetZAmplitude(CMeasure((pImage->GetMaximum() - pImage->GetMinimum()) * lfZCalibration, "nm"));
        pImage->SetZGain(1.0);
        pImage->UpdateDACRange();
        pImage->SetHeadType(HeadType(static_cast<signed char>(header[HEAD_AT])));
        pImage->SetAcquisitionChannel("Topography");
        pImage->SetAcquisitionPrimaryChannel("Topography");
        pImage->SetXCalibration(CMeasure(lfXCalibration, "nm/V"));
        pImage->SetYCalibration(CMeasure(lfYCalibration, "nm/V"));
        pImage->SetZCalibration(CMeasure(lfZCalibration, "nm/V"));
        pImage->SetVersion("1.0 (April 2000)");
        pImage->SetComments("Converted from ApeResearch files");
        ++nRead;
        if (!AddGraph(pImage.release(), pGraphs, pContext))
            break;
    }
    if (nImages > 0 && nRead == 0)
        return RefuseForeignFile(READER, name, "its first image lies beyond the file");
    return GRAPH_READ_OK;
}
