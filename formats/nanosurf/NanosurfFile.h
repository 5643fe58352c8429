#pragma once

#include <memory>
#include <vector>

#include "files/NanosurfParser.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CAssocTree;
class CCommonStreamInterface;
class CGraph;

// One axis of one channel of a Nanosurf file.
struct NanosurfDimension_t
{
    CString m_strName;
    CString m_strUnit;
    double m_lfRange = 0;
    double m_lfMin = 0;
};

// A Nanosurf NID file: a header of bracketed sections of key=value lines, read into a tree of
// nodes, and after the "#!" marker the data block of every channel back to back.
class CNanosurfFile : public CNanosurfParser
{
public:
    CNanosurfFile();
    ~CNanosurfFile() override;

    // Reads the header into the tree; with bFirstSectionOnly it ends after the first section.
    // False without a stream, on a second parse, or when the header has no "#!" marker.
    BOOL Parse(CCommonStreamInterface* pStream, bool bFirstSectionOnly);
    // The channels "DataSet" lists, group by group.
    int CountChannels() const;
    BOOL GetChannelList(std::vector<CString>* pChannels) const;
    // Axis 0 (X), 1 (Y) or 2 (the value) of the channel; the empty record for another axis.
    NanosurfDimension_t GetDimension(const CString& strChannel, int iAxis) const;
    // The channel's image (several lines) or curve (one line) from the stream's position; null
    // when the channel has no values or values of another width than 8 or 16 bits.
    CGraph* BuildGraph(CCommonStreamInterface* pStream, const CString& strChannel);
    const CAssocTree* GetTree() const { return m_pTree.get(); }
    LONGLONG GetDataStart() const { return m_llDataStart; }

    bool Parse(CCommonStreamInterface* pStream, int iMode) override;
    int GetDataSetCount() const override { return CountChannels(); }
    std::vector<CString> GetDataSetNames() const override;
    LONGLONG GetDataOffset() const override { return m_llDataStart; }
    CGraph* BuildDataSet(CCommonStreamInterface* pStream, const CString& name) override
    {
        return BuildGraph(pStream, name);
    }

    static std::unique_ptr<CNanosurfParser> Make();

private:
    // Reads one line where a section line may stand; false at the end of the stream. A line that
    // begins with "#!" is the marker, and only its two characters are read.
    bool ReadHeaderLine(CCommonStreamInterface* pStream, CString* pLine, bool* pbMarker);
    // Reads one line; false at the end of the stream or for a line longer than 1 MiB (a marker line
    // that long reads as the marker alone).
    bool ReadLine(CCommonStreamInterface* pStream, CString* pLine);
    bool ParseSection(CCommonStreamInterface* pStream, const CString& strSectionLine);
    bool ParseSubBlock(CCommonStreamInterface* pStream, const CString& strName, CAssocTree* pParent);

    LONGLONG m_llPos = 0;
    LONGLONG m_llDataStart = 0;
    // The key lines read: no count from the header lists more channels than that.
    LONGLONG m_nKeyLines = 0;
    bool m_bTooLong = false;
    std::unique_ptr<CAssocTree> m_pTree;
};
