#include "formats/xmlscan/XmlScanImageReader.h"

#include <cstdint>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "files/GraphReaderContext.h"
#include "formats/xmlscan/XmlScanValues.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/Units.h"

std::unique_ptr<CScanXmlParser> CXmlScanImageReader::Make()
{
    return std::make_unique<CXmlScanImageReader>();
}

int CountXmlScanChannels(const CXmlNode& contents)
{
    int nChannels = 0;
    for (const CXmlNode& direction : GetXmlScanDirections(contents))
        nChannels += static_cast<int>(GetXmlScanChannels(direction).size());
    return nChannels;
}

int CXmlScanImageReader::CountScanXmlGraphs(const CXmlDocument& document)
{
    const CXmlNode contents = GetXmlScanContents(document);
    if (contents.IsNull() || contents.Select("./area").empty() || !contents.Select("./axis").empty())
        return 0;
    return CountXmlScanChannels(contents);
}

CString CXmlScanImageReader::GetScanXmlDirectionName(const CXmlNode& direction)
{
    return GetXmlNodeName(direction);
}

CGraph* CXmlScanImageReader::BuildScanXmlGraph(const CXmlDocument& document, const CXmlNode& channel,
                                               const CString& direction, CGraphReaderContext* pContext)
{
    const CXmlNode contents = GetXmlScanContents(document);
    const int iFast = GetXmlNodeInt(contents, "./size/contents/fast_axis/v");
    const int iSlow = GetXmlNodeInt(contents, "./size/contents/slow_axis/v");
    std::vector<BYTE> bytes;
    if (contents.IsNull() || iFast <= 0 || !DecodeXmlScanData(channel, &bytes))
    {
        LogMessage("[CXmlScanImageReader::BuildScanXmlGraph] No image of %d points a line in channel %s",
                   iFast, GetXmlNodeName(channel).GetString());
        return nullptr;
    }
    // The decoded bytes decide the lines, however many the size announces.
    const auto rows = static_cast<int>(bytes.size() / 4 / static_cast<std::size_t>(iFast));
    if (rows == 0)
    {
        LogMessage("[CXmlScanImageReader::BuildScanXmlGraph] Channel %s holds no whole line",
                   GetXmlNodeName(channel).GetString());
        return nullptr;
    }
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(rows, iFast);
    if (pImage->GetRows() != rows || pImage->GetColumns() != iFast)
        return nullptr;
    for (int r = 0; r < rows; ++r)
        for (int j = 0; j < iFast; ++j)
            pImage->m_mxData[r][iFast - 1 - j] =
                XmlScanFloatAt(bytes, static_cast<std::size_t>(r) * static_cast<std::size_t>(iFast) + j);

    const double lfScale = GetXmlNodeDouble(contents, "./area/contents/display_scale/v");
    const CString strDisplayUnit = GetXmlNodeText(contents, "./area/contents/display_unit/v");
    // The rotation is a real number of radians.
    const double lfRadToDeg = ConvertUnitFactor("Rad", "Deg");
    const double lfAngle =
        GetXmlNodeDouble(contents, "./area/contents/phi/v") * (lfRadToDeg == -1.0 ? 1.0 : lfRadToDeg);
    const double lfSizeSlow = GetXmlNodeDouble(contents, "./area/contents/size/contents/slow_axis/v");
    pImage->SetAngle(lfAngle);
    pImage->SetXAmplitude(CMeasure(
        GetXmlNodeDouble(contents, "./area/contents/size/contents/fast_axis/v") * lfScale, strDisplayUnit));
    pImage->SetYAmplitude(
        CMeasure(iSlow > 0 ? lfSizeSlow * lfScale * rows / iSlow : lfSizeSlow * lfScale, strDisplayUnit));
    pImage->SetXOffset(CMeasure(GetXmlNodeDouble(contents, "./area/contents/center/contents/x/v") * lfScale,
                                strDisplayUnit));
    pImage->SetYOffset(CMeasure(GetXmlNodeDouble(contents, "./area/contents/center/contents/y/v") * lfScale,
                                strDisplayUnit));
    pImage->SetComments(GetXmlNodeText(contents, "./size/contents/comment/v"));
    pImage->UpdateZAmplitude();
    pImage->SetZAmplitude(
        CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), GetXmlNodeText(channel, "./unit/v")));

    const CString strFile = pContext ? pContext->m_strFileName : CString();
    pImage->SetSourceName(strFile);
    pImage->SetTitle(strFile);
    CString strSuffix;
    strSuffix.Format("%s - %s", GetXmlNodeName(channel).GetString(), direction.GetString());
    pImage->BuildTitle(-1, strSuffix);
    return pImage.release();
}
