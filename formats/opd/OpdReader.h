#pragma once

#include <memory>

#include "files/OpdParser.h"
#include "platform/win/String.h"

// OPD height maps of optical profilers: an array item is a 6-byte header (columns, rows and the
// bytes of an element, 16 bits each) and its elements column after column; elements from 1e38
// (floats) or above 32765 (16 bits) mark pixels without a value.
class COpdReader : public COpdParser
{
public:
    CImageSTM* ReadOPDArray(CCommonStreamInterface* pStream, const OpdEntry_t& entry, int iEntry,
                            double lfPixelSize, double lfAspect, double lfScale,
                            const CString& strUnit) override;

    static std::unique_ptr<COpdParser> Make();
};
