#pragma once

class CCommonStreamInterface;
class CImageSTM;

// The separate SIS parser; it keeps its working record (eight measures) for one read.
class CSisParser
{
public:
    virtual ~CSisParser() = default;

    // The number of images, which decides detection; 0 or less: not a SIS file.
    virtual int CountSisImages(CCommonStreamInterface* pStream) = 0;
    // A new template image of the file's kind of value, or null.
    virtual CImageSTM* BuildSisTemplate(int iValue) = 0;
    // Reads a block header at the stream's position; the number of images in the block.
    virtual int ReadSisBlockHeader(CCommonStreamInterface* pStream) = 0;
    // Reads the next image into the copy of the template; false on failure.
    virtual bool ReadSisImage(CCommonStreamInterface* pStream, CImageSTM* pImage) = 0;
};
