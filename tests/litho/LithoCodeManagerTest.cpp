#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LithoFaceTest.h"
#include "common/LogLines.h"
#include "foundation/SymbolTable.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDrawingConfig.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"

namespace
{
constexpr const char* EMPTY_CODE = "begin\nend\n";

class LithoCodeManagerTest : public LithoFaceTest
{
protected:
    void WriteConfig(const std::string& name, bool bStart, bool bFinish)
    {
        if (bStart)
            WriteLithoFile(name + "_start.conf", EMPTY_CODE);
        if (bFinish)
            WriteLithoFile(name + "_finish.conf", EMPTY_CODE);
    }
};
} // namespace

TEST_F(LithoCodeManagerTest, ConfigurationsArePairsOfStartAndFinishFiles)
{
    Manager()->LoadDrawingConfigs();
    EXPECT_EQ(Manager()->GetDrawingConfigCount(), 0);
    EXPECT_EQ(Manager()->GetRuntimeRecord()->m_iConfigCount, 0);

    WriteConfig("a", true, true);
    WriteConfig("b", true, false);
    Manager()->LoadDrawingConfigs();
    ASSERT_EQ(Manager()->GetDrawingConfigCount(), 1);
    const CLithoDrawingConfig* pConfig = Manager()->GetDrawingConfig(0);
    EXPECT_EQ(pConfig->GetName(), "a");
    EXPECT_TRUE(pConfig->HasBothBlocks());
    EXPECT_TRUE(pConfig->HasBothRuntimeLists());
    const LithoProgram_t* pRecord = Manager()->GetRuntimeRecord();
    EXPECT_EQ(pRecord->m_iConfigCount, 1);
    EXPECT_EQ(pRecord->m_ppStartConfigs[0], pConfig->GetRuntimeList(true));
    EXPECT_EQ(pRecord->m_ppFinishConfigs[0], pConfig->GetRuntimeList(false));
    EXPECT_EQ(Manager()->GetDrawingConfig(1), nullptr);
    EXPECT_EQ(Manager()->GetDrawingConfig(-1), nullptr);
}

TEST_F(LithoCodeManagerTest, FindingIgnoresCaseAndRemovingDoesNot)
{
    WriteConfig("a", true, true);
    Manager()->LoadDrawingConfigs();
    int index = -1;
    EXPECT_EQ(Manager()->FindDrawingConfig("A", &index), Manager()->GetDrawingConfig(0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Manager()->FindDrawingConfig("c", &index), nullptr);
    EXPECT_EQ(index, -1);
    Manager()->RemoveDrawingConfig("A");
    EXPECT_EQ(Manager()->GetDrawingConfigCount(), 1);
    Manager()->RemoveDrawingConfig("a");
    EXPECT_EQ(Manager()->GetDrawingConfigCount(), 0);
    EXPECT_EQ(Manager()->GetRuntimeRecord()->m_iConfigCount, 0);
    EXPECT_EQ(Manager()->GetRuntimeRecord()->m_ppStartConfigs[0], nullptr);
}

TEST_F(LithoCodeManagerTest, AConfigurationWithoutItsFinishFileIsNotReady)
{
    WriteConfig("a", true, true);
    Manager()->LoadDrawingConfigs();
    Manager()->SetLithoDrawingConfig("a", 0);
    EXPECT_TRUE(m_pFrame->IsDrawingConfigReady());
    std::filesystem::remove(LithoFolder() / "a_finish.conf");
    EXPECT_FALSE(Manager()->CompileDrawingConfigs());
    const CLithoDrawingConfig* pConfig = Manager()->GetDrawingConfig(0);
    EXPECT_NE(pConfig->GetBlock(true), nullptr);
    EXPECT_EQ(pConfig->GetBlock(false), nullptr);
    EXPECT_TRUE(pConfig->HasNoCompileMessages(true));
    EXPECT_GT(pConfig->GetErrorCount(false), 0);
    EXPECT_FALSE(m_pFrame->IsDrawingConfigReady());
    EXPECT_FALSE(Manager()->AreAllCompiled());
    // The next listing leaves it out.
    Manager()->LoadDrawingConfigs();
    EXPECT_EQ(Manager()->GetDrawingConfigCount(), 0);
}

TEST_F(LithoCodeManagerTest, AConfigurationThatDeclaresAVariableCompilesAgainAfterTheProgramsVariables)
{
    WriteLithoFile("lift_start.conf", "begin\n  float lift\n  lift = 2;\nend\n");
    WriteLithoFile("lift_finish.conf", "begin\n  lift = lift / 2;\nend\n");
    Manager()->LoadDrawingConfigs();
    ASSERT_TRUE(Manager()->Compile("begin\n  float x\n  x = 1;\nend\n"));
    const int iX = SymbolTableFind(Manager()->GetSymbolTable(), "x");
    ASSERT_GE(iX, 0);
    // Each compile of the configurations finds their declaration new, behind the program's.
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE("compile " + std::to_string(i));
        EXPECT_TRUE(Manager()->CompileDrawingConfigs());
        const CLithoDrawingConfig* pConfig = Manager()->FindDrawingConfig("lift");
        ASSERT_NE(pConfig, nullptr);
        if (pConfig->GetErrorCount(true) > 0)
            ADD_FAILURE() << pConfig->GetErrorText(0, true).GetString();
        EXPECT_TRUE(pConfig->HasNoCompileMessages(true));
        EXPECT_TRUE(pConfig->HasNoCompileMessages(false));
        EXPECT_TRUE(pConfig->HasBothRuntimeLists());
        EXPECT_EQ(SymbolTableFind(Manager()->GetSymbolTable(), "x"), iX);
        EXPECT_GT(SymbolTableFind(Manager()->GetSymbolTable(), "lift"), iX);
    }
    // The configurations' variables go alone.
    Manager()->DropConfigurationSymbols();
    EXPECT_EQ(SymbolTableFind(Manager()->GetSymbolTable(), "x"), iX);
    EXPECT_EQ(SymbolTableFind(Manager()->GetSymbolTable(), "lift"), -1);
}

