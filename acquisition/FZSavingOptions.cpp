#include "acquisition/FZSavingOptions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "acquisition/AcquisitionPoints.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/Comments.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/FZDAData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/LithoCurvesBaseImage.h"
#include "acquisition/RemoteControlServices.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/Topo.h"
#include "data/Curve.h"
#include "data/CurveIV.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "data/LithoCurves.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
// Each kind's sections and the key of its number of curves, in kind order.
struct SaveKind_t
{
    const char* pszName;
    const char* pszSaveSection;
    const char* pszDialogSection;
    const char* pszCurvesKey;
    bool bIV;
};

const SaveKind_t SAVE_KINDS[CURVE_KIND_COUNT] = {
    {CURVE_KIND_NAME_FZ, "FZ Save Options", "FZ Dialog", "Number of FZ's", true},
    {CURVE_KIND_NAME_IZ, "IZ Save Options", "IZ Dialog", "Number of IZ's", true},
    {CURVE_KIND_NAME_IV, "IV Save Options", "IV Dialog", "Number of IV's", false},
    {CURVE_KIND_NAME_ZV, "ZV Save Options", "ZV Dialog", "Number of ZV's", false},
    {CURVE_KIND_NAME_GC, "GC Save Options", "GC Dialog", "Number of GC's", false}};

// The four keys of a choice and their bits.
struct SaveBitKey_t
{
    const char* pszViewKey;
    const char* pszIVKey;
    int iBit;
};

const SaveBitKey_t BIT_KEYS[] = {{"View %d save curves", "Save IV curves", CFZSavingOptions::SAVE_CURVES},
                                 {"View %d save average", "Save IV average", CFZSavingOptions::SAVE_AVERAGE},
                                 {"View %d save image", "Save IV image", CFZSavingOptions::SAVE_IMAGE},
                                 {"View %d save image with curves", "Save IV image with curves",
                                  CFZSavingOptions::SAVE_IMAGE_WITH_CURVES}};

constexpr const char* KEY_OLD_VIEW_TYPE = "View Type of save ";
constexpr const char* KEY_OLD_IV_TYPE = "IV Type of save ";
constexpr const char* KEY_SAVE_IV = "Save IV";
constexpr const char* CURVE_EXTENSION = "cur";
constexpr int RESULT_MESSAGE_MS = 2000;
constexpr const char* IMAGE_EXTENSION = "stp";
constexpr const char* CURVE_SET_EXTENSION = "curves";
// Degrees to radians, as the scan's angle is turned for the places of a curve set.
constexpr double CURVE_SET_DEGREE = 0.017453293005625408;
constexpr int DAC_LIMIT = 32767;

// The line tag of an image of curves: ".f" forward, ".b" backward, "line_%d" any further line.
CString ViewLineTag(int iLine)
{
    if (iLine < 2)
        return iLine == 0 ? ".f" : ".b";
    CString strTag;
    strTag.Format("line_%d", iLine);
    return strTag;
}

// What an image of curves needs: the curves (fill(c, curve) puts curve c into the working
// copy), the channel that turns their values into DAC units, the length of the slow axis, the
// name of each line's image and the comments of the save it belongs to (none outside a save).
struct CurveImageSource_t
{
    int iRows;
    std::function<void(int, CCurve*)> fill;
    CChannel* pChannel;
    CMeasure slowAxis;
    std::function<CString(int)> name;
    std::optional<CString> optComments;
};

