#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/Graph.h"
#include "data/ImageCits.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/GraphReader.h"
#include "files/NativeHeaderCounts.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"

CImageSpectroscopyImaging* CGraphReader::ReadNativeSpectroscopyImaging(CCommonStreamInterface* pStream) const
{
    return ReadNativeMap<CImageSpectroscopyImaging>(pStream);
}

CImageCits* CGraphReader::ReadNativeCits(CCommonStreamInterface* pStream) const
{
    return ReadNativeMap<CImageCits>(pStream);
}

template <class Map> Map* CGraphReader::ReadNativeMap(CCommonStreamInterface* pStream) const
{
    if (!pStream)
        return nullptr;
    try
    {
        auto pDataSet = std::make_unique<Map>();
        return FillNativeSpectroscopyImaging(pStream, pDataSet.get()) ? pDataSet.release() : nullptr;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadNativeSpectroscopyImaging] Out of memory");
        return nullptr;
    }
}

bool CGraphReader::FillNativeSpectroscopyImaging(CCommonStreamInterface* pStream,
                                                 CImageSpectroscopyImaging* pDataSet) const
{
    CImageHeader* pHeader = pDataSet->GetHeader();
    if (!pHeader->Read(pStream))
    {
        LogMessage("[CGraphReader::ReadNativeSpectroscopyImaging] The header ends before its end line");
        return false;
    }
    // Whatever kind line the file had, the map is written back as a spectroscopy-imaging file.
    pHeader->AddTitleLine(NATIVE_FILE_OWNER_LINE);
    pHeader->AddTitleLine(CImageSpectroscopyImaging::KIND_LINE);
    const int iRows = ReadNativeHeaderCount(pHeader, CZoltImage::KEY_NUMBER_OF_ROWS);
    const int iColumns = ReadNativeHeaderCount(pHeader, CZoltImage::KEY_NUMBER_OF_COLUMNS);
    // The map's own count first: an older CITS key moves to the generic one as it is read,
    // and one the map refuses to store stays different from the generic count.
    const int iOwnPoints = pDataSet->GetNumberOfPointsPerRamp();
    const int iPoints =
        ReadNativeHeaderCount(pHeader, CImageSpectroscopyImaging::KEY_NUMBER_OF_POINTS_PER_RAMP);
    if (iRows == 0 || iColumns == 0 || iPoints == 0 || iPoints != iOwnPoints ||
        iPoints > CImageSpectroscopyImaging::MAX_POINTS_PER_RAMP)
    {
        LogMessage("[CGraphReader::ReadNativeSpectroscopyImaging] A map of %d x %d pixels and %d ramp points "
                   "is refused",
                   iRows, iColumns, iPoints);
        return false;
    }
    const bool bDouble = pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, "String",
                                            true) == IMAGE_DATA_TYPE_DOUBLE;
    // The topography and every ramp image, checked in 64 bits against the bytes left before
    // anything is allocated.
    const unsigned long long ullElement = bDouble ? sizeof(double) : sizeof(short);
    const long long llLeft = std::max<long long>(pStream->GetLength() - pStream->GetPosition(), 0);
    const unsigned long long ullPixels =
        static_cast<unsigned long long>(iRows) * static_cast<unsigned long long>(iColumns);
    if (ullPixels >
        static_cast<unsigned long long>(llLeft) / ullElement / (static_cast<unsigned long long>(iPoints) + 1))
    {
        LogMessage(
            "[CGraphReader::ReadNativeSpectroscopyImaging] %d images of %d x %d values do not fit in the "
            "%lld bytes left",
            iPoints + 1, iRows, iColumns, llLeft);
        return false;
    }
    pDataSet->SetSize(iRows, iColumns);
    std::unique_ptr<CImageSTM> pTopography(ReadSpectroscopyTopography(pStream, pDataSet, bDouble));
    if (!pTopography)
        return false;
    pDataSet->SetTopographyImage(pTopography.get());
    pDataSet->SetZAmplitude(pTopography->GetZAmplitude());
    const CString mode = pDataSet->GetScanningMode();
    pDataSet->SetCitsOrCitm(mode == CImageSpectroscopyImaging::SCANNING_MODE_CITS ||
                            mode == CImageSpectroscopyImaging::SCANNING_MODE_CITM);
    if (!ReadSpectroscopyImagingData(pStream, pDataSet, bDouble))
        return false;
    if (!bDouble)
        pDataSet->ConvertRawToUnits();
    pDataSet->ResetShownImages();
    if (CImageSTM* pOwn = pDataSet->GetTopography())
    {
        pOwn->SetPalette(pDataSet->GetPalette());
        pDataSet->SetSecondImage(pOwn);
    }
    return true;
}

bool CGraphReader::ReadSpectroscopyImagingData(CCommonStreamInterface* pStream,
                                               CImageSpectroscopyImaging* pDataSet, bool bDouble) const
{
    pDataSet->ResizeDataMatrices();
    pDataSet->AllocateBitmaps();
    const int iPoints = pDataSet->GetNumberOfPointsPerRamp();
    const int iRows = pDataSet->GetNumberOfRows();
    const int iColumns = pDataSet->GetNumberOfColumns();
    const std::size_t element = bDouble ? sizeof(double) : sizeof(short);
    std::vector<char> row(static_cast<std::size_t>(iColumns) * element);
    for (int k = 0; k < iPoints; ++k)
        for (int r = 0; r < iRows; ++r)
        {
            if (pStream->Read(row.data(), static_cast<unsigned>(row.size())) != row.size())
            {
                LogMessage(
                    "[CGraphReader::ReadNativeSpectroscopyImaging] The data end in row %d of ramp point %d",
                    r, k);
                return false;
            }
            for (int c = 0; c < iColumns; ++c)
            {
                double lfValue = 0.0;
                if (bDouble)
                    std::memcpy(&lfValue, row.data() + static_cast<std::size_t>(c) * element, sizeof(double));
                else
                {
                    short value = 0;
                    std::memcpy(&value, row.data() + static_cast<std::size_t>(c) * element, sizeof(short));
                    lfValue = value;
                }
                pDataSet->SetDataValue(c, r, k, lfValue, true);
            }
        }
    return true;
}
