#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"

// NT-MDT's text export: key lines, a "Start of Data" line, then one line of tab-separated values
// an image row.
namespace
{
bool BeginsWith(const CString& line, const char* prefix)
{
    return std::strncmp(line.GetString(), prefix, std::strlen(prefix)) == 0;
}

constexpr const char* READER = "ReadNtMdtAsciiFile";

enum Axis_e
{
    AXIS_X,
    AXIS_Y,
    AXIS_DATA,
    AXIS_COUNT
};

// The key line's axis after the word, AXIS_COUNT for none of the three.
Axis_e AxisAfter(const CString& line, const char* pszWord)
{
    const std::size_t length = std::strlen(pszWord);
    const char* pRest = line.GetString() + length;
    if (std::strncmp(pRest, " X", 2) == 0)
        return AXIS_X;
    if (std::strncmp(pRest, " Y", 2) == 0)
        return AXIS_Y;
    if (std::strncmp(pRest, " Data", 5) == 0)
        return AXIS_DATA;
    return AXIS_COUNT;
}

// A count from a key line's last number: 0 unless it is a whole positive int.
long long WholeCount(double lfValue)
{
    return lfValue >= 1.0 && lfValue < 2147483648.0 ? static_cast<long long>(lfValue) : 0;
}
} // namespace

int CGraphReader::ReadNtMdtAsciiFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    double lfColumns = 0.0;
    double lfRows = 0.0;
    CString units[AXIS_COUNT];
    double scales[AXIS_COUNT] = {1.0, 1.0, 1.0};
    Axis_e lastNamed = AXIS_X;
    bool bData = false;
    CString line;
    while (!bData && pStream->ReadString(line))
    {
        if (BeginsWith(line, "NX"))
            lfColumns = GetNumberFromString(line, -1);
        else if (BeginsWith(line, "NY"))
            lfRows = GetNumberFromString(line, -1);
        else if (BeginsWith(line, "Unit"))
        {
            const Axis_e axis = AxisAfter(line, "Unit");
            const int equals = line.Find('=');
            if (axis == AXIS_COUNT || equals < 0)
                return RefuseForeignFile(READER, name, "a unit line names no axis or no unit");
            CString unit = line.Mid(equals + 1);
            unit.Trim();
            units[axis] = unit == "Angstrom" ? CString("\xC5") : unit;
            lastNamed = axis;
        }
        else if (BeginsWith(line, "Scale"))
        {
            const Axis_e axis = AxisAfter(line, "Scale");
            if (axis != AXIS_COUNT)
                lastNamed = axis;
            CString text = line;
            text.Replace(',', '.');
            scales[lastNamed] = GetNumberFromString(text, -1);
        }
        else
            bData = BeginsWith(line, "Start of Data");
    }
    if (!bData)
        return RefuseForeignFile(READER, name, "it ends before its data");
    const long long llColumns = WholeCount(lfColumns);
    const long long llRows = WholeCount(lfRows);
    // Text values: no more of them than bytes left.
    const LONGLONG llLeft = pStream->GetLength() - pStream->GetPosition();
    if (llColumns <= 0 || llRows <= 0 || llColumns * llRows > llLeft)
        return RefuseForeignFile(READER, name, "its NX and NY are missing or do not fit in its text");
    const int rows = static_cast<int>(llRows);
    const int columns = static_cast<int>(llColumns);
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");
    // Missing rows and empty fields stay 0.
    for (int r = 0; r < rows; ++r)
        std::fill(pImage->m_mxData[r], pImage->m_mxData[r] + columns, 0.0);
    for (int r = 0; r < rows && pStream->ReadString(line); ++r)
    {
        double* pRow = pImage->m_mxData[r];
        const char* p = line.GetString();
        // Runs of tabs part the fields; the first field goes to the last column.
        for (int c = columns - 1; c >= 0 && *p; --c)
        {
            const char* pEnd = std::strchr(p, '\t');
            if (!pEnd)
                pEnd = p + std::strlen(p);
            const CString field(p, static_cast<int>(pEnd - p));
            if (!field.IsEmpty())
                pRow[c] = std::trunc(StringToDouble(field)) * scales[AXIS_DATA];
            p = pEnd;
            while (*p == '\t')
                ++p;
        }
    }
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(lfColumns * scales[AXIS_X], units[AXIS_X]));
    pImage->SetYAmplitude(CMeasure(lfRows * scales[AXIS_Y], units[AXIS_Y]));
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), units[AXIS_DATA]));
    SetForeignCalibrations(pImage.get());
    pImage->UpdateDACRange();
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                    CMeasure(0.0, "V"));
    pImage->SetXFrequency(CMeasure(1.0, "Hz"));
    pImage->SetComments("Converted from NT-MDT ASCII files");
    pImage->SetHeadType("AFM");
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
