#include <gtest/gtest.h>

#include <memory>

#include "common/ProcessLogTest.h"
#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/MainLithoFrame.h"
#include "litho/compiler/LithoLexer.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstChar.h"
#include "litho/instructions/LithoInstDoRamp.h"
#include "litho/instructions/LithoInstFor.h"
#include "litho/instructions/LithoInstIf.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstMultiline.h"
#include "litho/instructions/LithoInstPoint.h"
#include "litho/instructions/LithoInstSimple.h"
#include "litho/instructions/LithoInstWhile.h"
#include "litho/instructions/LithoInstWithReturn.h"

namespace
{
// An expression written as in the source: a constant of the value with that text.
_PolynomialMember* Number(double value, const char* pszText)
{
    _PolynomialMember* pMember = NewFloatMember(value);
    SetText(pMember, pszText);
    return pMember;
}

_PolynomialMember* Truth(bool bValue)
{
    _PolynomialMember* pMember = NewBooleanMember(bValue);
    SetText(pMember, bValue ? "true" : "false");
    return pMember;
}

_PolynomialMember* Name(const char* pszName)
{
    _PolynomialMember* pMember = NewStringMember(pszName);
    SetText(pMember, pszName);
    return pMember;
}

// A simple statement of the code with arguments in their slots.
std::unique_ptr<CLithoInstSimple> Simple(int iCode,
                                         std::initializer_list<std::pair<int, _PolynomialMember*>> arguments)
{
    auto pSimple = iCode >= LITHO_SIMPLE_GET_VALUE && iCode <= LITHO_SIMPLE_READ_DIGITAL_BIT
                       ? std::make_unique<CLithoInstWithReturn>(iCode)
                       : std::make_unique<CLithoInstSimple>(iCode);
    for (const auto& [index, pArgument] : arguments)
        pSimple->SetArgument(index, pArgument);
    return pSimple;
}

// The compiler's symbols, where names of variables are found.
class LithoSourceTextTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        SetLithoCodeManager(&m_manager);
        CompilerValue_t value;
        ValueSetInteger(&value, 0);
        m_iN = SymbolTableAdd(m_manager.GetSymbolTable(), "n", &value, 0, 0);
        ValueSetFloat(&value, 3.14);
        SymbolTableAdd(m_manager.GetSymbolTable(), "PI", &value, 1, 1);
    }
    void TearDown() override
    {
        SetLithoCodeManager(nullptr);
        SetLithoCodeViewText("");
        ProcessLogTest::TearDown();
    }

    _PolynomialMember* N() { return NewVariableMember(m_iN, "n"); }

    CLithoCodeManager m_manager;
    int m_iN = -1;
};
} // namespace

