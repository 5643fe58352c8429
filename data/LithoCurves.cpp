#include "data/LithoCurves.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/NativeImageWriting.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgramVersion.h"
#include "foundation/RealPoint.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/Pen.h"
#include "platform/win/File.h"

namespace
{
bool HasPositionKey(const CCurve* pCurve, const char* pKey)
{
    return pCurve->GetHeader()->HasKey(CLithoCurves::SECTION_POSITION, pKey);
}

CRealPoint PositionOf(const CCurve* pCurve, const char* pKey)
{
    return pCurve->GetHeader()->GetRealPoint(CLithoCurves::SECTION_POSITION, pKey);
}

// A pixel index of a position along an axis of the amplitude, within the count.
int PixelAlong(double lfPosition, double lfAmplitude, int count)
{
    const double lfPixel = std::trunc(count * lfPosition / lfAmplitude);
    if (!(lfPixel > 0.0))
        return 0;
    return lfPixel >= count ? count - 1 : static_cast<int>(lfPixel);
}
} // namespace

CLithoCurves::CLithoCurves() = default;

CLithoCurves::CLithoCurves(const CLithoCurves& other) : CGraph(other), CLithoCurvesMarks()
{
    if (other.m_pBaseImage)
        m_pBaseImage = std::make_unique<CImageSTM>(other.m_pBaseImage.get());
    for (const std::unique_ptr<CCurve>& pCurve : other.m_arrCurves)
        AddCurve(std::unique_ptr<CCurve>(dynamic_cast<CCurve*>(CGraph::CreateCopy(pCurve.get()))));
}

CLithoCurves::~CLithoCurves() = default;

void CLithoCurves::SetBaseImage(std::unique_ptr<CImageSTM> pImage)
{
    m_pBaseImage = std::move(pImage);
}

void CLithoCurves::AddCurve(std::unique_ptr<CCurve> pCurve)
{
    if (pCurve)
        m_arrCurves.push_back(std::move(pCurve));
}

int CLithoCurves::GetCurveCount(int iKind) const
{
    const int count = static_cast<int>(m_arrCurves.size());
    if (iKind != KIND_POINT && iKind != KIND_STROKE)
        return count;
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += GetCurveKind(i) == iKind ? 1 : 0;
    return n;
}

CCurve* CLithoCurves::GetCurve(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetCurveCount() ? m_arrCurves[static_cast<size_t>(iIndex)].get() : nullptr;
}

int CLithoCurves::GetCurveKind(int i) const
{
    const CCurve* pCurve = GetCurve(i);
    if (!pCurve)
        return KIND_NO_POSITION;
    if (HasPositionKey(pCurve, KEY_ACQUISITION_POINT))
        return KIND_POINT;
    if (HasPositionKey(pCurve, KEY_START_POINT) && HasPositionKey(pCurve, KEY_END_POINT))
        return KIND_STROKE;
    return KIND_NO_POSITION;
}

CPoint CLithoCurves::PointToPixel(double xNm, double yNm) const
{
    if (!m_pBaseImage || m_pBaseImage->GetRows() < 1 || m_pBaseImage->GetColumns() < 1)
        return CPoint(0, 0);
    const double lfX = m_pBaseImage->GetXAmplitudeInUnit("nm");
    const double lfY = m_pBaseImage->GetYAmplitudeInUnit("nm");
    if (!(lfX > 0.0 && lfY > 0.0 && std::isfinite(lfX) && std::isfinite(lfY)))
        return CPoint(0, 0);
    return CPoint(PixelAlong(xNm, lfX, m_pBaseImage->GetColumns()),
                  PixelAlong(yNm, lfY, m_pBaseImage->GetRows()));
}

CPoint CLithoCurves::GetAcquisitionPixel(int i) const
{
    const CCurve* pCurve = GetCurve(i);
    if (!pCurve || !HasPositionKey(pCurve, KEY_ACQUISITION_POINT))
        return CPoint(0, 0);
    const CRealPoint point = PositionOf(pCurve, KEY_ACQUISITION_POINT);
    return PointToPixel(point.x, point.y);
}

