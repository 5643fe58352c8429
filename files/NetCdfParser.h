#pragma once

class CCommonStreamInterface;
class CImageSTM;

// The separate NetCDF parser: the classic header (dimensions, attributes, variables), then the
// image its variables describe.
class CNetCdfParser
{
public:
    virtual ~CNetCdfParser() = default;

    virtual bool ReadHeader(CCommonStreamInterface* pStream) = 0;
    // Fills the image from the variables; false when it cannot.
    virtual bool FillImage(CCommonStreamInterface* pStream, CImageSTM* pImage) = 0;
};
