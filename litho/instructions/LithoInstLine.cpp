#include "litho/instructions/LithoInstLine.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "foundation/Logger.h"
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
#include "platform/ui/Pen.h"

namespace
{
// The host memory of a line's payload, which the DSP lays out alike.
constexpr int LINE_MEMORY = 56;
constexpr int MIN_POINTS = 2;
constexpr int MAX_POINTS = 4096;
enum LineStage_t
{
    STAGE_AT_START = 0,
    STAGE_DRAWN = 1,
    STAGE_FINISHED = 2
};

// Where a real run's line starts and ends, read in its first and drawing stages and used when it
// finishes.
POINT s_ptLineStart = {0, 0};
POINT s_ptLineEnd = {0, 0};

void SetConstantPoint(_PolynomialMember** ppX, _PolynomialMember** ppY, const CRealPoint& point)
{
    LithoReplaceExpression(ppX, LithoNumberConstant(point.x));
    LithoReplaceExpression(ppY, LithoNumberConstant(point.y));
}

bool IsSimulation()
{
    const CLithoThread* pThread = GetLithoThread();
    return !pThread || pThread->IsSimulation();
}

// Two words of the DSP: an XY point in DAC units.
bool ReadPoint(POINT* pPoint)
{
    int words[2] = {};
    if (!ReadDspWords(words, 2))
        return false;
    *pPoint = POINT{words[0], words[1]};
    return true;
}

CRealPoint Moved(const CRealPoint& point, const double* offset)
{
    return CRealPoint(point.x + offset[0], point.y + offset[1]);
}

CRealPoint Scaled(const CRealPoint& point, const double* factors)
{
    return CRealPoint(point.x * factors[0], point.y * factors[1]);
}

CRealPoint Rotated(const CRealPoint& point, const double* angle)
{
    return LithoRotatePoint(point, angle[0]);
}
} // namespace

CLithoInstLine::CLithoInstLine()
{
    m_line.m_pNode = &m_node;
    m_node.m_pPayload = &m_line;
    m_node.m_iKind = LITHO_NODE_LINE;
}

CLithoInstLine::CLithoInstLine(const CLithoInstLine& other) : CLithoInstruction(other)
{
    m_line.m_pNode = &m_node;
    m_node.m_pPayload = &m_line;
    m_line.m_pBeginX = CopyTree(other.m_line.m_pBeginX);
    m_line.m_pEndX = CopyTree(other.m_line.m_pEndX);
    m_line.m_pBeginY = CopyTree(other.m_line.m_pBeginY);
    m_line.m_pEndY = CopyTree(other.m_line.m_pEndY);
    m_line.m_pNumPoints = CopyTree(other.m_line.m_pNumPoints);
    m_line.m_pSmooth = CopyTree(other.m_line.m_pSmooth);
    m_line.m_ppInputChannels = LithoCopyExpressions(other.m_line.m_ppInputChannels);
}

CLithoInstLine::~CLithoInstLine()
{
    for (_PolynomialMember* pExpression : {m_line.m_pBeginX, m_line.m_pEndX, m_line.m_pBeginY, m_line.m_pEndY,
                                           m_line.m_pNumPoints, m_line.m_pSmooth, m_line.m_pSavedBeginX,
                                           m_line.m_pSavedEndX, m_line.m_pSavedBeginY, m_line.m_pSavedEndY})
        FreeTree(pExpression);
    LithoFreeExpressions(m_line.m_ppInputChannels);
}

CLithoInstruction* CLithoInstLine::CreateCopy() const
{
    return new (std::nothrow) CLithoInstLine(*this);
}

void CLithoInstLine::SetStartPointExpressions(_PolynomialMember* pX, _PolynomialMember* pY)
{
    LithoReplaceExpression(&m_line.m_pBeginX, pX);
    LithoReplaceExpression(&m_line.m_pBeginY, pY);
}

void CLithoInstLine::SetEndPointExpressions(_PolynomialMember* pX, _PolynomialMember* pY)
{
    LithoReplaceExpression(&m_line.m_pEndX, pX);
    LithoReplaceExpression(&m_line.m_pEndY, pY);
}