TEST_F(LithoSourceTextTest, SimpleStatementsPrintTheirArguments)
{
    struct Case_t
    {
        std::unique_ptr<CLithoInstSimple> pInstruction;
        const char* pszText;
    };
    Case_t cases[] = {
        {Simple(LITHO_SIMPLE_SET_VALUE, {{0, Number(2.5, "2.5")}, {3, Number(10, "10")}}),
         "    SetValue (Bias = 2.5, Milliseconds = 10)"},
        {Simple(LITHO_SIMPLE_SET_VALUE, {{1, Name("Channel 3")}, {2, Number(1, "1")}}),
         "    SetValue (OutputChannel = \"Channel 3\", Value = 1)"},
        {Simple(LITHO_SIMPLE_SET_VALUE, {{1, Name("Channel 3")}}), ""},
        {Simple(LITHO_SIMPLE_SET_FEEDBACK,
                {{0, Number(1, "1")}, {3, Truth(true)}, {4, Name("Z")}, {6, Number(2, "2")}}),
         "    SetFeedBack (Active = true, P = 1, InputChannel = \"Z\", SmoothInput = 2)"},
        {Simple(LITHO_SIMPLE_SET_FEEDBACK, {{3, NewVariableMember(99, "x")}}), ""},
        {Simple(LITHO_SIMPLE_SET_MOVEMENT_SPEED, {{0, Number(2, "2")}, {1, Number(3, "3")}}),
         "    SetMovementSpeed (Horizontal = 3, Vertical = 2)"},
        {Simple(LITHO_SIMPLE_SLEEP, {{0, Number(50, "50")}}), "    Sleep (Milliseconds = 50)"},
        {Simple(LITHO_SIMPLE_Z_MOVE, {{0, Number(10, "10")}, {1, Number(5, "5")}}),
         "    ZMove (Height = 10, Speed= 5)"},
        {Simple(LITHO_SIMPLE_Z_MOVE, {{0, Number(10, "10")}}), "    ZMove (Height = 10)"},
        {Simple(LITHO_SIMPLE_SET_PLANE_SCAN, {{0, Truth(false)}}), "    SetPlaneScan (Active = false)"},
        {Simple(LITHO_SIMPLE_SET_PLANE_SCAN, {}), "    "},
        {Simple(LITHO_SIMPLE_GET_VALUE, {{0, Name("Channel 2")}, {1, Truth(true)}}),
         "    GetValue (InputChannel = \"Channel 2\")"},
        {Simple(LITHO_SIMPLE_GET_VALUE, {}), ""},
        {Simple(LITHO_SIMPLE_READ_DIGITAL_BYTE, {}), "    ReadDigitalByte ()"},
        {Simple(LITHO_SIMPLE_READ_DIGITAL_BIT, {{0, Number(3, "3")}}), "    ReadDigitalBit (BitIndex = 3)"},
        {Simple(LITHO_SIMPLE_WRITE_DIGITAL_BYTE, {{0, Number(7, "7")}}), "    WriteDigitalByte (Value = 7)"},
        {Simple(LITHO_SIMPLE_WRITE_DIGITAL_BIT, {{0, Number(2, "2")}, {1, Truth(true)}}),
         "    WriteDigitalBit (BitIndex = 2, Value = true)"},
        {Simple(LITHO_SIMPLE_SET_DYNAMIC, {{0, Truth(true)}, {2, Number(2, "2")}}),
         "    SetDynamic (Oscillation = true, Index = 2)"},
        {Simple(LITHO_SIMPLE_ASSIGNMENT, {{0, N()}, {1, Number(1, "n + 1")}}), "    n = n + 1; "},
        {Simple(LITHO_SIMPLE_ASSIGNMENT, {{0, NewVariableMember(99, "x")}, {1, Number(1, "1")}}), "    "},
        {Simple(LITHO_SIMPLE_SET_DRAWING_CONFIG, {{0, Name("Pen")}}),
         "    SetDrawingConfig (Name = \"Pen\")"},
        {Simple(LITHO_SIMPLE_SET_LASER, {{0, Truth(true)}}), "    SetLaser (Active = true)"}};
    for (const Case_t& test : cases)
    {
        EXPECT_EQ(test.pInstruction->GetSourceCode(1, true), CString(test.pszText)) << test.pszText;
        // Without regeneration there is no indentation.
        const CString bare = test.pInstruction->GetSourceCode(1, false);
        EXPECT_EQ(bare, CString(test.pszText).TrimLeft()) << test.pszText;
    }
}

