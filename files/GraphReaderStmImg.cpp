#include <cstdint>
#include <memory>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/FixedHeaderFields.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ZoltStream.h"

using namespace fixed_header_fields;

// STM_IMG images: a 512-byte header that begins with its kind word, then the 16-bit samples row
// after row in file order.
namespace
{
// Its second character "2" marks samples of 12 bits.
constexpr int DEPTH_TEXT_AT = 56;
constexpr int VERSION_AT = 146;

constexpr const char* READER = "ReadStmImgFile";
} // namespace

int CGraphReader::ReadStmImgFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    unsigned char header[HEADER_BYTES];
    std::unique_ptr<CImageSTM> pImage;
    if (const char* pszWhy = ReadImage(pStream, header, STM_IMG_LAYOUT, pImage))
        return RefuseForeignFile(READER, name, pszWhy);
    // The limits are those of the samples as stored, from -32767 and 32767 on.
    int maximum = -32767;
    int minimum = 32767;
    for (int r = 0; r < pImage->GetRows(); ++r)
    {
        const double* pRow = pImage->m_mxData[r];
        for (int c = 0; c < pImage->GetColumns(); ++c)
        {
            const int sample = static_cast<int>(pRow[c]);
            maximum = sample > maximum ? sample : maximum;
            minimum = sample < minimum ? sample : minimum;
        }
    }
    pImage->SetMaximum(maximum);
    pImage->SetMinimum(minimum);
    // An unknown version stores the gain's inverse; a gain of 0 is left as it stands.
    double lfZGain = Field<float>(header, STM_IMG_LAYOUT.iZGainAt);
    if (!IsKnownVersion(Text(header, VERSION_AT, VERSION_BYTES)) && lfZGain != 0.0)
    {
        lfZGain = 1.0 / lfZGain;
        pImage->SetZGain(lfZGain);
    }
    // Samples of 12 bits become 16-bit ones, wrapped as 16 bits wrap; the limits stay.
    if (header[DEPTH_TEXT_AT + 1] == '2')
        for (int r = 0; r < pImage->GetRows(); ++r)
        {
            double* pRow = pImage->m_mxData[r];
            for (int c = 0; c < pImage->GetColumns(); ++c)
                pRow[c] = static_cast<std::int16_t>(
                    static_cast<std::uint16_t>(static_cast<unsigned>(static_cast<int>(pRow[c])) * 16U));
        }
    SetZAmplitudeOfSpan(pImage.get(), static_cast<double>(maximum) - minimum,
                        Field<float>(header, STM_IMG_LAYOUT.iZCalibrationAt), lfZGain);
    pImage->UpdateDACRange();
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
