#include "formats/xmlscan/XmlScanValues.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>

#include "foundation/Base64.h"
#include "foundation/Logger.h"

namespace
{
constexpr int DESCRIPTION_LENGTH = 200;

// The path with every step narrowed to the first element of its name.
CString FirstAlong(const char* pszPath)
{
    CString strPath;
    for (const char* p = pszPath; *p;)
    {
        const char* pEnd = std::strchr(p, '/');
        const CString strStep(p, static_cast<int>(pEnd ? pEnd - p : std::strlen(p)));
        strPath += strStep;
        if (!strStep.IsEmpty() && strStep != "." && strStep != "..")
            strPath += "[1]";
        if (!pEnd)
            break;
        strPath += "/";
        p = pEnd + 1;
    }
    return strPath;
}

CString WholeText(const CXmlNode& node, const char* pszPath)
{
    const std::vector<CXmlNode> found = node.Select(FirstAlong(pszPath).GetString());
    return found.empty() ? CString() : found.front().GetText();
}

// The text after leading blanks and a plus sign, which the number conversions skip.
const char* NumberStart(const CString& strText)
{
    const char* p = strText.GetString();
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    return *p == '+' ? p + 1 : p;
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

bool IsBase64(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '+' ||
           ch == '/';
}
} // namespace

CString GetXmlNodeText(const CXmlNode& node, const char* pszPath)
{
    return WholeText(node, pszPath).Left(DESCRIPTION_LENGTH);
}

int GetXmlNodeInt(const CXmlNode& node, const char* pszPath)
{
    const CString strText = WholeText(node, pszPath);
    const char* pStart = NumberStart(strText);
    int iValue = 0;
    std::from_chars(pStart, strText.GetString() + strText.GetLength(), iValue);
    return iValue;
}

double GetXmlNodeDouble(const CXmlNode& node, const char* pszPath)
{
    const CString strText = WholeText(node, pszPath);
    const char* pStart = NumberStart(strText);
    double lfValue = 0;
    std::from_chars(pStart, strText.GetString() + strText.GetLength(), lfValue);
    return lfValue;
}

CString GetXmlNodeName(const CXmlNode& node)
{
    return GetXmlNodeText(node, "./name/v");
}

bool DecodeXmlScanData(const CXmlNode& channel, std::vector<BYTE>* pBytes)
{
    pBytes->clear();
    const CString strText = WholeText(channel, "./data/v");
    CString strClean;
    int nPadding = 0;
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        const char ch = strText[i];
        if (IsBlank(ch))
            continue;
        // Up to two "=" end the text.
        const bool bPadding = ch == '=' && nPadding < 2;
        if (!bPadding && (!IsBase64(ch) || nPadding > 0))
        {
            LogMessage("[DecodeXmlScanData] The channel's data hold a character outside Base64 at %d", i);
            return false;
        }
        nPadding += bPadding ? 1 : 0;
        strClean += ch;
    }
    if (strClean.IsEmpty())
        return true;
    int nBytes = 0;
    const std::unique_ptr<BYTE[]> pDecoded(Base64Decode(strClean.GetString(), strClean.GetLength(), &nBytes));
    if (!pDecoded)
        return false;
    pBytes->assign(pDecoded.get(), pDecoded.get() + nBytes);
    return true;
}

double XmlScanFloatAt(const std::vector<BYTE>& bytes, std::size_t index)
{
    const BYTE* p = bytes.data() + index * 4;
    const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                               static_cast<std::uint32_t>(p[2]) << 16 |
                               static_cast<std::uint32_t>(p[3]) << 24;
    float value = 0;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
