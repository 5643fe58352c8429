#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "common/TestChannels.h"
#include "litho/LithoCodeManager.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoInstruction.h"

namespace
{
// A figure that reaches (10, 5) and remembers how it was asked to draw.
class CRecordingFigure : public CLithoInstruction
{
public:
    CRealPoint GetExtent() const override { return CRealPoint(10.0, 5.0); }
    void Draw(CDC*, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth) override
    {
        m_size = size;
        m_origin = origin;
        m_extent = pExtent ? *pExtent : CRealPoint(-1.0, -1.0);
        m_iPenWidth = iPenWidth;
    }

    SIZE m_size{};
    POINT m_origin{};
    CRealPoint m_extent;
    int m_iPenWidth = 0;
};

CArray<CToken> Tokens()
{
    CArray<CToken> tokens;
    tokens.Add(CToken(27, "line", 10, 2));
    tokens.Add(CToken(10, "(", 15, 2));
    tokens.Add(CToken(11, ")", 30, 3));
    return tokens;
}

// The acquisition as the lithography finds it: a microscope object and the document's channels.
class ChannelNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CChannelsManagerInput* pInput = m_document.GetChannelsManagerInput();
        // Primaries 0 to 4 and the channels "Channel 1" to "Channel 3" on the first three of them.
        const char* const tpszGroups[] = {"Standard", "Standard", "Standard", "Lock-in", "Standard"};
        for (int i = 0; i <= 4; ++i)
        {
            CString primary;
            primary.Format("Input %d", i);
            CString name;
            name.Format(i >= 1 && i <= 3 ? "Channel %d" : "Unnamed %d", i);
            CChannelInput* pChannel =
                AddTestInputChannel(*pInput, name, i, -1, primary, tpszGroups[i], i == 4, 0.001);
            if (i >= 1 && i <= 3)
            {
                pChannel->SetUnit("nA", 10.0 * i, 0.5, 0);
                pChannel->SetUnitIndex(0);
            }
        }
        AddTestOutputChannel(*m_document.GetChannelsManagerOutput(), "Channel 3", 3);
        SetDADoc(&m_document);
        SetMicro(&m_micro);
    }
    void TearDown() override
    {
        SetMicro(nullptr);
        SetDADoc(nullptr);
    }

    CDADoc m_document;
    CMicro m_micro;
};
} // namespace

TEST(LithoInstructionTest, NewInstructionIsItsOwnNodesOwner)
{
    CLithoInstruction first;
    CLithoInstruction second;
    EXPECT_EQ(second.GetNode()->m_iId, first.GetNode()->m_iId + 1);
    EXPECT_EQ(CLithoInstruction::GetInstruction(first.GetNode()), &first);
    EXPECT_EQ(CLithoInstruction::GetInstruction(nullptr), nullptr);
    EXPECT_EQ(first.GetNode()->m_iKind, LITHO_NODE_NONE);
    EXPECT_FALSE(first.GetNode()->m_pPayload);
    EXPECT_FALSE(first.IsExecuted() || first.IsSelected());

    // Without tokens there is no text range, and a search walks on.
    int start = 0;
    int end = 0;
    first.GetTextRange(&start, &end);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    LithoWalk_t walk;
    EXPECT_TRUE(first.WalkPositions(LITHO_WALK_FIND, walk));
    EXPECT_FALSE(walk.pFound);
    EXPECT_EQ(first.GetTokenCount(), 0);
    EXPECT_EQ(first.GetToken(0).GetType(), -1);
}

