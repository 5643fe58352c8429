#include "litho/instructions/LithoInstPoint.h"

#include <cmath>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "litho/LithoDesignView.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoExpressions.h"
#include "litho/instructions/LithoFigureDrawing.h"
#include "litho/instructions/LithoFigureGeometry.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/run/LithoImageWords.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/DC.h"

namespace
{
// The host memory of a point's payload, which the DSP lays out alike.
constexpr int POINT_MEMORY = 36;
} // namespace

CLithoInstPoint::CLithoInstPoint()
{
    m_point.m_pNode = &m_node;
    m_node.m_pPayload = &m_point;
    m_node.m_iKind = LITHO_NODE_POINT;
}

CLithoInstPoint::CLithoInstPoint(const CLithoInstPoint& other) : CLithoInstruction(other)
{
    m_point.m_pNode = &m_node;
    m_node.m_pPayload = &m_point;
    m_point.m_pX = CopyTree(other.m_point.m_pX);
    m_point.m_pY = CopyTree(other.m_point.m_pY);
    m_point.m_pMilliseconds = CopyTree(other.m_point.m_pMilliseconds);
}

CLithoInstPoint::~CLithoInstPoint()
{
    for (_PolynomialMember* pExpression :
         {m_point.m_pX, m_point.m_pY, m_point.m_pMilliseconds, m_point.m_pSavedX, m_point.m_pSavedY,
          m_point.m_pSavedMilliseconds})
        FreeTree(pExpression);
}

CLithoInstruction* CLithoInstPoint::CreateCopy() const
{
    return new (std::nothrow) CLithoInstPoint(*this);
}

void CLithoInstPoint::SetPositionExpressions(_PolynomialMember* pX, _PolynomialMember* pY)
{
    if (pX)
        LithoReplaceExpression(&m_point.m_pX, pX);
    if (pY)
        LithoReplaceExpression(&m_point.m_pY, pY);
}

void CLithoInstPoint::SetMilliseconds(_PolynomialMember* pMilliseconds)
{
    LithoReplaceExpression(&m_point.m_pMilliseconds, pMilliseconds);
}

void CLithoInstPoint::SetPosition(double x, double y)
{
    LithoReplaceExpression(&m_point.m_pX, LithoNumberConstant(x));
    LithoReplaceExpression(&m_point.m_pY, LithoNumberConstant(y));
}

BOOL CLithoInstPoint::EvaluatePosition(LithoProgram_t* pProgram, CRealPoint* pPoint) const
{
    return LithoEvaluatePoint(m_point.m_pX, m_point.m_pY, pProgram, pPoint);
}

BOOL CLithoInstPoint::GetDisplayPosition(LithoProgram_t* pProgram, CRealPoint* pPoint) const
{
    return LithoEvaluateDisplayPoint(m_point.m_pX, m_point.m_pY, pProgram, pPoint);
}

BOOL CLithoInstPoint::EvaluateMilliseconds(LithoProgram_t* pProgram, int* piMilliseconds) const
{
    return LithoEvaluateInteger(m_point.m_pMilliseconds, pProgram, piMilliseconds);
}

void CLithoInstPoint::GetBoundingBox(CRealPoint* pTopLeft, CRealPoint* pBottomRight) const
{
    CRealPoint point;
    if (!EvaluatePosition(nullptr, &point))
        return;
    if (pTopLeft)
        *pTopLeft = point;
    if (pBottomRight)
        *pBottomRight = point;
}

int CLithoInstPoint::GetDrawState() const
{
    CRealPoint point;
    return EvaluatePosition(nullptr, &point) ? point.GetQuadrant() : 1;
}

CString CLithoInstPoint::GetSourceCode(int iDepth, bool bRegenerate) const
{
    if (!m_point.m_pX)
        return CString();
    CString text = CLithoInstruction::GetSourceCode(iDepth, bRegenerate);
    text += "Point (point = (" + GetText(m_point.m_pX) + ", " + GetText(m_point.m_pY) + ")";
    if (m_point.m_pMilliseconds)
        text += ", Milliseconds = " + GetText(m_point.m_pMilliseconds);
    return text + ")";
}