void CLithoInstLine::SetNumPoints(_PolynomialMember* pNumPoints)
{
    LithoReplaceExpression(&m_line.m_pNumPoints, pNumPoints);
}

void CLithoInstLine::SetSmooth(_PolynomialMember* pSmooth)
{
    LithoReplaceExpression(&m_line.m_pSmooth, pSmooth);
}

void CLithoInstLine::SetInputChannels(_PolynomialMember** ppChannels)
{
    if (ppChannels == m_line.m_ppInputChannels)
        return;
    LithoFreeExpressions(m_line.m_ppInputChannels);
    m_line.m_ppInputChannels = ppChannels;
}

void CLithoInstLine::SetStartPoint(double x, double y)
{
    SetConstantPoint(&m_line.m_pBeginX, &m_line.m_pBeginY, CRealPoint(x, y));
}

void CLithoInstLine::SetEndPoint(double x, double y)
{
    SetConstantPoint(&m_line.m_pEndX, &m_line.m_pEndY, CRealPoint(x, y));
}

BOOL CLithoInstLine::EvaluateStartPoint(LithoProgram_t* pProgram, CRealPoint* pPoint) const
{
    return LithoEvaluatePoint(m_line.m_pBeginX, m_line.m_pBeginY, pProgram, pPoint);
}

BOOL CLithoInstLine::EvaluateEndPoint(LithoProgram_t* pProgram, CRealPoint* pPoint) const
{
    return LithoEvaluatePoint(m_line.m_pEndX, m_line.m_pEndY, pProgram, pPoint);
}

BOOL CLithoInstLine::GetDisplayStartPoint(LithoProgram_t* pProgram, CRealPoint* pPoint) const
{
    return LithoEvaluateDisplayPoint(m_line.m_pBeginX, m_line.m_pBeginY, pProgram, pPoint);
}

BOOL CLithoInstLine::GetDisplayEndPoint(LithoProgram_t* pProgram, CRealPoint* pPoint) const
{
    return LithoEvaluateDisplayPoint(m_line.m_pEndX, m_line.m_pEndY, pProgram, pPoint);
}

BOOL CLithoInstLine::GetSegment(const CRealPoint* pPrevious, CRealPoint* pStart, CRealPoint* pEnd) const
{
    if (IsMoveTo())
    {
        if (!LithoIsConstantPoint(m_line.m_pBeginX, m_line.m_pBeginY) || !EvaluateStartPoint(nullptr, pStart))
            return FALSE;
        *pEnd = *pStart;
        return TRUE;
    }
    if (!LithoIsConstantPoint(m_line.m_pEndX, m_line.m_pEndY) || !EvaluateEndPoint(nullptr, pEnd))
        return FALSE;
    if (HasBegin())
        return LithoIsConstantPoint(m_line.m_pBeginX, m_line.m_pBeginY) &&
               EvaluateStartPoint(nullptr, pStart);
    if (!pPrevious)
        return FALSE;
    *pStart = *pPrevious;
    return TRUE;
}

void CLithoInstLine::GetBoundingBox(CRealPoint* pTopLeft, CRealPoint* pBottomRight) const
{
    CRealPoint begin;
    CRealPoint end;
    const bool bBegin = HasBegin() && EvaluateStartPoint(nullptr, &begin);
    const bool bEnd = !IsMoveTo() && EvaluateEndPoint(nullptr, &end);
    if ((HasBegin() && !bBegin) || (!IsMoveTo() && !bEnd) || (!bBegin && !bEnd))
        return;
    if (!bBegin)
        begin = end;
    if (!bEnd)
        end = begin;
    if (pTopLeft)
        *pTopLeft = CRealPoint(std::min(begin.x, end.x), std::max(begin.y, end.y));
    if (pBottomRight)
        *pBottomRight = CRealPoint(std::max(begin.x, end.x), std::min(begin.y, end.y));
}

int CLithoInstLine::GetDrawState() const
{
    CRealPoint last;
    const BOOL bOk = IsMoveTo() ? EvaluateStartPoint(nullptr, &last) : EvaluateEndPoint(nullptr, &last);
    return bOk ? last.GetQuadrant() : 1;
}