TEST(LithoInstructionTest, TokensTieTheInstructionToTheText)
{
    CLithoInstruction instruction;
    const CArray<CToken> tokens = Tokens();
    instruction.SetTokens(&tokens);
    int start = 0;
    int end = 0;
    instruction.GetTextRange(&start, &end);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 30);
    instruction.GetTextRange(nullptr, &end);

    // A position at a token's start or end is inside it; between tokens it is not.
    for (int position : {10, 13, 15, 30})
    {
        LithoWalk_t walk;
        walk.iFirst = position;
        EXPECT_FALSE(instruction.WalkTokens(LITHO_WALK_FIND, walk)) << position;
        EXPECT_EQ(walk.pFound, &instruction) << position;
    }
    LithoWalk_t between;
    between.iFirst = 20;
    EXPECT_TRUE(instruction.WalkTokens(LITHO_WALK_FIND, between));
    EXPECT_FALSE(between.pFound);

    // A shift moves only the tokens that start strictly after the position.
    LithoWalk_t shift;
    shift.iFirst = 5;
    shift.iSecond = 15;
    EXPECT_TRUE(instruction.WalkTokens(LITHO_WALK_SHIFT, shift));
    EXPECT_EQ(instruction.GetToken(0).GetPosition(), 10);
    EXPECT_EQ(instruction.GetToken(1).GetPosition(), 15);
    EXPECT_EQ(instruction.GetToken(2).GetPosition(), 35);
    EXPECT_TRUE(instruction.WalkTokens(7, shift));

    instruction.SetToken(1, CToken(10, "(", 16, 2));
    instruction.SetToken(3, CToken(10, "(", 99, 2));
    EXPECT_EQ(instruction.GetToken(1).GetPosition(), 16);
    EXPECT_EQ(instruction.GetTokenCount(), 3);
    instruction.SetTokens(nullptr);
    EXPECT_EQ(instruction.GetTokenCount(), 0);
}

TEST(LithoInstructionTest, CopyTakesKindPayloadExecutionAndTokens)
{
    CLithoInstruction source;
    const CArray<CToken> tokens = Tokens();
    source.SetTokens(&tokens);
    int payload = 7;
    source.GetNode()->m_pPayload = &payload;
    source.GetNode()->m_iKind = LITHO_NODE_POINT;
    source.SetExecuted(true);
    source.SetSelected(true);

    const CLithoInstruction copy(source);
    EXPECT_NE(copy.GetNode()->m_iId, source.GetNode()->m_iId);
    EXPECT_EQ(CLithoInstruction::GetInstruction(copy.GetNode()), &copy);
    EXPECT_EQ(copy.GetNode()->m_iKind, LITHO_NODE_POINT);
    EXPECT_EQ(copy.GetNode()->m_pPayload, &payload);
    EXPECT_TRUE(copy.IsExecuted());
    EXPECT_FALSE(copy.IsSelected());
    ASSERT_EQ(copy.GetTokenCount(), 3);
    EXPECT_NE(copy.GetNode()->m_pTokens, source.GetNode()->m_pTokens);
    EXPECT_EQ(copy.GetToken(2).GetText(), CString(")"));

    std::unique_ptr<CLithoInstruction> pCreated(CLithoInstruction().CreateCopy());
    ASSERT_TRUE(pCreated);
    EXPECT_FALSE(pCreated->GetNode()->m_pTokens);
}

TEST(LithoInstructionTest, BaseOperationsDrawAndSelectNothing)
{
    CLithoInstruction instruction;
    EXPECT_EQ(instruction.GetDrawState(), 2);
    EXPECT_EQ(instruction.GetSourceCode(2, true), CString("        "));
    EXPECT_TRUE(instruction.GetSourceCode(2, false).IsEmpty());
    EXPECT_TRUE(instruction.GetSourceCode(0, true).IsEmpty());
    EXPECT_EQ(instruction.GetLastPointIndex(nullptr, 0, 0), -1);
    EXPECT_EQ(instruction.PlacePoint(nullptr, 0, 0), -2);
    EXPECT_EQ(instruction.DrawTracking(nullptr, POINT{1, 1}, nullptr), -2);
    EXPECT_FALSE(instruction.HasDrawing());
    EXPECT_EQ(instruction.Execute(nullptr, nullptr, 0), 1);

    instruction.SetSelected(true);
    CRealPoint previous(3.0, 4.0);
    EXPECT_EQ(instruction.HitTest(CRealPoint(0.0, 0.0), &previous, false), -1.0);
    EXPECT_FALSE(instruction.IsSelected());
    instruction.SetSelected(true);
    EXPECT_EQ(instruction.SelectInRect(CRealPoint(-1.0, -1.0), CRealPoint(1.0, 1.0), &previous, true), -1.0);
    EXPECT_FALSE(instruction.IsSelected());
    EXPECT_EQ(previous, CRealPoint(3.0, 4.0));

    // Saving keeps the selection for a restore.
    instruction.SetSelected(true);
    instruction.SaveArguments();
    instruction.SetSelected(false);
    instruction.RestoreArguments();
    EXPECT_TRUE(instruction.IsSelected());

    CRealPoint topLeft(1.0, 1.0);
    CRealPoint bottomRight(1.0, 1.0);
    instruction.GetBoundingBox(&topLeft, &bottomRight);
    EXPECT_EQ(topLeft, CRealPoint(0.0, 0.0));
    EXPECT_EQ(bottomRight, CRealPoint(0.0, 0.0));
    EXPECT_EQ(instruction.GetExtent(), CRealPoint(0.0, 0.0));
}

