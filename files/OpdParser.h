#pragma once

class CCommonStreamInterface;
class CImageSTM;

// The separate parser of OPD files: a directory of named items, then their data. It reads the
// directory and the scalar items once, then builds the images of the array items entry by entry.
class COpdParser
{
public:
    virtual ~COpdParser() = default;

    // Reads the directory and the scalars the images need; false when the file has no directory or
    // lacks the pixel size or the wavelength.
    virtual bool ReadOpdDirectory(CCommonStreamInterface* pStream) = 0;
    // The entries of the directory that hold data.
    virtual int CountOpdEntries() const = 0;
    // The image of entry i when it is an array of an image name (a new image), else null; null also
    // when such an array cannot be read.
    virtual CImageSTM* BuildOpdImage(CCommonStreamInterface* pStream, int iEntry) = 0;
};
