#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/SpectroscopyImagingBuilder.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

// CITSIMG files: a 4096-byte header, the topography, then one frame of currents a bias point.
namespace
{
constexpr int HEADER_BYTES = 4096;
// The per-point tables of the header describe at most this many bias points.
constexpr int MAX_POINTS = 256;
constexpr int MAXIMA_AT = 146;
constexpr int MINIMA_AT = 658;
constexpr int BIASES_AT = 1174;
constexpr int COMMENT_AT = 54;
constexpr int COMMENT_BYTES = 80;

template <class T> T At(const unsigned char* pBytes, int offset)
{
    T value;
    std::memcpy(&value, pBytes + offset, sizeof(T));
    return value;
}

double FloatAt(const unsigned char* pBytes, int offset)
{
    return At<float>(pBytes, offset);
}

constexpr const char* READER = "ReadCitsImgFile";
} // namespace

int CGraphReader::ReadCitsImgFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    unsigned char header[HEADER_BYTES];
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(header, sizeof(header)))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    const int rows = At<std::int16_t>(header, 10);
    const int columns = At<std::int16_t>(header, 12);
    const int points = At<std::int16_t>(header, 2206);
    if (rows <= 0 || columns <= 0 || points < 0 || points > MAX_POINTS)
        return RefuseForeignFile(READER, name, "its rows, columns or bias points are out of range");
    // Every value is two bytes of the file.
    if (LONGLONG{rows} * columns * (points + 1) > (pStream->GetLength() - HEADER_BYTES) / 2)
        return RefuseForeignFile(READER, name, "its topography and frames do not fit in the file");
    const SpectroscopyImagingBuilderMaker_t pMaker = GetSpectroscopyImagingBuilderMaker();
    std::unique_ptr<CSpectroscopyImagingBuilder> pBuilder = pMaker ? pMaker(GRAPH_FILE_TYPE_CITS) : nullptr;
    if (!pBuilder)
    {
        LogImportNotAvailable("ReadCitsImgFile", pContext);
        return GRAPH_READ_IMPORT_DISABLED;
    }
    try
    {
        const CMeasure xAmplitude(FloatAt(header, 34), "\xC5");
        const CMeasure yAmplitude(FloatAt(header, 38), "\xC5");
        const CMeasure zAmplitude(FloatAt(header, 30), "\xC5");
        const CMeasure bias(FloatAt(header, 46), "mV");
        const CMeasure frequency(FloatAt(header, 50), "Hz");
        const CMeasure xCalibration(FloatAt(header, 134), "\xC5/V");
        const CMeasure zCalibration(FloatAt(header, 138), "\xC5/V");
        const CMeasure preampGain(1000.0, "mV/nA");
        const double lfSignalGain = FloatAt(header, 2198) / 1000.0;
        const CMeasure setPoint(FloatAt(header, 2202), "nA");
        pBuilder->SetMeasure("X Offset", CMeasure(At<std::int16_t>(header, 42), "\xC5"));
        pBuilder->SetMeasure("Y Offset", CMeasure(At<std::int16_t>(header, 44), "\xC5"));
        pBuilder->SetMeasure("X Amplitude", xAmplitude);
        pBuilder->SetMeasure("Y Amplitude", yAmplitude);
        pBuilder->SetMeasure("Z Gain", CMeasure(FloatAt(header, 22), ""));
        pBuilder->SetText("Version", "1.0 (August 2005)");
        pBuilder->SetMeasure("Z Amplitude", zAmplitude);
        pBuilder->SetMeasure("Topography Bias", bias);
        std::vector<double> biases(static_cast<std::size_t>(points));
        for (int p = 0; p < points; ++p)
        {
            biases[static_cast<std::size_t>(p)] = FloatAt(header, BIASES_AT + 4 * p);
            pBuilder->SetImageMaxMin(p, At<std::int16_t>(header, MAXIMA_AT + 2 * p),
                                     At<std::int16_t>(header, MINIMA_AT + 2 * p));
        }
        pBuilder->SetMeasureList("Current images bias list", biases, "V");
        pBuilder->SetMeasure("X-Frequency", frequency);
        const unsigned char* pComment = header + COMMENT_AT;
        const void* pEnd = std::memchr(pComment, '\0', COMMENT_BYTES);
        pBuilder->SetText("Comments",
                          CString(reinterpret_cast<const char*>(pComment),
                                  pEnd ? static_cast<int>(static_cast<const unsigned char*>(pEnd) - pComment)
                                       : COMMENT_BYTES));
        pBuilder->SetMeasure("X Calibration", xCalibration);
        pBuilder->SetMeasure("Z Calibration", zCalibration);
        pBuilder->SetMeasure("Preamp Gain", preampGain);
        pBuilder->SetMeasure("Signal Gain", CMeasure(lfSignalGain, ""));
        pBuilder->SetMeasure("Set Point", setPoint);
        pBuilder->SetMeasure("Current Amplitude", CMeasure(FloatAt(header, 26), "nA"));
        pBuilder->SetInteger("Number of points per IV", points);
        if (!pBuilder->SetSize(rows, columns, points))
            return RefuseForeignFile(READER, name, "no memory for its data set");

        CImageSTM topography;
        topography.SetSize(rows, columns);
        if (topography.GetRows() != rows || topography.GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its topography");
        topography.SetAcquisitionChannel("Topography");
        topography.SetAcquisitionPrimaryChannel("Topography");
        topography.SetHeadType("STM");
        topography.SetXAmplitude(xAmplitude);
        topography.SetYAmplitude(yAmplitude);
        topography.SetZAmplitude(zAmplitude);
        topography.GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                           bias);
        topography.SetXFrequency(frequency);
        topography.SetXCalibration(xCalibration);
        topography.SetZCalibration(zCalibration);
        topography.SetPreampGain(preampGain);
        topography.SetSignalGain(lfSignalGain);
        topography.SetSetPoint(setPoint);
        std::vector<std::int16_t> row(static_cast<std::size_t>(columns));
        int maximum = -32768;
        int minimum = 32767;
        for (int r = 0; r < rows; ++r)
        {
            if (!pStream->ReadExactly(row.data(), row.size() * sizeof(std::int16_t)))
                return RefuseForeignFile(READER, name, "its topography ends early");
            double* pRow = topography.m_mxData[r];
            for (int c = 0; c < columns; ++c)
            {
                const int value = row[static_cast<std::size_t>(c)];
                maximum = value > maximum ? value : maximum;
                minimum = value < minimum ? value : minimum;
                pRow[c] = value;
            }
        }
        topography.SetMaximum(maximum);
        topography.SetMinimum(minimum);
        topography.UpdateDACRange();
        // A topography no plane can be fitted to (a single row or column) stays as it was read.
        std::unique_ptr<CImageSTM> pFlat(topography.PlaneFlatten(nullptr, nullptr, nullptr));
        const CImageSTM& levelled = pFlat ? *pFlat : topography;
        pBuilder->SetTopographyImage(levelled);
        pBuilder->SetMeasure("Z Amplitude", levelled.GetZAmplitude());

        for (int p = 0; p < points; ++p)
            for (int r = 0; r < rows; ++r)
            {
                if (!pStream->ReadExactly(row.data(), row.size() * sizeof(std::int16_t)))
                    return RefuseForeignFile(READER, name, "its current frames end early");
                pBuilder->SetDataLine(r, p, row);
            }
        pBuilder->ConvertRawToUnits();
        AddGraph(pBuilder->ReleaseGraph(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its data set");
    }
}