TEST(LithoInstructionTest, PreviewFitsTheFigureWithItsAspect)
{
    CRecordingFigure figure;
    figure.DrawPreview(nullptr, SIZE{100, 100}, POINT{3, 4});
    EXPECT_EQ(figure.m_size.cx, 100);
    EXPECT_EQ(figure.m_origin.x, 3);
    EXPECT_EQ(figure.m_origin.y, 4);
    // 2 x 10 / 100 is the larger scale: the design extent is 20 nm both ways.
    EXPECT_DOUBLE_EQ(figure.m_extent.x, 20.0);
    EXPECT_DOUBLE_EQ(figure.m_extent.y, 20.0);
    EXPECT_EQ(figure.m_iPenWidth, -1);

    EXPECT_TRUE(figure.DrawFitted(nullptr, SIZE{50, 200}, 0));
    EXPECT_EQ(figure.m_origin.x, 0);
    EXPECT_DOUBLE_EQ(figure.m_extent.x, 20.0);
    EXPECT_DOUBLE_EQ(figure.m_extent.y, 80.0);
}

TEST(LithoInstructionTest, WithoutAnAcquisitionEveryChannelIsFour)
{
    _PolynomialMember* pSlot = NewStringMember("Anything");
    CStringArray report;
    EXPECT_EQ(CLithoInstruction::ResolveChannelName(&pSlot, true, &report), 4);
    EXPECT_EQ(pSlot->m_iCode, POLY_NODE_HANDLE);
    EXPECT_EQ(pSlot->m_iValue, 4);
    EXPECT_EQ(GetText(pSlot), CString("Anything"));
    EXPECT_EQ(report.GetSize(), 0);
    // Resolved once, the slot gives its handle.
    EXPECT_EQ(CLithoInstruction::ResolveChannelName(&pSlot, false, &report), 4);
    FreeTree(pSlot);
    EXPECT_EQ(CLithoInstruction::GetInputChannelForIndex(1), nullptr);
    double volts = 1.0;
    EXPECT_FALSE(CLithoInstruction::GetInputChannelInfo(1, nullptr, nullptr, nullptr, nullptr, &volts));
}

TEST_F(ChannelNamesTest, NamesResolveToTheirChannelsDataIndex)
{
    _PolynomialMember* pInput = NewStringMember("Channel 3");
    _PolynomialMember* pOutput = NewStringMember("Channel 3");
    CStringArray report;
    EXPECT_EQ(CLithoInstruction::ResolveChannelName(&pInput, true, &report), 3);
    // An output channel of the same name is another number.
    EXPECT_EQ(CLithoInstruction::ResolveChannelName(&pOutput, false, &report), 4);
    EXPECT_EQ(pOutput->m_iCode, POLY_NODE_HANDLE);
    EXPECT_EQ(report.GetSize(), 0);

    _PolynomialMember* pUnknown = NewStringMember("Channel 9");
    EXPECT_EQ(CLithoInstruction::ResolveChannelName(&pUnknown, true, &report), -1);
    EXPECT_EQ(CLithoInstruction::ResolveChannelName(&pUnknown, false, &report), -1);
    ASSERT_EQ(report.GetSize(), 2);
    EXPECT_EQ(report[0], CString("Invalid input channel name: Channel 9\n"));
    EXPECT_EQ(report[1], CString("Invalid output channel name: Channel 9\n"));
    EXPECT_EQ(pUnknown->m_iCode, POLY_NODE_STRING);

    // Anything but a name or a handle is no channel, and says nothing.
    _PolynomialMember* pNumber = NewIntegerMember(3);
    EXPECT_EQ(CLithoInstruction::ResolveChannelName(&pNumber, true, &report), -1);
    EXPECT_EQ(CLithoInstruction::ResolveChannelName(nullptr, true, &report), -1);
    EXPECT_EQ(report.GetSize(), 2);
    for (_PolynomialMember* pTree : {pInput, pOutput, pUnknown, pNumber})
        FreeTree(pTree);
}