void CLithoInstPoint::Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth)
{
    CRealPoint position;
    if (!pDC || !LithoIsConstantPoint(m_point.m_pX, m_point.m_pY) || !GetDisplayPosition(nullptr, &position))
        return;
    const int w = iPenWidth == -1 ? LithoDotSize() : iPenWidth;
    const CPoint centre = LithoTargetPixel(position, size, origin, pExtent);
    const COLORREF color = LithoStateColor(m_node);
    // A plus sign: a bar 3w wide and w high across one w wide and 3w high.
    pDC->FillSolidRect(centre.x - 3 * w / 2, centre.y - w / 2, 3 * w, w, color);
    pDC->FillSolidRect(centre.x - w / 2, centre.y - 3 * w / 2, w, 3 * w, color);
    pDC->MoveTo(centre);
}

int CLithoInstPoint::PlacePoint(CLithoDesignView* pView, int x, int y)
{
    if (!pView || m_point.m_pX)
        return -1;
    const CRealPoint point = pView->ClientToDesign(POINT{x, y}, true);
    SetPosition(point.x, point.y);
    return 3;
}

double CLithoInstPoint::SelectInRect(const CRealPoint& first, const CRealPoint& second, CRealPoint* pPrevious,
                                     bool)
{
    CRealPoint point;
    if (!m_point.m_pX || !IsConstant(m_point.m_pX) || !EvaluatePosition(nullptr, &point))
    {
        SetSelected(false);
        return -1.0;
    }
    if (pPrevious)
        *pPrevious = point;
    // From the first corner inclusive to the second exclusive, in either direction.
    const auto within = [](double v, double a, double b)
    { return a <= b ? v >= a && v < b : v <= a && v > b; };
    if (!within(point.x, first.x, second.x) || !within(point.y, first.y, second.y))
    {
        SetSelected(false);
        return -1.0;
    }
    SetSelected(true);
    return first.Distance(point);
}

double CLithoInstPoint::HitTest(const CRealPoint& point, CRealPoint* pPrevious, bool)
{
    if (!GetLithoDesignView())
        return -1.0;
    CRealPoint position;
    if (!m_point.m_pX || !IsConstant(m_point.m_pX) || !EvaluatePosition(nullptr, &position))
    {
        SetSelected(false);
        return -1.0;
    }
    if (pPrevious)
        *pPrevious = position;
    const double distance = point.Distance(position);
    const bool bHit = distance <= LithoHitTolerance();
    SetSelected(bHit);
    return bHit ? distance : -1.0;
}

int CLithoInstPoint::Execute(LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra)
{
    return LithoExecuteNotified(&m_node, pProgram, ppNext, iExtra);
}

void CLithoInstPoint::Scale(double lfFactorX, double lfFactorY)
{
    CRealPoint point;
    if (LithoIsConstantPoint(m_point.m_pX, m_point.m_pY) && EvaluatePosition(nullptr, &point))
        SetPosition(point.x * lfFactorX, point.y * lfFactorY);
}

void CLithoInstPoint::Rotate(double lfAngle)
{
    CRealPoint point;
    if (LithoIsConstantPoint(m_point.m_pX, m_point.m_pY) && EvaluatePosition(nullptr, &point))
    {
        point = LithoRotatePoint(point, lfAngle);
        SetPosition(point.x, point.y);
    }
}

CRealPoint CLithoInstPoint::GetExtent() const
{
    CRealPoint point;
    return EvaluatePosition(nullptr, &point) ? CRealPoint(std::fabs(point.x), std::fabs(point.y))
                                             : CRealPoint(0.0, 0.0);
}

