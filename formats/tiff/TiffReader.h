#pragma once

#include <memory>

#include "files/TiffParser.h"

// The images of TIFF directories, grey samples of the strips and the instrument variants' scales.
class CTiffReader : public CTiffParser
{
public:
    static std::unique_ptr<CTiffParser> Make();

    int ReadTiffImage(CCommonStreamInterface* pStream, const TiffDirectoryInfo_t* pInfo, int iDirectory,
                      bool bLittleEndian, bool bMultiDirectory, CImageSTM** ppImage,
                      bool* pbVariantMissing) override;
};
