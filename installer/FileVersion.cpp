#include "installer/FileVersion.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace
{
// Little-endian reads that answer nothing past the end of the bytes.
std::optional<uint32_t> Read(std::string_view bytes, size_t iOffset, size_t iSize)
{
    if (iOffset > bytes.size() || iSize > bytes.size() - iOffset)
        return std::nullopt;
    uint32_t uValue = 0;
    for (size_t i = 0; i < iSize; ++i)
        uValue |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[iOffset + i])) << (8 * i);
    return uValue;
}

// The resource data of the first version resource: its bytes, or empty.
std::string_view FindVersionResource(std::string_view bytes)
{
    if (bytes.substr(0, 2) != "MZ")
        return {};
    const auto header = Read(bytes, 0x3C, 4);
    if (!header || bytes.substr(*header, 4) != std::string_view("PE\0\0", 4))
        return {};
    const size_t iCoff = *header + 4;
    const auto sections = Read(bytes, iCoff + 2, 2);
    const auto optionalSize = Read(bytes, iCoff + 16, 2);
    const size_t iOptional = iCoff + 20;
    const auto magic = Read(bytes, iOptional, 2);
    if (!sections || !optionalSize || !magic || (*magic != 0x10B && *magic != 0x20B))
        return {};
    const size_t iDirectories = iOptional + (*magic == 0x10B ? 96 : 112);
    const auto directoryCount = Read(bytes, iDirectories - 4, 4);
    if (!directoryCount || *directoryCount < 3)
        return {};
    const auto resourceRva = Read(bytes, iDirectories + 2 * 8, 4);
    if (!resourceRva || *resourceRva == 0)
        return {};
    // Section table: an address of the image to an offset of the file.
    const size_t iSectionTable = iOptional + *optionalSize;
    const auto ToOffset = [&](uint32_t uRva) -> std::optional<size_t>
    {
        for (uint32_t i = 0; i < *sections; ++i)
        {
            const size_t iSection = iSectionTable + 40 * i;
            const auto virtualSize = Read(bytes, iSection + 8, 4);
            const auto address = Read(bytes, iSection + 12, 4);
            const auto rawSize = Read(bytes, iSection + 16, 4);
            const auto rawOffset = Read(bytes, iSection + 20, 4);
            if (!virtualSize || !address || !rawSize || !rawOffset)
                return std::nullopt;
            const uint32_t uSpan = std::max(*virtualSize, *rawSize);
            if (uRva >= *address && uRva - *address < uSpan)
                return static_cast<size_t>(*rawOffset) + (uRva - *address);
        }
        return std::nullopt;
    };
    const auto root = ToOffset(*resourceRva);
    if (!root)
        return {};
    // Type 16 (version), then the first name and the first language.
    size_t iDirectory = *root;
    for (int iLevel = 0; iLevel < 3; ++iLevel)
    {
        const auto named = Read(bytes, iDirectory + 12, 2);
        const auto ids = Read(bytes, iDirectory + 14, 2);
        if (!named || !ids || *named + *ids == 0)
            return {};
        std::optional<uint32_t> entry;
        for (uint32_t i = 0; i < *named + *ids; ++i)
        {
            const auto name = Read(bytes, iDirectory + 16 + 8 * i, 4);
            if (!name)
                return {};
            if (iLevel > 0 || *name == 16)
            {
                entry = Read(bytes, iDirectory + 16 + 8 * i + 4, 4);
                break;
            }
        }
        if (!entry)
            return {};
        const bool bSubdirectory = (*entry & 0x80000000u) != 0;
        if (bSubdirectory != (iLevel < 2))
            return {};
        iDirectory = *root + (*entry & 0x7FFFFFFFu);
    }
    const auto dataRva = Read(bytes, iDirectory, 4);
    const auto dataSize = Read(bytes, iDirectory + 4, 4);
    if (!dataRva || !dataSize)
        return {};
    const auto data = ToOffset(*dataRva);
    if (!data || *data > bytes.size() || *dataSize > bytes.size() - *data)
        return {};
    return bytes.substr(*data, *dataSize);
}

// One block of a version resource: its key, value and children.
struct Block_t
{
    std::string strKey;
    std::string_view value;
    std::string_view children;
    bool bText = false;
};

