#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int LEADING_BYTES = 512;
constexpr LONGLONG IMAGES_AT = 16;
// The trailer's fields, from its start.
constexpr int KIND_AT = 38;
constexpr int Z_FACTOR_AT = 74;
constexpr int Z_DIVISOR_AT = 78;
constexpr int X_SIZE_AT = 82;
constexpr int Y_SIZE_AT = 84;
constexpr int Z_GAIN_AT = 90;
constexpr int NAMES_AT = 146 + 4;
constexpr int NAME_BYTES = 20;
constexpr int VALUES_AT = 746 + 4;
constexpr int VALUE_BYTES = 57;
constexpr int COMMENT_AT = 2456;
constexpr int COMMENT_BYTES = 2340;
constexpr int TRAILER_BYTES = COMMENT_AT + COMMENT_BYTES;
constexpr int NOTEBOOK_ENTRIES = 30;
constexpr int LAST_FULL_KIND = 30;
constexpr char COMMENT_LINE_BREAK = '\x81';

// The trailer as far as the file holds it; the bytes beyond stay 0.
struct SxmTrailer_t
{
    unsigned char bytes[TRAILER_BYTES] = {};
    int nRead = 0;

    template <class T> T Field(int offset) const
    {
        T value{};
        if (offset + static_cast<int>(sizeof(T)) <= nRead)
            std::memcpy(&value, bytes + offset, sizeof(T));
        return value;
    }
    CString Text(int offset, int maximum) const
    {
        if (offset >= nRead)
            return CString();
        const int available = nRead - offset < maximum ? nRead - offset : maximum;
        const char* pText = reinterpret_cast<const char*>(bytes + offset);
        const void* pEnd = std::memchr(pText, '\0', static_cast<std::size_t>(available));
        return CString(pText, pEnd ? static_cast<int>(static_cast<const char*>(pEnd) - pText) : available);
    }
};

bool HasLetterOrDigit(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (std::isalnum(static_cast<unsigned char>(text[i])))
            return true;
    return false;
}

constexpr const char* READER = "ReadInt16StackFile";
} // namespace

