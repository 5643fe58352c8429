#pragma once

#include "litho/instructions/LithoInstruction.h"

// Point: a dwell of the tip at one position, optionally for a number of milliseconds. It owns its
// expressions.
class CLithoInstPoint : public CLithoInstruction
{
public:
    CLithoInstPoint();
    CLithoInstPoint(const CLithoInstPoint& other);
    ~CLithoInstPoint() override;

    const char* GetRuntimeClassName() const override { return "CLithoInstPoint"; }
    CLithoInstruction* CreateCopy() const override;

    // The setters take ownership and free what they replace; a null coordinate stays as it was.
    void SetPositionExpressions(_PolynomialMember* pX, _PolynomialMember* pY);
    void SetMilliseconds(_PolynomialMember* pMilliseconds);
    // The position becomes two constants.
    virtual void SetPosition(double x, double y);
    LithoPoint_t* GetPoint() { return &m_point; }

    BOOL EvaluatePosition(LithoProgram_t* pProgram, CRealPoint* pPoint) const;
    BOOL GetDisplayPosition(LithoProgram_t* pProgram, CRealPoint* pPoint) const;
    BOOL EvaluateMilliseconds(LithoProgram_t* pProgram, int* piMilliseconds) const;

    void GetBoundingBox(CRealPoint* pTopLeft, CRealPoint* pBottomRight) const override;
    int GetDrawState() const override;
    CString GetSourceCode(int iDepth, bool bRegenerate) const override;
    void Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth) override;
    int PlacePoint(CLithoDesignView* pView, int x, int y) override;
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
    LithoPoint_t m_point;
};

int LithoExecutePoint(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra);
LithoNode_t** LithoExpandPoint(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport);
int LithoSerializePoint(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
