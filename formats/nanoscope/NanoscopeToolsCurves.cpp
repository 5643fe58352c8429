#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "formats/nanoscope/NanoscopeTools.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"

CCurve* CNanoscopeTools::ReadForceCurve(CCommonStreamInterface* pStream, const CString& strSection,
                                        int iFileKind, const NanoscopeSensitivitySections_t& sections) const
{
    if (!pStream)
        return nullptr;
    for (const char* pszKey : {"\\samps/line", "\\data offset", "\\data length"})
        if (!HasKey(strSection, pszKey))
            return nullptr;
    const double lfOffset = GetNumber(strSection, "\\data offset");
    const double lfDataLength = GetNumber(strSection, "\\data length");
    CArray<double> numbers;
    ExtractNumbers(GetString(strSection, "\\samps/line"), false, &numbers);
    int iBytes = static_cast<int>(std::clamp(GetNumber(strSection, "\\bytes/pixel"), -1.0, 64.0));
    if (iBytes == 0)
        iBytes = 2;

    std::vector<LONGLONG> counts;
    for (int i = 0; i < numbers.GetSize(); ++i)
    {
        // A count beyond any file is refused with the negative ones.
        if (!(numbers[i] > -1.0) || numbers[i] > static_cast<double>(std::numeric_limits<int>::max()))
        {
            LogMessage("[CNanoscopeTools::ReadForceCurve] %s: the count %g cannot be read",
                       strSection.GetString(), numbers[i]);
            return nullptr;
        }
        counts.push_back(static_cast<LONGLONG>(numbers[i]));
    }
    if (counts.size() == 2 && (counts[1] == 1 || counts[1] == 2))
        counts.assign(static_cast<std::size_t>(counts[1]), counts[0]);
    LONGLONG llSum = 0;
    for (LONGLONG llCount : counts)
        llSum += llCount;
    if (!(lfOffset >= 0.0) || iBytes < 1 || static_cast<double>(llSum) * iBytes > lfDataLength)
    {
        LogMessage("[CNanoscopeTools::ReadForceCurve] %s: the counts do not fit the data length",
                   strSection.GetString());
        return nullptr;
    }
    const LONGLONG llLongest = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    counts.erase(std::remove_if(counts.begin() + (counts.empty() ? 0 : 1), counts.end(),
                                [](LONGLONG llCount) { return llCount == 0; }),
                 counts.end());
    if (llLongest <= 1)
        return nullptr;
    // Every line takes the longest line's samples.
    const LONGLONG llOffset = NanoscopeFileOffset(lfOffset, pStream->GetLength());
    const auto nLines = static_cast<LONGLONG>(counts.size());
    if (llOffset > pStream->GetLength() || nLines * llLongest * 2 > pStream->GetLength() - llOffset)
    {
        LogMessage("[CNanoscopeTools::ReadForceCurve] %s: %lld lines of %lld samples do not fit the file",
                   strSection.GetString(), static_cast<long long>(nLines), static_cast<long long>(llLongest));
        return nullptr;
    }

    double lfRampStart = 0;
    const CString strName = GetDataName(strSection, iFileKind);
    const CMeasure rampSize = GetRampSize(strSection, &lfRampStart, sections);
    const CMeasure yScale = GetZScale(strSection, iFileKind, sections, true);
    const CString strX = rampSize.GetUnit();
    const CString strY = yScale.GetUnit();
    std::unique_ptr<CCurve> pCurve;
    if (strName.Find("Deflect") >= 0)
        pCurve.reset(new (std::nothrow) CCurveFZ(strX, strY, 0));
    else if (strSection.Find("i(v)") >= 0)
        pCurve.reset(new (std::nothrow) CCurveIV(strX, strY, 0));
    else if (strSection.Find("i(s)") >= 0)
        pCurve.reset(new (std::nothrow) CCurveIZ(strX, strY, 0));
    else if ((pCurve = std::unique_ptr<CCurve>(new (std::nothrow) CCurve(strX, strY, 0))))
    {
        pCurve->SetXAxisText(CFormattedString("[#x]", false));
        CString strAxis;
        strAxis.Format("%s[#y]", strName.GetString());
        pCurve->SetYAxisText(CFormattedString(strAxis, false));
    }
    if (!pCurve)
        return nullptr;
    const int iLongest = static_cast<int>(llLongest);
    if (pStream->Seek(llOffset, 0) != llOffset || !pCurve->SetSize(static_cast<int>(nLines), iLongest, true))
        return nullptr;
    const double lfStep = rampSize.GetValue(nullptr) / (iLongest - 1);
    const double lfScale = yScale.GetValue(nullptr);
    std::vector<unsigned char> line(static_cast<std::size_t>(iLongest) * 2);
    for (int k = 0; k < nLines; ++k)
    {
        const int n = static_cast<int>(counts[static_cast<std::size_t>(nLines - 1 - k)]);
        pCurve->SetNumberOfPoints(k, n);
        if (!pStream->ReadExactly(line.data(), line.size()))
            return nullptr;
        double lfLastY = 0;
        for (int m = 0; m < iLongest; ++m)
        {
            const double lfX = (iLongest - 1 - m) * lfStep + lfRampStart;
            if (m < n)
                lfLastY = lfScale * static_cast<std::int16_t>(line[2 * m] | (line[2 * m + 1] << 8));
            pCurve->SetPoint(k, m, lfX, lfLastY);
        }
    }
    pCurve->UpdateLimits(false);
    if (CImageHeader* pHeader = pCurve->GetHeader())
        pHeader->SetString("Miscellaneous", "Comments", "Converted from di files");
    return pCurve.release();
}
