#include "data/CurveAcquisitionHeader.h"

#include "data/Curve.h"
#include "foundation/ImageHeader.h"
#include "foundation/NumberTexts.h"

namespace
{
constexpr const char* SECTION_LIMIT = "Limit Settings";

using Args_t = CurveAcquisitionHeader_t;

// One key of the acquisition header: where it goes and how its value is written; a writer that
// finds nothing to write leaves the key as the header held it.
struct HeaderKey_t
{
    const char* pszSection;
    const char* pszKey;
    void (*pfnWrite)(CImageHeader& header, const CString& section, const CString& key, const Args_t& args);
};

// Written only for generic, force-distance and current-distance curves, in this order.
const HeaderKey_t RAMP_KEYS[] = {
    {CCurve::SECTION_MISCELLANEOUS, CCurve::KEY_FIRST_FORWARD,
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     { h.SetBool(s, k, a.bFirstForward); }},
    {CCurve::SECTION_CONTROL, "Feedback Between Curves",
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     { h.SetString(s, k, a.bFeedbackBetweenCurves ? "On" : "Off"); }},
    {CCurve::SECTION_CONTROL, "Recover time",
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     {
         if (a.bFeedbackBetweenCurves)
             h.SetMeasure(s, k, CMeasure(a.iRecoverTime, "ms"));
     }},
    {SECTION_LIMIT, "Limit Value",
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     {
         if (a.bLimitOn)
             h.SetMeasure(s, k, CMeasure(a.lfLimitValue, a.strLimitUnit));
     }},
    {SECTION_LIMIT, "Limit Channel",
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     {
         if (a.bLimitOn)
             h.SetString(s, k, a.strLimitChannel);
     }},
    {CCurve::SECTION_CONTROL, "Do IV",
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a) { h.SetBool(s, k, a.bDoIV); }},
};

// Written for every curve, in this order.
const HeaderKey_t SERIES_KEYS[] = {
    {CCurve::SECTION_CONTROL, "Number of Curves in this serie",
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     { h.SetInt(s, k, a.iNumberOfCurves); }},
    {CCurve::SECTION_CONTROL, "Index of this Curve",
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     {
         if (a.iCurveIndex >= 1)
             h.SetInt(s, k, a.iCurveIndex);
         else
             h.SetString(s, k, "Average");
     }},
    {CCurve::SECTION_CONTROL, "Samples/point",
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     { h.SetInt(s, k, a.iSamplesPerPoint); }},
    {CCurve::SECTION_CONTROL, "Forward plot total time",
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     { h.SetMeasure(s, k, CMeasure(a.lfForwardTime, "ms")); }},
    {CCurve::SECTION_CONTROL, "Backward plot total time",
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     { h.SetMeasure(s, k, CMeasure(a.lfBackwardTime, "ms")); }},
    {CCurve::SECTION_CONTROL, CCurve::KEY_BIAS,
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     { h.SetNumber(s, k, a.lfBias); }},
    {CCurve::SECTION_CONTROL, CCurve::KEY_SET_POINT,
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     { h.SetMeasure(s, k, a.setPoint); }},
    {CCurve::SECTION_GENERAL, "Channel is inverted",
     [](CImageHeader& h, const CString& s, const CString& k, const Args_t& a)
     { h.SetBool(s, k, a.bChannelInverted); }},
};

constexpr const char* KEY_Z_INITIAL = "Z initial value (nm)";
constexpr const char* KEY_BIAS_INITIAL = "Bias initial value (mV)";

void WriteKeys(CImageHeader& header, const HeaderKey_t* pKeys, size_t nKeys, const Args_t& args)
{
    for (size_t i = 0; i < nKeys; i++)
        pKeys[i].pfnWrite(header, pKeys[i].pszSection, pKeys[i].pszKey, args);
}

void WriteConversion(CImageHeader& header, int iNumber, const CurveHeaderUnit_t& unit)
{
    const CString strNumber = Int64ToZeroPaddedString(iNumber, 2);
    header.SetMeasure(CCurve::SECTION_GENERAL, "Conversion Factor " + strNumber,
                      CMeasure(unit.lfFactor, unit.strName));
    header.SetMeasure(CCurve::SECTION_GENERAL, "Conversion Offset " + strNumber,
                      CMeasure(unit.lfOffset, unit.strName));
}
} // namespace

void CCurve::WriteAcquisitionHeader(const CurveAcquisitionHeader_t& args)
{
    UpdateLimits(false);
    CImageHeader& header = *m_pHeader;
    if (IsGenericCurve() || IsCurveFZ() || IsCurveIZ())
        WriteKeys(header, RAMP_KEYS, std::size(RAMP_KEYS), args);
    WriteKeys(header, SERIES_KEYS, std::size(SERIES_KEYS), args);
    if (args.fnAddDocumentParameters)
        args.fnAddDocumentParameters(header);
    if (!args.strZScannerMode.IsEmpty())
        header.SetString(SECTION_MISCELLANEOUS, "Z Scanner mode", args.strZScannerMode);
    if (args.bHasAcquisitionPoint)
    {
        header.SetRealPointWithUnits(SECTION_CONTROL, KEY_ACQUISITION_POINT, args.acquisitionPoint);
        header.SetNumber(SECTION_CONTROL, KEY_Z_INITIAL, args.lfInitialZ);
        header.SetNumber(SECTION_CONTROL, KEY_BIAS_INITIAL, args.lfInitialBias);
    }
    else
    {
        header.RemoveKey(SECTION_CONTROL, KEY_ACQUISITION_POINT);
        header.RemoveKey(SECTION_CONTROL, KEY_Z_INITIAL);
        header.RemoveKey(SECTION_CONTROL, KEY_BIAS_INITIAL);
    }
    SetComments(args.strComments);
    // The current unit is entry 00; the others follow in the channel's own order. A unit index
    // the channel does not have counts as its first unit.
    const int iUnits = static_cast<int>(args.arrUnits.size());
    if (iUnits == 0)
        return;
    const int iCurrent = args.iUnitIndex >= 0 && args.iUnitIndex < iUnits ? args.iUnitIndex : 0;
    WriteConversion(header, 0, args.arrUnits[static_cast<size_t>(iCurrent)]);
    int iNumber = 1;
    for (int i = 0; i < iUnits; i++)
        if (i != iCurrent)
            WriteConversion(header, iNumber++, args.arrUnits[static_cast<size_t>(i)]);
}
