#include <gtest/gtest.h>

#include <string>

#include "files/ForeignReadFixture.h"
#include "files/LithographyTextCompiler.h"
#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/compiler/LithoTextCompile.h"
#include "litho/instructions/LithoInstBlock.h"

namespace
{
// The application registers the compiler with the format readers as it starts.
class LithographyTextReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(LithographyTextReaderTest, AProgramBeginningAsTheLanguageDoesCompilesIntoItsBlock)
{
    struct Case_t
    {
        const char* pszName;
        std::string text;
    };
    const Case_t cases[] = {
        {"spaces before begin, no last line end", "   begin\nline(end = (1, 2))\nend"},
        {"a line comment first", "// a square\nbegin\nend\n"},
        {"a block comment first", "/* a\nb */ begin end\r\n"},
    };
    for (const Case_t& c : cases)
    {
        const Read_t read = Read("program.txt", c.text);
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        ASSERT_EQ(read.arrGraphs.size(), 1u) << c.pszName;
        EXPECT_NE(dynamic_cast<CLithoInstBlock*>(read.arrGraphs[0].get()), nullptr) << c.pszName;
    }
}

TEST_F(LithographyTextReaderTest, AnErrorOrAnotherBeginningGivesNoBlock)
{
    ExpectRefused("program.txt", {
                                     {"syntax error", "begin\nline(end = \nend\n"},
                                     {"comment only", "// nothing else"},
                                     {"code after an unclosed block", "begin\nbegin\nend\n"},
                                 });
    // "Begin" with a capital is not taken for a program.
    const Read_t capital = Read("program.txt", "Begin\nend\n");
    for (const auto& pGraph : capital.arrGraphs)
        EXPECT_EQ(dynamic_cast<CLithoInstBlock*>(pGraph.get()), nullptr);
    // Without the compiler registered the row reads nothing.
    SetLithographyTextCompiler(nullptr);
    const Read_t unregistered = Read("program.txt", "begin\nend\n");
    SetLithographyTextCompiler(&CompileLithographyText);
    EXPECT_EQ(unregistered.iResult, GRAPH_READ_IMPORT_DISABLED);
    EXPECT_TRUE(unregistered.arrGraphs.empty());
}

// A program read from a file, on whatever thread, leaves the lithography face's program and its
// symbols as they were.
TEST_F(LithographyTextReaderTest, ReadingAProgramLeavesTheFacesSymbolsAlone)
{
    CLithoCodeManager manager;
    CompilerValue_t value;
    ValueSetFloat(&value, 2.5);
    ASSERT_GE(SymbolTableAdd(manager.GetSymbolTable(), "depth", &value, 0, 0), 0);
    SetLithoCodeManager(&manager);
    const Read_t read = Read("program.litho", "begin\nfloat width\nwidth = 3;\nend\n");
    SetLithoCodeManager(nullptr);
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 1u);
    EXPECT_EQ(manager.GetSymbolTable()->m_iCount, 1);
    const CompilerSymbol_t* pDepth = SymbolTableFindSymbol(manager.GetSymbolTable(), "depth");
    ASSERT_NE(pDepth, nullptr);
    EXPECT_DOUBLE_EQ(pDepth->m_value.m_lfValue, 2.5);
    EXPECT_EQ(SymbolTableFind(manager.GetSymbolTable(), "width"), -1);
}