// One image per line of the working copy, its rows the curves and its columns their points;
// each written file goes to the saved list, each failed one to the errors. Each curve is filled
// once for all the lines, and the channel's conversion of the curves' unit is looked up once.
void SaveCurveImages(CCurve* pCopy, const CurveImageSource_t& source,
                     const CFZSavingOptions::ImageWriter_t& write, std::vector<CString>& arrSaved,
                     CString& strErrors)
{
    if (!pCopy || !source.pChannel || source.iRows <= 0)
        return;
    const int P = pCopy->GetNumberOfPoints(-1);
    source.fill(0, pCopy);
    const int L = pCopy->GetNumberOfLines();
    if (P <= 0 || L <= 0)
        return;
    const CString strXUnit = pCopy->GetXUnit();
    const CString strYUnit = pCopy->GetYUnit();
    const CChannel::DACConversion_t toDAC = source.pChannel->GetDACConversion(strYUnit);
    // The X extent of each line is the first curve's.
    std::vector<std::pair<double, double>> arrX;
    std::vector<std::unique_ptr<CImageSTMAcquired>> arrImages;
    for (int l = 0; l < L; l++)
    {
        arrX.emplace_back(pCopy->GetX(l, 0), pCopy->GetX(l, P - 1));
        auto pImage = std::make_unique<CImageSTMAcquired>();
        pImage->SetSize(source.iRows, P);
        if (pImage->GetRows() == source.iRows && pImage->GetColumns() == P)
            arrImages.push_back(std::move(pImage));
        else
            arrImages.emplace_back();
    }
    for (int c = 0; c < source.iRows; c++)
    {
        if (c > 0)
            source.fill(c, pCopy);
        for (int l = 0; l < L; l++)
        {
            if (!arrImages[static_cast<size_t>(l)])
                continue;
            short* pRow = arrImages[static_cast<size_t>(l)]->m_mxData[c];
            const double* pY = pCopy->GetYLine(l);
            for (int j = 0; j < P; j++)
                pRow[j] = static_cast<short>(std::clamp(toDAC.ToDAC(pY[j]), -DAC_LIMIT, DAC_LIMIT));
        }
    }
    CDADoc* pDoc = GetDADoc();
    for (int l = 0; l < L; l++)
    {
        const CString strPath = source.name(l);
        CImageSTMAcquired* pImage = arrImages[static_cast<size_t>(l)].get();
        if (!pImage)
        {
            strErrors += strPath + "\n";
            continue;
        }
        // The header's limits are the image's own.
        if (pDoc)
            pDoc->FillAcquisitionHeader(pImage, source.pChannel, nullptr);
        else
            pImage->UpdateLimits();
        if (source.optComments)
            pImage->SetComments(*source.optComments);
        const std::unique_ptr<CImageSTM> pDouble(pImage->ToImageSTM());
        if (!pDouble)
        {
            strErrors += strPath + "\n";
            continue;
        }
        const auto [lfX0, lfX1] = arrX[static_cast<size_t>(l)];
        pDouble->SetXAmplitude(CMeasure(lfX1 - lfX0, strXUnit));
        pDouble->SetFastScanOffset(CMeasure(lfX0, strXUnit));
        pDouble->SetYAmplitude(source.slowAxis);
        pDouble->SetSlowScanOffset(CMeasure(0.0, source.slowAxis.GetUnit()));
        pDouble->SetZAmplitude(CMeasure(pDouble->GetMaximum() - pDouble->GetMinimum(), strYUnit));
        if (write(*pDouble, strPath))
            arrSaved.push_back(strPath);
        else
            strErrors += strPath + "\n";
    }
}

CString ViewKey(const char* pszFormat, int n)
{
    CString strKey;
    strKey.Format(pszFormat, n);
    return strKey;
}

CString Numbered(const char* pszKey, int n)
{
    CString strKey;
    strKey.Format("%s%d", pszKey, n);
    return strKey;
}

// The kind part of a curve's file name; empty for a curve of no listed kind.
CString KindPart(const CCurve* pCurve)
{
    if (pCurve->IsCurveFZ())
        return "fz";
    if (pCurve->IsCurveIZ())
        return pCurve->IsLogarizeState() ? "liz" : "iz";
    if (pCurve->IsCurveIV())
        return pCurve->IsDerivateState() ? "div" : pCurve->IsDerivateNormalizeState() ? "din" : "iv";
    if (pCurve->IsCurveZV())
        return pCurve->IsDerivateState() ? "dzv" : "zv";
    return CString();
}

