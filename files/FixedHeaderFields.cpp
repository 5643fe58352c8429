#include "files/FixedHeaderFields.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "data/ImageSTM.h"
#include "data/ZoltImage.h"
#include "foundation/ImageHeader.h"
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"

namespace fixed_header_fields
{
const char* ChannelName(int iKind)
{
    struct Channel_t
    {
        int iKind;
        const char* pName;
    };
    constexpr Channel_t CHANNELS[] = {{1, "Channel 1"},  {8, "Channel 1"}, {2, "Channel 2"},
                                      {10, "Channel 2"}, {9, "Adhesion"},  {11, "Channel 3"},
                                      {12, "Channel 4"}, {13, "Stiffness"}};
    for (const Channel_t& channel : CHANNELS)
        if (channel.iKind == iKind)
            return channel.pName;
    return "Topography";
}

bool IsKnownVersion(const CString& version)
{
    return version == "SYM_94" || version == "SYM_95" || version == "1998_SYM" || version == "FORMAT";
}

void SetSharedFields(CZoltImage* pImage, const unsigned char* pHeader, const Layout_t& layout)
{
    const char* pChannel = ChannelName(Field<std::int16_t>(pHeader, layout.iChannelAt));
    pImage->SetAcquisitionChannel(pChannel);
    pImage->SetAcquisitionPrimaryChannel(pChannel);
    const bool bForceHead = Field<std::int16_t>(pHeader, layout.iForceFlagAt) != 0;
    pImage->SetHeadType(bForceHead ? "AFM" : "STM");
    if (bForceHead)
        pImage->SetForceConstant(CMeasure(Field<float>(pHeader, layout.iForceConstantAt), "N/m"));
    pImage->SetXOffset(CMeasure(Field<std::int16_t>(pHeader, layout.iXOffsetAt), "\xC5"));
    pImage->SetYOffset(CMeasure(Field<std::int16_t>(pHeader, layout.iYOffsetAt), "\xC5"));
    pImage->SetXAmplitude(CMeasure(Field<float>(pHeader, layout.iXAmplitudeAt), "\xC5"));
    pImage->SetYAmplitude(CMeasure(Field<float>(pHeader, layout.iYAmplitudeAt), "\xC5"));
    pImage->SetZGain(Field<float>(pHeader, layout.iZGainAt));
    pImage->SetVersion("1.0 (April 2000)");
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                    CMeasure(Field<float>(pHeader, layout.iBiasAt), "mV"));
    pImage->SetXFrequency(CMeasure(Field<float>(pHeader, layout.iFrequencyAt), "Hz"));
    pImage->SetComments(Text(pHeader, layout.iCommentAt, COMMENT_BYTES));
    pImage->SetXCalibration(CMeasure(Field<float>(pHeader, layout.iXCalibrationAt), "\xC5/V"));
    pImage->SetZCalibration(CMeasure(Field<float>(pHeader, layout.iZCalibrationAt), "\xC5/V"));
    pImage->SetSetPoint(CMeasure(Field<float>(pHeader, layout.iSetPointAt), bForceHead ? "V" : "nA"));
}

const char* ReadImage(CZoltStream* pStream, unsigned char (&header)[HEADER_BYTES], const Layout_t& layout,
                      std::unique_ptr<CImageSTM>& pImage)
{
    pImage.reset();
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(header, sizeof(header)))
        return "it is shorter than its header";
    const int rows = Field<std::int16_t>(header, layout.iRowsAt);
    const int columns = Field<std::int16_t>(header, layout.iColumnsAt);
    if (rows <= 0 || columns <= 0 || pStream->GetLength() != 2 * LONGLONG{rows} * columns + HEADER_BYTES)
        return "its length is not that of its rows and columns";
    auto pNew = std::make_unique<CImageSTM>();
    pNew->SetSize(rows, columns);
    if (pNew->GetRows() != rows || pNew->GetColumns() != columns)
        return "no memory for its image";
    std::vector<std::int16_t> row(static_cast<std::size_t>(columns));
    for (int r = 0; r < rows; ++r)
    {
        if (!pStream->ReadExactly(row.data(), row.size() * sizeof(std::int16_t)))
            return "its samples end early";
        double* pRow = pNew->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pRow[c] = row[static_cast<std::size_t>(c)];
    }
    SetSharedFields(pNew.get(), header, layout);
    pImage = std::move(pNew);
    return nullptr;
}

void SetZAmplitudeOfSpan(CImageSTM* pImage, double lfSpan, double lfZCalibration, double lfZGain)
{
    if (pImage->IsTopography())
    {
        pImage->SetZAmplitude(CMeasure(lfZCalibration * lfZGain * lfSpan * 6.0 / 65536.0, "\xC5"));
        return;
    }
    double lfGain = pImage->GetSignalGain();
    if (pImage->IsSTMHead())
        lfGain *= pImage->GetPreampGainInUnit("mV/nA");
    pImage->SetZAmplitude(SignalZAmplitude(pImage->GetZUnit(), lfSpan, lfGain));
}

CMeasure SignalZAmplitude(const CString& zUnit, double lfSpan, double lfGain)
{
    if (ConvertUnitFactor(zUnit, "nA") != -1.0)
        return CMeasure(lfSpan * 6.0 / 65536.0 * 1000.0 / (lfGain != 0.0 ? lfGain : 1.0), "nA");
    return CMeasure(lfSpan * 3.0 / 32768.0, "V");
}
} // namespace fixed_header_fields
