#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <string>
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
constexpr int HEADER_LINES = 12;
// Values are rescaled so that the largest magnitude is this.
constexpr double RESCALED_PEAK = 30000.0;
// The description follows the key's 12 characters.
constexpr int DESCRIPTION_START = 12;

constexpr const char* READER = "ReadTrenholmFile";

// The values of a data line, at most max of them, in the C locale whatever the program's. A last
// number without its blank counts too.
int ParseRow(const CString& line, std::vector<double>* pValues, int max)
{
    return ExtractNumbers(line.GetString(), line.GetLength(), pValues->data(), max);
}
} // namespace

int CGraphReader::ReadTrenholmFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    static constexpr const char* KEYS[HEADER_LINES] = {
        "Date: ", "Time:",          "File:",          "Image Date:",    "Image Time:",  "SetPoint:",
        "Bias:",  "Distance in X:", "Distance in Y:", "Number Points:", "Description:", "Display Units:",
    };
    CString lines[HEADER_LINES];
    for (int i = 0; i < HEADER_LINES; ++i)
        if (!pStream->ReadString(lines[i]) || !StartsWith(lines[i], KEYS[i]))
            return RefuseForeignFile(READER, name, "its header lines are not in their order");
    const auto Last = [&lines](int i) { return GetNumberFromString(lines[i], -1); };
    const CString unit = lines[11].Find("Angstrom") >= 0 ? "\xC5" : "nm";
    const CString description =
        lines[10].GetLength() > DESCRIPTION_START ? lines[10].Mid(DESCRIPTION_START) : "";
    try
    {
        // The data lines run to the first empty line; every line holds at least a character, so
        // their count is bounded by the file.
        std::vector<CString> data;
        CString line;
        while (pStream->ReadString(line) && !line.IsEmpty())
            data.push_back(line);
        if (data.empty() || data.size() > static_cast<std::size_t>(INT_MAX))
            return RefuseForeignFile(READER, name, "it has no data lines");
        // A column takes at least two characters: the number and its blank.
        std::vector<double> values(static_cast<std::size_t>(data[0].GetLength()) / 2 + 1);
        const int columns = ParseRow(data[0], &values, static_cast<int>(values.size()));
        if (columns == 0)
            return RefuseForeignFile(READER, name, "its first data line holds no value");
        const int rows = static_cast<int>(data.size());
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its image");
        double lfMax = -1e8;
        double lfMin = 1e8;
        for (int r = 0; r < rows; ++r)
        {
            std::fill(values.begin(), values.begin() + columns, 0.0);
            ParseRow(data[static_cast<std::size_t>(r)], &values, columns);
            for (int c = 0; c < columns; ++c)
            {
                pImage->m_mxData[r][c] = values[static_cast<std::size_t>(c)];
                lfMax = std::max(lfMax, values[static_cast<std::size_t>(c)]);
                lfMin = std::min(lfMin, values[static_cast<std::size_t>(c)]);
            }
        }
        // An image of zeros has no magnitude to scale by: it stays 0.
        const double lfPeak = std::max(std::fabs(lfMax), std::fabs(lfMin));
        const double lfScale = lfPeak > 0.0 && std::isfinite(lfPeak) ? RESCALED_PEAK / lfPeak : 0.0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                pImage->m_mxData[r][c] *= lfScale;
        pImage->UpdateLimits();
        const double lfRescaledSpan = pImage->GetMaximum() - pImage->GetMinimum();

        pImage->SetXAmplitude(CMeasure(Last(7), unit));
        pImage->SetYAmplitude(CMeasure(Last(8), unit));
        pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                        CMeasure(Last(6), "V"));
        pImage->SetSetPoint(CMeasure(Last(5), "nA"));
        pImage->SetAcquisitionChannel("Topography");
        pImage->SetAcquisitionPrimaryChannel("Topography");
        pImage->SetComments("Converted from Trenholm files" + description);
        pImage->SetHeadType("STM");
        pImage->SetZGain(1.0);
        pImage->SetXCalibration(CMeasure(1.0, "\xC5/V"));
        pImage->SetSignalGain(100.0);
        pImage->SetPreampGain(CMeasure(1.0, "mV/nA"));
        pImage->SetZAmplitude(CMeasure(lfMax - lfMin, unit));
        pImage->UpdateDACRange();
        // The span of the rescaled counts; a flat image takes 1 nm/V.
        if (lfRescaledSpan > 0.0)
            pImage->SetZCalibration(CMeasure(pImage->GetZAmplitude().GetValue("\xC5") * 65536.0 / 6.0 /
                                                 pImage->GetZGain() / lfRescaledSpan,
                                             "\xC5/V"));
        else
            pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
        AddGraph(pImage.release(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its image");
    }
}
