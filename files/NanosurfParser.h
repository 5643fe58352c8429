#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CGraph;

// The separate Nanosurf parser as the format table drives it: parse the stream, then build the
// graph of each named data set from the data block.
class CNanosurfParser
{
public:
    virtual ~CNanosurfParser() = default;

    // False when the stream cannot be parsed; iMode is the reading mode of the context.
    virtual bool Parse(CCommonStreamInterface* pStream, int iMode) = 0;
    virtual int GetDataSetCount() const = 0;
    virtual std::vector<CString> GetDataSetNames() const = 0;
    // Where the data block starts.
    virtual LONGLONG GetDataOffset() const = 0;
    // The graph of the named data set, a new graph or null.
    virtual CGraph* BuildDataSet(CCommonStreamInterface* pStream, const CString& name) = 0;
};
