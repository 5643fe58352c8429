#pragma once

#include <vector>

#include "litho/instructions/LithoInstruction.h"

// The begin ... end block of the lithography language: its children in order, with the index of
// the child to run next, and for the program's top block the variable declarations. Also the base
// of the compound figures (glyphs, texts, polylines). It owns its children.
class CLithoInstBlock : public CLithoInstruction
{
public:
    CLithoInstBlock();
    // The current index, the kind data, the block kind and the top-level flag; deep copies of the
    // children in order (a text rebuilds its glyphs itself).
    CLithoInstBlock(const CLithoInstBlock& other);
    ~CLithoInstBlock() override;

    const char* GetRuntimeClassName() const override { return "CLithoInstBlock"; }
    CLithoInstruction* CreateCopy() const override;

    // The child's index; -1 without memory (the child stays the caller's then).
    int AddChild(CLithoInstruction* pChild);
    // Room for iCount children in all, in whole steps of the growth, so that a block filled with
    // many figures at once is not copied over at every step: false when memory cannot be had.
    bool ReserveChildren(int iCount);
    // Out-of-range indices are ignored. RemoveChild gives the child back to the caller.
    void RemoveChild(int iIndex);
    void DeleteChild(int iIndex);
    void ReverseChildren();
    bool IsEmpty() const { return m_block.m_iCount == 0; }
    // Null out of range.
    CLithoInstruction* GetChild(int iIndex) const;
    int GetChildCount() const { return m_block.m_iCount; }
    // Depth first through nested blocks: the first child of that kind code, or a simple instruction
    // of that simple code; null when none.
    LithoNode_t* FindFirstOfKind(int iKind) const;
    // The selected children, in order, appended to the list.
    void CollectSelected(std::vector<CLithoInstruction*>* pSelected) const;
    // The factors that bring the block's extent to the target size (nm), the smaller one for both
    // with bKeepAspect; (1, 1) while the lithography has no size.
    CRealPoint GetFitFactors(double lfTargetSize, bool bKeepAspect) const;
    void FitToSize(double lfTargetSize, bool bKeepAspect);

    int GetBlockKind() const { return m_block.m_iBlockKind; }
    void SetBlockKind(int iKind) { m_block.m_iBlockKind = iKind; }
    bool IsTopLevel() const { return m_block.m_iTopLevel != 0; }
    void SetTopLevel(bool bTopLevel) { m_block.m_iTopLevel = bTopLevel ? 1 : 0; }
    LithoBlock_t* GetBlock() { return &m_block; }

    BOOL WalkPositions(int iMode, LithoWalk_t& walk) override;
    void GetBoundingBox(CRealPoint* pTopLeft, CRealPoint* pBottomRight) const override;
    int GetDrawState() const override;
    CString GetSourceCode(int iDepth, bool bRegenerate) const override;
    void Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth) override;
    int GetLastPointIndex(CLithoDesignView* pView, int x, int y) override;
    int PlacePoint(CLithoDesignView* pView, int x, int y) override;
    double SelectInRect(const CRealPoint& first, const CRealPoint& second, CRealPoint* pPrevious,
                        bool bExclusive) override;
    double HitTest(const CRealPoint& point, CRealPoint* pPrevious, bool bExclusive) override;
    void SetSelected(bool bSelected) override;
    void Scale(double lfFactorX, double lfFactorY) override;
    void Rotate(double lfAngle) override;
    CRealPoint GetExtent() const override;
    void Move(double lfOffsetX, double lfOffsetY) override;
    void SaveArguments() override;
    void RestoreArguments() override;
    bool HasDrawing() const override;

protected:
    // The children copied from another block, after the derived part is made.
    void CopyChildrenFrom(const CLithoInstBlock& other);

    LithoBlock_t m_block;
};

// The runtime's steps of a block.
// A new plain block (negative id) of the expanded children; null on the first failure.
LithoNode_t** LithoExpandBlock(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport);
// The child count, the block kind and every child's node record.
int LithoSerializeBlock(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
// The expansion's result: a list of one node ended by null; null without memory.
LithoNode_t** LithoSingleNodeList(LithoNode_t* pNode);
// A new plain block (negative id) that takes the nodes of the list, and the list; null without
// memory, the nodes deleted then.
CLithoInstBlock* LithoWrapNodes(LithoNode_t** ppNodes);
// A list ended by null of the nodes made, which the caller frees with what they belong to.
void LithoDeleteNodeList(LithoNode_t** ppNodes);