TEST_F(LithoCodeManagerTest, AConfigurationFileThatDrawsAFigureIsRefusedWithItsMessage)
{
    WriteLithoFile("fig_start.conf", "begin\n  Line (Begin = (0, 0), End = (1, 1))\nend\n");
    WriteConfig("fig", false, true);
    Manager()->LoadDrawingConfigs();
    const CLithoDrawingConfig* pConfig = Manager()->FindDrawingConfig("fig");
    ASSERT_NE(pConfig, nullptr);
    EXPECT_EQ(pConfig->GetBlock(true), nullptr);
    EXPECT_NE(pConfig->GetBlock(false), nullptr);
    ASSERT_EQ(pConfig->GetErrorCount(true), 1);
    EXPECT_EQ(pConfig->GetErrorText(0, true), "Error: There is figure(s) in the configuration.\n");
    EXPECT_FALSE(Manager()->CompileDrawingConfigs());
}

TEST_F(LithoCodeManagerTest, AtMostFortyConfigurationsAreLoaded)
{
    for (int i = 0; i < 41; ++i)
        WriteConfig("c" + std::to_string(100 + i), true, true);
    Manager()->LoadDrawingConfigs();
    EXPECT_EQ(Manager()->GetDrawingConfigCount(), LITHO_MAX_DRAWING_CONFIGS);
    EXPECT_EQ(Manager()->GetRuntimeRecord()->m_iConfigCount, LITHO_MAX_DRAWING_CONFIGS);
    EXPECT_TRUE(LogContains("Only 40 drawing configurations are loaded: 1 of the lithography folder"));
}

TEST_F(LithoCodeManagerTest, ACompiledPartChangesOnlyItsOwnEntry)
{
    for (const char* pszName : {"p0", "p1", "p2", "p3"})
        WriteConfig(pszName, true, true);
    Manager()->LoadDrawingConfigs();
    ASSERT_EQ(Manager()->GetDrawingConfigCount(), 4);
    const LithoProgram_t* pRecord = Manager()->GetRuntimeRecord();
    int iChanged = -1;
    Manager()->FindDrawingConfig("p3", &iChanged);
    ASSERT_GE(iChanged, 0);
    LithoNode_t* starts[4];
    LithoNode_t* finishes[4];
    for (int i = 0; i < 4; ++i)
    {
        starts[i] = pRecord->m_ppStartConfigs[i];
        finishes[i] = pRecord->m_ppFinishConfigs[i];
    }
    CLithoCompiler* pCompiler = GetLithoCompiler();
    ASSERT_NE(pCompiler, nullptr);
    pCompiler->Reset();
    CLithoInstBlock* pBlock = pCompiler->Compile("begin\n  Point(Point = (1, 1))\nend\n", true);
    ASSERT_NE(pBlock, nullptr);
    Manager()->SetDrawingConfigPart("P3", pBlock, true);
    EXPECT_NE(pRecord->m_ppStartConfigs[iChanged], starts[iChanged]);
    EXPECT_EQ(pRecord->m_ppStartConfigs[iChanged],
              Manager()->GetDrawingConfig(iChanged)->GetRuntimeList(true));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(pRecord->m_ppFinishConfigs[i], finishes[i]) << i;
        if (i != iChanged)
        {
            EXPECT_EQ(pRecord->m_ppStartConfigs[i], starts[i]) << i;
        }
    }
}

