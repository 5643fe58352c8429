#include <cstdint>
#include <memory>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/FixedHeaderFields.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ZoltStream.h"

using namespace fixed_header_fields;

namespace
{
// The values follow the header's fixed 512 bytes.
constexpr Layout_t LAYOUT = {.iRowsAt = 2,
                             .iColumnsAt = 4,
                             .iChannelAt = 6,
                             .iXOffsetAt = 8,
                             .iYOffsetAt = 10,
                             .iForceFlagAt = 30,
                             .iZGainAt = 40,
                             .iForceConstantAt = 52,
                             .iXAmplitudeAt = 164,
                             .iYAmplitudeAt = 168,
                             .iBiasAt = 172,
                             .iFrequencyAt = 176,
                             .iCommentAt = 180,
                             .iXCalibrationAt = 260,
                             .iZCalibrationAt = 264,
                             .iSetPointAt = 276};
constexpr int VERSION_AT = 150;

constexpr const char* READER = "ReadRawInt16File";
} // namespace

int CGraphReader::ReadRawInt16File(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    unsigned char header[HEADER_BYTES];
    std::unique_ptr<CImageSTM> pImage;
    if (const char* pszWhy = ReadImage(pStream, header, LAYOUT, pImage))
        return RefuseForeignFile(READER, name, pszWhy);
    // An unknown version stores the gain's inverse (a zero gain counts as none) and is read as
    // "FORMAT"; a known one whose field ends in "2" stores sixteenths.
    double lfZGain = Field<float>(header, LAYOUT.iZGainAt);
    const bool bKnownVersion = IsKnownVersion(Text(header, VERSION_AT, VERSION_BYTES));
    if (!bKnownVersion)
        lfZGain = lfZGain != 0.0 ? 1.0 / lfZGain : 1.0;
    pImage->SetZGain(lfZGain);
    if (bKnownVersion && header[VERSION_AT + VERSION_BYTES - 1] == '2')
        for (int r = 0; r < pImage->GetRows(); ++r)
        {
            double* pRow = pImage->m_mxData[r];
            for (int c = 0; c < pImage->GetColumns(); ++c)
                pRow[c] *= 16.0;
        }
    pImage->UpdateLimits();
    SetZAmplitudeOfSpan(pImage.get(), pImage->GetMaximum() - pImage->GetMinimum(),
                        Field<float>(header, LAYOUT.iZCalibrationAt), lfZGain);
    pImage->UpdateDACRange();
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
