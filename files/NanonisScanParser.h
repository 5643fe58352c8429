#pragma once

class CCommonStreamInterface;
class CImageSTM;

// The separate Nanonis scan image parser; it keeps its working record for one read.
class CNanonisScanParser
{
public:
    virtual ~CNanonisScanParser() = default;

    // The images of the file's channel table, 0 without a usable one; the stream rewound.
    virtual int CountNanonisScanImages(CCommonStreamInterface* pStream) = 0;
    // False when the header up to ":SCANIT_END:" cannot be read, or when the data it announces
    // do not lie in the file; nothing has been allocated for the pixels then.
    virtual bool ReadNanonisScanHeader(CCommonStreamInterface* pStream) = 0;
    // Image iImage of nImages, titled by the parser: a new image, or null when it cannot be built.
    virtual CImageSTM* BuildNanonisScanImage(int iImage, CCommonStreamInterface* pStream, int nImages) = 0;
};
