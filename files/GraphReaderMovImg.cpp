#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "files/FixedHeaderFields.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"

using namespace fixed_header_fields;

// MOV_IMG movies: the 512-byte header of the STM_IMG family, then frames of 16-bit samples that
// stay in the file and are loaded by the movie one at a time.
namespace
{
constexpr int HEADER_BYTES = 512;
constexpr int ROWS_AT = 10;
constexpr int COLUMNS_AT = 12;
constexpr int CHANNEL_AT = 14;
constexpr int X_OFFSET_AT = 16;
constexpr int Y_OFFSET_AT = 18;
constexpr int MAXIMUM_AT = 20;
constexpr int MINIMUM_AT = 22;
constexpr int HEAD_FLAG_AT = 26;
constexpr int Z_GAIN_AT = 36;
constexpr int FORCE_CONSTANT_AT = 48;
constexpr int Z_AMPLITUDE_AT = 156;
constexpr int X_AMPLITUDE_AT = 160;
constexpr int Y_AMPLITUDE_AT = 164;
constexpr int BIAS_AT = 168;
constexpr int FREQUENCY_AT = 172;
constexpr int COMMENT_AT = 176;
constexpr int COMMENT_BYTES = 80;
constexpr int X_CALIBRATION_AT = 256;
constexpr int Z_CALIBRATION_AT = 260;
constexpr int SIGNAL_GAIN_AT = 268;
constexpr int SET_POINT_AT = 272;
constexpr int FRAMES_AT = 324;
constexpr int DIRECTION_AT = 328;
constexpr int CONTINUOUS_AT = 330;
constexpr int TOTAL_TIME_AT = 332;
constexpr int START_DATE_AT = 336;
constexpr int START_DATE_BYTES = 12;
constexpr int START_TIME_AT = 348;
constexpr int START_TIME_BYTES = 14;

int Refuse(const CString& name, const char* pszWhy)
{
    LogMessage("[CGraphReader::ReadMovImgFile] %s is refused: %s", name.GetString(), pszWhy);
    return GRAPH_READ_UNREADABLE;
}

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

bool IsForceHead(const CString& head)
{
    return head == "AFM" || head == "SNOM" || head == "Interferometer" || head == "MFM";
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
        return Refuse(name, "it is shorter than its header");
    const int rows = Field<std::int16_t>(header, ROWS_AT);
    const int columns = Field<std::int16_t>(header, COLUMNS_AT);
    const int frames = Field<std::int16_t>(header, FRAMES_AT);
    if (rows <= 0 || columns <= 0 || frames <= 0)
        return Refuse(name, "its rows, columns or frames are not positive");
    // Only the whole frames after the header count.
    const LONGLONG llFrameBytes = 2 * LONGLONG{rows} * columns;
    const LONGLONG llWhole = (pStream->GetLength() - HEADER_BYTES) / llFrameBytes;
    if (llWhole <= 0)
        return Refuse(name, "it holds no whole frame");
    try
    {
        auto pMovie = std::make_unique<CImageMovie>();
        const char* pChannel = ChannelName(Field<std::int16_t>(header, CHANNEL_AT));
        pMovie->SetAcquisitionChannel(pChannel);
        pMovie->SetAcquisitionPrimaryChannel(pChannel);
        pMovie->SetXOffset(CMeasure(Field<std::int16_t>(header, X_OFFSET_AT), "\xC5"));
        pMovie->SetYOffset(CMeasure(Field<std::int16_t>(header, Y_OFFSET_AT), "\xC5"));
        const int maximum = Field<std::int16_t>(header, MAXIMUM_AT);
        const int minimum = Field<std::int16_t>(header, MINIMUM_AT);
        pMovie->SetMaximum(maximum);
        pMovie->SetMinimum(minimum);
        const CString head = Field<std::int16_t>(header, HEAD_FLAG_AT) == 0 ? "STM" : "AFM";
        pMovie->SetHeadType(head);
        pMovie->SetXAmplitude(CMeasure(Field<float>(header, X_AMPLITUDE_AT), "\xC5"));
        pMovie->SetYAmplitude(CMeasure(Field<float>(header, Y_AMPLITUDE_AT), "\xC5"));
        pMovie->SetZGain(Field<float>(header, Z_GAIN_AT));
        if (IsForceHead(head))
            pMovie->SetForceConstant(CMeasure(Field<float>(header, FORCE_CONSTANT_AT), "N/m"));
        pMovie->SetVersion("1.0 (April 2000)");
        pMovie->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                        CMeasure(Field<float>(header, BIAS_AT), "mV"));
        pMovie->SetXFrequency(CMeasure(Field<float>(header, FREQUENCY_AT), "Hz"));
        pMovie->SetComments(Text(header, COMMENT_AT, COMMENT_BYTES));
        pMovie->SetXCalibration(CMeasure(Field<float>(header, X_CALIBRATION_AT), "\xC5/V"));
        pMovie->SetZCalibration(CMeasure(Field<float>(header, Z_CALIBRATION_AT), "\xC5/V"));
        pMovie->SetPreampGain(CMeasure(1000.0, "mV/nA"));
        pMovie->SetSignalGain(Field<float>(header, SIGNAL_GAIN_AT) / 1000.0);
        const double lfSpan = static_cast<double>(maximum) - minimum;
        if (pMovie->IsTopography())
            pMovie->SetZAmplitude(CMeasure(Field<float>(header, Z_AMPLITUDE_AT), "\xC5"));
        else if (ConvertUnitFactor(pMovie->GetZUnit(), "nA") != -1.0)
        {
            double lfGain = pMovie->GetSignalGain();
            if (head == "STM")
                lfGain *= 1000.0;
            pMovie->SetZAmplitude(
                CMeasure(lfSpan * 1000.0 / (lfGain != 0.0 ? lfGain : 1.0) * 3.0 / 32768.0, "nA"));
        }
        else
            pMovie->SetZAmplitude(CMeasure(lfSpan * 3.0 / 32768.0, "V"));
        pMovie->SetSetPoint(CMeasure(Field<float>(header, SET_POINT_AT), IsForceHead(head) ? "V" : "nA"));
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
        pMovie->GetFramesTimes().ReadFromHeader();
        AddGraph(pMovie.release(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return Refuse(name, "no memory for its movie");
    }
}