CString FolderWithSeparator(const CSavingOptions& options)
{
    CString strFolder = options.GetFolder();
    if (strFolder.IsEmpty() || strFolder[strFolder.GetLength() - 1] != '/')
        strFolder += "/";
    return strFolder;
}
} // namespace

CFZSavingOptions::CFZSavingOptions(const CString& strKind) : m_strKind(strKind)
{
    const int iKind = KindNumber();
    CIniFile* pIni = GetCurveIniFile(iKind);
    if (iKind < 0 || !pIni)
        return;
    const SaveKind_t& kind = SAVE_KINDS[iKind];
    m_iNumberOfCurves = static_cast<int>(pIni->GetNumber(kind.pszDialogSection, kind.pszCurvesKey));
    if (kind.bIV)
        m_bSaveIV = pIni->GetBool(kind.pszSaveSection, KEY_SAVE_IV);
    for (int n = 1; n <= VIEWS; n++)
    {
        int iFlags = 0;
        // Only the user file tells whether the view has the newer keys.
        if (pIni->FindKey(kind.pszSaveSection, ViewKey(BIT_KEYS[0].pszViewKey, n)) >= 0)
        {
            for (const SaveBitKey_t& bit : BIT_KEYS)
                if (pIni->GetBool(kind.pszSaveSection, ViewKey(bit.pszViewKey, n)))
                    iFlags |= bit.iBit;
        }
        else
        {
            const int iOld =
                static_cast<int>(pIni->GetNumber(kind.pszSaveSection, Numbered(KEY_OLD_VIEW_TYPE, n)));
            iFlags = iOld == 0 ? SAVE_CURVES | SAVE_AVERAGE : iOld == 2 ? SAVE_AVERAGE : 0;
        }
        m_iSaveFlags[n - 1] = iFlags;
    }
    if (!kind.bIV)
        return;
    if (pIni->FindKey(kind.pszSaveSection, Numbered(KEY_OLD_IV_TYPE, 1)) >= 0)
    {
        const int iOld = static_cast<int>(pIni->GetNumber(kind.pszSaveSection, Numbered(KEY_OLD_IV_TYPE, 1)));
        m_iIVSaveFlags = iOld == 0 ? SAVE_CURVES : iOld == 2 ? SAVE_AVERAGE : 0;
    }
    else
        for (const SaveBitKey_t& bit : BIT_KEYS)
            if (pIni->GetBool(kind.pszSaveSection, bit.pszIVKey))
                m_iIVSaveFlags |= bit.iBit;
}

CFZSavingOptions::~CFZSavingOptions()
{
    WriteSaveOptions();
}

int CFZSavingOptions::KindNumber() const
{
    for (int i = 0; i < CURVE_KIND_COUNT; i++)
        if (m_strKind == SAVE_KINDS[i].pszName)
            return i;
    return -1;
}

int CFZSavingOptions::GetSaveFlags(int iView) const
{
    return iView >= 0 && iView < VIEWS ? m_iSaveFlags[iView] : 0;
}

void CFZSavingOptions::SetSaveFlags(int iView, int iFlags)
{
    if (iView >= 0 && iView < VIEWS)
        m_iSaveFlags[iView] = iFlags;
}

void CFZSavingOptions::WriteSaveOptions()
{
    const int iKind = KindNumber();
    CIniFile* pIni = GetCurveIniFile(iKind);
    if (!pIni)
        return;
    if (iKind >= 0)
    {
        const SaveKind_t& kind = SAVE_KINDS[iKind];
        for (int n = 1; n <= VIEWS; n++)
            for (const SaveBitKey_t& bit : BIT_KEYS)
                pIni->SetBool(kind.pszSaveSection, ViewKey(bit.pszViewKey, n),
                              (m_iSaveFlags[n - 1] & bit.iBit) != 0);
        if (kind.bIV)
        {
            for (const SaveBitKey_t& bit : BIT_KEYS)
                pIni->SetBool(kind.pszSaveSection, bit.pszIVKey, (m_iIVSaveFlags & bit.iBit) != 0);
            for (int k = 1; pIni->RemoveKey(kind.pszSaveSection, Numbered(KEY_OLD_IV_TYPE, k)); k++)
            {
            }
            pIni->SetBool(kind.pszSaveSection, KEY_SAVE_IV, m_bSaveIV);
        }
    }
    pIni->Save();
}

