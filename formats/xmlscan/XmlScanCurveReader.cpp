#include "formats/xmlscan/XmlScanCurveReader.h"

#include <new>
#include <vector>

#include "data/Curve.h"
#include "files/GraphReaderContext.h"
#include "files/ScanXmlParser.h"
#include "formats/ForeignReading.h"
#include "formats/xmlscan/XmlScanImageReader.h"
#include "formats/xmlscan/XmlScanValues.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"

namespace
{
bool HasOneOrTwoAxes(const CXmlNode& contents)
{
    const std::size_t nAxes = contents.Select("./axis[1]/vector[1]/*").size();
    return nAxes == 1 || nAxes == 2;
}
} // namespace

std::unique_ptr<CChannelXmlParser> CXmlScanCurveReader::Make()
{
    return std::make_unique<CXmlScanCurveReader>();
}

int CXmlScanCurveReader::CountChannelXmlGraphs(const CXmlDocument& document)
{
    const CXmlNode contents = GetXmlScanContents(document);
    return contents.IsNull() || !HasOneOrTwoAxes(contents) ? 0 : CountXmlScanChannels(contents);
}

CString CXmlScanCurveReader::GetChannelXmlItemName(const CXmlNode& item)
{
    return GetXmlNodeName(item);
}

CGraph* CXmlScanCurveReader::BuildChannelXmlGraph(const CXmlDocument& document, const CXmlNode& channel,
                                                  const CString& item, CGraphReaderContext* pContext)
{
    const CXmlNode contents = GetXmlScanContents(document);
    if (contents.IsNull() || !HasOneOrTwoAxes(contents))
        return nullptr;
    const int iFast = GetXmlNodeInt(contents, "./size/contents/fast_axis/v");
    const int iSlow = GetXmlNodeInt(contents, "./size/contents/slow_axis/v");
    const CString strChannel = GetXmlNodeName(channel);
    std::vector<BYTE> bytes;
    // Every line of every curve within the decoded values.
    if (iFast <= 0 || iSlow <= 0 || !DecodeXmlScanData(channel, &bytes) ||
        !FitsInBytes(iFast, iSlow, 1, 4, static_cast<LONGLONG>(bytes.size())))
    {
        LogMessage(
            "[CXmlScanCurveReader::BuildChannelXmlGraph] Channel %s does not hold %d curves of %d points",
            strChannel.GetString(), iSlow, iFast);
        return nullptr;
    }
    auto pCurve = std::unique_ptr<CCurve>(new (std::nothrow) CCurve("", "", 0));
    if (!pCurve || !pCurve->SetSize(iSlow, iFast, true))
        return nullptr;
    // Every line runs along the first axis.
    const double lfAxisScale = GetXmlNodeDouble(contents, "./axis/vector/contents/display_scale/v");
    const double lfStart = GetXmlNodeDouble(contents, "./axis/vector/contents/start/vector/v");
    const double lfStop = GetXmlNodeDouble(contents, "./axis/vector/contents/stop/vector/v");
    const double lfStep = (lfStop - lfStart) / iFast * lfAxisScale;
    const double lfXStart = lfAxisScale * lfStart;
    const double lfChannelScale = GetXmlNodeDouble(channel, "./display_scale/v");
    for (int l = 0; l < iSlow; ++l)
        for (int i = 0; i < iFast; ++i)
            pCurve->SetPoint(
                l, i, i * lfStep + lfXStart,
                XmlScanFloatAt(bytes, static_cast<std::size_t>(l) * static_cast<std::size_t>(iFast) + i) *
                    lfChannelScale);
    pCurve->UpdateLimits(false);
    pCurve->SetXAxisText(
        CFormattedString(GetXmlNodeText(contents, "./axis/vector/contents/name/v") + "[#x]", true));
    pCurve->SetXUnit(GetXmlNodeText(contents, "./axis/vector/contents/display_unit/v"));
    pCurve->SetYAxisText(CFormattedString(strChannel + "[#y]", true));
    pCurve->SetYUnit(GetXmlNodeText(channel, "./display_unit/v"));
    pCurve->SetComments(GetXmlNodeText(contents, "./size/contents/comment/v"));
    CString strTitle;
    strTitle.Format("%s [%s - %s]", pContext ? pContext->m_strFileName.GetString() : "",
                    strChannel.GetString(), item.GetString());
    pCurve->SetTitle(strTitle);
    return pCurve.release();
}
