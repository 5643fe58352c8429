#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "data/ZoltImage.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/NtmdtCalibration.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

// NT-MDT MDT files: a chain of frames, each its size ahead; scanned images and MDA frames become
// images, every other frame is stepped over.
namespace
{
constexpr const char* READER = "ReadNtMdtFile";
constexpr LONGLONG LAST_FRAME_AT = 12;
constexpr LONGLONG FIRST_FRAME_AT = 33;
// Size, type and the variable part's size: the least a frame holds.
constexpr LONGLONG FRAME_HEADER_BYTES = 22;
constexpr int FRAME_SCANNED = 0;
constexpr int FRAME_MDA = 106;
// The MDA data type of the scanned frames' signed 16-bit samples.
constexpr int MDA_INT16 = -2;
// The scanned frame's fields from F + 22 to the bias at F + 80.
constexpr LONGLONG SCANNED_FIELDS_BYTES = 62;
// The MDA header's fields from P to its block sizes' end.
constexpr LONGLONG MDA_HEADER_BYTES = 68;
constexpr LONGLONG ARRAY_DESCRIPTION_BYTES = 24;
constexpr int MDA_BLOCKS = 5;
constexpr LONGLONG MAXIMUM_COUNT = 65535;

struct UnitName_t
{
    int iCode;
    const char* pszUnit;
};

constexpr UnitName_t UNIT_NAMES[] = {
    {-5, "m"},
    {-4, "cm"},
    {-3, "mm"},
    {-2, "\xB5m"},
    {-1, "nm"},
    {1, "nA"},
    {2, "V"},
    {3, ""},
    {4, "KHz"},
    {5, "Deg"},
    {6, "%"},
    {7, "Deg"},
    {8, "V"},
    {9, "s"},
    {10, "ms"},
    {11, "\xB5s"},
    {12, "ns"},
    {20, "A"},
    {21, "mA"},
    {22, "\xB5"
         "A"},
    {23, "nA"},
    {24, "pA"},
    {25, "V"},
    {26, "mV"},
    {27, "\xB5V"},
    {28, "nV"},
    {29, "pV"},
    {30, "N"},
    {31, "mN"},
    {32, "\xB5N"},
    {33, "nN"},
    {34, "pN"},
};

// Bytes of one value of an MDA data type; 0 for a code the format does not define.
int MdaValueBytes(int iDataType)
{
    switch (iDataType)
    {
    case -1:
    case 1:
        return 1;
    case -2:
    case 2:
        return 2;
    case -4:
    case 4:
    case -5892:
        return 4;
    case -8:
    case -13320:
        return 8;
    default:
        return 0;
    }
}

template <class T> T Field(const unsigned char* pBytes, int offset)
{
    T value;
    std::memcpy(&value, pBytes + offset, sizeof(T));
    return value;
}

bool ReadAt(CZoltStream* pStream, LONGLONG llAt, void* pBuffer, LONGLONG llBytes)
{
    return llAt >= 0 && llBytes <= pStream->GetLength() - llAt && pStream->Seek(llAt, 0) == llAt &&
           pStream->ReadExactly(pBuffer, static_cast<std::size_t>(llBytes));
}

// The frame being read: the file's name, the frame's index and whether it was an image frame
// that could not be read.
struct FrameRead_t
{
    const CString& name;
    int iFrame;
    bool bSkipped = false;
};

// Logs why the frame gives no image; null.
std::unique_ptr<CImageSTM> SkipFrame(FrameRead_t& frame, const char* pszWhy)
{
    LogMessage("[CGraphReader::%s] %s: frame %d is skipped: %s", READER, frame.name.GetString(), frame.iFrame,
               pszWhy);
    frame.bSkipped = true;
    return nullptr;
}

// An image of rows x columns, or null when there is no memory for it.
std::unique_ptr<CImageSTM> MakeImage(int rows, int columns)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return nullptr;
    return pImage;
}

