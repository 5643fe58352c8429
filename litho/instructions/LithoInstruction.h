#pragma once

#include <vector>

#include "data/Graph.h"
#include "foundation/CompilerValue.h"
#include "foundation/RealPoint.h"
#include "foundation/StringsArray.h"
#include "foundation/Token.h"
#include "litho/instructions/LithoNode.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannel;
class CDC;
class CLithoDesignView;
struct LithoProgram_t;
struct _PolynomialMember;

// The walks that keep instructions tied to the code text without compiling it again.
enum LithoWalkMode_t
{
    // iFirst: a character position; pFound receives the first instruction whose own tokens hold it.
    LITHO_WALK_FIND = 0,
    // iFirst: a shift, iSecond: a position; every token starting after the position moves.
    LITHO_WALK_SHIFT = 1,
    // pCollected receives every instruction the walk reaches, with or without tokens, in order.
    LITHO_WALK_COLLECT = 2
};

struct LithoWalk_t
{
    int iFirst = 0;
    int iSecond = 0;
    CLithoInstruction* pFound = nullptr;
    std::vector<CLithoInstruction*>* pCollected = nullptr;
};

// The base of every instruction of a compiled lithography program: a graph, so that instruction
// trees are held, copied and drawn like other data objects, with the runtime node through which
// the program runtime executes and serialises it, its flags, the tokens that tie it to the code
// text, and the operations the design view, the code view and the runtime call on every kind.
class CLithoInstruction : public CGraph
{
public:
    // A new id from the instruction counter, owner itself, no tokens, no payload, kind none.
    CLithoInstruction();
    // The kind, the payload pointer (a derived copy replaces it with its own record) and the
    // executed flag of the source, a new id, deep copies of its tokens, not selected.
    CLithoInstruction(const CLithoInstruction& other);
    CLithoInstruction& operator=(const CLithoInstruction&) = delete;
    ~CLithoInstruction() override;

    const char* GetRuntimeClassName() const override { return "CLithoInstruction"; }
    // A new copy of the instruction's own class, owned by the caller; null without memory.
    virtual CLithoInstruction* CreateCopy() const;
    // The preview of a graph: DrawPreview into the box from its corner.
    BOOL DrawFitted(CDC* pDC, SIZE boxSize, LPARAM argument) override;

