#include "formats/tiff/TiffReader.h"

#include <memory>

#include "files/TiffDirectories.h"
#include "formats/tiff/TiffImages.h"

std::unique_ptr<CTiffParser> CTiffReader::Make()
{
    return std::make_unique<CTiffReader>();
}

int CTiffReader::ReadTiffImage(CCommonStreamInterface* pStream, const TiffDirectoryInfo_t* pInfo,
                               int iDirectory, bool bLittleEndian, bool bMultiDirectory, CImageSTM** ppImage,
                               bool* pbVariantMissing)
{
    return ::ReadTiffImage(pStream, ppImage, pInfo, iDirectory, bLittleEndian, bMultiDirectory,
                           pbVariantMissing);
}
