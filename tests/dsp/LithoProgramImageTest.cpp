#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "DspTestFixture.h"
#include "ScriptedDsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/SymbolTable.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstFor.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstMultiline.h"
#include "litho/instructions/LithoInstSimple.h"
#include "litho/instructions/LithoInstWithReturn.h"
#include "litho/run/LithoImageWords.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoProgramImage.h"
#include "litho/run/LithoRuntime.h"
#include "platform/win/Time.h"

namespace
{
// What the firmware would rebuild of an image: the reader walks it as the DSP does and keeps the
// ids and kinds of the nodes in the order met, and the markers of the optional parts.
class CImageReader
{
public:
    explicit CImageReader(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}

    std::uint32_t Word()
    {
        if (m_iOffset + 4 > m_bytes.size())
        {
            m_bOverrun = true;
            return 0;
        }
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word |= static_cast<std::uint32_t>(m_bytes[m_iOffset + i]) << (8 * i);
        m_iOffset += 4;
        return word;
    }
    int Int() { return static_cast<int>(Word()); }
    float Float()
    {
        const std::uint32_t word = Word();
        float value = 0.0f;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }

    void Expression()
    {
        const std::uint32_t marker = Word();
        m_arrMarkers.push_back(marker);
        if (marker != LITHO_IMAGE_PRESENT)
            return;
        Int();
        Float();
        Int();
        for (int i = 0; i < 5; ++i)
            Expression();
        OptionalNode();
    }
    void OptionalNode()
    {
        const std::uint32_t marker = Word();
        m_arrMarkers.push_back(marker);
        if (marker == LITHO_IMAGE_PRESENT)
            Node();
    }
    void Node()
    {
        const int id = Int();
        const int kind = Int();
        m_arrIds.push_back(id);
        m_arrKinds.push_back(kind);
        switch (kind)
        {
        case LITHO_NODE_BLOCK:
        {
            const int count = Int();
            m_arrBlockKinds.push_back(Int());
            for (int i = 0; i < count && !m_bOverrun; ++i)
                Node();
            break;
        }
        case LITHO_NODE_POINT:
        case LITHO_NODE_LINE:
            for (int i = 0; i < (kind == LITHO_NODE_LINE ? 6 : 3); ++i)
                Expression();
            Int();
            break;
        case LITHO_NODE_SIMPLE:
            Int();
            for (int i = 0; i < LITHO_SIMPLE_ARGUMENTS; ++i)
                Expression();
            if (Int() == LITHO_EXTENSION_WITH_RETURN)
                m_arrStates.push_back(Int());
            break;
        case LITHO_NODE_IF:
            Expression();
            OptionalNode();
            OptionalNode();
            Int();
            break;
        case LITHO_NODE_WHILE:
            m_arrStates.push_back(Int());
            Expression();
            OptionalNode();
            Int();
            break;
        case LITHO_NODE_FOR:
            m_arrIterations.push_back(Int());
            Int();
            for (int i = 0; i < 3; ++i)
            {
                const std::size_t at = m_arrMarkers.size();
                Expression();
                m_arrForBounds.push_back(m_arrMarkers[at]);
            }
            OptionalNode();
            Int();
            break;
        case LITHO_NODE_RAMP:
            for (int i = 0; i < LITHO_RAMP_ARGUMENTS; ++i)
                Expression();
            Int();
            Int();
            break;
        default:
            break;
        }
    }

    // The whole image; false when it does not end where its last field does.
    bool Program()
    {
        m_iEstimate = Int();
        m_iFrozen = Int();
        m_iVariables = Int();
        for (int i = 0; i < m_iVariables; ++i)
        {
            m_arrVariableTypes.push_back(Int());
            Float();
            m_arrVariableValues.push_back(Int());
        }
        if (Int())
            Node();
        const int configs = Int();
        for (int i = 0; i < 2 * configs; ++i)
            if (Int())
                Node();
        m_fXYSpeed = Float();
        Float();
        m_iCurrentConfig = Int();
        for (int i = 0; i < 2 * LITHO_INPUT_CHANNEL_INDICES + LITHO_UNIT_FACTORS; ++i)
            Float();
        m_fLastFactor = Float();
        return !m_bOverrun && m_iOffset == m_bytes.size();
    }

