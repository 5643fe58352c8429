#pragma once

#include <memory>
#include <vector>

#include "files/NanonisGridParser.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"

// What a Nanonis grid header says of its data: the grid, the point record and its places (1-based)
// of the sweep start and of X, Y and Z, the channels, and the grid's place and bias.
struct NanonisGridHeader_t
{
    int m_iParameters = 0;
    std::vector<CString> m_arrChannels;
    int m_iPoints = 0;
    int m_iRows = 0;
    int m_iColumns = 0;
    int m_iSweepStartIndex = 0;
    int m_iXIndex = 0;
    CString m_strSweepUnit;
    CString m_strSweepName;
    CMeasure m_mCenterX{0.0, "m"};
    CMeasure m_mCenterY{0.0, "m"};
    CMeasure m_mBias{0.0, "V"};
    int m_iAngle = 0;
    CString m_strXUnit;
    CString m_strYUnit;
    CString m_strZUnit;
};

// The grid spectroscopy of Nanonis controllers: key=value lines up to ":HEADER_END", then per grid
// point, row by row, its parameters and the sweep of every channel, all big-endian 32-bit floats.
// Every channel becomes one spectroscopy-imaging data set over the heights of the grid.
class CNanonisGridReader : public CNanonisGridParser
{
public:
    int CountNanonisGridItems(CCommonStreamInterface* pStream) override;
    bool ReadNanonisGridHeader(CCommonStreamInterface* pStream) override;
    CGraph* BuildNanonisGridItem(int iItem, CCommonStreamInterface* pStream, int nItems) override;

    const NanonisGridHeader_t& GetHeader() const { return m_header; }
    // The units of X, Y and Z and the count of ";" from the character before "X (" to the end;
    // false unless all three units stand in their parentheses.
    static bool ParseNanonisGridExperimentParameters(const CString& strLine, int* pXPlaces, CString* pXUnit,
                                                     CString* pYUnit, CString* pZUnit);
    static std::unique_ptr<CNanonisGridParser> Make();

private:
    // One header line into the record; false for a line that makes the header bad.
    bool ParseLine(const CString& strLine, int* pFixedAfter, int* pExperimentCount, int* pXPlaces);
    // Points and grid that fit what the file can hold once filled.
    bool CheckDataSize(const CCommonStreamInterface* pStream) const;

    NanonisGridHeader_t m_header;
};
