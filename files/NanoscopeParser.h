#pragma once

class CCommonStreamInterface;
class CImageSTM;

// The separate Nanoscope parser, as far as the "Data_File_Type" row needs it.
class CNanoscopeParser
{
public:
    virtual ~CNanoscopeParser() = default;

    // The image of a "Data_File_Type" file, a new image or null.
    virtual CImageSTM* BuildDataFileImage(CCommonStreamInterface* pStream) = 0;
};
