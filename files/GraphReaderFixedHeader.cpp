#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/FixedHeaderFields.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"

using namespace fixed_header_fields;

namespace
{
// The values follow the header's fixed 512 bytes.
constexpr int HEADER_BYTES = 512;
constexpr int ROWS_AT = 2;
constexpr int COLUMNS_AT = 4;
constexpr int CHANNEL_AT = 6;
constexpr int X_OFFSET_AT = 8;
constexpr int Y_OFFSET_AT = 10;
constexpr int FORCE_FLAG_AT = 30;
constexpr int Z_GAIN_AT = 40;
constexpr int FORCE_CONSTANT_AT = 52;
constexpr int VERSION_AT = 150;
constexpr int VERSION_BYTES = 10;
constexpr int X_AMPLITUDE_AT = 164;
constexpr int Y_AMPLITUDE_AT = 168;
constexpr int BIAS_AT = 172;
constexpr int FREQUENCY_AT = 176;
constexpr int COMMENT_AT = 180;
constexpr int COMMENT_BYTES = 80;
constexpr int X_CALIBRATION_AT = 260;
constexpr int Z_CALIBRATION_AT = 264;
constexpr int SET_POINT_AT = 276;

int Refuse(const CString& name, const char* pszWhy)
{
    LogMessage("[CGraphReader::ReadRawInt16File] %s is refused: %s", name.GetString(), pszWhy);
    return GRAPH_READ_UNREADABLE;
}
} // namespace

int CGraphReader::ReadRawInt16File(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    unsigned char header[HEADER_BYTES];
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(header, sizeof(header)))
        return Refuse(name, "it is shorter than its header");
    const int rows = Field<std::int16_t>(header, ROWS_AT);
    const int columns = Field<std::int16_t>(header, COLUMNS_AT);
    if (rows <= 0 || columns <= 0 || pStream->GetLength() != 2 * LONGLONG{rows} * columns + HEADER_BYTES)
        return Refuse(name, "its length is not that of its rows and columns");
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return Refuse(name, "no memory for its image");
    const char* pChannel = ChannelName(Field<std::int16_t>(header, CHANNEL_AT));
    pImage->SetAcquisitionChannel(pChannel);
    pImage->SetAcquisitionPrimaryChannel(pChannel);
    const bool bForceHead = Field<std::int16_t>(header, FORCE_FLAG_AT) != 0;
    pImage->SetHeadType(bForceHead ? "AFM" : "STM");
    if (bForceHead)
        pImage->SetForceConstant(CMeasure(Field<float>(header, FORCE_CONSTANT_AT), "N/m"));
    pImage->SetXOffset(CMeasure(Field<std::int16_t>(header, X_OFFSET_AT), "\xC5"));
    pImage->SetYOffset(CMeasure(Field<std::int16_t>(header, Y_OFFSET_AT), "\xC5"));
    pImage->SetXAmplitude(CMeasure(Field<float>(header, X_AMPLITUDE_AT), "\xC5"));
    pImage->SetYAmplitude(CMeasure(Field<float>(header, Y_AMPLITUDE_AT), "\xC5"));
    double lfZGain = Field<float>(header, Z_GAIN_AT);
    pImage->SetVersion("1.0 (April 2000)");
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                    CMeasure(Field<float>(header, BIAS_AT), "mV"));
    pImage->SetXFrequency(CMeasure(Field<float>(header, FREQUENCY_AT), "Hz"));
    pImage->SetComments(Text(header, COMMENT_AT, COMMENT_BYTES));
    const double lfZCalibration = Field<float>(header, Z_CALIBRATION_AT);
    pImage->SetXCalibration(CMeasure(Field<float>(header, X_CALIBRATION_AT), "\xC5/V"));
    pImage->SetZCalibration(CMeasure(lfZCalibration, "\xC5/V"));
    pImage->SetSetPoint(CMeasure(Field<float>(header, SET_POINT_AT), bForceHead ? "V" : "nA"));

    std::vector<std::int16_t> row(static_cast<std::size_t>(columns));
    for (int r = 0; r < rows; ++r)
    {
        if (!pStream->ReadExactly(row.data(), row.size() * sizeof(std::int16_t)))
            return Refuse(name, "its values end early");
        double* pRow = pImage->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pRow[c] = row[static_cast<std::size_t>(c)];
    }
    // An unknown version stores the gain's inverse (a zero gain counts as none) and is read as
    // "FORMAT"; a known one whose field ends in "2" stores sixteenths.
    const bool bKnownVersion = IsKnownVersion(Text(header, VERSION_AT, VERSION_BYTES));
    if (!bKnownVersion)
        lfZGain = lfZGain != 0.0 ? 1.0 / lfZGain : 1.0;
    pImage->SetZGain(lfZGain);
    if (bKnownVersion && header[VERSION_AT + VERSION_BYTES - 1] == '2')
        for (int r = 0; r < rows; ++r)
        {
            double* pRow = pImage->m_mxData[r];
            for (int c = 0; c < columns; ++c)
                pRow[c] *= 16.0;
        }
    pImage->UpdateLimits();
    const double lfSpan = pImage->GetMaximum() - pImage->GetMinimum();
    if (pImage->IsTopography())
        pImage->SetZAmplitude(CMeasure(lfZCalibration * lfZGain * lfSpan * 6.0 / 65536.0, "\xC5"));
    else if (ConvertUnitFactor(pImage->GetZUnit(), "nA") != -1.0)
    {
        double lfGain = pImage->GetSignalGain();
        if (pImage->IsSTMHead())
            lfGain *= pImage->GetPreampGainInUnit("mV/nA");
        pImage->SetZAmplitude(
            CMeasure(lfSpan * 6.0 / 65536.0 * 1000.0 / (lfGain != 0.0 ? lfGain : 1.0), "nA"));
    }
    else
        pImage->SetZAmplitude(CMeasure(lfSpan * 3.0 / 32768.0, "V"));
    pImage->UpdateDACRange();
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