TEST_F(ChannelNamesTest, PlainInputsRecordTheirNamedChannel)
{
    const CChannel* pSecond = CLithoInstruction::GetInputChannelForIndex(2);
    ASSERT_TRUE(pSecond);
    EXPECT_EQ(pSecond->GetName(), CString("Channel 2"));
    // Index 0 counts as the first named channel.
    ASSERT_TRUE(CLithoInstruction::GetInputChannelForIndex(0));
    EXPECT_EQ(CLithoInstruction::GetInputChannelForIndex(0)->GetName(), CString("Channel 1"));
    // A lock-in input, a flagged input and an index without a primary input record nothing.
    EXPECT_FALSE(CLithoInstruction::GetInputChannelForIndex(3));
    EXPECT_FALSE(CLithoInstruction::GetInputChannelForIndex(4));
    EXPECT_FALSE(CLithoInstruction::GetInputChannelForIndex(5));
    EXPECT_FALSE(CLithoInstruction::GetInputChannelForIndex(-1));

    double factor = 0.0;
    double offset = 0.0;
    CString unit;
    CString name;
    double volts = 0.0;
    ASSERT_TRUE(CLithoInstruction::GetInputChannelInfo(2, &factor, &offset, &unit, &name, &volts));
    EXPECT_EQ(factor, 20.0);
    EXPECT_EQ(offset, 0.5);
    EXPECT_EQ(unit, CString("nA"));
    EXPECT_EQ(name, CString("Channel 2"));
    EXPECT_EQ(volts, 0.0);
    volts = 1.0;
    ASSERT_TRUE(CLithoInstruction::GetInputChannelInfo(1, nullptr, nullptr, nullptr, nullptr, &volts));
    EXPECT_EQ(volts, 0.001);
    EXPECT_FALSE(CLithoInstruction::GetInputChannelInfo(1, &factor, nullptr, nullptr, nullptr, nullptr));
}

TEST(LithoInstructionTest, DrawingConfigurationsResolveByName)
{
    CLithoCodeManager manager;
    manager.m_arrDrawingConfigNames.Add("Fine");
    manager.m_arrDrawingConfigNames.Add("Coarse");
    SetLithoCodeManager(&manager);
    _PolynomialMember* pSlot = NewStringMember("COARSE");
    CStringArray report;
    EXPECT_EQ(CLithoInstruction::ResolveDrawingConfig(&pSlot, &report), 1);
    EXPECT_EQ(pSlot->m_iCode, POLY_NODE_INTEGER);
    EXPECT_EQ(GetText(pSlot), CString("COARSE"));
    EXPECT_EQ(CLithoInstruction::ResolveDrawingConfig(&pSlot, &report), 1);

    _PolynomialMember* pUnknown = NewStringMember("Medium");
    EXPECT_EQ(CLithoInstruction::ResolveDrawingConfig(&pUnknown, &report), -1);
    ASSERT_EQ(report.GetSize(), 1);
    EXPECT_EQ(report[0], CString("Invalid drawing configuration: Medium\n"));
    _PolynomialMember* pFloat = NewFloatMember(1.0);
    EXPECT_EQ(CLithoInstruction::ResolveDrawingConfig(&pFloat, &report), -1);
    EXPECT_EQ(report.GetSize(), 1);
    SetLithoCodeManager(nullptr);
    EXPECT_EQ(CLithoInstruction::ResolveDrawingConfig(&pUnknown, nullptr), -1);
    for (_PolynomialMember* pTree : {pSlot, pUnknown, pFloat})
        FreeTree(pTree);
}
