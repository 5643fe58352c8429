#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr const char* MICROMETRE = "\xB5m";

// The scan the header text gives.
struct NanonicsScan_t
{
    double lfWidth = 1.0;
    double lfHeight = 1.0;
    double lfXOffset = 0.0;
    double lfYOffset = 0.0;
    double lfColumns = 0.0;
    double lfRows = 0.0;
    double lfSpeed = 1.0;
    bool bForward = true;
    bool bUp = true;
    CString strComment;
};

// The signal of one data block.
struct NanonicsChannel_t
{
    CString strName;
    CString strUnit;
    double lfMaximum = 32767.0;
    double lfMinimum = -32768.0;
};

bool BeginsWith(const CString& text, const char* key)
{
    return std::strncmp(text.GetString(), key, std::strlen(key)) == 0;
}

// The first number after the key and its "=".
double ItemValue(const CString& item, const char* key)
{
    return StringToDouble(item.Mid(static_cast<int>(std::strlen(key))));
}

// The text of a length field: "DataLength = 1000," gives 1000.
double LengthValue(const CString& line, const char* key)
{
    CString rest = line.Mid(static_cast<int>(std::strlen(key)));
    rest.Trim();
    rest.Trim("=,");
    return StringToDouble(rest);
}

// Items separated by any of the separators, each trimmed of blanks and line ends.
std::vector<CString> SplitItems(const CString& text, const char* separators)
{
    std::vector<CString> items;
    int start = 0;
    for (int i = 0; i <= text.GetLength(); ++i)
        if (i == text.GetLength() || std::strchr(separators, text[i]))
        {
            CString item = text.Mid(start, i - start);
            item.Trim(" \t\r\n");
            items.push_back(item);
            start = i + 1;
        }
    return items;
}

void ReadScan(const CString& text, NanonicsScan_t* pScan)
{
    const int open = text.Find('[');
    const int close = text.Find(']');
    if (open >= 0 && close > open)
        pScan->strComment = text.Mid(open + 1, close - open - 1);
    const int comment = text.Find("comment");
    for (const CString& item : SplitItems(comment >= 0 ? text.Left(comment) : text, ","))
    {
        if (BeginsWith(item, "WSF"))
            pScan->lfWidth = ItemValue(item, "WSF");
        else if (BeginsWith(item, "WSS"))
            pScan->lfHeight = ItemValue(item, "WSS");
        else if (BeginsWith(item, "OSF"))
            pScan->lfXOffset = ItemValue(item, "OSF");
        else if (BeginsWith(item, "OSS"))
            pScan->lfYOffset = ItemValue(item, "OSS");
        else if (BeginsWith(item, "ReF"))
            pScan->lfColumns = ItemValue(item, "ReF");
        else if (BeginsWith(item, "ReS"))
            pScan->lfRows = ItemValue(item, "ReS");
        else if (BeginsWith(item, "Speed"))
            pScan->lfSpeed = ItemValue(item, "Speed");
        else if (BeginsWith(item, "FAD"))
            pScan->bForward = ItemValue(item, "FAD") == 1.0;
        else if (BeginsWith(item, "SAD"))
            pScan->bUp = ItemValue(item, "SAD") == 1.0;
    }
}

CString ItemText(const CString& item, const char* key)
{
    CString text = item.Mid(static_cast<int>(std::strlen(key)));
    text.TrimLeft('=');
    text.Trim();
    return text;
}

NanonicsChannel_t ReadChannel(const CString& text)
{
    NanonicsChannel_t channel;
    for (const CString& item : SplitItems(text, "\n,"))
    {
        if (BeginsWith(item, "CHN"))
            channel.strName = ItemText(item, "CHN");
        else if (BeginsWith(item, "CHU"))
        {
            channel.strUnit = ItemText(item, "CHU");
            if (channel.strUnit == "Pi")
                channel.strUnit = "Rad";
            else if (channel.strUnit == "Volts")
                channel.strUnit = "V";
            else if (channel.strUnit == "Newtons")
                channel.strUnit = "N";
        }
        else if (BeginsWith(item, "CMX"))
            channel.lfMaximum = ItemValue(item, "CMX");
        else if (BeginsWith(item, "CMN"))
            channel.lfMinimum = ItemValue(item, "CMN");
    }
    return channel;
}