void CLithoCurves::GetLinePixels(int i, CArray<CPoint>* pPoints) const
{
    const CCurve* pCurve = GetCurve(i);
    if (!pPoints || !pCurve || !HasPositionKey(pCurve, KEY_START_POINT) ||
        !HasPositionKey(pCurve, KEY_END_POINT))
        return;
    for (const char* pKey : {KEY_START_POINT, KEY_END_POINT})
    {
        const CRealPoint point = PositionOf(pCurve, pKey);
        pPoints->Add(PointToPixel(point.x, point.y));
    }
}

CPoint CLithoCurves::MatrixToClient(int column, int row) const
{
    CPoint client(0, 0);
    if (m_pBaseImage)
        m_pBaseImage->MatrixToBitmap(column, row, &client.x, &client.y, true);
    return client;
}

CPoint CLithoCurves::ClientToMatrix(int x, int y) const
{
    CPoint matrix(0, 0);
    if (m_pBaseImage)
        m_pBaseImage->BitmapToMatrix(x, y, &matrix.x, &matrix.y, true);
    return matrix;
}

BOOL CLithoCurves::DrawFitted(CDC* pDC, SIZE boxSize, LPARAM)
{
    if (!pDC || !m_pBaseImage || m_pBaseImage->GetRows() < 1 || m_pBaseImage->GetColumns() < 1)
        return FALSE;
    const HDRAWDIB hDrawDib = DrawDibOpen();
    m_pBaseImage->StretchDraw(pDC, hDrawDib, boxSize.cx, boxSize.cy, 0, 0, false);
    DrawDibClose(hDrawDib);
    CGraphicLayerLithoCurvesPosition marks;
    marks.SetLithoCurves(this);
    marks.Draw(pDC, boxSize, 0, 0, 0);
    return TRUE;
}

void CLithoCurves::DrawPointMarker(CDC* pDC, SIZE size, int i, COLORREF color, POINT offset) const
{
    if (!pDC || !m_pBaseImage || GetCurveKind(i) != KIND_POINT || m_pBaseImage->GetColumns() < 1 ||
        m_pBaseImage->GetRows() < 1)
        return;
    const CPoint pixel = GetAcquisitionPixel(i);
    const CPoint client = MatrixToClient(pixel.x, pixel.y);
    const int x = client.x + size.cx / m_pBaseImage->GetColumns() / 2 + offset.x;
    const int y = client.y + size.cy / m_pBaseImage->GetRows() / 2 + offset.y;
    const int hx = std::max(size.cx / 80, 3);
    const int hy = std::max(size.cy / 80, 3);
    DrawCrossCursor(pDC, x - hx, y - hy, x + hx, y + hy, x, y, color, R2_COPYPEN, offset.x, offset.y,
                    offset.x + size.cx, offset.y + size.cy, true, false);
}

void CLithoCurves::DrawStrokeMarker(CDC* pDC, SIZE, int i, COLORREF color, POINT offset) const
{
    if (!pDC || !m_pBaseImage || GetCurveKind(i) != KIND_STROKE)
        return;
    CArray<CPoint> pixels;
    GetLinePixels(i, &pixels);
    if (pixels.GetSize() != 2)
        return;
    const CPoint start = MatrixToClient(pixels[0].x, pixels[0].y);
    const CPoint end = MatrixToClient(pixels[1].x, pixels[1].y);
    CPen pen(PS_SOLID, 3, color);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(start.x + offset.x, start.y + offset.y);
    pDC->LineTo(end.x + offset.x, end.y + offset.y);
    pDC->SelectObject(pOldPen);
}