CFZDAData* CFZSavingOptions::GetDAData() const
{
    return GetCurveDAData(KindNumber());
}

CCurveAcqSettings* CFZSavingOptions::GetCurrentSettings() const
{
    const CFZDAData* pData = GetDAData();
    return pData ? pData->GetCurrentSettings() : nullptr;
}

CString CFZSavingOptions::FileNamePart(const CString& strName)
{
    CString strPart = strName;
    for (int i = 0; i < strPart.GetLength(); i++)
    {
        const auto c = static_cast<unsigned char>(strPart[i]);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            strPart.SetAt(i, '_');
    }
    return strPart;
}

CString CFZSavingOptions::GetCurveSuffix(const CCurve* pCurve, bool bAverage)
{
    const CString strKind = pCurve ? KindPart(pCurve) : CString();
    CString strSuffix = bAverage ? "_Avg" : "";
    if (!strKind.IsEmpty())
        strSuffix += "." + strKind;
    return strSuffix + "." + CURVE_EXTENSION;
}

CString CFZSavingOptions::GetIVSuffix(bool bAverage, bool bDerivative)
{
    return CString(bAverage ? "_Avg" : "") + "." + (bDerivative ? "div" : "iv") + "." + CURVE_EXTENSION;
}

CString CFZSavingOptions::ChannelPart(int iView, const CString& strUnitTag) const
{
    const CFZDAData* pData = GetDAData();
    const CChannel* pY = pData ? pData->GetChannel(iView) : nullptr;
    CString strPart = "_" + FileNamePart(pY ? pY->GetName() : CString()) + FileNamePart(strUnitTag);
    const CChannel* pX = pData ? pData->GetChannelX(iView) : nullptr;
    if (pData && pData->IsCustomXChannel(iView) && pX)
        strPart += "_vs_" + FileNamePart(pX->GetName());
    return strPart;
}

void CFZSavingOptions::WriteCurve(CCurve* pCurve, const CString& strPath, std::vector<CString>& arrSaved,
                                  CString& strErrors)
{
    if (pCurve && pCurve->SaveToFile(strPath))
        arrSaved.push_back(strPath);
    else
        strErrors += strPath + "\n";
}

void CFZSavingOptions::FillViewCurve(int iView, int iCurve, CCurve* pCurve, bool bHeader) const
{
    const CFZDAData* pData = GetDAData();
    const CCurveAcqSettings* pSettings = pData ? pData->GetCurrentSettings() : nullptr;
    CCurveDAArray* pArray = pSettings ? pSettings->m_pCurveDAArray : nullptr;
    if (!pCurve || !pArray)
        return;
    // The page that shows the curves fills the copy as it shows them; without it the builders do.
    if (CCurveSavingFiller* pFiller = GetCurveSavingFiller(pSettings->GetKindNumber()))
        pFiller->FillCurveForSaving(iView, iCurve, pCurve);
    else
        pArray->BuildCurve(iView, iCurve, pCurve, 0, bHeader);
}

std::unique_ptr<CCurve> CFZSavingOptions::CopyOfViewCurve(int iView, bool bOneCurve) const
{
    CFZDAData* pData = GetDAData();
    const CCurve* pDisplay = pData ? pData->GetCurve(iView) : nullptr;
    std::unique_ptr<CCurve> pCopy(pDisplay ? pDisplay->Clone() : nullptr);
    const CCurveAcqSettings* pSettings = pData ? pData->GetCurrentSettings() : nullptr;
    const int iLines = pSettings && pSettings->IsForwardAndBackward() ? 2 : 1;
    if (pCopy && bOneCurve && pCopy->GetNumberOfLines() > iLines)
        pCopy->SetSize(iLines, pCopy->GetNumberOfPoints(-1), true);
    return pCopy;
}

