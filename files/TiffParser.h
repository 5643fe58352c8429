#pragma once

class CCommonStreamInterface;
class CImageSTM;
struct TiffDirectoryInfo_t;

// The separate TIFF reader of the two TIFF rows: it turns one image directory into an image and
// knows the instrument variants written as TIFF. The format table walks the directories.
class CTiffParser
{
public:
    virtual ~CTiffParser() = default;

    // Directory iDirectory of the list as an image: 0 with a new image in *ppImage, 3 for data it
    // cannot read, 6 for a missing argument, 9 for a colour image; *pbVariantMissing tells a 3 of a
    // maker variant whose reader is not available. bMultiDirectory asks for the maker's channels
    // of a file of several directories.
    virtual int ReadTiffImage(CCommonStreamInterface* pStream, const TiffDirectoryInfo_t* pInfo,
                              int iDirectory, bool bLittleEndian, bool bMultiDirectory, CImageSTM** ppImage,
                              bool* pbVariantMissing) = 0;
};