CString CLithoInstLine::GetSourceCode(int iDepth, bool bRegenerate) const
{
    CString text = CLithoInstruction::GetSourceCode(iDepth, bRegenerate);
    text += IsMoveTo() ? "MoveTo (" : "Line (";
    if (HasBegin())
    {
        text += CString(IsMoveTo() ? "Point" : "Begin") + " = (" + GetText(m_line.m_pBeginX) + ", " +
                GetText(m_line.m_pBeginY) + ")";
        if (!IsMoveTo())
            text += ", ";
    }
    if (!IsMoveTo())
        text += "End = (" + GetText(m_line.m_pEndX) + ", " + GetText(m_line.m_pEndY) + ")";
    if (m_line.m_pNumPoints)
        text += ", NumPoints = " + GetText(m_line.m_pNumPoints);
    if (m_line.m_ppInputChannels)
    {
        text += ", InputChannels = (";
        for (int i = 0; m_line.m_ppInputChannels[i]; ++i)
            text += (i ? ", \"" : "\"") + GetText(m_line.m_ppInputChannels[i]) + "\"";
        text += ")";
    }
    if (m_line.m_pSmooth || m_line.m_ppInputChannels || m_line.m_pNumPoints)
        text += ", Smooth = " + LithoBooleanText(m_line.m_pSmooth);
    return text + ")";
}

void CLithoInstLine::Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth)
{
    if (!pDC || (HasBegin() && !LithoIsConstantPoint(m_line.m_pBeginX, m_line.m_pBeginY)) ||
        (!IsMoveTo() && !LithoIsConstantPoint(m_line.m_pEndX, m_line.m_pEndY)))
        return;
    CRealPoint begin;
    CRealPoint end;
    const bool bBegin = HasBegin() && GetDisplayStartPoint(nullptr, &begin);
    const bool bEnd = !IsMoveTo() && GetDisplayEndPoint(nullptr, &end);
    if (!bBegin && !bEnd)
        return;
    CPen pen(PS_SOLID, iPenWidth == -1 ? LithoDotSize() : iPenWidth, LithoStateColor(m_node));
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (bBegin)
        pDC->MoveTo(LithoTargetPixel(begin, size, origin, pExtent));
    if (bEnd)
        pDC->LineTo(LithoTargetPixel(end, size, origin, pExtent));
    pDC->SelectObject(pOldPen);
}

int CLithoInstLine::PlacePoint(CLithoDesignView* pView, int x, int y)
{
    if (!pView || (HasBegin() && !IsMoveTo()))
        return -1;
    const CRealPoint point = pView->ClientToDesign(POINT{x, y}, true);
    if (HasBegin())
    {
        SetEndPoint(point.x, point.y);
        return 0;
    }
    SetStartPoint(point.x, point.y);
    return -2;
}

int CLithoInstLine::DrawTracking(CLithoDesignView* pView, POINT point, const POINT* pPrevious)
{
    // The rubber band is drawn by the design view's window, which draws through its own device context.
    return CLithoInstruction::DrawTracking(pView, point, pPrevious);
}

double CLithoInstLine::SelectInRect(const CRealPoint& first, const CRealPoint& second, CRealPoint* pPrevious,
                                    bool)
{
    CRealPoint start;
    CRealPoint end;
    const bool bSegment = GetSegment(pPrevious, &start, &end) != FALSE;
    if (bSegment && pPrevious)
        *pPrevious = end;
    if (!bSegment || !LithoIsInside(start, first, second) || !LithoIsInside(end, first, second))
    {
        SetSelected(false);
        return -1.0;
    }
    SetSelected(true);
    return first.DistanceToSegment(start, end);
}

double CLithoInstLine::HitTest(const CRealPoint& point, CRealPoint* pPrevious, bool)
{
    CRealPoint start;
    CRealPoint end;
    if (!GetSegment(pPrevious, &start, &end))
    {
        SetSelected(false);
        return -1.0;
    }
    if (pPrevious)
        *pPrevious = end;
    const double distance = point.DistanceToSegment(start, end);
    const bool bHit = distance <= LithoHitTolerance();
    SetSelected(bHit);
    return bHit ? distance : -1.0;
}