CMeasure CFZSavingOptions::ViewSlowAxis(int iView, CCurve* pCopy, int iRows) const
{
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (pSettings && pSettings->m_bAcquisitionPointDefault)
        return CMeasure(0.0, "nm");
    const CAcquisitionPoints* pPoints = GetMainChannelViewerAcquisitionPoints();
    if (!pPoints || pPoints->GetNumberOfPoints() == 0 || !pPoints->IsRegularLine())
        return CMeasure(1.0, "a.u.");
    const auto placeOf = [this, iView, pCopy](int c)
    {
        FillViewCurve(iView, c, pCopy);
        return pCopy->GetHeader()->GetRealPointWithUnits(CCurve::SECTION_CONTROL,
                                                         CCurve::KEY_ACQUISITION_POINT);
    };
    const CRealPointWithUnits first = placeOf(0);
    const CRealPointWithUnits last = placeOf(iRows - 1);
    const double dx = last.x.GetValue("nm") - first.x.GetValue("nm");
    const double dy = last.y.GetValue("nm") - first.y.GetValue("nm");
    return CMeasure(std::sqrt(dx * dx + dy * dy), "nm");
}

bool CFZSavingOptions::WriteImageFile(CImageSTM& image, const CString& strPath)
{
    return image.SaveToFile(strPath) != FALSE;
}

void CFZSavingOptions::SaveViewImages(int iView, const CString& strPart, std::vector<CString>& arrSaved,
                                      CString& strErrors, const ImageWriter_t& write, bool bAllShown)
{
    CFZDAData* pData = GetDAData();
    const CCurveAcqSettings* pSettings = pData ? pData->GetCurrentSettings() : nullptr;
    const CCurveDAArray* pArray = pSettings ? pSettings->m_pCurveDAArray : nullptr;
    CChannel* pChannel = pData ? pData->GetChannel(iView) : nullptr;
    if (!pArray || !pData->GetCurve(iView) || !pChannel)
        return;
    // The rows are the curves the run brought, never more than the arrays hold.
    const int R = std::min(pSettings->m_iNumberOfCurves, pArray->GetNumberOfCurves());
    if (R <= 0)
        return;
    const std::unique_ptr<CCurve> pCopy = CopyOfViewCurve(iView, bAllShown);
    const CSavingOptions* pOptions = GetSavingOptions();
    const CString strStem = (pOptions ? pOptions->GetCurrentFilePath() : CString()) + strPart;
    const CurveImageSource_t source{
        R,
        [this, iView](int c, CCurve* pCurve) { FillViewCurve(iView, c, pCurve, false); },
        pChannel,
        ViewSlowAxis(iView, pCopy.get(), R),
        [&strStem](int l) { return strStem + ViewLineTag(l) + "." + IMAGE_EXTENSION; },
        pArray->GetSaveComments()};
    SaveCurveImages(pCopy.get(), source, write, arrSaved, strErrors);
}

