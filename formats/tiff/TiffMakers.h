#pragma once

#include <memory>

#include "files/TiffDirectories.h"
#include "formats/tiff/TiffChannelSelection.h"

class CCommonStreamInterface;
class CImageSTM;

// The readers of the makers' TIFF variants (JPK, PSIA, SDF, JEOL WinSPM, sizes given as text), which
// their own unit registers; a directory whose variant has no reader here is refused as not available,
// and the other directories of its file are read.
struct TiffMakerReaders_t
{
    // 0 when the X and Y scan lengths in metres and the row order were found in the first directory.
    int (*pfnReadJpkTiffGeometry)(CCommonStreamInterface* pStream, const TiffDirectoryInfo_t& info,
                                  double* pXLength, double* pYLength, bool* pbKeepRowOrder) = nullptr;
    // The channel selection of one directory.
    std::unique_ptr<CTiffChannelSelection> (*pfnMakeJpkChannelSelection)() = nullptr;
    // The image of the block at the end of the file, a new image or null.
    CImageSTM* (*pfnReadPsiaTiffData)(CCommonStreamInterface* pStream, bool bLittleEndian, bool bReverseRows,
                                      double lfOffset, double lfScale) = nullptr;
    void (*pfnReadPsiaTiffHeader)(CCommonStreamInterface* pStream, CImageSTM* pImage) = nullptr;
    // The image of the directory's private tags, a new image or null.
    CImageSTM* (*pfnReadSdfTiffImage)(CCommonStreamInterface* pStream, const TiffDirectoryInfo_t& info,
                                      int iDirectory, int iRows, int iColumns, bool bLittleEndian) = nullptr;
    void (*pfnReadWinSpmTiffHeader)(CCommonStreamInterface* pStream, CImageSTM* pImage) = nullptr;
    void (*pfnReadTiffTextSize)(CCommonStreamInterface* pStream, CImageSTM* pImage,
                                const TiffDirectoryInfo_t& info) = nullptr;
};

// The registered readers: a table with every reader null while none is registered. The table given
// to Set stays the caller's and must outlive every read; null clears.
const TiffMakerReaders_t& GetTiffMakerReaders();
void SetTiffMakerReaders(const TiffMakerReaders_t* pReaders);
