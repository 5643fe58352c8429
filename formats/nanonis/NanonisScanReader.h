#pragma once

#include <memory>

#include "files/NanonisScanParser.h"
#include "formats/nanonis/NanonisScanHeader.h"

class CString;

// The scan images of Nanonis controllers: a text header of keys between colons, its channel table
// (":DATA_INFO:") and ":SCANIT_END:", then the images as big-endian 32-bit floats that fill the end
// of the file, each channel forward and then backward when scanned both ways. Every image is one
// graph with a filled header. Pixels the controller did not scan (NaN or infinite) are never
// stored, and the band of rows without them is kept.
class CNanonisScanReader : public CNanonisScanParser
{
public:
    int CountNanonisScanImages(CCommonStreamInterface* pStream) override;
    bool ReadNanonisScanHeader(CCommonStreamInterface* pStream) override;
    CImageSTM* BuildNanonisScanImage(int iImage, CCommonStreamInterface* pStream, int nImages) override;

    const NanonisScanHeader_t& GetHeader() const { return m_header; }
    // The collected text followed by a line feed and the line when the line begins with ':' or is
    // exactly "_", else by one blank and the line.
    static CString AppendNanonisHeaderLine(const CString& strLine, const CString& strText);
    // A new reader, as the format table asks for one.
    static std::unique_ptr<CNanonisScanParser> Make();

private:
    // The header text up to ":SCANIT_END:"; false when the stream ends first.
    bool ParseHeader(CCommonStreamInterface* pStream);
    // The rows of the channel table after its column line, up to ":SCANIT_END:".
    bool ParseDataInfo(CCommonStreamInterface* pStream);
    // Columns and rows of at least 1 whose images all lie between the header and the file's end.
    bool CheckDataSize(const CCommonStreamInterface* pStream) const;

    NanonisScanHeader_t m_header;
};