namespace
{
// A curve's acquisition point turned by the scan angle and measured from the scan's corner, as the
// base image of a curve set has it: "(x, y)" in nm.
CString CurveSetPlace(const CCurve& curve)
{
    const CTopo* pTopo = GetTopo();
    const double lfHalfSize = pTopo ? pTopo->GetSize() / 2.0 : 0.0;
    const double lfAngle = (pTopo ? pTopo->m_lfAngle.load() : 0.0) * CURVE_SET_DEGREE;
    const CRealPointWithUnits place =
        curve.GetHeader()->GetRealPointWithUnits(CCurve::SECTION_CONTROL, CCurve::KEY_ACQUISITION_POINT);
    const double x = place.x.GetValue("nm");
    const double y = place.y.GetValue("nm");
    CString strPlace;
    strPlace.Format("(%lf, %lf)", x * std::sin(lfAngle) - y * std::cos(lfAngle) + lfHalfSize,
                    x * std::cos(lfAngle) + y * std::sin(lfAngle) + lfHalfSize);
    return strPlace;
}

// The curve set over the acquisition's base image, written to the path and listed.
void WriteCurveSet(CLithoCurves& curves, const CString& strPath, std::vector<CString>& arrSaved,
                   CString& strErrors)
{
    if (SaveLithoCurvesOverAcquisition(&curves, strPath))
        arrSaved.push_back(strPath);
    else
        strErrors += strPath + "\n";
}
} // namespace

void CFZSavingOptions::SaveViewCurveSet(int iView, const CString& strPart, bool bAllShown,
                                        std::vector<CString>& arrSaved, CString& strErrors)
{
    CFZDAData* pData = GetDAData();
    const CCurveAcqSettings* pSettings = pData ? pData->GetCurrentSettings() : nullptr;
    const CCurveDAArray* pArray = pSettings ? pSettings->m_pCurveDAArray : nullptr;
    const CSavingOptions* pOptions = GetSavingOptions();
    if (!pArray || !pData->GetCurve(iView) || !pOptions)
        return;
    const int R = std::min(pSettings->m_iNumberOfCurves, pArray->GetNumberOfCurves());
    if (R <= 0)
        return;
    CLithoCurves curves;
    for (int c = 0; c < R; ++c)
    {
        std::unique_ptr<CCurve> pCopy = CopyOfViewCurve(iView, bAllShown);
        if (!pCopy)
            continue;
        FillViewCurve(iView, c, pCopy.get());
        pCopy->GetHeader()->SetString(CCurve::SECTION_MISCELLANEOUS, CCurve::KEY_ACQUISITION_POINT,
                                      CurveSetPlace(*pCopy));
        curves.AddCurve(std::move(pCopy));
    }
    WriteCurveSet(curves,
                  pOptions->GetCurrentFilePath() + strPart + ViewLineTag(0) + "." + CURVE_SET_EXTENSION,
                  arrSaved, strErrors);
}

void CFZSavingOptions::SaveIVImages(int iCurve, CCurveIV* pCurve, bool bDerivative, const CString& strBase,
                                    std::vector<CString>& arrSaved, CString& strErrors)
{
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    const CCurveWithIVsAcqSettings* pIVs = pSettings ? pSettings->GetCurveWithIVs() : nullptr;
    CCurveDAArray* pArray = pSettings ? pSettings->m_pCurveDAArray : nullptr;
    if (!pIVs || !pArray || !pCurve)
        return;
    const int R = std::min(pIVs->GetNumberOfIVsInRun(), pArray->GetNumberOfIVsPerPoint());
    const CurveImageSource_t source{
        R,
        [pArray, iCurve, bDerivative](int j, CCurve* pIV)
        { pArray->BuildIVCurve(iCurve, j, static_cast<CCurveIV*>(pIV), bDerivative); },
        pIVs->GetIVChannel(),
        CMeasure(0.0, "nm"),
        [&strBase](int l) { return strBase + (l == 0 ? ".f" : ".b") + "." + IMAGE_EXTENSION; },
        pArray->GetSaveComments()};
    SaveCurveImages(pCurve, source, WriteImageFile, arrSaved, strErrors);
}