// Bytes of text from the current position, which the caller has bounded by the file.
bool ReadText(CZoltStream* pStream, LONGLONG llBytes, CString* pText)
{
    if (llBytes < 0 || llBytes > 0x7FFFFFFF)
        return false;
    const int bytes = static_cast<int>(llBytes);
    char* pBuffer = pText->GetBufferSetLength(bytes);
    const bool bRead = pStream->ReadExactly(pBuffer, static_cast<std::size_t>(bytes));
    pText->ReleaseBuffer(bytes);
    return bRead;
}

long long WholeCount(double lfValue)
{
    return lfValue >= 1.0 && lfValue < 2147483648.0 ? static_cast<long long>(lfValue) : 0;
}

constexpr const char* READER = "ReadNanonicsFile";
} // namespace

int CGraphReader::ReadNanonicsFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    CString lines[4];
    for (CString& line : lines)
        if (!pStream->ReadString(line))
            return RefuseForeignFile(READER, name, "it ends in its signature lines");
    if (lines[0] != "NAN File" || lines[1] != "-Start Header- " || !BeginsWith(lines[2], "DataLength") ||
        !BeginsWith(lines[3], "HeaderLength"))
        return RefuseForeignFile(READER, name, "its signature lines are not those of a Nanonics file");
    const double lfDataLength = LengthValue(lines[2], "DataLength");
    const double lfHeaderLength = LengthValue(lines[3], "HeaderLength");
    // Both lengths must place whole blocks inside the file.
    if (!(lfDataLength >= 1.0 && lfDataLength <= static_cast<double>(llLength)) ||
        !(lfHeaderLength >= 1.0 && lfHeaderLength <= static_cast<double>(llLength)))
        return RefuseForeignFile(READER, name, "its data or header length is 0 or beyond the file");
    const LONGLONG llDataLength = static_cast<LONGLONG>(lfDataLength);
    const LONGLONG llHeaderLength = static_cast<LONGLONG>(lfHeaderLength);

    // The header text follows the signature lines; it cannot hold more than the file.
    const LONGLONG llText = std::min(llHeaderLength, llLength - pStream->GetPosition());
    CString text;
    if (!ReadText(pStream, llText, &text))
        return RefuseForeignFile(READER, name, "its header text ends early");
    NanonicsScan_t scan;
    ReadScan(text, &scan);
    const long long llColumns = WholeCount(scan.lfColumns);
    const long long llRows = WholeCount(scan.lfRows);
    // The samples of a block, 4 bytes a pixel for both directions, leave room for its text; the
    // product is formed only once it is known to stay below the block's length.
    if (llColumns <= 0 || llRows <= 0 || llColumns > llDataLength / 4 || llRows > llDataLength / 4 ||
        4 * llColumns * llRows >= llDataLength)
        return RefuseForeignFile(READER, name, "its blocks leave no room for their text or hold no samples");
    const LONGLONG llSamples = 4 * llColumns * llRows;
    const int rows = static_cast<int>(llRows);
    const int columns = static_cast<int>(llColumns);

    CString comment = scan.strComment;
    comment.Remove('\r');
    comment.Replace("\n", "\\n");
    const LONGLONG llBlocks = (llLength - llHeaderLength) / llDataLength;
    const int nImages = static_cast<int>(std::min<LONGLONG>(2 * llBlocks, 2147483646));
    std::vector<std::int16_t> line(static_cast<std::size_t>(columns));
    std::vector<std::int16_t> samples(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int k = 0; k < nImages; ++k)
    {
        const LONGLONG llBlock = llHeaderLength + (k / 2) * llDataLength;
        const bool bRetrace = k % 2 == 1;
        const LONGLONG llTextBytes = llDataLength - llSamples;
        CString blockText;
        if (pStream->Seek(llBlock, 0) != llBlock || !ReadText(pStream, llTextBytes, &blockText))
            return RefuseForeignFile(READER, name, "a block ends in its text");
        const NanonicsChannel_t channel = ReadChannel(blockText);

        // The lines come in pairs, forward then backward; a retrace image takes the second of each.
        std::int16_t iSmallest = 32767;
        std::int16_t iLargest = -32768;
        const LONGLONG llFirst = llBlock + llTextBytes + (bRetrace ? 2 * llColumns : 0);
        for (int l = 0; l < rows; ++l)
        {
            const LONGLONG llLine = llFirst + 4 * llColumns * l;
            if (pStream->Seek(llLine, 0) != llLine ||
                !pStream->ReadExactly(line.data(), line.size() * sizeof(std::int16_t)))
                return RefuseForeignFile(READER, name, "a block ends in its samples");
            std::int16_t* pSamples = samples.data() + static_cast<std::size_t>(l) * line.size();
            for (int i = 0; i < columns; ++i)
            {
                // Big-endian samples.
                const auto bits = static_cast<std::uint16_t>(line[static_cast<std::size_t>(i)]);
                const auto value = static_cast<std::int16_t>((bits >> 8) | (bits << 8));
                pSamples[i] = value;
                iSmallest = std::min(iSmallest, value);
                iLargest = std::max(iLargest, value);
            }
        }
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its images");
        // The samples span the block's physical range; a flat block stands at its smallest value.
        const double lfScale =
            iLargest > iSmallest ? (channel.lfMaximum - channel.lfMinimum) / (iLargest - iSmallest) : 0.0;
        for (int l = 0; l < rows; ++l)
        {
            // The file's first line is the image's last row; forward lines run from the last column.
            double* pRow = pImage->m_mxData[rows - 1 - l];
            const std::int16_t* pSamples = samples.data() + static_cast<std::size_t>(l) * line.size();
            for (int i = 0; i < columns; ++i)
                pRow[bRetrace ? i : columns - 1 - i] =
                    channel.lfMinimum + (pSamples[i] - iSmallest) * lfScale;
        }
        pImage->UpdateLimits();
        pImage->SetZAmplitude(CMeasure(channel.lfMaximum - channel.lfMinimum, channel.strUnit));
        pImage->SetRelativeZValue(CMeasure(1.0, channel.strUnit).IsLength() != FALSE);
        pImage->SetXAmplitude(CMeasure(scan.lfWidth, MICROMETRE));
        pImage->SetYAmplitude(CMeasure(scan.lfHeight, MICROMETRE));
        pImage->SetXOffset(CMeasure(scan.lfXOffset, MICROMETRE));
        pImage->SetYOffset(CMeasure(scan.lfYOffset, MICROMETRE));
        CImageHeader* pHeader = pImage->GetHeader();
        pHeader->SetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_X_SCANNING_DIRECTION,
                           scan.bForward ? "Forward" : "Backward");
        pHeader->SetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_Y_SCANNING_DIRECTION,
                           scan.bUp ? "Up" : "Down");
        pHeader->SetNumber(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_X_FREQUENCY, scan.lfSpeed);
        pImage->SetComments("Converted from Nanonics files\r\n\r\n" + comment);
        pImage->SetTitle(pStream->GetStreamName());
        CString suffix;
        suffix.Format(bRetrace ? "%s (%s) - Retrace" : "%s (%s)", channel.strName.GetString(),
                      channel.strUnit.GetString());
        pImage->BuildTitle(k, suffix);
        if (!AddGraph(pImage.release(), pGraphs, pContext))
            break;
    }
    if (nImages > 1)
        pContext->SetKeepTitles(true);
    return GRAPH_READ_OK;
}