    int m_iEstimate = 0;
    int m_iFrozen = 0;
    int m_iVariables = 0;
    int m_iCurrentConfig = 0;
    float m_fXYSpeed = 0.0f;
    float m_fLastFactor = 0.0f;
    std::vector<int> m_arrVariableTypes;
    std::vector<int> m_arrVariableValues;
    std::vector<int> m_arrIds;
    std::vector<int> m_arrKinds;
    std::vector<int> m_arrBlockKinds;
    std::vector<int> m_arrStates;
    std::vector<int> m_arrIterations;
    std::vector<std::uint32_t> m_arrMarkers;
    // The markers of each For's from, step and to.
    std::vector<std::uint32_t> m_arrForBounds;

private:
    const std::vector<BYTE>& m_bytes;
    std::size_t m_iOffset = 0;
    bool m_bOverrun = false;
};

std::vector<BYTE> ImageOf(const LithoProgram_t& program, int* piEstimate = nullptr)
{
    const int size = LithoSerializeProgram(nullptr, &program, true, piEstimate);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
    EXPECT_EQ(LithoSerializeProgram(bytes.data(), &program, false, nullptr), size);
    return bytes;
}

class LithoProgramImageTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        SymbolTableInit(&m_symbols);
        m_program.m_pVariables = &m_symbols;
        m_program.m_pRoot = m_root.GetNode();
    }
    void TearDown() override
    {
        SymbolTableDestroy(&m_symbols);
        DspTest::TearDown();
    }

    // The compiler's nine predefined constants, in an array table as the code manager gives it.
    void AddConstants()
    {
        CompilerSymbolTable_t open;
        SymbolTableInit(&open);
        for (int i = 0; i < 9; ++i)
        {
            CompilerValue_t value;
            ValueSetFloat(&value, i + 0.5);
            CString name;
            name.Format("C%d", i);
            SymbolTableAdd(&open, name.GetString(), &value, 1, 1);
        }
        ASSERT_EQ(SymbolTableFreeze(&m_symbols, &open), 0);
        SymbolTableDestroy(&open);
    }

    CompilerSymbolTable_t m_symbols;
    LithoProgram_t m_program;
    CLithoInstBlock m_root;
};
} // namespace

TEST_F(LithoProgramImageTest, EmptyProgramAndTheConstantsHaveTheirSizes)
{
    EXPECT_EQ(LithoSerializeProgram(nullptr, nullptr, true, nullptr), 0);
    int estimate = 0;
    std::vector<BYTE> image = ImageOf(m_program, &estimate);
    EXPECT_EQ(image.size(), 292u);
    EXPECT_EQ(estimate, 680);
    CImageReader reader(image);
    ASSERT_TRUE(reader.Program());
    EXPECT_EQ(reader.m_iEstimate, 680);
    EXPECT_EQ(reader.m_iFrozen, 0);
    EXPECT_EQ(reader.m_arrKinds, (std::vector<int>{LITHO_NODE_BLOCK}));
    EXPECT_EQ(reader.m_arrBlockKinds, (std::vector<int>{LITHO_BLOCK_PLAIN}));
    EXPECT_EQ(reader.m_fLastFactor, 1.0f);

    AddConstants();
    image = ImageOf(m_program, &estimate);
    EXPECT_EQ(image.size(), 400u);
    EXPECT_EQ(estimate, 1256);
    CImageReader constants(image);
    ASSERT_TRUE(constants.Program());
    EXPECT_EQ(constants.m_iFrozen, 1);
    EXPECT_EQ(constants.m_iVariables, 9);
    EXPECT_EQ(constants.m_arrVariableTypes[8], COMPILER_VALUE_FLOAT);
    EXPECT_EQ(constants.m_arrVariableValues[8], 8);

    m_program.m_pVariables = nullptr;
    EXPECT_EQ(LithoSerializeProgram(nullptr, &m_program, true, nullptr), 0);
}

