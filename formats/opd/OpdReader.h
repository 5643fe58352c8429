#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/OpdParser.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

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
bool ReadOpdDirectoryEntry(CCommonStreamInterface* pStream, OpdEntry_t* pEntry);
// The entries after the "Directory" entry at byte 2 that hold data, each with the offset where the
// one before it ends, up to the first that ends beyond the file; false when there is no directory
// or an entry cannot be read or has a negative length.
bool ReadOpdEntries(CCommonStreamInterface* pStream, std::vector<OpdEntry_t>* pEntries);
// The index of the first entry of the name, or -1.
int FindOpdEntry(const std::vector<OpdEntry_t>& entries, const CString& strName);
// The value of the scalar entry of the name and type (a float for type 7, a 16-bit integer for
// type 6); false when there is none of that type or its value cannot be read.
bool ReadOpdValue(CCommonStreamInterface* pStream, const std::vector<OpdEntry_t>& entries,
                  const CString& strName, double* pValue, int iType);

// OPD height maps of optical profilers: every array item of a known name becomes an image, heights
// in metres from wavelengths and intensities as they are stored.
class COpdReader : public COpdParser
{
public:
    bool ReadOpdDirectory(CCommonStreamInterface* pStream) override;
    int CountOpdEntries() const override { return static_cast<int>(m_arrEntries.size()); }
    CImageSTM* BuildOpdImage(CCommonStreamInterface* pStream, int iEntry) override;

    static std::unique_ptr<COpdParser> Make();

private:
    std::vector<OpdEntry_t> m_arrEntries;
    double m_lfPixelSize = 0;
    double m_lfWavelength = 0;
    double m_lfMult = 1;
    double m_lfAspect = 1;
};
