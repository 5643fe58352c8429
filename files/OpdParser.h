#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CImageSTM;

// One entry of an OPD directory and where its data lie.
struct OpdEntry_t
{
    static constexpr int TYPE_ARRAY = 3;
    static constexpr int TYPE_INT16 = 6;
    static constexpr int TYPE_FLOAT = 7;

    CString m_strName;
    int m_iType = 0;
    LONGLONG m_llLength = 0;
    LONGLONG m_llOffset = 0;
};

// Reads the 24-byte entry at the stream's position: a 16-byte name ended by a zero, a signed 16-bit
// type, a signed 32-bit length and 16 bits of attributes; false when the stream ends first.
bool ReadOPDDirectoryEntry(CCommonStreamInterface* pStream, OpdEntry_t* pEntry);
// The entries after the "Directory" entry at byte 2 that hold data, each with the offset where the
// one before it ends, up to the first that ends beyond the file; false when there is no directory
// or an entry cannot be read or has a negative length.
bool ReadOpdEntries(CCommonStreamInterface* pStream, std::vector<OpdEntry_t>* pEntries);
// The value of the entry of the name when it has the expected type (a float for type 7, a 16-bit
// integer for type 6); false when there is none of that type or its value cannot be read.
bool ReadOPDParameter(CCommonStreamInterface* pStream, const std::vector<OpdEntry_t>& entries,
                      const CString& strName, int iType, double* pValue);
// What an entry shows: an array of a height name, of an intensity name, or nothing.
enum class _eOpdArray
{
    NONE,
    HEIGHTS,
    INTENSITIES
};
_eOpdArray OpdArrayKind(const OpdEntry_t& entry);

// The separate builder of OPD array items: their dimensions, element types and invalid samples.
// The format table walks the directory and reads the calibration items.
class COpdParser
{
public:
    virtual ~COpdParser() = default;

    // The image of an array entry (the iEntry-th of the listed entries), its pixels lfPixelSize
    // metres wide and lfAspect times that high, its values times lfScale in strUnit; a new image,
    // or null when the array cannot be read.
    virtual CImageSTM* ReadOPDArray(CCommonStreamInterface* pStream, const OpdEntry_t& entry, int iEntry,
                                    double lfPixelSize, double lfAspect, double lfScale,
                                    const CString& strUnit) = 0;
};