TEST_F(LithoProgramImageTest, NodesCarryTheirRecordsAndIds)
{
    auto* pFor = new CLithoInstFor();
    pFor->SetVariable(0);
    pFor->SetIterationCount(3);
    pFor->SetFrom(NewIntegerMember(1));
    pFor->SetTo(NewIntegerMember(3));
    auto* pBody = new CLithoInstBlock();
    auto* pLine = new CLithoInstLine();
    pLine->SetEndPoint(5.0, 6.0);
    pBody->AddChild(pLine);
    auto* pSimple = new CLithoInstSimple(LITHO_SIMPLE_ASSIGNMENT);
    _PolynomialMember* none[POLY_MAX_ARGUMENTS] = {};
    pSimple->SetArgument(1, NewCallMember(POLY_CODE_GET_VALUE, none));
    pBody->AddChild(pSimple);
    pFor->SetBody(pBody);
    m_root.AddChild(pFor);
    m_root.GetNode()->m_iId = -7;
    pFor->GetNode()->m_iId = 0;
    pBody->GetNode()->m_iId = -8;
    pLine->GetNode()->m_iId = 1;
    pSimple->GetNode()->m_iId = 2;
    m_program.m_iConfigCount = 1;
    CLithoInstBlock start;
    start.GetNode()->m_iId = -9;
    m_program.m_ppStartConfigs[0] = start.GetNode();
    m_program.m_iCurrentConfig = 0;
    m_program.m_fXYSpeedFactor = 2.5f;

    int estimate = 0;
    const std::vector<BYTE> image = ImageOf(m_program, &estimate);
    CImageReader reader(image);
    ASSERT_TRUE(reader.Program());
    EXPECT_EQ(reader.m_arrIds, (std::vector<int>{-7, 0, -8, 1, 2, -9}));
    EXPECT_EQ(reader.m_arrKinds, (std::vector<int>{LITHO_NODE_BLOCK, LITHO_NODE_FOR, LITHO_NODE_BLOCK,
                                                   LITHO_NODE_LINE, LITHO_NODE_SIMPLE, LITHO_NODE_BLOCK}));
    EXPECT_EQ(reader.m_arrIterations, (std::vector<int>{3}));
    // The For without a step writes the absent marker in its place.
    EXPECT_EQ(reader.m_arrForBounds,
              (std::vector<std::uint32_t>{LITHO_IMAGE_PRESENT, LITHO_IMAGE_ABSENT, LITHO_IMAGE_PRESENT}));
    EXPECT_EQ(reader.m_fXYSpeed, 2.5f);
    // The program 600 and its empty table 16; the root 32 + 32 + 4, the For 32 + 36 with two
    // bounds of 56, its body 32 + 32 + 8, the line 32 + 56 with two coordinates, the assignment
    // 32 + 80 with its value of 56, the start code 32 + 32.
    EXPECT_EQ(estimate, 616 + 68 + 68 + 112 + 72 + 88 + 112 + 112 + 56 + 64);
    EXPECT_EQ(reader.m_iEstimate, estimate);
}

TEST_F(LithoProgramImageTest, TooLargeAProgramIsRefusedWithNothingSent)
{
    CScriptedDsp::Options_t options;
    options.bIsC6678 = true;
    CScriptedDsp& board = InstallScriptedBoard(options);
    InstallMailbox();
    // 44 bytes of image and 116 of memory each: the image alone is far under the limit.
    for (int i = 0; i < 4400; ++i)
        m_root.AddChild(new CLithoInstSimple(LITHO_SIMPLE_WRITE_DIGITAL_BYTE));
    int estimate = 0;
    const int size = LithoSerializeProgram(nullptr, &m_program, true, &estimate);
    ASSERT_LT(size, LITHO_PROGRAM_IMAGE_LIMIT);
    ASSERT_GT(size + estimate, LITHO_PROGRAM_IMAGE_LIMIT);
    EXPECT_EQ(LithoDownloadProgram(&m_program), LITHO_DOWNLOAD_REFUSED);
    EXPECT_TRUE(board.GetSentData().empty());
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_TRANSMIT_LITHO_PROGRAM), 0);
    EXPECT_EQ(LithoDownloadProgram(nullptr), LITHO_DOWNLOAD_REFUSED);
}

