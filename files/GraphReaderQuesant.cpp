#include <cstring>
#include <memory>
#include <new>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr LONGLONG DIRECTORY_OFFSET = 8;
constexpr int DIRECTORY_ENTRIES = 40;
constexpr int TAG_BYTES = 4;
// The height scale stands 8 bytes into the image parameters.
constexpr LONGLONG HEIGHT_SCALE_SKIP = 8;
constexpr const char* MICROMETRES = "\xB5m";

struct QuesantDirectory_t
{
    int iImage = 0;
    int iParameters = 0;
    int iHardware = 0;
};

constexpr const char* READER = "ReadQuesantFile";

bool ReadDirectory(CZoltStream* pStream, QuesantDirectory_t* pDirectory)
{
    if (pStream->Seek(DIRECTORY_OFFSET, 0) != DIRECTORY_OFFSET)
        return false;
    for (int i = 0; i < DIRECTORY_ENTRIES; ++i)
    {
        char tag[TAG_BYTES];
        int iOffset = 0;
        if (pStream->Read(tag, TAG_BYTES) != TAG_BYTES || !pStream->ReadInt32(&iOffset, false))
            return false;
        // A later entry of a tag replaces an earlier one.
        if (std::memcmp(tag, "IMAG", TAG_BYTES) == 0)
            pDirectory->iImage = iOffset;
        else if (std::memcmp(tag, "IMGP", TAG_BYTES) == 0 && iOffset != 0)
            pDirectory->iParameters = iOffset;
        else if (std::memcmp(tag, "HARD", TAG_BYTES) == 0)
            pDirectory->iHardware = iOffset;
    }
    return true;
}

// The float at the offset; false when it does not lie in the file.
bool ReadFloatAt(CZoltStream* pStream, LONGLONG llOffset, float* pValue)
{
    return llOffset >= 0 && llOffset <= pStream->GetLength() - static_cast<LONGLONG>(sizeof(float)) &&
           pStream->Seek(llOffset, 0) == llOffset && pStream->ReadExactly(pValue, sizeof(float));
}
} // namespace

int CGraphReader::ReadQuesantFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    QuesantDirectory_t directory;
    if (!ReadDirectory(pStream, &directory))
        return RefuseForeignFile(READER, name, "it is shorter than its directory");
    // Without an image entry the size stands at the start of the file.
    const LONGLONG llImage = directory.iImage;
    short iSide = 0;
    if (llImage < 0 || pStream->Seek(llImage, 0) != llImage || !pStream->ReadInt16(&iSide, false))
        return RefuseForeignFile(READER, name, "its image offset lies outside it");
    if (iSide <= 0)
        return RefuseForeignFile(READER, name, "its image has no pixels");
    const int side = iSide;
    const LONGLONG llPixels = static_cast<LONGLONG>(side) * side;
    if (llPixels * 2 > llLength - llImage - 2)
        return RefuseForeignFile(READER, name, "its image lies beyond its end");
    float fScanSize = 0.0f;
    if (!ReadFloatAt(pStream, directory.iHardware, &fScanSize))
        return RefuseForeignFile(READER, name, "its scan size lies outside it");
    float fHeightScale = 0.0f;
    if (directory.iParameters != 0 &&
        !ReadFloatAt(pStream, directory.iParameters + HEIGHT_SCALE_SKIP, &fHeightScale))
        return RefuseForeignFile(READER, name, "its height scale lies outside it");
    try
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetAcquisitionChannel("Topography");
        pImage->SetAcquisitionPrimaryChannel("Topography");
        pImage->SetSize(side, side);
        if (pImage->GetRows() != side || pImage->GetColumns() != side)
            return RefuseForeignFile(READER, name, "no memory for its image");
        const auto pValues = std::make_unique_for_overwrite<short[]>(static_cast<std::size_t>(llPixels));
        if (pStream->Seek(llImage + 2, 0) != llImage + 2 ||
            !pStream->ReadExactly(pValues.get(), static_cast<std::size_t>(llPixels) * sizeof(short)))
            return RefuseForeignFile(READER, name, "its image ends early");
        const ImageExtremes_t<short> extremes = FindImageExtremes(pValues.get(), side, side);
        pImage->SetMaximum(extremes.values.max);
        pImage->SetMinimum(extremes.values.min);
        const double lfRange = static_cast<double>(extremes.values.max) - extremes.values.min;
        if (directory.iParameters != 0)
        {
            pImage->SetZAmplitude(CMeasure(lfRange * fHeightScale, MICROMETRES));
            SetForeignCalibrations(pImage.get());
        }
        else
        {
            pImage->SetZAmplitude(CMeasure(1.0, "nm"));
            SetForeignCalibrations(pImage.get());
            pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
        }
        pImage->SetXAmplitude(CMeasure(fScanSize, MICROMETRES));
        pImage->SetYAmplitude(CMeasure(fScanSize, MICROMETRES));
        // The stored counts become heights whose range is the Z amplitude, each row from its last
        // column to its first.
        const double lfFactor = pImage->RecordDACRange();
        for (int r = 0; r < side; ++r)
            StoreRowReversed(pValues.get() + static_cast<std::size_t>(r) * side, side, lfFactor,
                             pImage->m_mxData[r]);
        pImage->ScaleLimits(lfFactor);
        pImage->SetVersion("1.0 (April 2000)");
        pImage->SetComments("Converted from Quesant files");
        pImage->SetHeadType("AFM");
        AddGraph(pImage.release(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its image");
    }
}