TEST_F(LithoSourceTextTest, CompoundStatementsIndentTheirParts)
{
    CLithoInstBlock top;
    top.SetTopLevel(true);
    EXPECT_EQ(top.GetSourceCode(0, true), CString("begin\r\n    integer n\r\nend"));

    auto pIf = std::make_unique<CLithoInstIf>();
    _PolynomialMember* pCondition = Truth(true);
    SetText(pCondition, "n < 3");
    pIf->SetCondition(pCondition);
    pIf->SetThen(Simple(LITHO_SIMPLE_SLEEP, {{0, Number(5, "5")}}).release());
    pIf->SetElse(Simple(LITHO_SIMPLE_READ_DIGITAL_BYTE, {}).release());
    EXPECT_EQ(pIf->GetSourceCode(1, true), CString("    If (n < 3) Then\r\n        Sleep (Milliseconds = "
                                                   "5)\r\n    Else\r\n        ReadDigitalByte ()"));

    auto pWhile = std::make_unique<CLithoInstWhile>();
    pWhile->SetCondition(Truth(false));
    pWhile->SetBody(Simple(LITHO_SIMPLE_READ_DIGITAL_BYTE, {}).release());
    EXPECT_EQ(pWhile->GetSourceCode(0, true), CString("While (false) Do\r\n    ReadDigitalByte ()"));

    auto pFor = std::make_unique<CLithoInstFor>();
    pFor->SetFrom(Number(1, "1"));
    pFor->SetTo(Number(3, "3"));
    pFor->SetBody(new CLithoInstBlock());
    // Without its variable the loop has no text.
    EXPECT_EQ(pFor->GetSourceCode(0, true), CString());
    pFor->SetVariable(m_iN);
    EXPECT_EQ(pFor->GetSourceCode(0, true), CString("For (n = 1 To 3) Do\r\n    begin\r\n    end"));
    pFor->SetStep(Number(2, "2"));
    EXPECT_EQ(pFor->GetSourceCode(0, true), CString("For (n = 1 To 3 Step 2) Do\r\n    begin\r\n    end"));

    auto pRamp = std::make_unique<CLithoInstDoRamp>();
    auto** ppChannels = new _PolynomialMember* [3] { Name("Channel 1"), Name("Channel 2"), nullptr };
    pRamp->SetInputChannels(ppChannels);
    pRamp->SetArgument(LITHO_RAMP_OUTPUT_CHANNEL, Name("Bias"));
    pRamp->SetArgument(LITHO_RAMP_NUM_POINTS, Number(100, "100"));
    pRamp->SetArgument(LITHO_RAMP_AMPLITUDE, Number(2, "2"));
    pRamp->SetArgument(LITHO_RAMP_SPEED, Number(5, "5"));
    pRamp->SetPoint(Number(0, "0"), Number(1, "1"));
    pRamp->SetArgument(LITHO_RAMP_FORWARD_AND_BACKWARD, Truth(true));
    EXPECT_EQ(
        pRamp->GetSourceCode(0, true),
        CString("DoRamp ( InputChannels = (\"Channel 1\", \"Channel 2\"), OutputChannel = \"Bias\", \r\n    "
                "NumPoints = 100, \r\n    RampAmplitude = 2, \r\n    Speed = 5, Point = (0, 1), "
                "ForwardAndBackward = true)"));
}

TEST_F(LithoSourceTextTest, FiguresPrintTheirPoints)
{
    CLithoInstLine moveTo;
    moveTo.SetStartPointExpressions(Number(5, "5"), Number(5, "5"));
    EXPECT_EQ(moveTo.GetSourceCode(0, true), CString("MoveTo (Point = (5, 5))"));
    CLithoInstLine line;
    line.SetEndPointExpressions(Number(1, "1"), Number(1, "1"));
    EXPECT_EQ(line.GetSourceCode(0, true), CString("Line (End = (1, 1))"));
    line.SetStartPointExpressions(Number(0, "0"), Number(0, "0"));
    line.SetNumPoints(Number(256, "256"));
    line.SetInputChannels(new _PolynomialMember* [2] { Name("Channel 4"), nullptr });
    EXPECT_EQ(
        line.GetSourceCode(0, true),
        CString(
            "Line (Begin = (0, 0), End = (1, 1), NumPoints = 256, InputChannels = (\"Channel 4\"), Smooth = "
            "false)"));
    CLithoInstPoint point;
    EXPECT_EQ(point.GetSourceCode(1, true), CString());
    point.SetPositionExpressions(Number(2, "2"), Number(3, "3"));
    point.SetMilliseconds(Number(40, "40"));
    EXPECT_EQ(point.GetSourceCode(1, true), CString("    Point (point = (2, 3), Milliseconds = 40)"));
    CLithoInstMultiline polyline;
    polyline.AddChild(moveTo.CreateCopy());
    EXPECT_EQ(polyline.GetSourceCode(0, true),
              CString("\r\n// Multiline block\r\nbegin\r\n    MoveTo (Point = (5, 5))\r\nend"));
}