int CGraphReader::ReadInt16StackFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    unsigned char leading[LEADING_BYTES];
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(leading, sizeof(leading)))
        return RefuseForeignFile(READER, name, "it is shorter than 512 bytes");
    std::uint16_t words[3];
    std::memcpy(words, leading, sizeof(words));
    const int rows = words[0];
    const int columns = words[1];
    const int nImages = words[2];
    const LONGLONG llImageBytes = 2 * LONGLONG{rows} * columns;
    // The stack must lie inside the file after its header, before any image is made: a file of
    // exactly the images' length, which the detector takes, lacks the header's 16 bytes.
    if (rows <= 0 || columns <= 0 || llImageBytes * nImages > pStream->GetLength() - IMAGES_AT)
        return RefuseForeignFile(READER, name, "its images do not fit in the file");
    const LONGLONG llTrailerAt = IMAGES_AT + llImageBytes * nImages;
    SxmTrailer_t trailer;
    const LONGLONG llTrailerBytes = std::min<LONGLONG>(TRAILER_BYTES, pStream->GetLength() - llTrailerAt);
    if (llTrailerBytes > 0 && pStream->Seek(llTrailerAt, 0) == llTrailerAt &&
        pStream->ReadExactly(trailer.bytes, static_cast<std::size_t>(llTrailerBytes)))
        trailer.nRead = static_cast<int>(llTrailerBytes);
    const int iKind = trailer.Field<std::uint8_t>(KIND_AT);
    CString comment = trailer.Text(COMMENT_AT, COMMENT_BYTES);
    comment.Replace(CString(COMMENT_LINE_BREAK), "\r\n");

    std::vector<std::int16_t> row(static_cast<std::size_t>(columns));
    for (int k = 0; k < nImages; ++k)
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its images");
        const LONGLONG llImage = IMAGES_AT + k * llImageBytes;
        if (pStream->Seek(llImage, 0) != llImage)
            return RefuseForeignFile(READER, name, "an image cannot be reached");
        // Filled backwards: the first value is the last row's last column.
        for (int r = rows - 1; r >= 0; --r)
        {
            if (!pStream->ReadExactly(row.data(), row.size() * sizeof(std::int16_t)))
                return RefuseForeignFile(READER, name, "an image ends early");
            double* pRow = pImage->m_mxData[r];
            for (int c = 0; c < columns; ++c)
                pRow[columns - 1 - c] = row[static_cast<std::size_t>(c)];
        }
        pImage->UpdateLimits();
        const double lfSpan = pImage->GetMaximum() - pImage->GetMinimum();
        if (iKind == 0)
        {
            pImage->SetXAmplitude(CMeasure(1.0, "nm"));
            pImage->SetYAmplitude(CMeasure(1.0, "nm"));
            pImage->SetZAmplitude(CMeasure(1.0, "nm"));
            pImage->SetXCalibration(CMeasure(1.0, "nm/V"));
            pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
        }
        else if (iKind <= LAST_FULL_KIND)
        {
            pImage->SetXAmplitude(CMeasure(trailer.Field<std::int16_t>(X_SIZE_AT), "\xC5"));
            pImage->SetYAmplitude(CMeasure(trailer.Field<std::int16_t>(Y_SIZE_AT), "\xC5"));
            if (k == 0)
            {
                const double lfDivisor = trailer.Field<float>(Z_DIVISOR_AT);
                const double lfAmplitude = lfDivisor != 0.0
                                               ? lfSpan * trailer.Field<float>(Z_GAIN_AT) * 20.0 *
                                                     trailer.Field<float>(Z_FACTOR_AT) / (lfDivisor * 65536.0)
                                               : 0.0;
                pImage->SetZAmplitude(CMeasure(lfAmplitude, "\xC5"));
                pImage->SetZCalibration(lfSpan > 0.0
                                            ? CMeasure(lfAmplitude / (lfSpan * 9.1552734375e-05), "\xC5/V")
                                            : CMeasure(1.0, "nm/V"));
            }
            else
            {
                pImage->SetZAmplitude(CMeasure(lfSpan * 20000.0 / 65536.0, "mV"));
                pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
            }
            pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
            for (int i = 0; i < NOTEBOOK_ENTRIES; ++i)
            {
                CString key = trailer.Text(NAMES_AT + NAME_BYTES * i, NAME_BYTES);
                CString value = trailer.Text(VALUES_AT + VALUE_BYTES * i, VALUE_BYTES);
                if (!HasLetterOrDigit(value))
                    continue;
                key.Trim();
                value.Trim();
                pImage->GetHeader()->SetString("Notebook Parameters", key, value);
            }
        }
        else
        {
            pImage->SetXAmplitude(CMeasure(trailer.Field<std::int16_t>(X_SIZE_AT), "\xC5"));
            pImage->SetYAmplitude(CMeasure(trailer.Field<std::int16_t>(Y_SIZE_AT), "\xC5"));
            pImage->SetZAmplitude(CMeasure(1.0, "nm"));
            pImage->SetXCalibration(CMeasure(1.0, "nm/V"));
            pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
        }
        pImage->UpdateDACRange();
        pImage->SetXYGain(1.0);
        pImage->SetZGain(1.0);
        pImage->SetHeadType("AFM");
        pImage->SetAcquisitionChannel("Topography");
        pImage->SetAcquisitionPrimaryChannel("Topography");
        pImage->SetVersion("1.0 (April 2000)");
        pImage->SetComments("Converted from ImageSXM files\n" + (iKind != 0 ? comment : CString()));
        if (!AddGraph(pImage.release(), pGraphs, pContext))
            break;
    }
    return GRAPH_READ_OK;
}
