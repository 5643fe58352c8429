#pragma once

#include "litho/instructions/LithoInstruction.h"

// Line and MoveTo: a straight stroke from an optional begin point (without it, from where the tip
// is) to an end point, optionally recording input channels along it; without an end point a travel
// to the begin point that draws nothing. It owns its expressions.
class CLithoInstLine : public CLithoInstruction
{
public:
    CLithoInstLine();
    CLithoInstLine(const CLithoInstLine& other);
    ~CLithoInstLine() override;

    const char* GetRuntimeClassName() const override { return "CLithoInstLine"; }
    CLithoInstruction* CreateCopy() const override;

    // The setters take ownership and free what they replace; the list ends with a null entry.
    void SetStartPointExpressions(_PolynomialMember* pX, _PolynomialMember* pY);
    void SetEndPointExpressions(_PolynomialMember* pX, _PolynomialMember* pY);
    void SetNumPoints(_PolynomialMember* pNumPoints);
    void SetSmooth(_PolynomialMember* pSmooth);
    void SetInputChannels(_PolynomialMember** ppChannels);
    // The point becomes two constants.
    virtual void SetStartPoint(double x, double y);
    virtual void SetEndPoint(double x, double y);
    LithoLine_t* GetLine() { return &m_line; }
    const LithoLine_t* GetLine() const { return &m_line; }
    bool IsMoveTo() const { return m_line.m_pEndX == nullptr; }
    bool HasBegin() const { return m_line.m_pBeginX != nullptr; }

    // The point in the variables of the program (none: the design's); FALSE unless both evaluate.
    BOOL EvaluateStartPoint(LithoProgram_t* pProgram, CRealPoint* pPoint) const;
    BOOL EvaluateEndPoint(LithoProgram_t* pProgram, CRealPoint* pPoint) const;
    // The same in nm of the design: DAC units through the microscope's calibrations, when there is one.
    BOOL GetDisplayStartPoint(LithoProgram_t* pProgram, CRealPoint* pPoint) const;
    BOOL GetDisplayEndPoint(LithoProgram_t* pProgram, CRealPoint* pPoint) const;

    bool ContinuesDrawnPath() const override { return m_line.m_pEndX && !m_line.m_pBeginX; }
    void GetBoundingBox(CRealPoint* pTopLeft, CRealPoint* pBottomRight) const override;
    int GetDrawState() const override;
    CString GetSourceCode(int iDepth, bool bRegenerate) const override;
    void Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth) override;
    int PlacePoint(CLithoDesignView* pView, int x, int y) override;
    int DrawTracking(CLithoDesignView* pView, POINT point, const POINT* pPrevious) override;
    double SelectInRect(const CRealPoint& first, const CRealPoint& second, CRealPoint* pPrevious,
                        bool bExclusive) override;
    double HitTest(const CRealPoint& point, CRealPoint* pPrevious, bool bExclusive) override;
    int Execute(LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra) override;
    void Scale(double lfFactorX, double lfFactorY) override;
    void Rotate(double lfAngle) override;
    CRealPoint GetExtent() const override;
    void Move(double lfOffsetX, double lfOffsetY) override;
    void SaveArguments() override;
    void RestoreArguments() override;
    bool HasDrawing() const override { return true; }

private:
    // Begin and End as the figure's segment, for the design (constants only); FALSE when a point
    // that is needed does not evaluate. A line without Begin starts at *pPrevious.
    BOOL GetSegment(const CRealPoint* pPrevious, CRealPoint* pStart, CRealPoint* pEnd) const;
    // Each present point through the transform.
    void Transform(CRealPoint (*pTransform)(const CRealPoint&, const double*), const double* plfArguments);

    LithoLine_t m_line;
};

// The runtime's steps of a line; iStage is the DSP's stage in a real run (0 the tip at the start,
// 1 the line drawn, 2 the line finished).
int LithoExecuteLine(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iStage);
LithoNode_t** LithoExpandLine(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport);
int LithoSerializeLine(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
