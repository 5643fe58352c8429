#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr const char* MICROMETRE = "\xB5m";
constexpr const char* ANGSTROM = "\xC5";

// What the parameter file says; the n-th name, caption and scale belong together.
struct AnfatecParameters_t
{
    CMeasure xRange;
    CMeasure yRange;
    double lfColumns = 0.0;
    double lfRows = 0.0;
    CMeasure bias;
    CString strHeadType;
    std::vector<CString> arrFileNames;
    std::vector<CString> arrCaptions;
    std::vector<CMeasure> arrScales;
};

bool HasKey(const CString& line, const char* key)
{
    return std::strncmp(line.GetString(), key, std::strlen(key)) == 0;
}

// The text two characters after the line's first colon.
CString TextValue(const CString& line)
{
    const int colon = line.Find(':');
    return colon < 0 ? CString() : line.Mid(colon + 2);
}

// The unit if it is one of the kept ones, else the fallback.
CString KeptUnit(const CString& text, std::initializer_list<const char*> kept, const char* pFallback)
{
    for (const char* unit : kept)
        if (text == unit)
            return unit;
    return pFallback;
}

// False, with the reason, when a scale unit comes before any scale.
bool ReadParameters(CZoltStream* pStream, AnfatecParameters_t* pParameters, const char** ppWhy)
{
    CString line;
    while (pStream->ReadString(line))
    {
        if (HasKey(line, "XScanRange :"))
            pParameters->xRange.SetValue(StringToDouble(line));
        else if (HasKey(line, "XPhysUnit  :"))
            pParameters->xRange.SetUnit(KeptUnit(TextValue(line), {MICROMETRE, "nm", ANGSTROM}, MICROMETRE));
        else if (HasKey(line, "YScanRange :"))
            pParameters->yRange.SetValue(StringToDouble(line));
        else if (HasKey(line, "YPhysUnit  :"))
            pParameters->yRange.SetUnit(KeptUnit(TextValue(line), {MICROMETRE, "nm", ANGSTROM}, MICROMETRE));
        else if (HasKey(line, "xPixel     :"))
            pParameters->lfColumns = StringToDouble(line);
        else if (HasKey(line, "yPixel     :"))
            pParameters->lfRows = StringToDouble(line);
        else if (HasKey(line, "Bias             :"))
            pParameters->bias.SetValue(StringToDouble(line));
        else if (HasKey(line, "BiasPhysUnit     :"))
            pParameters->bias.SetUnit(KeptUnit(TextValue(line), {"mV", "V"}, "mV"));
        else if (HasKey(line, "FeedBackModus    :"))
            pParameters->strHeadType = TextValue(line);
        else if (HasKey(line, "FileName :"))
            pParameters->arrFileNames.push_back(TextValue(line));
        else if (HasKey(line, "Caption  :"))
            pParameters->arrCaptions.push_back(TextValue(line));
        else if (HasKey(line, "Scale    :"))
            pParameters->arrScales.emplace_back(StringToDouble(line), "a.u.");
        else if (HasKey(line, "PhysUnit :"))
        {
            if (pParameters->arrScales.empty())
                return *ppWhy = "a scale unit comes before any scale", false;
            const CString unit = TextValue(line);
            pParameters->arrScales.back().SetUnit(
                unit == "1" ? CString("nA") : KeptUnit(unit, {MICROMETRE, ANGSTROM, "nm"}, MICROMETRE));
        }
    }
    return true;
}

bool IsPlainName(const CString& name)
{
    return !name.IsEmpty() && name.Find('/') < 0 && name.Find('\\') < 0 && name.Find("..") < 0;
}

long long WholeCount(double lfValue)
{
    return lfValue >= 1.0 && lfValue < 2147483648.0 ? static_cast<long long>(lfValue) : 0;
}

constexpr const char* READER = "ReadAnfatecFile";
} // namespace

int CGraphReader::ReadAnfatecFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    AnfatecParameters_t parameters;
    const char* pszWhy = "";
    if (!ReadParameters(pStream, &parameters, &pszWhy))
        return RefuseForeignFile(READER, name, pszWhy);
    const long long llColumns = WholeCount(parameters.lfColumns);
    const long long llRows = WholeCount(parameters.lfRows);
    if (llColumns <= 0 || llRows <= 0)
        return RefuseForeignFile(READER, name, "it states no image size");
    const int rows = static_cast<int>(llRows);
    const int columns = static_cast<int>(llColumns);
    // Data files are looked for in the parameter file's folder only.
    const CString folder = GetFolderOfPath(name);
    for (std::size_t n = 0; n < parameters.arrFileNames.size(); ++n)
    {
        const CString& fileName = parameters.arrFileNames[n];
        if (!IsPlainName(fileName))
        {
            LogMessage("[CGraphReader::ReadAnfatecFile] %s: the data file \"%s\" is skipped: it names a file "
                       "outside the parameter file's folder",
                       name.GetString(), fileName.GetString());
            continue;
        }
        CZoltStream data;
        if (n >= parameters.arrScales.size() || !data.Open(folder + fileName) ||
            llRows * llColumns > data.GetLength() / 4)
        {
            LogMessage(
                "[CGraphReader::ReadAnfatecFile] %s: the data file %s is skipped: it is missing, has no "
                "scale or is shorter than its image",
                name.GetString(), fileName.GetString());
            continue;
        }
        if (n >= parameters.arrCaptions.size())
            return RefuseForeignFile(READER, name, "a data file has no caption");
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its images");
        // A row of the file, once the file is known to hold the image.
        std::vector<std::int32_t> values(static_cast<std::size_t>(columns));
        const CMeasure& scale = parameters.arrScales[n];
        const double lfScale = scale.GetValue("");
        bool bWhole = true;
        // The first value is the last row's last column: the image stands turned by 180 degrees.
        for (int r = rows - 1; r >= 0 && bWhole; --r)
        {
            bWhole = data.ReadExactly(values.data(), values.size() * sizeof(std::int32_t));
            double* pRow = pImage->m_mxData[r];
            for (int c = 0; c < columns && bWhole; ++c)
                pRow[columns - 1 - c] = values[static_cast<std::size_t>(c)] * lfScale;
        }
        if (!bWhole)
        {
            LogMessage("[CGraphReader::ReadAnfatecFile] %s: the data file %s is skipped: it ends early",
                       name.GetString(), fileName.GetString());
            continue;
        }
        pImage->UpdateLimits();
        pImage->SetHeadType(parameters.strHeadType);
        pImage->SetXAmplitude(parameters.xRange);
        pImage->SetYAmplitude(parameters.yRange);
        pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), scale.GetUnit()));
        pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                        parameters.bias);
        SetForeignCalibrations(pImage.get());
        pImage->UpdateDACRange();
        pImage->SetAcquisitionChannel(parameters.arrCaptions[n]);
        pImage->SetAcquisitionPrimaryChannel(parameters.arrCaptions[n]);
        pImage->SetVersion("1.0 (April 2000)");
        pImage->SetComments("Converted from Anfatec files");
        if (!AddGraph(pImage.release(), pGraphs, pContext))
            break;
    }
    return GRAPH_READ_OK;
}