TEST_F(LithoSourceTextTest, BlocksCopyTheCodeViewsLayout)
{
    // begin/* a */ n = 1;   end  -- the tokens of the block and of its statement.
    const CString code = "x begin /* a */ Sleep (Milliseconds = 5)\r\n  end // tail";
    SetLithoCodeViewText(code);
    CLithoInstBlock block;
    block.SetTopLevel(true);
    CArray<CToken> tokens;
    tokens.Add(CToken(LITHO_TOKEN_BEGIN, "begin", 2, 1));
    tokens.Add(CToken(LITHO_TOKEN_END, "end", 45, 2));
    block.SetTokens(&tokens);
    auto pSleep = Simple(LITHO_SIMPLE_SLEEP, {{0, Number(5, "5")}});
    CArray<CToken> sleepTokens;
    sleepTokens.Add(CToken(0, "Sleep", 16, 1));
    sleepTokens.Add(CToken(0, ")", 39, 1));
    pSleep->SetTokens(&sleepTokens);
    block.AddChild(pSleep.release());
    EXPECT_EQ(block.GetSourceCode(0, false), code);
    // Without its begin and end tokens a block has no text of its own.
    block.SetTokens(nullptr);
    EXPECT_EQ(block.GetSourceCode(0, false), CString());
}

TEST_F(LithoSourceTextTest, BlocksGrowAndKeepTheirOrder)
{
    CLithoInstBlock block;
    std::vector<CLithoInstruction*> children;
    for (int i = 0; i < 41; ++i)
    {
        children.push_back(new CLithoInstSimple(LITHO_SIMPLE_READ_DIGITAL_BYTE));
        ASSERT_EQ(block.AddChild(children.back()), i);
    }
    EXPECT_EQ(block.GetBlock()->m_iCapacity, 80);
    EXPECT_EQ(block.GetChild(40), children[40]);
    EXPECT_EQ(block.GetChild(0), children[0]);
    // Room made ahead comes in whole steps and keeps the children; less than there is changes nothing.
    EXPECT_TRUE(block.ReserveChildren(81));
    EXPECT_EQ(block.GetBlock()->m_iCapacity, 120);
    EXPECT_TRUE(block.ReserveChildren(10));
    EXPECT_EQ(block.GetBlock()->m_iCapacity, 120);
    EXPECT_EQ(block.GetChild(40), children[40]);
    EXPECT_EQ(block.GetChildCount(), 41);
    block.RemoveChild(-1);
    block.RemoveChild(41);
    EXPECT_EQ(block.GetChildCount(), 41);
    block.DeleteChild(0);
    EXPECT_EQ(block.GetChild(0), children[1]);
    block.ReverseChildren();
    EXPECT_EQ(block.GetChild(0), children[40]);
    EXPECT_EQ(block.GetChild(40), nullptr);
    auto* pInner = new CLithoInstBlock();
    pInner->AddChild(new CLithoInstSimple(LITHO_SIMPLE_SET_LASER));
    block.AddChild(pInner);
    EXPECT_EQ(block.FindFirstOfKind(LITHO_SIMPLE_SET_LASER), pInner->GetChild(0)->GetNode());
    EXPECT_EQ(block.FindFirstOfKind(LITHO_NODE_FOR), nullptr);
    const std::unique_ptr<CLithoInstruction> pCopy(block.CreateCopy());
    EXPECT_EQ(static_cast<CLithoInstBlock*>(pCopy.get())->GetChildCount(), 41);
    EXPECT_NE(static_cast<CLithoInstBlock*>(pCopy.get())->GetChild(0), block.GetChild(0));

    CLithoInstChar blank;
    blank.SetGlyphBox(CRealPoint(0, 0.3), CRealPoint(0.7, 0));
    blank.Move(0.1, 0);
    EXPECT_EQ(blank.GetFirstCorner().x, static_cast<double>(0.1f));
    EXPECT_EQ(blank.GetSecondCorner().x,
              static_cast<double>(static_cast<float>(static_cast<double>(0.7f) + 0.1)));
    EXPECT_EQ(blank.GetFirstCorner().y, static_cast<double>(0.3f));
}
