#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;

// One entry of an image file directory.
struct TiffTag_t
{
    static constexpr int TYPE_ASCII = 2;
    static constexpr int TYPE_SHORT = 3;
    static constexpr int TYPE_FLOAT = 11;
    static constexpr int TYPE_DOUBLE = 12;

    int m_iTag = 0;
    int m_iType = 0;
    int m_iCount = 0;
    // The value field: the first SHORT, the number, or the offset of the values; 0 for a FLOAT and
    // for a text held in the field.
    int m_iValue = 0;
    // The second SHORT of the field.
    int m_iValue2 = 0;
    float m_fValue = 0;
    // A text of at most 4 bytes held in the field, ended at its count.
    CString m_strValue;
};

// The directories of a TIFF file as the walk found them.
struct TiffDirectoryInfo_t
{
    static constexpr int MAX_DIRECTORIES = 256;

    int m_iDirectories = 0;
    int m_aiEntries[MAX_DIRECTORIES] = {};
    int m_iTagCount = 0;
    // Every entry, directory after directory.
    std::vector<TiffTag_t> m_pTags;
    LONGLONG m_iFileLength = 0;

    // The index of directory d's first entry in m_pTags.
    int FirstEntry(int iDirectory) const;
};

// The directory chain from the offset at byte 4. It ends at offset 0, after 256 directories, at an
// offset already read, or at a directory whose entries do not lie in the file. True when the
// signature ("II*" or "MM") matches and an entry was read; the stream rewound.
bool ParseTiffDirectories(CCommonStreamInterface* pStream, TiffDirectoryInfo_t* pInfo,
                          const char* pszSignature, bool bLittleEndian);
// The tag's m_iCount values; false when they lie at an offset and the stream holds no such values.
bool GetTiffTagValues(CCommonStreamInterface* pStream, const TiffTag_t& tag, std::vector<int>* pValues,
                      bool bLittleEndian);
// A text held in the field when bInline allows and it fits, else m_iCount bytes at the offset, ended
// at the first zero byte or the count.
CString GetTiffTagText(CCommonStreamInterface* pStream, const TiffTag_t& tag, bool bInline);
