#pragma once

#include <vector>

#include "platform/kits/XmlDocument.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The values of an XML scan document: the text of the first element along a relative path
// ("./name/v", each step the first element of its name), read as text (at most 200 characters), as
// an integer or a real number from its leading characters (0 when there are none), and the
// measured values of a channel.

CString GetXmlNodeText(const CXmlNode& node, const char* pszPath);
int GetXmlNodeInt(const CXmlNode& node, const char* pszPath);
double GetXmlNodeDouble(const CXmlNode& node, const char* pszPath);
// The text of "./name/v".
CString GetXmlNodeName(const CXmlNode& node);
// The bytes of the Base64 text of the channel's "./data/v", blanks, tabs and line ends dropped;
// false for any other character outside the alphabet.
bool DecodeXmlScanData(const CXmlNode& channel, std::vector<BYTE>* pBytes);
// The little-endian float of that index in the bytes.
double XmlScanFloatAt(const std::vector<BYTE>& bytes, std::size_t index);