    // Draws the figure fitted into the target with its aspect kept.
    virtual void DrawPreview(CDC* pDC, SIZE size, POINT origin);
    // TRUE: the walk goes on.
    virtual BOOL WalkTokens(int iMode, LithoWalk_t& walk);
    // The instruction's own tokens, then (compound kinds) the instructions below it.
    virtual BOOL WalkPositions(int iMode, LithoWalk_t& walk);
    virtual void GetBoundingBox(CRealPoint* pTopLeft, CRealPoint* pBottomRight) const;
    // 2; figures give the quadrant of their reference point.
    virtual int GetDrawState() const;
    // The statement's source; with bRegenerate rebuilt from the values and indented four blanks
    // per depth level.
    virtual CString GetSourceCode(int iDepth, bool bRegenerate) const;
    // Into the target (size and origin in pixels) for a design extent in nm (null: the
    // lithography area) with a pen width (-1: the colour settings' dot size).
    virtual void Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth);
    // A figure being placed, by the design view: -1 nothing placed.
    virtual int GetLastPointIndex(CLithoDesignView* pView, int x, int y);
    // -2 more points wanted, 0 placement complete, -1 nothing to place.
    virtual int PlacePoint(CLithoDesignView* pView, int x, int y);
    // The rubber band of a figure being placed.
    virtual int DrawTracking(CLithoDesignView* pView, POINT point, const POINT* pPrevious);
    // The distance of a figure wholly inside the rectangle, which selects it; -1 deselected. The
    // previous point is the end of the previous instruction; figures write their own end into it.
    virtual double SelectInRect(const CRealPoint& first, const CRealPoint& second, CRealPoint* pPrevious,
                                bool bExclusive);
    // The distance to a figure within the tolerance, which selects it; -1 deselected.
    virtual double HitTest(const CRealPoint& point, CRealPoint* pPrevious, bool bExclusive);
    virtual void SetSelected(bool bSelected);
    virtual bool IsExecuted() const;
    virtual void SetExecuted(bool bExecuted);
    // The instruction's own host step; 1 done, 0 stopped. Blocks and control flow run only
    // through the runtime's dispatch.
    virtual int Execute(LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra);
    virtual void Scale(double lfFactorX, double lfFactorY);
    virtual void Rotate(double lfAngle);
    // The largest absolute coordinates the figure reaches.
    virtual CRealPoint GetExtent() const;
    // The compiler passes the statement's line.
    virtual void Notify(int iArgument);
    virtual void Move(double lfOffsetX, double lfOffsetY);
    // Keeps the selected flag (kinds with editable values keep those) for RestoreArguments.
    virtual void SaveArguments();
    virtual void RestoreArguments();
    virtual bool HasDrawing() const;
    // The lithography frame's code view refreshes its text and its design view redraws; neither
    // exists yet, so nothing happens here.
    virtual void RefreshDesignView();

    // A line without a begin point goes on from where the tip is, so the drawing it belongs to
    // does not end before it.
    virtual bool ContinuesDrawnPath() const { return false; }
    // The value a value function's instruction holds for the run; FALSE when it holds none.
    virtual BOOL GetReturnValue(LithoProgram_t* pProgram, CompilerValue_t* pValue) const;
    // Folds the expressions of an instruction inside an expression; *ppReplacement receives an
    // expression that may stand for the instruction, or null. FALSE on an error, reported to
    // pMessages.
    virtual BOOL FoldConstants(LithoProgram_t* pProgram, CStringArray* pMessages,
                               _PolynomialMember** ppReplacement);

    bool IsSelected() const { return m_node.m_iSelected != 0; }

    int GetTokenCount() const;
    // A copy; an empty token out of range.
    CToken GetToken(int iIndex) const;
    // Ignored out of range.
    void SetToken(int iIndex, const CToken& token);
    // A copy of the tokens; null clears them.
    void SetTokens(const CArray<CToken>* pTokens);
    // The first token's start and the last token's end, -1 and -1 without tokens; either output
    // may be null.
    void GetTextRange(int* piStart, int* piEnd) const;

    LithoNode_t* GetNode() { return &m_node; }
    const LithoNode_t* GetNode() const { return &m_node; }
    // The instruction that holds the node; null for a null node.
    static CLithoInstruction* GetInstruction(const LithoNode_t* pNode);

    // The index of the channel a String constant names, which then becomes a handle constant of
    // it (keeping the name as its text): an input channel's data index, an output channel's data
    // index plus 1; 4 for any name without an acquisition. A handle constant gives its value.
    // -1 for another expression, and for a name no channel has (reported as "Invalid %s channel
    // name: %s\n").
    static int ResolveChannelName(_PolynomialMember** ppSlot, bool bInput, CStringArray* pReport);
    // The index of the drawing configuration a String constant names, which then becomes an
    // Integer constant of it; an Integer constant gives its value. -1 for another expression and
    // for an unknown name (reported as "Invalid drawing configuration: %s\n").
    static int ResolveDrawingConfig(_PolynomialMember** ppSlot, CStringArray* pReport);
    // The input channel that records a data index: "Channel 1" to "Channel 18" when the primary
    // input at that index is a plain one; null otherwise or without input channels.
    static CChannel* GetInputChannelForIndex(int iIndex);
    // The current unit's factor, offset and name and the channel's name of that input channel;
    // *plfVolts, when not 0, becomes its volts per unit. Each output but plfVolts may be null.
    // FALSE without such a channel.
    static BOOL GetInputChannelInfo(int iIndex, double* plfFactor, double* plfOffset, CString* pUnit,
                                    CString* pName, double* plfVolts);

protected:
    LithoNode_t m_node;
};