BOOL CLithoCurves::Serialize(CFile* pFile)
{
    if (!pFile)
        return FALSE;
    if (!m_pBaseImage)
        m_pBaseImage = std::make_unique<CImageSTM>();
    if (m_pBaseImage->GetRows() < 1 || m_pBaseImage->GetColumns() < 1)
    {
        m_pBaseImage->SetSize(1, 1);
        m_pBaseImage->ZeroData();
        m_pBaseImage->UpdateLimits();
    }
    CImageHeader* pHeader = m_pBaseImage->GetHeader();
    PrepareNativeImageHeader(pHeader, IMAGE_DATA_TYPE_DOUBLE);
    pHeader->ClearTitleLines();
    pHeader->AddTitleLine(NATIVE_FILE_OWNER_LINE);
    pHeader->AddTitleLine(KIND_LINE);
    if (pHeader->Write(pFile, true) == 0 || !WriteNativeImageValues<double>(pFile, m_pBaseImage->m_mxData))
    {
        LogMessage("[CLithoCurves::Serialize] The base image could not be written");
        return FALSE;
    }
    for (const std::unique_ptr<CCurve>& pCurve : m_arrCurves)
    {
        pCurve->UpdateLimits(false);
        CImageHeader* pCurveHeader = pCurve->GetHeader();
        pCurveHeader->ClearTitleLines();
        pCurveHeader->AddTitleLine(pCurve->GetFileTitle());
        pCurveHeader->SetString(CCurve::SECTION_MISCELLANEOUS, CCurve::KEY_SAVED_WITH, GetProgramVersion());
        pCurve->SetVersion(CCurve::CURRENT_VERSION);
        const int iPoints = pCurve->GetNumberOfPoints(-1);
        // The width of the matrix is what the data hold for every line.
        pCurveHeader->SetInt(CCurve::SECTION_GENERAL, CCurve::KEY_NUMBER_OF_LINES,
                             pCurve->GetNumberOfLines());
        pCurveHeader->SetInt(CCurve::SECTION_GENERAL, CCurve::KEY_NUMBER_OF_POINTS, iPoints);
        if (pCurveHeader->Write(pFile, false) == 0)
            return FALSE;
        std::vector<double> arrValues;
        arrValues.reserve(2 * static_cast<size_t>(std::max(iPoints, 0)));
        for (int iLine = 0; iLine < pCurve->GetNumberOfLines(); ++iLine)
        {
            arrValues.clear();
            for (int i = 0; i < iPoints; ++i)
            {
                arrValues.push_back(pCurve->GetX(iLine, i));
                arrValues.push_back(pCurve->GetY(iLine, i));
            }
            if (!arrValues.empty() &&
                !pFile->Write(arrValues.data(), static_cast<UINT>(arrValues.size() * sizeof(double))))
                return FALSE;
        }
    }
    return TRUE;
}

bool CLithoCurves::SaveToFile(const CString& path)
{
    if (!m_pBaseImage)
    {
        LogMessage("[CLithoCurves::SaveToFile] No base image to save in %s", path.GetString());
        return false;
    }
    if (CGraph::SaveNativeFileThroughTemporaryFile(this, path))
        return true;
    ShowErrorMessage(MESSAGE_SAVE_FAILED, "", true, false);
    return false;
}

CArray<CGraph*>* CLithoCurves::CollectCurvesOverImage() const
{
    if (!m_pBaseImage)
        return nullptr;
    const double lfWidth = m_pBaseImage->GetXAmplitudeInUnit("nm");
    const double lfHeight = m_pBaseImage->GetYAmplitudeInUnit("nm");
    std::unique_ptr<CArray<CGraph*>> pOpen(GetOpenGraphs());
    auto pOver = std::make_unique<CArray<CGraph*>>();
    for (int i = 0; pOpen && i < pOpen->GetSize(); ++i)
    {
        const auto* pCurve = dynamic_cast<const CCurve*>(pOpen->GetAt(i));
        if (!pCurve || !HasPositionKey(pCurve, KEY_ACQUISITION_POINT))
            continue;
        const CRealPoint point = PositionOf(pCurve, KEY_ACQUISITION_POINT);
        if (point.x >= 0.0 && point.x <= lfWidth && point.y >= 0.0 && point.y <= lfHeight)
            pOver->Add(pOpen->GetAt(i));
    }
    return pOver.release();
}

