#pragma once

#include "platform/win/String.h"

class CCommonStreamInterface;
struct TiffTag_t;

// The choice of the channel a maker's directory shows, from the entries that are no standard tag:
// its unit, and the scale and offset of its samples.
class CTiffChannelSelection
{
public:
    virtual ~CTiffChannelSelection() = default;

    // One entry, in the directory's order; false when the selection has failed.
    virtual bool TakeEntry(CCommonStreamInterface* pStream, const TiffTag_t& tag, bool bLittleEndian) = 0;
    // After the directory's last entry: whether the channel's scaling was read whole.
    virtual bool IsDone() const = 0;
    virtual double GetScale() const = 0;
    virtual double GetOffset() const = 0;
    virtual CString GetUnit() const = 0;
};
