#pragma once

#include <memory>
#include <vector>

#include "files/NanonisSpectroscopyParser.h"
#include "platform/win/String.h"

class CCurve;

// The columns of a Nanonis point-spectroscopy table: the sweep signal and, per measured signal,
// the columns of its forward and backward sweeps (-1 when it has none).
struct NanonisSpectrumHeader_t
{
    CString m_strXName;
    CString m_strXUnit;
    std::vector<CString> m_arrNames;
    std::vector<CString> m_arrUnits;
    std::vector<int> m_arrForwardColumns;
    std::vector<int> m_arrBackwardColumns;
};

// The point spectra of Nanonis controllers: header lines up to "[DATA]", a line of tab-separated
// column titles ("Current (A)", "Current [bwd] (A)"), then one line of numbers per sweep point.
// Every measured signal becomes one curve: its forward sweep as the first line and its backward
// sweep, when the table holds one, as the second.
class CNanonisSpectrumReader : public CNanonisSpectroscopyParser
{
public:
    int CountNanonisCurves(CCommonStreamInterface* pStream) override;
    bool ReadNanonisSpectroscopyHeader(CCommonStreamInterface* pStream) override;
    CGraph* BuildNanonisCurve(int iItem, CCommonStreamInterface* pStream) override;

    const NanonisSpectrumHeader_t& GetHeader() const { return m_header; }
    // Name, unit and direction of one column title.
    static void ParseNanonisColumnName(const CString& strTitle, CString* pName, CString* pUnit,
                                       bool* pbForward);
    // The record of a column line; false for a line without columns.
    static bool ParseNanonisSpectrumColumns(const CString& strLine, NanonisSpectrumHeader_t* pHeader);
    static std::unique_ptr<CNanonisSpectroscopyParser> Make();

private:
    NanonisSpectrumHeader_t m_header;
};