// The image's values from llAt, each stored * scale + offset, row after row and every row right to
// left.
template <class T>
bool StoreValues(CZoltStream* pStream, LONGLONG llAt, double lfScale, double lfOffset, CImageSTM* pImage)
{
    return pStream->Seek(llAt, 0) == llAt &&
           ReadScaledRowsReversed<T>(pStream, false, lfScale, lfOffset, pImage);
}

// StoreValues for the stored type of an MDA data type code.
bool StoreMdaValues(CZoltStream* pStream, LONGLONG llAt, int iDataType, double lfScale, double lfOffset,
                    CImageSTM* pImage)
{
    switch (iDataType)
    {
    case -1:
        return StoreValues<std::int8_t>(pStream, llAt, lfScale, lfOffset, pImage);
    case 1:
        return StoreValues<std::uint8_t>(pStream, llAt, lfScale, lfOffset, pImage);
    case -2:
        return StoreValues<std::int16_t>(pStream, llAt, lfScale, lfOffset, pImage);
    case 2:
        return StoreValues<std::uint16_t>(pStream, llAt, lfScale, lfOffset, pImage);
    case -4:
        return StoreValues<std::int32_t>(pStream, llAt, lfScale, lfOffset, pImage);
    case 4:
        return StoreValues<std::uint32_t>(pStream, llAt, lfScale, lfOffset, pImage);
    case -8:
        return StoreValues<std::int64_t>(pStream, llAt, lfScale, lfOffset, pImage);
    case -5892:
        return StoreValues<float>(pStream, llAt, lfScale, lfOffset, pImage);
    default:
        return StoreValues<double>(pStream, llAt, lfScale, lfOffset, pImage);
    }
}

// rows x columns values of nBytes each and of the MDA data type from llAt; null (logged) when they
// reach beyond the file.
std::unique_ptr<CImageSTM> ReadRows(CZoltStream* pStream, FrameRead_t& frame, LONGLONG llAt, int rows,
                                    int columns, int nBytes, int iDataType, double lfScale, double lfOffset)
{
    const LONGLONG llPixels = LONGLONG{rows} * columns;
    if (llAt < 0 || llPixels * nBytes > pStream->GetLength() - llAt)
        return SkipFrame(frame, "its data reach beyond the file");
    // Values of an unknown type take no bytes: the file still bounds the image.
    if (llPixels > 2 * pStream->GetLength())
        return SkipFrame(frame, "its image is larger than the file can hold");
    auto pImage = MakeImage(rows, columns);
    if (!pImage)
        return SkipFrame(frame, "no memory for its image");
    if (nBytes == 0)
    {
        for (int r = 0; r < rows; ++r)
            std::fill(pImage->m_mxData[r], pImage->m_mxData[r] + columns, 0.0);
        pImage->UpdateLimits();
    }
    else if (!StoreMdaValues(pStream, llAt, iDataType, lfScale, lfOffset, pImage.get()))
        return SkipFrame(frame, "its data cannot be read");
    return pImage;
}

CMeasure Control(const unsigned char* pFields, int offset, const char* pszUnit)
{
    return CMeasure(Field<float>(pFields, offset), pszUnit);
}