size_t Align4(size_t iOffset)
{
    return (iOffset + 3) & ~size_t(3);
}

std::optional<Block_t> ReadBlock(std::string_view data, size_t iOffset, size_t* pEnd)
{
    const auto length = Read(data, iOffset, 2);
    const auto valueLength = Read(data, iOffset + 2, 2);
    const auto type = Read(data, iOffset + 4, 2);
    if (!length || !valueLength || !type || *length < 6 || *length > data.size() - iOffset)
        return std::nullopt;
    const std::string_view block = data.substr(iOffset, *length);
    Block_t result;
    result.bText = *type == 1;
    size_t i = 6;
    for (;; i += 2)
    {
        const auto character = Read(block, i, 2);
        if (!character)
            return std::nullopt;
        if (*character == 0)
            break;
        result.strKey += *character < 0x80 ? static_cast<char>(*character) : '?';
    }
    i = Align4(i + 2);
    const size_t iValueBytes = result.bText ? 2 * *valueLength : *valueLength;
    if (i > block.size() || iValueBytes > block.size() - i)
        return std::nullopt;
    result.value = block.substr(i, iValueBytes);
    i = Align4(i + iValueBytes);
    result.children = i < block.size() ? block.substr(i) : std::string_view();
    *pEnd = Align4(iOffset + *length);
    return result;
}

std::vector<Block_t> Children(std::string_view children)
{
    std::vector<Block_t> blocks;
    size_t iOffset = 0;
    while (iOffset < children.size())
    {
        size_t iEnd = 0;
        const auto block = ReadBlock(children, iOffset, &iEnd);
        if (!block)
            break;
        blocks.push_back(*block);
        iOffset = iEnd;
    }
    return blocks;
}

std::optional<Block_t> Child(std::string_view children, const std::string& strKey)
{
    for (const Block_t& block : Children(children))
        if (strcasecmp(block.strKey.c_str(), strKey.c_str()) == 0)
            return block;
    return std::nullopt;
}
} // namespace

std::string ReadFileVersion(std::string_view bytes)
{
    const std::string_view resource = FindVersionResource(bytes);
    size_t iEnd = 0;
    const auto root = ReadBlock(resource, 0, &iEnd);
    if (!root)
        return {};
    const auto variables = Child(root->children, "VarFileInfo");
    const auto translation = variables ? Child(variables->children, "Translation") : std::nullopt;
    const auto language = translation ? Read(translation->value, 0, 2) : std::nullopt;
    const auto codePage = translation ? Read(translation->value, 2, 2) : std::nullopt;
    if (!language || !codePage)
        return {};
    char szTable[24];
    std::snprintf(szTable, sizeof szTable, "%02X%02X%02X%02X", *language >> 8, *language & 0xFF,
                  *codePage >> 8, *codePage & 0xFF);
    const auto strings = Child(root->children, "StringFileInfo");
    const auto table = strings ? Child(strings->children, szTable) : std::nullopt;
    const auto version = table ? Child(table->children, "FileVersion") : std::nullopt;
    if (!version)
        return {};
    std::string strValue;
    for (size_t i = 0; i + 1 < version->value.size(); i += 2)
    {
        const uint32_t uCharacter = *Read(version->value, i, 2);
        if (uCharacter == 0)
            break;
        strValue += uCharacter < 0x80 ? static_cast<char>(uCharacter) : '?';
    }
    for (size_t i = strValue.find(", "); i != std::string::npos; i = strValue.find(", ", i + 1))
        strValue.replace(i, 2, ".");
    return strValue.substr(0, strValue.find(' '));
}

std::string ReadFileVersionOfFile(const std::string& strPath)
{
    // Mapped, not read: only the pages the headers and the resource lie on are touched.
    const int iFile = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (iFile < 0)
        return {};
    struct stat status
    {
    };
    std::string strVersion;
    if (fstat(iFile, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
    {
        const size_t iSize = static_cast<size_t>(status.st_size);
        void* pBytes = mmap(nullptr, iSize, PROT_READ, MAP_PRIVATE, iFile, 0);
        if (pBytes != MAP_FAILED)
        {
            strVersion = ReadFileVersion(std::string_view(static_cast<const char*>(pBytes), iSize));
            munmap(pBytes, iSize);
        }
    }
    close(iFile);
    return strVersion;
}