TEST_F(LithoProgramImageTest, DownloadFollowsTheBoardKind)
{
    struct Case_t
    {
        const char* pszName;
        bool bC6678;
        bool bM6x;
        bool bAnswers;
    };
    const Case_t cases[] = {
        {"C6678", true, false, true}, {"M6x", false, true, true}, {"deaf M6x", false, true, false}};
    m_root.AddChild(new CLithoInstSimple(LITHO_SIMPLE_WRITE_DIGITAL_BYTE));
    const std::vector<BYTE> image = ImageOf(m_program);
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        CScriptedDsp::Options_t options;
        options.bIsC6678 = test.bC6678;
        options.bIsM6x = test.bM6x;
        options.bAnswersHandshake = test.bAnswers;
        options.dwResponseTimeoutMs = 300;
        CScriptedDsp& board = InstallScriptedBoard(options);
        InstallMailbox();
        const ULONGLONG ulStart = GetTickCount64();
        const int result = LithoDownloadProgram(&m_program);
        if (!test.bAnswers)
        {
            EXPECT_EQ(result, LITHO_DOWNLOAD_REFUSED);
            EXPECT_LT(GetTickCount64() - ulStart, 300u + TEST_BOUND_MS);
            EXPECT_TRUE(board.GetSentData().empty());
            EXPECT_GE(board.FindTransfer(DPRAM_WORD_TRANSFER, -2), 0);
            EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_TRANSMIT_LITHO_PROGRAM), 0);
            continue;
        }
        EXPECT_EQ(result, static_cast<int>(image.size()));
        ASSERT_EQ(board.GetSentData().size(), 1u);
        EXPECT_EQ(board.GetSentData()[0], image);
        const int announce = board.FindTransfer(DPRAM_WORD_ACTION, DO_SEND_DATA_BUFFER);
        const int transmit = board.FindTransfer(DPRAM_WORD_ACTION, DO_TRANSMIT_LITHO_PROGRAM);
        EXPECT_GE(announce, 0);
        EXPECT_LT(announce, transmit);
        if (test.bM6x)
        {
            EXPECT_LT(board.FindTransfer(DPRAM_WORD_TRANSFER, static_cast<int>(image.size())), announce);
            EXPECT_GE(board.FindTransfer(3, 1), 0);
            EXPECT_LT(board.FindTransfer(DPRAM_WORD_TRANSFER, -2), transmit);
        }
    }
}

TEST_F(LithoProgramImageTest, RunTreesCarryPlainBlocksOnly)
{
    auto* pPolyline = new CLithoInstMultiline();
    auto* pLine = new CLithoInstLine();
    pLine->SetStartPoint(1.0, 2.0);
    pLine->SetEndPoint(3.0, 4.0);
    pPolyline->AddChild(pLine);
    m_root.AddChild(pPolyline);
    CStringArray report;
    LithoNode_t** ppNodes = LithoExpandNode(m_root.GetNode(), &m_program, &report);
    ASSERT_NE(ppNodes, nullptr);
    const std::unique_ptr<CLithoInstruction> pRun(CLithoInstruction::GetInstruction(ppNodes[0]));
    delete[] ppNodes;
    m_program.m_pRoot = pRun->GetNode();
    const std::vector<BYTE> image = ImageOf(m_program);
    CImageReader reader(image);
    ASSERT_TRUE(reader.Program());
    EXPECT_EQ(reader.m_arrKinds, (std::vector<int>{LITHO_NODE_BLOCK, LITHO_NODE_BLOCK, LITHO_NODE_LINE}));
    EXPECT_EQ(reader.m_arrBlockKinds, (std::vector<int>{LITHO_BLOCK_PLAIN, LITHO_BLOCK_PLAIN}));
    EXPECT_LT(reader.m_arrIds[0], 0);
    EXPECT_LT(reader.m_arrIds[1], 0);
    const auto* pRunPolyline =
        static_cast<CLithoInstBlock*>(static_cast<CLithoInstBlock*>(pRun.get())->GetChild(0));
    EXPECT_EQ(reader.m_arrIds[1], pRunPolyline->GetNode()->m_iId);
    EXPECT_EQ(reader.m_arrIds[2], pRunPolyline->GetChild(0)->GetNode()->m_iId);
}