std::unique_ptr<CImageSTM> ReadScannedFrame(CZoltStream* pStream, FrameRead_t& frame, LONGLONG llFrame,
                                            LONGLONG llVariable)
{
    unsigned char fields[SCANNED_FIELDS_BYTES];
    std::uint16_t sizes[2] = {};
    if (!ReadAt(pStream, llFrame + FRAME_HEADER_BYTES, fields, sizeof(fields)) ||
        !ReadAt(pStream, llFrame + llVariable + 24, sizes, sizeof(sizes)))
        return SkipFrame(frame, "its fields reach beyond the file");
    const int columns = sizes[0];
    const int rows = sizes[1];
    // A frame without rows holds no image; one with rows and no columns is damaged.
    if (rows == 0)
        return nullptr;
    if (columns == 0)
        return SkipFrame(frame, "it has rows but no columns");
    // The axis blocks: offset, step and unit code of X, Y and Z, 10 bytes each from F + 22.
    const CString xUnit = CGraphReader::GetNtMdtUnitName(Field<std::int16_t>(fields, 8));
    const CString yUnit = CGraphReader::GetNtMdtUnitName(Field<std::int16_t>(fields, 18));
    const CString zUnit = CGraphReader::GetNtMdtUnitName(Field<std::int16_t>(fields, 28));
    const double lfZStep = Field<float>(fields, 24);
    auto pImage =
        ReadRows(pStream, frame, llFrame + llVariable + 30, rows, columns, 2, MDA_INT16, lfZStep, 0.0);
    if (!pImage)
        return nullptr;
    pImage->SetXOffset(Control(fields, 0, xUnit));
    pImage->SetYOffset(Control(fields, 10, yUnit));
    pImage->SetZOffset(Control(fields, 20, zUnit));
    pImage->SetXAmplitude(CMeasure(double{Field<float>(fields, 4)} * columns, xUnit));
    pImage->SetYAmplitude(CMeasure(double{Field<float>(fields, 14)} * rows, yUnit));
    pImage->SetSetPoint(Control(fields, 54, "nA"));
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                    Control(fields, 58, "V"));
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), zUnit));
    return pImage;
}

// A count of an MDA axis: the index range of its record, within the format's 16-bit counts.
int AxisCount(const NtmdtCalibration_t& record)
{
    const LONGLONG llCount = record.GetPointCount();
    return llCount >= 1 && llCount <= MAXIMUM_COUNT ? static_cast<int>(llCount) : 0;
}

std::unique_ptr<CImageSTM> ReadMdaFrame(CZoltStream* pStream, FrameRead_t& frame, LONGLONG llFrame)
{
    const LONGLONG llP = llFrame + FRAME_HEADER_BYTES;
    unsigned char header[MDA_HEADER_BYTES];
    if (!ReadAt(pStream, llP, header, sizeof(header)))
        return SkipFrame(frame, "its MDA header reaches beyond the file");
    // Every part between the header and the array description moves forward.
    LONGLONG llD = llP + 4 + Field<std::int32_t>(header, 0);
    bool bForward = Field<std::int32_t>(header, 0) >= 0;
    for (int i = 0; i < MDA_BLOCKS; ++i)
    {
        const LONGLONG llBlock = Field<std::int32_t>(header, 44 + 4 * i);
        bForward = bForward && llBlock >= 0;
        llD += llBlock;
    }
    unsigned char description[ARRAY_DESCRIPTION_BYTES];
    if (!bForward || !ReadAt(pStream, llD, description, sizeof(description)))
        return SkipFrame(frame, "its array description lies outside the file");
    const LONGLONG llDescription = Field<std::int32_t>(description, 0);
    const LONGLONG llDimensions = Field<std::int32_t>(description, 16);
    const LONGLONG llMeasurands = Field<std::int32_t>(description, 20);
    if (llDescription < 0)
        return SkipFrame(frame, "its array description has a negative size");
    // The image needs X and Y among the dimensions and Z among the measurands.
    if (llDimensions < 2 || llMeasurands < 1)
        return SkipFrame(frame, "it has not two dimensions and a measurand");
    NtmdtCalibration_t x;
    NtmdtCalibration_t y;
    NtmdtCalibration_t z;
    LONGLONG llRecord = llD + 4 + llDescription;
    // Each record lies in the file and moves the walk by at least its fixed fields.
    for (LONGLONG i = 0; i < llDimensions + llMeasurands; ++i)
    {
        NtmdtCalibration_t record;
        if (pStream->Seek(llRecord, 0) != llRecord || !ReadMDACalibration(pStream, &record))
            return SkipFrame(frame, "a calibration record cannot be read");
        if (i == 0)
            x = record;
        else if (i == 1)
            y = record;
        else if (i == llDimensions)
            z = record;
        llRecord += record.m_iTotalLength;
    }
    const int columns = AxisCount(x);
    const int rows = AxisCount(y);
    if (columns == 0 || rows == 0)
        return SkipFrame(frame, "its columns or rows are outside 1 to 65535");
    const int nBytes = MdaValueBytes(z.m_iDataType);
    if (nBytes == 0)
        LogMessage("[CGraphReader::%s] %s: frame %d has values of an unknown type %d: its image stays 0",
                   READER, frame.name.GetString(), frame.iFrame, z.m_iDataType);
    auto pImage = ReadRows(pStream, frame, llRecord, rows, columns, nBytes, z.m_iDataType,
                           static_cast<float>(z.m_lfScale), z.m_lfOffset);
    if (!pImage)
        return nullptr;
    pImage->SetXOffset(CMeasure(x.m_lfOffset, x.m_strUnit));
    pImage->SetYOffset(CMeasure(y.m_lfOffset, y.m_strUnit));
    pImage->SetXAmplitude(CMeasure((columns - 1) * x.m_lfScale, x.m_strUnit));
    pImage->SetYAmplitude(CMeasure((rows - 1) * y.m_lfScale, y.m_strUnit));
    pImage->SetSetPoint(CMeasure(0.0, "nA"));
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                    CMeasure(0.0, "V"));
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), z.m_strUnit));
    return pImage;
}

