#pragma once

#include "files/GraphReader.h"
#include "platform/win/String.h"

class CCommonStreamInterface;
class CCurve;
class CImageSTM;
class CImageSpectroscopyImaging;

// The separate Nanoscope parser: the header and the builders of the "\*File list" row (the format
// table walks the header's sections and chooses the builder of each), the "Data_File_Type" row
// and the image count of the binary di row.
class CNanoscopeParser
{
public:
    virtual ~CNanoscopeParser() = default;

    // The graphs the header's sections give, 0 without a stream or a section; the stream rewound.
    virtual int CountNanoscopeGraphs(CCommonStreamInterface* pStream) = 0;
    // One header line, in file order.
    virtual void AddHeaderLine(const CString& strLine) = 0;
    // The sections of the header in file order; section 0 is the file's list.
    virtual int GetSectionCount() const = 0;
    // The title of section i: its star line.
    virtual CString GetSectionTitle(int iSection) const = 0;
    // The value of a key of section i, empty when the section has no such key.
    virtual CString GetSectionString(int iSection, const CString& strKey) const = 0;
    // The graphs of section i of that title, a new graph or null; strScanSection is the title of
    // the scan section the walk met last (empty before any). The force volume gives two graphs:
    // iPart 1 the first, 0 the second.
    virtual CImageSTM* ReadNanoscopeImage(CCommonStreamInterface* pStream, const CString& strTitle,
                                          int iSection, const CString& strScanSection) = 0;
    virtual CCurve* ReadNanoscopeCurves(CCommonStreamInterface* pStream, const CString& strTitle,
                                        int iSection, const CString& strScanSection) = 0;
    virtual CImageSpectroscopyImaging* ReadNanoscopeForceVolume(CCommonStreamInterface* pStream,
                                                                const CString& strTitle, int iSection,
                                                                const CString& strScanSection, int iPart) = 0;
    // The image of a "Data_File_Type" file, a new image or null.
    virtual CImageSTM* BuildDataFileImage(CCommonStreamInterface* pStream) = 0;
    // The images of a binary di file; the stream's position kept.
    virtual int CountBinaryImages(CCommonStreamInterface* pStream) = 0;
};

// What the reader does with a section of a "\*File list" header, by its title.
enum class _eNanoscopeSection
{
    OTHER,
    IMAGE,
    // Curves, or a force volume when its "\start context" begins with "FVOL".
    CURVES,
    SCAN
};
_eNanoscopeSection NanoscopeSectionKind(const CString& strTitle);
// Which scan section the title names: 0 "\*Scanner list", 1 "\*Ciao scan list", 2 "\*Ciao force
// list"; -1 for any other title.
int NanoscopeScanSectionIndex(const CString& strTitle);
// A section's or the file's "\start context" marks a force volume.
bool IsNanoscopeForceVolumeContext(const CString& strContext);

// One header line of at most a few kilobytes; a longer run of bytes is read as several lines, so
// a file without line ends never becomes one text. False at the end of the stream.
bool ReadNanoscopeLine(CCommonStreamInterface* pStream, CString* pLine);
// The line ends the header: "\*File list end" or the end-of-text byte 26.
bool IsNanoscopeHeaderEnd(const CString& strLine);