int CLithoInstLine::Execute(LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra)
{
    return LithoExecuteNotified(&m_node, pProgram, ppNext, iExtra);
}

void CLithoInstLine::Transform(CRealPoint (*pTransform)(const CRealPoint&, const double*),
                               const double* plfArguments)
{
    CRealPoint point;
    if (!IsMoveTo() && EvaluateEndPoint(nullptr, &point))
    {
        point = pTransform(point, plfArguments);
        SetEndPoint(point.x, point.y);
    }
    if (HasBegin() && EvaluateStartPoint(nullptr, &point))
    {
        point = pTransform(point, plfArguments);
        SetStartPoint(point.x, point.y);
    }
}

void CLithoInstLine::Scale(double lfFactorX, double lfFactorY)
{
    const double factors[] = {lfFactorX, lfFactorY};
    Transform(Scaled, factors);
}

void CLithoInstLine::Rotate(double lfAngle)
{
    Transform(Rotated, &lfAngle);
}

void CLithoInstLine::Move(double lfOffsetX, double lfOffsetY)
{
    const double offset[] = {lfOffsetX, lfOffsetY};
    Transform(Moved, offset);
}

CRealPoint CLithoInstLine::GetExtent() const
{
    CRealPoint extent(0.0, 0.0);
    CRealPoint point;
    if (HasBegin())
    {
        if (!EvaluateStartPoint(nullptr, &point))
            return CRealPoint(0.0, 0.0);
        extent = CRealPoint(std::fabs(point.x), std::fabs(point.y));
    }
    if (!IsMoveTo())
    {
        if (!EvaluateEndPoint(nullptr, &point))
            return CRealPoint(0.0, 0.0);
        extent = CRealPoint(std::max(extent.x, std::fabs(point.x)), std::max(extent.y, std::fabs(point.y)));
    }
    return extent;
}

void CLithoInstLine::SaveArguments()
{
    LithoReplaceExpression(&m_line.m_pSavedBeginX, CopyTree(m_line.m_pBeginX));
    LithoReplaceExpression(&m_line.m_pSavedEndX, CopyTree(m_line.m_pEndX));
    LithoReplaceExpression(&m_line.m_pSavedBeginY, CopyTree(m_line.m_pBeginY));
    LithoReplaceExpression(&m_line.m_pSavedEndY, CopyTree(m_line.m_pEndY));
}

void CLithoInstLine::RestoreArguments()
{
    LithoReplaceExpression(&m_line.m_pBeginX, CopyTree(m_line.m_pSavedBeginX));
    LithoReplaceExpression(&m_line.m_pEndX, CopyTree(m_line.m_pSavedEndX));
    LithoReplaceExpression(&m_line.m_pBeginY, CopyTree(m_line.m_pSavedBeginY));
    LithoReplaceExpression(&m_line.m_pEndY, CopyTree(m_line.m_pSavedEndY));
}