void CLithoInstPoint::Move(double lfOffsetX, double lfOffsetY)
{
    CRealPoint point;
    if (m_point.m_pX && EvaluatePosition(nullptr, &point))
        SetPosition(point.x + lfOffsetX, point.y + lfOffsetY);
}

void CLithoInstPoint::SaveArguments()
{
    LithoReplaceExpression(&m_point.m_pSavedX, CopyTree(m_point.m_pX));
    LithoReplaceExpression(&m_point.m_pSavedY, CopyTree(m_point.m_pY));
    LithoReplaceExpression(&m_point.m_pSavedMilliseconds, CopyTree(m_point.m_pMilliseconds));
}

void CLithoInstPoint::RestoreArguments()
{
    if (!m_point.m_pSavedX || !m_point.m_pSavedY)
        return;
    LithoReplaceExpression(&m_point.m_pX, CopyTree(m_point.m_pSavedX));
    LithoReplaceExpression(&m_point.m_pY, CopyTree(m_point.m_pSavedY));
    LithoReplaceExpression(&m_point.m_pMilliseconds, CopyTree(m_point.m_pSavedMilliseconds));
}

int LithoExecutePoint(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int)
{
    auto* pPoint = dynamic_cast<CLithoInstPoint*>(CLithoInstruction::GetInstruction(pNode));
    CRealPoint position;
    if (!pPoint || !pPoint->EvaluatePosition(pProgram, &position))
        return 0;
    const CLithoThread* pThread = GetLithoThread();
    const bool bSimulation = !pThread || pThread->IsSimulation();
    if (bSimulation)
    {
        const CRealPoint display = LithoDisplayPoint(position);
        LithoSimulateTravel(display);
        LithoSetDesignTip(display, pPoint);
    }
    LithoRunDrawingConfig(true, pProgram, ppNext);
    int milliseconds = 0;
    if (bSimulation && pPoint->EvaluateMilliseconds(pProgram, &milliseconds) && milliseconds > 0)
        LithoSimulatedWait(milliseconds);
    LithoRunDrawingConfig(false, pProgram, ppNext);
    return 1;
}

LithoNode_t** LithoExpandPoint(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport)
{
    auto* pCompiled = dynamic_cast<CLithoInstPoint*>(CLithoInstruction::GetInstruction(pNode));
    auto* pCopy = pCompiled ? static_cast<CLithoInstPoint*>(pCompiled->CreateCopy()) : nullptr;
    if (!pCopy)
        return nullptr;
    const CMicro* pMicro = GetMicro();
    const double lfFactor = pMicro ? pMicro->XNanometersToDAC(1.0) : 1.0;
    LithoPoint_t* pPoint = pCopy->GetPoint();
    bool bExpanded = LithoFoldExpression(&pPoint->m_pMilliseconds, pProgram, pReport) != FALSE;
    for (_PolynomialMember** ppCoordinate : {&pPoint->m_pX, &pPoint->m_pY})
        bExpanded =
            bExpanded && (!*ppCoordinate || (LithoFoldExpression(ppCoordinate, pProgram, pReport) &&
                                             LithoScalePosition(ppCoordinate, pProgram, lfFactor, pReport)));
    LithoNode_t** ppList = bExpanded ? LithoSingleNodeList(pCopy->GetNode()) : nullptr;
    if (!ppList)
        delete pCopy;
    return ppList;
}

int LithoSerializePoint(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    const auto* pPoint = static_cast<const LithoPoint_t*>(pNode->m_pPayload);
    if (pEstimate)
        *pEstimate += POINT_MEMORY;
    int bytes = 0;
    for (const _PolynomialMember* pExpression : {pPoint->m_pX, pPoint->m_pY, pPoint->m_pMilliseconds})
        bytes += SerializeChild(LithoImageAt(pBuffer, bytes), pExpression, bCountOnly, pEstimate);
    return bytes + SerializeInt(LithoImageAt(pBuffer, bytes), pPoint->m_iExtensionCode, bCountOnly);
}
