#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "files/NanoscopeParser.h"
#include "foundation/DateTime.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCurve;
class CImageSpectroscopyImaging;

enum _eNanoscopeFileKind
{
    NANOSCOPE_FILE_IMAGES = 0,
    NANOSCOPE_FILE_FORCE = 1,
    // Force data written as rows of numbers.
    NANOSCOPE_FILE_FORCE_TEXT = 2,
    NANOSCOPE_FILE_SECTIONS = 3
};

// The sections a data section takes its sensitivities from: slot 0 the last "\*Scanner list"
// passed, 1 the last "\*Ciao scan list", 2 the last "\*Ciao force list", 3 the topography image
// of a force-volume file; empty until passed.
using NanoscopeSensitivitySections_t = std::array<CString, 4>;

// The reader tool of Nanoscope files: a text header of backslash lines grouped under star lines
// and ended by "\*File list end", the samples of each image or curve at the offset its section
// names. One tool serves one file; the format table makes a fresh one for every read and walks its
// sections. Its members spread over NanoscopeTools.cpp (header, catalogue, section builders),
// NanoscopeToolsScales.cpp, NanoscopeToolsImage.cpp, NanoscopeToolsCurves.cpp,
// NanoscopeToolsVolume.cpp and NanoscopeToolsEarly.cpp (the "Data_File_Type" and binary di
// files).
class CNanoscopeTools : public CNanoscopeParser
{
public:
    CNanoscopeTools();
    ~CNanoscopeTools() override;
    CNanoscopeTools(const CNanoscopeTools&) = delete;
    CNanoscopeTools& operator=(const CNanoscopeTools&) = delete;

    static std::unique_ptr<CNanoscopeParser> Make();

    int CountNanoscopeGraphs(CCommonStreamInterface* pStream) override;
    void AddHeaderLine(const CString& strLine) override;
    int GetSectionCount() const override { return static_cast<int>(m_arrCatalogue.size()); }
    CString GetSectionTitle(int iSection) const override;
    CString GetSectionString(int iSection, const CString& strKey) const override;
    // The builders take their scales from the scan sections of each kind before the section (of
    // which the walk's scan section is the last) and, in a force-volume file, from the last image
    // section before it.
    CImageSTM* ReadNanoscopeImage(CCommonStreamInterface* pStream, const CString& strTitle, int iSection,
                                  const CString& strScanSection) override;
    CCurve* ReadNanoscopeCurves(CCommonStreamInterface* pStream, const CString& strTitle, int iSection,
                                const CString& strScanSection) override;
    CImageSpectroscopyImaging* ReadNanoscopeForceVolume(CCommonStreamInterface* pStream,
                                                        const CString& strTitle, int iSection,
                                                        const CString& strScanSection, int iPart) override;
    CImageSTM* BuildDataFileImage(CCommonStreamInterface* pStream) override
    {
        return ReadTextHeaderImage(pStream);
    }
    int CountBinaryImages(CCommonStreamInterface* pStream) override;

    // Stores one header line and answers the section now current; the counter is the number of
    // sections opened so far.
    CString ParseHeaderLine(const CString& strLine, const CString& strSection, int* pCounter);
    void ParseDateLine(const CString& strLine);
    CDateTime GetDate() const { return m_dtDate; }
    // The text after the first "_", the whole name without one.
    static CString StripSectionNumber(const CString& strName);
    _eNanoscopeFileKind GetFileKind() const;
    bool IsForceVolumeFile() const;
    // The first section after the list section that has the key.
    bool FindNumberInSections(const CString& strKey, double* pNumber) const;
    bool FindStringInSections(const CString& strKey, CString* pText) const;
    // Section names in file order; entry 0 is the file's list section.
    const std::vector<CString>& GetCatalogue() const { return m_arrCatalogue; }
    bool HasKey(const CString& strSection, const CString& strKey) const;
    CString GetString(const CString& strSection, const CString& strKey) const;
    double GetNumber(const CString& strSection, const CString& strKey) const;
    bool IsVersionRead() const { return m_bVersionRead; }
    int GetVersion() const { return m_iVersion; }

    CMeasure GetScaledValue(const CString& strSection, const CString& strKey, const CString& strSensitivity0,
                            const CString& strSensitivity1, bool bUseLsbValue, bool bZeroDefault) const;
    CMeasure GetZScale(const CString& strSection, int iFileKind,
                       const NanoscopeSensitivitySections_t& sections, bool bRaw = false) const;
    CMeasure GetLegacyZScale(const CString& strSection, const CString& strKey) const;
    CMeasure GetDeflectionSensitivity() const;
    CMeasure GetRampSize(const CString& strSection, double* pRampStart,
                         const NanoscopeSensitivitySections_t& sections) const;
    CString GetDataName(const CString& strSection, int iFileKind) const;

    CImageSTM* ReadImage(CCommonStreamInterface* pStream, const CString& strSection, int iFileKind,
                         const NanoscopeSensitivitySections_t& sections) const;
    static bool GetValidRange(int iStart, int iLength, int iTotal, int* pFirst, int* pLast);
    CCurve* ReadForceCurve(CCommonStreamInterface* pStream, const CString& strSection, int iFileKind,
                           const NanoscopeSensitivitySections_t& sections) const;
    CImageSpectroscopyImaging* ReadForceVolume(CCommonStreamInterface* pStream, const CString& strSection,
                                               bool bFirstHalf, int iFileKind,
                                               const NanoscopeSensitivitySections_t& sections) const;
    CImageSTM* ReadTextHeaderImage(CCommonStreamInterface* pStream) const;

private:
    // From the stream's position up to "\*File list end" or a line that begins with 0x1A.
    void ReadHeader(CCommonStreamInterface* pStream);
    // The curve sections that hold a force volume give two data sets.
    bool IsForceVolumeSection(const CString& strSection) const;
    NanoscopeSensitivitySections_t SensitivitySectionsBefore(int iSection) const;

    // Entries by section, then by key in lower case.
    std::map<CString, std::map<CString, CString>> m_mapSections;
    std::vector<CString> m_arrCatalogue;
    bool m_bVersionRead = false;
    int m_iVersion = 0;
    CDateTime m_dtDate;
    // The section the header lines given so far fill, and the sections opened.
    CString m_strCurrentSection;
    int m_iSectionCounter = 0;
};

// A data offset of the header as a position in a file of llLength bytes: truncated, or one past the
// file's end when it lies beyond it (however large the number written).
LONGLONG NanoscopeFileOffset(double lfOffset, LONGLONG llLength);