int LithoExecuteLine(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iStage)
{
    auto* pLine = dynamic_cast<CLithoInstLine*>(CLithoInstruction::GetInstruction(pNode));
    if (!pLine)
        return 1;
    const LithoLine_t& line = *pLine->GetLine();
    CRealPoint begin;
    CRealPoint end;
    if ((pLine->HasBegin() && !pLine->EvaluateStartPoint(pProgram, &begin)) ||
        (!pLine->IsMoveTo() && !pLine->EvaluateEndPoint(pProgram, &end)))
        return 1;
    BOOL bOk = TRUE;
    if (line.m_pSmooth && (EvaluateBoolean(line.m_pSmooth, pProgram, &bOk), !bOk))
        return 1;
    int points = 0;
    if (line.m_pNumPoints && !LithoEvaluateInteger(line.m_pNumPoints, pProgram, &points))
        return 1;
    points = std::clamp(points, MIN_POINTS, MAX_POINTS);
    const bool bRecording = line.m_pNumPoints != nullptr;
    const bool bSimulation = IsSimulation();
    // Without a drawing phase the tip stays where it was.
    CRealPoint tip;
    LithoGetDesignTip(&tip);
    if (pLine->HasBegin() && (bSimulation || iStage == STAGE_AT_START))
    {
        if (bSimulation)
        {
            LithoRunDrawingConfig(false, pProgram, ppNext);
            tip = LithoDisplayPoint(begin);
            LithoSimulateTravel(tip);
            LithoSetDesignTip(tip, nullptr);
        }
        else
        {
            POINT point;
            if (!ReadPoint(&point))
                return 1;
            s_ptLineStart = point;
            if (CMicro* pMicro = GetMicro())
                pMicro->SetCurrentPoint(point.x, point.y);
        }
    }
    if (!pLine->IsMoveTo() && (bSimulation || iStage == STAGE_DRAWN))
    {
        if (bSimulation)
        {
            LithoRunDrawingConfig(true, pProgram, ppNext);
            tip = LithoDisplayPoint(end);
            LithoSimulateTravel(tip);
        }
        else if (!ReadPoint(&s_ptLineEnd))
            return 1;
    }
    if (!bSimulation && iStage != STAGE_FINISHED)
        return 1;
    if (!bSimulation && bRecording)
    {
        // The curves of the line's channels join the run's lithography curves.
        std::vector<int> arrChannels;
        for (int i = 0; line.m_ppInputChannels && line.m_ppInputChannels[i]; ++i)
        {
            int iIndex = -1;
            if (LithoEvaluateInteger(line.m_ppInputChannels[i], pProgram, &iIndex))
                arrChannels.push_back(iIndex);
        }
        if (CLithoThread* pThread = GetLithoThread())
            pThread->RecordLineCurves(points, s_ptLineStart.x, s_ptLineStart.y, s_ptLineEnd.x, s_ptLineEnd.y,
                                      &arrChannels);
        if (CMicro* pMicro = GetMicro())
            pMicro->SetCurrentPoint(s_ptLineEnd.x, s_ptLineEnd.y);
    }
    pNode->m_iExecuted = 1;
    LithoSetDesignTip(tip, pLine);
    return 1;
}

LithoNode_t** LithoExpandLine(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport)
{
    auto* pCompiled = dynamic_cast<CLithoInstLine*>(CLithoInstruction::GetInstruction(pNode));
    if (!pCompiled)
        return nullptr;
    _PolynomialMember** ppChannels = pCompiled->GetLine()->m_ppInputChannels;
    for (int i = 0; ppChannels && ppChannels[i]; ++i)
        if (CLithoInstruction::ResolveChannelName(&ppChannels[i], true, pReport) < 0)
            return nullptr;
    auto* pCopy = static_cast<CLithoInstLine*>(pCompiled->CreateCopy());
    if (!pCopy)
        return nullptr;
    const CMicro* pMicro = GetMicro();
    const double lfFactor = pMicro ? pMicro->XNanometersToDAC(1.0) : 1.0;
    LithoLine_t* pLine = pCopy->GetLine();
    bool bExpanded = true;
    for (_PolynomialMember** ppCoordinate :
         {&pLine->m_pBeginX, &pLine->m_pEndX, &pLine->m_pBeginY, &pLine->m_pEndY})
        bExpanded =
            bExpanded && (!*ppCoordinate || (LithoFoldExpression(ppCoordinate, pProgram, pReport) &&
                                             LithoScalePosition(ppCoordinate, pProgram, lfFactor, pReport)));
    LithoNode_t** ppList = bExpanded ? LithoSingleNodeList(pCopy->GetNode()) : nullptr;
    if (!ppList)
        delete pCopy;
    return ppList;
}

int LithoSerializeLine(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    const auto* pLine = static_cast<const LithoLine_t*>(pNode->m_pPayload);
    if (pEstimate)
        *pEstimate += LINE_MEMORY;
    int bytes = 0;
    for (const _PolynomialMember* pExpression : {pLine->m_pBeginX, pLine->m_pEndX, pLine->m_pBeginY,
                                                 pLine->m_pEndY, pLine->m_pNumPoints, pLine->m_pSmooth})
        bytes += SerializeChild(LithoImageAt(pBuffer, bytes), pExpression, bCountOnly, pEstimate);
    return bytes + SerializeInt(LithoImageAt(pBuffer, bytes), pLine->m_iExtensionCode, bCountOnly);
}
