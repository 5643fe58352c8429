#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Reads a state-dump file back, for the tests only: the program itself never reads dumps.
struct DumpFolder_t
{
    std::string strName;
    std::vector<std::pair<std::string, std::string>> files;
};

struct DumpContents_t
{
    std::uint32_t uMagic = 0;
    std::uint32_t uVersion = 0;
    std::string strWrittenAt;
    std::string strProgram;
    std::string strSystem;
    std::uint32_t uTreeFlag = 0;
    std::vector<std::string> treeLines;
    std::uint32_t uLogFlag = 0;
    std::vector<std::string> logLines;
    std::uint32_t uFoldersFlag = 0;
    std::vector<DumpFolder_t> folders;

    bool TreeHas(const std::string& text) const { return Has(treeLines, text); }
    bool LogHas(const std::string& text) const { return Has(logLines, text); }

private:
    static bool Has(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

class CDumpReader
{
public:
    explicit CDumpReader(std::string bytes) : m_bytes(std::move(bytes)) {}

    static bool ReadFile(const std::string& path, DumpContents_t* pContents)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        CDumpReader reader(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        return reader.Read(pContents);
    }

    // False for a file that is cut short or has bytes left over.
    bool Read(DumpContents_t* pContents)
    {
        DumpContents_t& c = *pContents;
        if (!Int(&c.uMagic) || !Int(&c.uVersion) || !String(&c.strWrittenAt) || !String(&c.strProgram) ||
            !String(&c.strSystem) || !Lines(&c.uTreeFlag, &c.treeLines) || !Lines(&c.uLogFlag, &c.logLines) ||
            !Int(&c.uFoldersFlag))
            return false;
        std::uint32_t folderCount = 0;
        if (!Int(&folderCount))
            return false;
        for (std::uint32_t folder = 0; folder < folderCount; ++folder)
        {
            DumpFolder_t entry;
            std::uint32_t fileCount = 0;
            if (!String(&entry.strName) || !Int(&fileCount))
                return false;
            for (std::uint32_t file = 0; file < fileCount; ++file)
            {
                std::string name;
                std::string bytes;
                if (!String(&name) || !String(&bytes))
                    return false;
                entry.files.emplace_back(name, bytes);
            }
            c.folders.push_back(entry);
        }
        return m_position == m_bytes.size();
    }

private:
    bool Int(std::uint32_t* pValue)
    {
        if (m_bytes.size() - m_position < 4)
            return false;
        *pValue = 0;
        for (int shift = 0; shift < 32; shift += 8)
            *pValue |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[m_position++])) << shift;
        return true;
    }
    bool String(std::string* pText)
    {
        std::uint32_t count = 0;
        if (!Int(&count) || m_bytes.size() - m_position < count)
            return false;
        pText->clear();
        for (std::uint32_t index = 0; index < count; ++index)
            *pText += static_cast<char>(~static_cast<unsigned char>(m_bytes[m_position++]));
        return true;
    }
    bool Lines(std::uint32_t* pFlag, std::vector<std::string>* pLines)
    {
        std::uint32_t count = 0;
        if (!Int(pFlag) || !Int(&count))
            return false;
        for (std::uint32_t index = 0; index < count; ++index)
        {
            std::string line;
            if (!String(&line))
                return false;
            pLines->push_back(line);
        }
        return true;
    }

    std::string m_bytes;
    std::size_t m_position = 0;
};