void CFZSavingOptions::SaveCurves(bool bViews, bool bSingleCurve, bool bIV, int iIndex, bool bNotify)
{
    CZoltWaitCursor waitCursor;
    std::vector<CString> arrSaved;
    CString strErrors;
    CFZDAData* pData = GetDAData();
    CCurveAcqSettings* pSettings = pData ? pData->GetCurrentSettings() : nullptr;
    CCurveDAArray* pArray = pSettings ? pSettings->m_pCurveDAArray : nullptr;
    CSavingOptions* pOptions = GetSavingOptions();
    if (!pArray || !pOptions)
    {
        LogMessage("[CFZSavingOptions::SaveCurves] No acquired curves or saving options for " + m_strKind);
        ShowInfoMessage("No curves were saved", "", RESULT_MESSAGE_MS);
        return;
    }
    const int V = pData->GetNumberOfViews(false);
    const int N = bSingleCurve ? 1 : pSettings->m_iNumberOfCurves;
    // Every file of this save carries the comments as they were when it began.
    struct SaveComments_t
    {
        CCurveDAArray* pArray;
        ~SaveComments_t() { pArray->SetSaveComments(std::nullopt); }
    } const saveComments{pArray};
    pArray->SetSaveComments(TakeAcquisitionComments());

    // Two views on a channel of one name in different units carry their units; two that would
    // still share a name keep them apart by the later one's view number.
    std::vector<CString> arrTags(static_cast<size_t>(std::max(0, V)));
    for (int i = 0; i < V; i++)
        for (int j = i + 1; j < V; j++)
        {
            const CChannel* pI = pData->GetChannel(i);
            const CChannel* pJ = pData->GetChannel(j);
            CCurve* pCurveI = pData->GetCurve(i);
            CCurve* pCurveJ = pData->GetCurve(j);
            if (pI && pJ && pCurveI && pCurveJ && pI->GetName() == pJ->GetName() &&
                pCurveI->GetYUnit() != pCurveJ->GetYUnit())
            {
                arrTags[static_cast<size_t>(i)] = "_" + pCurveI->GetYUnit();
                arrTags[static_cast<size_t>(j)] = "_" + pCurveJ->GetYUnit();
            }
        }
    std::vector<CString> arrParts;
    for (int v = 0; v < V; v++)
    {
        const CString strPart = ChannelPart(v, arrTags[static_cast<size_t>(v)]);
        CString strUnique = strPart;
        for (int u = 0; u < v; u++)
            if (ChannelPart(u, arrTags[static_cast<size_t>(u)]) == strPart)
                strUnique.Format("%s_%d", strPart.GetString(), v + 1);
        arrParts.push_back(strUnique);
    }
    // A private copy of view v's display curve filled with curve c (-1 the average) and written.
    // All curves shown are saved as one file of them all; their average holds one curve.
    auto saveView = [&](int v, int c, bool bAverage)
    {
        std::unique_ptr<CCurve> pCopy = CopyOfViewCurve(v, bSingleCurve && bAverage);
        const CString strPath = pOptions->GetCurrentFilePath() + arrParts[static_cast<size_t>(v)] +
                                GetCurveSuffix(pCopy.get(), bAverage);
        FillViewCurve(v, c, pCopy.get());
        WriteCurve(pCopy.get(), strPath, arrSaved, strErrors);
    };

    for (int c = 0; c < N; c++)
    {
        if (bViews)
            for (int v = 0; v < V; v++)
                if ((iIndex == -1 || iIndex == v) && (GetSaveFlags(v) & SAVE_CURVES))
                    saveView(v, c, false);
        if (bIV && (iIndex == -1 || iIndex == c))
        {
            if (CCurveIV* pIVCurve = pData->GetIVCurve())
            {
                CCurveIV copy(pIVCurve);
                strErrors += SaveIVCurves(m_iIVSaveFlags, c, &copy, arrSaved);
            }
        }
        pOptions->IncrementFileNumber();
    }
    if (bViews)
    {
        bool bAny = false;
        for (int v = 0; v < V; v++)
        {
            const int iFlags = GetSaveFlags(v);
            // A run that brought no curve has no average to write.
            const bool bAverage = (iFlags & SAVE_AVERAGE) && pSettings->m_iNumberOfCurves >= 1;
            if (bAverage)
                saveView(v, -1, true);
            if (iFlags & SAVE_IMAGE)
                SaveViewImages(v, arrParts[static_cast<size_t>(v)], arrSaved, strErrors, WriteImageFile,
                               bSingleCurve);
            if (iFlags & SAVE_IMAGE_WITH_CURVES)
                SaveViewCurveSet(v, arrParts[static_cast<size_t>(v)], bSingleCurve, arrSaved, strErrors);
            bAny = bAny || bAverage || (iFlags & (SAVE_IMAGE | SAVE_IMAGE_WITH_CURVES));
        }
        if (bAny)
            pOptions->IncrementFileNumber();
    }
    if (bNotify && !arrSaved.empty())
        NotifyRemoteCurveSaved(arrSaved);
    if (!strErrors.IsEmpty())
        ShowInfoMessage("Problems saving files:\n" + strErrors, "", RESULT_MESSAGE_MS);
    else if (arrSaved.empty())
        ShowInfoMessage("No curves were saved", "", RESULT_MESSAGE_MS);
    else
        ShowInfoMessage("Saved successfully", "", RESULT_MESSAGE_MS);
}

