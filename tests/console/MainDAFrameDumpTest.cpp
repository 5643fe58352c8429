#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "foundation/Dump.h"
#include "foundation/DumpFile.h"

namespace
{
struct Node_t
{
    std::string strId;
    std::string strParent;
    std::string strText;
    std::string strColor;
    int iIcon = 0;
};

constexpr char NULL_BLUE[] = "#0046ff";
constexpr char BLACK[] = "#000000";

std::vector<Node_t> ParseNodes(const CDumpFile& file)
{
    static const std::regex node(
        R"(var node_(\S+) = node_(\S+)\.insert\(\{text:'(.*)', id:'id_\S+', color:'(#[0-9a-f]{6})', icon:'icons\.png#(\d+)'\}\);)");
    std::vector<Node_t> arrNodes;
    for (const CString& line : file.GetTreeLines())
    {
        std::smatch match;
        const std::string text = line.GetString();
        if (std::regex_search(text, match, node))
            arrNodes.push_back({match[1], match[2], match[3], match[4], std::stoi(match[5])});
    }
    return arrNodes;
}

// The program on the simulated board and unit.
class MainDAFrameDumpTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        ASSERT_TRUE(StartProgram("DAFrameDump"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    std::vector<Node_t> DumpFrame()
    {
        CDumpFile file;
        CDump dump;
        dump.SetDumpFile(&file);
        m_pFrame->Dump(&dump, "frame");
        dump.SetDumpFile(nullptr);
        return ParseNodes(file);
    }
    static std::map<std::string, Node_t> ById(const std::vector<Node_t>& arrNodes)
    {
        std::map<std::string, Node_t> nodes;
        for (const Node_t& node : arrNodes)
            nodes[node.strId] = node;
        return nodes;
    }

    CMainDAFrame* m_pFrame = nullptr;
};

TEST_F(MainDAFrameDumpTest, WithoutADocumentTheFramesMembersKeepTheirIndices)
{
    const std::map<std::string, Node_t> nodes = ById(DumpFrame());
    ASSERT_TRUE(nodes.count("frame_1") && nodes.count("frame_2") && nodes.count("frame_3"));
    EXPECT_EQ(nodes.at("frame_1").strText, "CZoltMainFrame");
    EXPECT_EQ(nodes.at("frame_1").iIcon, 2);
    EXPECT_EQ(nodes.at("frame_2").strText, "m_pDADoc (CDADoc): NULL");
    EXPECT_EQ(nodes.at("frame_2").strColor, NULL_BLUE);
    EXPECT_EQ(nodes.at("frame_2").iIcon, 4);
    EXPECT_EQ(nodes.at("frame_3").strText, "m_pTopoDlgBar: NULL");
    EXPECT_EQ(nodes.at("frame_3").iIcon, 3);
    // Nothing below the document's node, and an empty growable array shows no data block.
    bool bArrayFound = false;
    std::set<std::string> accessories = {"m_pDialogOmicronGains: NULL", "m_pDialogRearBNC: NULL",
                                         "m_pDialogZoltSolutionsTM: NULL",
                                         "m_pDialogOpticalFiberEtching: NULL"};
    for (const auto& [strId, node] : nodes)
    {
        EXPECT_NE(node.strParent, "frame_2");
        accessories.erase(node.strText);
        if (node.strText == "m_arrayDialogBar [ size: 0 ]: NULL")
        {
            bArrayFound = true;
            EXPECT_EQ(node.strColor, NULL_BLUE);
            EXPECT_EQ(node.iIcon, 7);
        }
        if (node.strText.rfind("m_rpntXYOffsetBeforeApproach", 0) == 0)
        {
            EXPECT_EQ(node.strText, "m_rpntXYOffsetBeforeApproach: 0.00000000, 0.00000000");
        }
    }
    EXPECT_TRUE(bArrayFound);
    EXPECT_TRUE(accessories.empty()) << "no node for " << *accessories.begin();

    // The board's channel values: the array's node, then its 55 words under it.
    const auto itArray =
        std::find_if(nodes.begin(), nodes.end(),
                     [](const auto& entry)
                     { return entry.second.strText.rfind("m_tiChannelsData [ size: 55 ]: 0x", 0) == 0; });
    ASSERT_NE(itArray, nodes.end());
    EXPECT_EQ(itArray->second.iIcon, 5);
    int iWords = 0;
    for (const auto& [strId, node] : nodes)
        if (node.strParent == itArray->first)
        {
            ++iWords;
            EXPECT_EQ(node.strText.rfind("m_tiChannelsData[", 0), 0u) << node.strText;
        }
    EXPECT_EQ(iWords, 55);
}

TEST_F(MainDAFrameDumpTest, AFreshDocumentWrites256NodesOfItsOwn)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    const std::vector<Node_t> arrNodes = DumpFrame();
    const std::map<std::string, Node_t> nodes = ById(arrNodes);
    ASSERT_TRUE(nodes.count("frame_2"));
    EXPECT_EQ(nodes.at("frame_2").strText.rfind("m_pDADoc (CDADoc): 0x", 0), 0u);
    EXPECT_EQ(nodes.at("frame_2").strColor, BLACK);

    // The document's own nodes: under its node, and under its three arrays.
    const std::string strDoc = "frame_2";
    std::vector<const Node_t*> arrOwn;
    int iDirect = 0;
    for (const Node_t& node : arrNodes)
        if (node.strParent == strDoc)
        {
            ++iDirect;
            arrOwn.push_back(&node);
        }
    const struct
    {
        int iIndex;
        const char* pszLabel;
        int iSize;
    } arrays[] = {{15, "m_tp2ndFeedback [ size: 3 ]", 3},
                  {55, "m_tpActiveLever [ size: 1 ]", 1},
                  {81, "m_ppDataFwd [ size: 87 ]", 87},
                  {169, "m_ppDataBck [ size: 87 ]", 87}};
    int iElements = 0;
    for (const auto& array : arrays)
    {
        const std::string strId = strDoc + "_" + std::to_string(array.iIndex);
        ASSERT_TRUE(nodes.count(strId)) << strId;
        EXPECT_EQ(nodes.at(strId).strText.rfind(array.pszLabel, 0), 0u) << nodes.at(strId).strText;
        EXPECT_EQ(nodes.at(strId).iIcon, 5);
        EXPECT_EQ(nodes.at(strId).strColor, BLACK);
        int iCount = 0;
        for (const Node_t& node : arrNodes)
            if (node.strParent == strId)
                ++iCount;
        EXPECT_EQ(iCount, array.iSize) << array.pszLabel;
        iElements += iCount;
    }
    EXPECT_EQ(iDirect, 78);
    EXPECT_EQ(iDirect + iElements, 256);
    // Node 256 is the last backward image slot.
    ASSERT_TRUE(nodes.count(strDoc + "_169_256"));
    EXPECT_EQ(nodes.at(strDoc + "_169_256").strText.rfind("m_ppDataBck[86]: ", 0), 0u);

    const struct
    {
        std::string strId;
        const char* pszText;
        const char* pszColor;
    } expected[] = {{strDoc + "_1", "m_pPositionBackgroundImage: 0x", BLACK},
                    {strDoc + "_5", "m_pMicro (CMicro): 0x", BLACK},
                    {strDoc + "_6", "m_pDPRam (CDPRam): 0x", BLACK},
                    {strDoc + "_7", "m_pThreadDSP (CThreadDSP): 0x", BLACK},
                    {strDoc + "_8", "m_pSavingOptions: 0x", BLACK},
                    {strDoc + "_12", "m_hDD: 0x00000000", BLACK},
                    {strDoc + "_15_16", "m_tp2ndFeedback[0]: 0x", BLACK},
                    {strDoc + "_55_56", "m_tpActiveLever[0]: 0x", BLACK},
                    {strDoc + "_57", "m_pRemoteControlThreadCommands: NULL", NULL_BLUE},
                    {strDoc + "_71", "m_pPolinomioNL: NULL", NULL_BLUE},
                    {strDoc + "_80", "m_pZoltSolutionsTM: NULL", NULL_BLUE},
                    {strDoc + "_81_82", "m_ppDataFwd[0]: 0x", BLACK},
                    {strDoc + "_169_170", "m_ppDataBck[0]: 0x", BLACK}};
    for (const auto& node : expected)
    {
        ASSERT_TRUE(nodes.count(node.strId)) << node.strId;
        EXPECT_EQ(nodes.at(node.strId).strText.rfind(node.pszText, 0), 0u) << nodes.at(node.strId).strText;
        EXPECT_EQ(nodes.at(node.strId).strColor, node.pszColor) << node.strId;
    }
    // Every image slot without images shows NULL in blue, every other black.
    const CDADoc* pDoc = GetDADoc();
    ASSERT_NE(pDoc, nullptr);
    for (int i = 0; i < DADOC_DATA_INDICES; ++i)
    {
        const Node_t& node = nodes.at(strDoc + "_81_" + std::to_string(82 + i));
        EXPECT_EQ(node.strColor, pDoc->m_ppDataFwd[i] ? BLACK : NULL_BLUE) << i;
        EXPECT_EQ(node.strText.find(": NULL") != std::string::npos, pDoc->m_ppDataFwd[i] == nullptr) << i;
    }
    // The child dumps write below their nodes.
    bool bThreadMembers = false;
    for (const Node_t& node : arrNodes)
        bThreadMembers = bThreadMembers || node.strParent == strDoc + "_7";
    EXPECT_TRUE(bThreadMembers);
}
} // namespace
