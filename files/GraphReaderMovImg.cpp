#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/FixedHeaderFields.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/ZoltStream.h"

using namespace fixed_header_fields;

// MOV_IMG movies: the 512-byte header of the STM_IMG family, then frames of 16-bit samples that
// stay in the file and are loaded by the movie one at a time.
namespace
{
constexpr int MAXIMUM_AT = 20;
constexpr int MINIMUM_AT = 22;
constexpr int Z_AMPLITUDE_AT = 156;
constexpr int SIGNAL_GAIN_AT = 268;
constexpr int FRAMES_AT = 324;
constexpr int DIRECTION_AT = 328;
constexpr int CONTINUOUS_AT = 330;
constexpr int TOTAL_TIME_AT = 332;
constexpr int START_DATE_AT = 336;
constexpr int START_DATE_BYTES = 12;
constexpr int START_TIME_AT = 348;
constexpr int START_TIME_BYTES = 14;

constexpr const char* READER = "ReadMovImgFile";

// Day, month and year, then hours, minutes, seconds and hundredths; 1 where a part is missing.
CDateTime StartTime(const unsigned char* pHeader)
{
    int day = 1;
    int month = 1;
    int year = 1900;
    std::sscanf(Text(pHeader, START_DATE_AT, START_DATE_BYTES).GetString(), "%d-%d-%d", &day, &month, &year);
    int hour = 1;
    int minute = 1;
    int second = 1;
    int hundredths = 1;
    std::sscanf(Text(pHeader, START_TIME_AT, START_TIME_BYTES).GetString(), "%d:%d:%d.%d", &hour, &minute,
                &second, &hundredths);
    CDateTime start;
    start.SetYear(year <= 1970 ? 1971 : year);
    start.SetMonth(month);
    start.SetDay(day);
    start.SetHour(hour);
    start.SetMinute(minute);
    start.SetSecond(second);
    start.SetMilliseconds(hundredths * 10);
    return start;
}

} // namespace

int CGraphReader::ReadMovImgFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    unsigned char header[HEADER_BYTES];
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(header, sizeof(header)))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    const int rows = Field<std::int16_t>(header, STM_IMG_LAYOUT.iRowsAt);
    const int columns = Field<std::int16_t>(header, STM_IMG_LAYOUT.iColumnsAt);
    const int frames = Field<std::int16_t>(header, FRAMES_AT);
    if (rows <= 0 || columns <= 0 || frames <= 0)
        return RefuseForeignFile(READER, name, "its rows, columns or frames are not positive");
    // Only the whole frames after the header count.
    const LONGLONG llFrameBytes = 2 * LONGLONG{rows} * columns;
    const LONGLONG llWhole = (pStream->GetLength() - HEADER_BYTES) / llFrameBytes;
    if (llWhole <= 0)
        return RefuseForeignFile(READER, name, "it holds no whole frame");
    try
    {
        auto pMovie = std::make_unique<CImageMovie>();
        SetSharedFields(pMovie.get(), header, STM_IMG_LAYOUT);
        const int maximum = Field<std::int16_t>(header, MAXIMUM_AT);
        const int minimum = Field<std::int16_t>(header, MINIMUM_AT);
        pMovie->SetMaximum(maximum);
        pMovie->SetMinimum(minimum);
        pMovie->SetPreampGain(CMeasure(1000.0, "mV/nA"));
        pMovie->SetSignalGain(Field<float>(header, SIGNAL_GAIN_AT) / 1000.0);
        if (pMovie->IsTopography())
            pMovie->SetZAmplitude(CMeasure(Field<float>(header, Z_AMPLITUDE_AT), "\xC5"));
        else
            pMovie->SetZAmplitude(
                SignalZAmplitude(pMovie->GetZUnit(), static_cast<double>(maximum) - minimum,
                                 pMovie->GetSignalGain() * (pMovie->GetHeadType() == "STM" ? 1000.0 : 1.0)));
        pMovie->SetFrameSize(columns, rows);
        const int direction = Field<std::int16_t>(header, DIRECTION_AT);
        pMovie->SetDirection(direction == 0 ? "Down" : (direction == 1 ? "Up" : "Down and Up"));
        pMovie->SetContinuousScan(Field<std::int16_t>(header, CONTINUOUS_AT) == 0);
        pMovie->SetTotalTime(CMeasure(Field<std::int32_t>(header, TOTAL_TIME_AT) / 100.0, "s"));
        pMovie->SetAcquisitionStartTime(StartTime(header));
        // The frames the file holds whole, of those the header states.
        pMovie->SetNumberOfFrames(frames);
        if (llWhole < frames)
        {
            LogMessage("[CGraphReader::ReadMovImgFile] %s holds %lld whole frames of the %d stated",
                       name.GetString(), static_cast<long long>(llWhole), frames);
            pMovie->SetNumberOfFrames(static_cast<int>(llWhole));
        }
        if (pMovie->GetHeader()->GetString(CZoltImage::SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, "String",
                                           true) != IMAGE_DATA_TYPE_DOUBLE)
            pMovie->AddDACScaleFilter(false, 0.0);
        pMovie->SetFramesOffset(HEADER_BYTES);
        pMovie->SetCurrentFrame(0, TRUE);
        if (!pMovie->OpenFileStream(name))
            LogMessage("[CGraphReader::ReadMovImgFile] %s cannot be opened again: its movie holds no frames",
                       name.GetString());
        // The movie is titled after its file and the size of its current frame.
        if (const std::unique_ptr<CImageSTM> pFrame = pMovie->GetCurrentFrameImage())
        {
            pFrame->SetTitle(pContext->m_strFileName + " ()");
            pFrame->BuildTitle(-1, CString());
            pMovie->SetTitle(pFrame->GetTitle());
            pContext->SetKeepTitles(true);
        }
        pMovie->GetFramesTimes().ReadFromHeader();
        AddGraph(pMovie.release(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its movie");
    }
}