void FinishImage(CImageSTM* pImage)
{
    SetForeignCalibrations(pImage);
    pImage->UpdateDACRange();
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from NT-MDT files");
    pImage->SetHeadType("AFM");
    pImage->SetAcquisitionChannel("Topography");
    pImage->SetAcquisitionPrimaryChannel("Topography");
}
} // namespace

CString CGraphReader::GetNtMdtUnitName(int iCode)
{
    for (const UnitName_t& unit : UNIT_NAMES)
    {
        if (unit.iCode == iCode)
            return unit.pszUnit;
    }
    return "\xC5";
}

int CGraphReader::ReadNtMdtFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    std::int16_t lastFrame = 0;
    if (!ReadAt(pStream, LAST_FRAME_AT, &lastFrame, sizeof(lastFrame)))
        return RefuseForeignFile(READER, name, "it ends before its frame count");
    int nImages = 0;
    int nSkipped = 0;
    LONGLONG llFrame = FIRST_FRAME_AT;
    for (int i = 0; i <= lastFrame; ++i)
    {
        unsigned char header[FRAME_HEADER_BYTES];
        if (!ReadAt(pStream, llFrame, header, sizeof(header)))
            break;
        const LONGLONG llSize = Field<std::int32_t>(header, 0);
        // Each frame lies in the file and moves the walk forward.
        if (llSize < FRAME_HEADER_BYTES || llSize > pStream->GetLength() - llFrame)
        {
            LogMessage("[CGraphReader::%s] %s: frame %d of %lld bytes ends the frames", READER,
                       name.GetString(), i, static_cast<long long>(llSize));
            break;
        }
        const int iType = Field<std::int16_t>(header, 4);
        FrameRead_t frame{name, i};
        std::unique_ptr<CImageSTM> pImage;
        if (iType == FRAME_SCANNED)
            pImage = ReadScannedFrame(pStream, frame, llFrame, Field<std::uint16_t>(header, 20));
        else if (iType == FRAME_MDA)
            pImage = ReadMdaFrame(pStream, frame, llFrame);
        if (frame.bSkipped)
            ++nSkipped;
        if (pImage)
        {
            FinishImage(pImage.get());
            ++nImages;
            if (!AddGraph(pImage.release(), pGraphs, pContext))
                return GRAPH_READ_OK;
        }
        llFrame += llSize;
    }
    // The detector counts other frames too; the read is partial only for image frames skipped.
    pContext->SetGraphCount(nImages + nSkipped);
    if (nImages == 0)
        return RefuseForeignFile(READER, name, "no frame holds an image");
    return GRAPH_READ_OK;
}
