#pragma once

#include <vector>

#include "files/TiffDirectories.h"
#include "platform/win/String.h"

class CCommonStreamInterface;
class CImageSTM;

// What the tags of one directory say about its image.
struct TiffImageTags_t
{
    int m_iColumns = 0;
    int m_iRows = 0;
    int m_iBytesPerSample = 0;
    // Grey unless tag 262 says otherwise.
    int m_iPhotometric = 1;
    CString m_strMake;
    std::vector<int> m_arrStripOffsets;
    std::vector<int> m_arrStripByteCounts;
    int m_iStrips = 0;
    int m_iSamplesPerPixel = 1;
    double m_lfScale = 1.0;
    double m_lfOffset = 0.0;
    CString m_strChannelUnit;
    bool m_bSdf = false;
    bool m_bPsia = false;
    bool m_bTextSize = false;
    // A maker's channel selection was asked for and is not available.
    bool m_bVariantMissing = false;
};

// The directory's tags: the number recognised (the stream position kept), or -1 when the maker
// channels were asked for and their scaling was not completed.
int ParseTiffImageTags(CCommonStreamInterface* pStream, const TiffDirectoryInfo_t& info, int iDirectory,
                       bool bLittleEndian, bool bMakerChannels, TiffImageTags_t* pTags);
// 0 with a new image in *ppImage, 3 for data it cannot read, 6 for a missing argument, 9 for a
// colour image. *pbVariantMissing tells a 3 of a maker variant whose reader is not available.
int ReadTiffImage(CCommonStreamInterface* pStream, CImageSTM** ppImage, const TiffDirectoryInfo_t* pInfo,
                  int iDirectory, bool bLittleEndian, bool bMakerChannels, bool* pbVariantMissing = nullptr);
// The grey samples of the strips, from the last row and column up; null for pixels whose samples
// differ or data the file does not hold.
CImageSTM* ReadTiffStrips(CCommonStreamInterface* pStream, const TiffImageTags_t& tags, bool bLittleEndian,
                          bool bKeepRowOrder);