TEST_F(LithoCodeManagerTest, TheSelectionIsKeptAcrossACompile)
{
    const CString text =
        "begin\n  Point(Point = (1, 1))\n  Point(Point = (2, 2))\n  Point(Point = (3, 3))\nend\n";
    ASSERT_TRUE(Manager()->Compile(text));
    CLithoDesignDoc* pDoc = m_pFrame->GetDesignDocument();
    ASSERT_NE(pDoc, nullptr);
    for (int i = 0; i < 2; ++i)
    {
        CLithoInstruction* pChild = Manager()->GetProgram()->GetChild(i);
        pChild->SetSelected(true);
        pDoc->AddToSelection(pChild);
    }
    ASSERT_TRUE(Manager()->Compile(text));
    const CLithoInstBlock* pProgram = Manager()->GetProgram();
    ASSERT_EQ(pProgram->GetChildCount(), 3);
    EXPECT_TRUE(pProgram->GetChild(0)->IsSelected());
    EXPECT_TRUE(pProgram->GetChild(1)->IsSelected());
    EXPECT_FALSE(pProgram->GetChild(2)->IsSelected());
    ASSERT_NE(pDoc->GetSelection(), nullptr);
    ASSERT_EQ(pDoc->GetSelection()->GetChildCount(), 2);
    EXPECT_EQ(pDoc->GetSelection()->GetChild(0), pProgram->GetChild(0));
    // A program with fewer figures keeps the ones that are still there.
    ASSERT_TRUE(Manager()->Compile("begin\n  Point(Point = (1, 1))\nend\n"));
    EXPECT_TRUE(Manager()->GetProgram()->GetChild(0)->IsSelected());
    EXPECT_EQ(pDoc->GetSelection()->GetChildCount(), 1);
}

TEST_F(LithoCodeManagerTest, ATextThatDoesNotCompileLeavesNoProgramAndItsErrors)
{
    EXPECT_FALSE(Manager()->Compile("begin\n  Point(Point = )\nend\n"));
    EXPECT_EQ(Manager()->GetProgram(), nullptr);
    EXPECT_EQ(Manager()->GetRuntimeRecord()->m_pRoot, nullptr);
    EXPECT_TRUE(Manager()->IsProgramEmpty());
    ASSERT_GT(Manager()->GetErrorCount(), 0);
    EXPECT_EQ(Manager()->GetErrorText(0).Left(5), "Line ");
    // An empty text compiles the code window's applied text.
    EXPECT_TRUE(Manager()->Compile(""));
    EXPECT_NE(Manager()->GetProgram(), nullptr);
    EXPECT_TRUE(Manager()->IsProgramEmpty());
}

TEST_F(LithoCodeManagerTest, AnUnnamedConfigurationDoesNotCompileAndAFailedBuildKeepsTheOldList)
{
    EXPECT_FALSE(CLithoDrawingConfig("").Compile());
    WriteConfig("a", true, true);
    Manager()->LoadDrawingConfigs();
    CLithoDrawingConfig config("a");
    ASSERT_TRUE(config.Compile());
    LithoProgram_t* pRecord = Manager()->GetRuntimeRecord();
    ASSERT_TRUE(config.BuildRuntime(pRecord, true));
    LithoNode_t* pBuilt = config.GetRuntimeList(true);
    ASSERT_NE(pBuilt, nullptr);
    // A start part that names a configuration nobody has cannot be built.
    CLithoCompiler* pCompiler = GetLithoCompiler();
    pCompiler->Reset();
    CLithoInstBlock* pBlock =
        pCompiler->Compile("begin\n  SetDrawingConfig(Name = \"nowhere\")\nend\n", true);
    ASSERT_NE(pBlock, nullptr);
    config.SetBlock(pBlock, true);
    EXPECT_FALSE(config.BuildRuntime(pRecord, true));
    EXPECT_EQ(config.GetRuntimeList(true), pBuilt);
    EXPECT_FALSE(config.HasNoRuntimeMessages(true));
    // Without a block the list goes.
    config.SetBlock(nullptr, true);
    EXPECT_FALSE(config.BuildRuntime(pRecord, true));
    EXPECT_EQ(config.GetRuntimeList(true), nullptr);
}
