#pragma once

class CCommonStreamInterface;
class CImageSTM;

// The separate SIS parser; it keeps its working record (eight measures) for one read.
class CSisParser
{
public:
    virtual ~CSisParser() = default;

    // The number of images; below 0: not a SIS file.
    virtual int CountSisImages(CCommonStreamInterface* pStream) = 0;
    // Reads the nParameters parameter records at the stream's position and what follows them up to
    // the first block: a new template image that carries them, or null.
    virtual CImageSTM* BuildSisTemplate(CCommonStreamInterface* pStream, int nParameters) = 0;
    // Reads a block header at the stream's position; the number of images in the block.
    virtual int ReadSisBlockHeader(CCommonStreamInterface* pStream) = 0;
    // Reads the next image into the copy of the template; false on failure.
    virtual bool ReadSisImage(CCommonStreamInterface* pStream, CImageSTM* pImage) = 0;
};