CString CFZSavingOptions::SaveIVCurves(int iFlags, int iCurve, CCurveIV* pCurve,
                                       std::vector<CString>& arrSaved)
{
    CString strErrors;
    CFZDAData* pData = GetDAData();
    CCurveAcqSettings* pSettings = pData ? pData->GetCurrentSettings() : nullptr;
    const CCurveWithIVsAcqSettings* pDistance = pSettings ? pSettings->GetCurveWithIVs() : nullptr;
    CCurveDAArray* pArray = pSettings ? pSettings->m_pCurveDAArray : nullptr;
    const CSavingOptions* pOptions = GetSavingOptions();
    if (!pDistance || !pArray || !pOptions || !pCurve)
        return strErrors;
    // The copy is of the IV curve the IV page shows: its files are derivatives while it shows one.
    const bool bDerivative = pCurve->IsDerivateState();
    const CString strBase = FolderWithSeparator(*pOptions) + pOptions->GetNameWithNumber() + "_iv";
    if (iFlags & SAVE_CURVES)
        for (int j = 0; j < pDistance->GetNumberOfIVs(); j++)
        {
            pArray->BuildIVCurve(iCurve, j, pCurve, bDerivative);
            WriteCurve(pCurve, strBase + Int64ToZeroPaddedString(j + 1, 4) + GetIVSuffix(false, bDerivative),
                       arrSaved, strErrors);
        }
    if (iFlags & SAVE_AVERAGE)
    {
        pArray->BuildIVCurve(iCurve, -1, pCurve, bDerivative);
        WriteCurve(pCurve, strBase + GetIVSuffix(true, bDerivative), arrSaved, strErrors);
    }
    if (iFlags & SAVE_IMAGE)
        SaveIVImages(iCurve, pCurve, bDerivative, strBase, arrSaved, strErrors);
    if ((iFlags & SAVE_IMAGE_WITH_CURVES) && pDistance->GetNumberOfIVs() > 0)
    {
        // Every IV curve of the point takes the point's place.
        pArray->BuildIVCurve(iCurve, 0, pCurve, bDerivative);
        const CString strPlace = CurveSetPlace(*pCurve);
        CLithoCurves curves;
        for (int j = 0; j < pDistance->GetNumberOfIVs(); j++)
        {
            pArray->BuildIVCurve(iCurve, j, pCurve, bDerivative);
            std::unique_ptr<CCurve> pCopy(pCurve->Clone());
            if (!pCopy)
                continue;
            pCopy->GetHeader()->SetString(CCurve::SECTION_MISCELLANEOUS, CCurve::KEY_ACQUISITION_POINT,
                                          strPlace);
            curves.AddCurve(std::move(pCopy));
        }
        WriteCurveSet(curves, strBase + "." + CURVE_SET_EXTENSION, arrSaved, strErrors);
    }
    return strErrors;
}