bool CLithoCurves::AddCurvesFromOpenDocuments(CArray<CGraph*>* pCandidates, CWnd* pParent)
{
    const std::unique_ptr<CArray<CGraph*>> pOwned(pCandidates);
    if (!pCandidates || pCandidates->GetSize() == 0)
        return false;
    CImageSTMSelectDialog dialog(*pCandidates, pParent, TRUE, FALSE);
    if (dialog.DoModal() != IDOK)
        return false;
    const CArray<CGraph*>& chosen = dialog.GetSelectedImages();
    const int before = GetCurveCount();
    for (int i = 0; i < chosen.GetSize(); ++i)
        AddCurve(std::unique_ptr<CCurve>(dynamic_cast<CCurve*>(CGraph::CreateCopy(chosen[i]))));
    return GetCurveCount() > before;
}

bool CLithoCurves::AttachCurvesOverImage(CWnd* pParent)
{
    std::unique_ptr<CArray<CGraph*>> pCandidates(CollectCurvesOverImage());
    if (!pCandidates || pCandidates->GetSize() == 0)
    {
        ShowMessageBox(MESSAGE_NO_CURVES_OVER_IMAGE, MB_OK | MB_ICONHAND);
        return false;
    }
    return AddCurvesFromOpenDocuments(pCandidates.release(), pParent);
}

bool CLithoCurves::ExtractOverlappingCurves(CArray<CCurve*>* pCurves) const
{
    if (!pCurves)
        return false;
    // The stroke curves of each Y axis text, groups in the order their texts first appear.
    struct Group_t
    {
        CFormattedString axisText;
        CString unit;
        std::vector<const CCurve*> members;
        long long llPoints = 0;
    };
    std::vector<Group_t> groups;
    for (int i = 0; i < GetCurveCount(); ++i)
    {
        if (GetCurveKind(i) != KIND_STROKE)
            continue;
        const CCurve* pCurve = GetCurve(i);
        const CFormattedString text = pCurve->GetYAxisText(false);
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&text](const Group_t& group)
                                  { return group.axisText.GetText() == text.GetText(); });
        if (found == groups.end())
        {
            groups.push_back(Group_t{text, pCurve->GetYUnit(), {}, 0});
            found = groups.end() - 1;
        }
        found->members.push_back(pCurve);
        found->llPoints += std::max(pCurve->GetNumberOfPoints(-1), 0);
    }
    for (const Group_t& group : groups)
    {
        if (group.llPoints < 1 || group.llPoints > INT_MAX)
        {
            LogMessage("[CLithoCurves::ExtractOverlappingCurves] \"%s\" joins %lld points: left out",
                       group.axisText.GetText().GetString(), group.llPoints);
            continue;
        }
        std::unique_ptr<CCurve> pJoined(new (std::nothrow) CCurve("nm", group.unit, 0));
        if (!pJoined || !pJoined->SetSize(1, static_cast<int>(group.llPoints), true))
            return false;
        pJoined->SetXAxisText(CFormattedString("Distance[#x]", false));
        pJoined->SetYAxisText(group.axisText);
        double lfOffset = 0.0;
        int iNext = 0;
        for (const CCurve* pCurve : group.members)
        {
            const int d = pCurve->GetNumberOfPoints(-1);
            if (d < 1)
                continue;
            // The length along the stroke that its X measures; the Y values are of another quantity.
            const double h = std::fabs(pCurve->GetX(0, d - 1) - pCurve->GetX(0, 0));
            const double step = d > 1 ? h / (d - 1) : 0.0;
            for (int i = 0; i < d; ++i)
                pJoined->SetPoint(0, iNext++, lfOffset + i * step, pCurve->GetY(0, i));
            lfOffset += h;
        }
        pJoined->UpdateLimits(false);
        pJoined->SetTitle(GetTitle());
        pCurves->Add(pJoined.release());
    }
    return true;
}
