#include <cstdint>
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

// STM_IMG images: a 512-byte header that begins with its kind word, then the 16-bit samples row
// after row in file order.
namespace
{
constexpr int HEADER_BYTES = 512;
constexpr int ROWS_AT = 10;
constexpr int COLUMNS_AT = 12;
constexpr int CHANNEL_AT = 14;
constexpr int X_OFFSET_AT = 16;
constexpr int Y_OFFSET_AT = 18;
constexpr int HEAD_FLAG_AT = 26;
constexpr int Z_GAIN_AT = 36;
constexpr int FORCE_CONSTANT_AT = 48;
// Its second character "2" marks samples of 12 bits.
constexpr int DEPTH_TEXT_AT = 56;
constexpr int VERSION_AT = 146;
constexpr int VERSION_BYTES = 10;
constexpr int X_AMPLITUDE_AT = 160;
constexpr int Y_AMPLITUDE_AT = 164;
constexpr int BIAS_AT = 168;
constexpr int FREQUENCY_AT = 172;
constexpr int COMMENT_AT = 176;
constexpr int COMMENT_BYTES = 80;
constexpr int X_CALIBRATION_AT = 256;
constexpr int Z_CALIBRATION_AT = 260;
constexpr int SET_POINT_AT = 272;

int Refuse(const CString& name, const char* pszWhy)
{
    LogMessage("[CGraphReader::ReadStmImgFile] %s is refused: %s", name.GetString(), pszWhy);
    return GRAPH_READ_UNREADABLE;
}
} // namespace

int CGraphReader::ReadStmImgFile(CZoltStream* pStream, CGraphArray* pGraphs,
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
    pImage->SetXOffset(CMeasure(Field<std::int16_t>(header, X_OFFSET_AT), "\xC5"));
    pImage->SetYOffset(CMeasure(Field<std::int16_t>(header, Y_OFFSET_AT), "\xC5"));
    pImage->SetXAmplitude(CMeasure(Field<float>(header, X_AMPLITUDE_AT), "\xC5"));
    pImage->SetYAmplitude(CMeasure(Field<float>(header, Y_AMPLITUDE_AT), "\xC5"));
    double lfZGain = Field<float>(header, Z_GAIN_AT);
    pImage->SetZGain(lfZGain);
    pImage->SetVersion("1.0 (April 2000)");
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                    CMeasure(Field<float>(header, BIAS_AT), "mV"));
    pImage->SetXFrequency(CMeasure(Field<float>(header, FREQUENCY_AT), "Hz"));
    pImage->SetComments(Text(header, COMMENT_AT, COMMENT_BYTES));
    const double lfZCalibration = Field<float>(header, Z_CALIBRATION_AT);
    pImage->SetXCalibration(CMeasure(Field<float>(header, X_CALIBRATION_AT), "\xC5/V"));
    pImage->SetZCalibration(CMeasure(lfZCalibration, "\xC5/V"));
    const bool bStmHead = Field<std::int16_t>(header, HEAD_FLAG_AT) == 0;
    pImage->SetHeadType(bStmHead ? "STM" : "AFM");
    if (!bStmHead)
        pImage->SetForceConstant(CMeasure(Field<float>(header, FORCE_CONSTANT_AT), "N/m"));
    pImage->SetSetPoint(CMeasure(Field<float>(header, SET_POINT_AT), bStmHead ? "nA" : "V"));

    // The limits are those of the samples as stored, from -32767 and 32767 on.
    int maximum = -32767;
    int minimum = 32767;
    std::vector<std::int16_t> row(static_cast<std::size_t>(columns));
    for (int r = 0; r < rows; ++r)
    {
        if (!pStream->ReadExactly(row.data(), row.size() * sizeof(std::int16_t)))
            return Refuse(name, "its samples end early");
        double* pRow = pImage->m_mxData[r];
        for (int c = 0; c < columns; ++c)
        {
            const int sample = row[static_cast<std::size_t>(c)];
            maximum = sample > maximum ? sample : maximum;
            minimum = sample < minimum ? sample : minimum;
            pRow[c] = sample;
        }
    }
    pImage->SetMaximum(maximum);
    pImage->SetMinimum(minimum);
    // An unknown version stores the gain's inverse; a gain of 0 is left as it stands.
    if (!IsKnownVersion(Text(header, VERSION_AT, VERSION_BYTES)) && lfZGain != 0.0)
    {
        lfZGain = 1.0 / lfZGain;
        pImage->SetZGain(lfZGain);
    }
    // Samples of 12 bits become 16-bit ones, wrapped as 16 bits wrap; the limits stay.
    if (header[DEPTH_TEXT_AT + 1] == '2')
        for (int r = 0; r < rows; ++r)
        {
            double* pRow = pImage->m_mxData[r];
            for (int c = 0; c < columns; ++c)
                pRow[c] = static_cast<std::int16_t>(
                    static_cast<std::uint16_t>(static_cast<unsigned>(static_cast<int>(pRow[c])) * 16U));
        }
    const double lfSpan = static_cast<double>(maximum) - minimum;
    if (pImage->IsTopography())
        pImage->SetZAmplitude(CMeasure(lfZGain * lfSpan * 6.0 / 65536.0 * lfZCalibration, "\xC5"));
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
