#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "foundation/MultipleDataExtraction.h"
#include "platform/ui/MessageBox.h"

namespace
{
namespace fs = std::filesystem;

// A graph as the extraction sees it: its kind and, for a movie, its frames.
struct CFakeGraph
{
    _eGraphExtractionKind eKind;
    int iFrames = 0;
    bool bFailWrite = false;
};

CGraph* AsGraph(CFakeGraph& graph)
{
    return reinterpret_cast<CGraph*>(&graph);
}

const CFakeGraph& Fake(const CGraph* graph)
{
    return *reinterpret_cast<const CFakeGraph*>(graph);
}

// Writes "<graph number>[/<frame>]" into every file and keeps the progress calls.
class CFakeExtraction : public CGraphExtractionInterface
{
public:
    explicit CFakeExtraction(const std::vector<CFakeGraph*>& graphs)
    {
        for (std::size_t i = 0; i < graphs.size(); ++i)
            if (graphs[i])
                m_numbers[graphs[i]] = static_cast<int>(i);
    }

    _eGraphExtractionKind GetExtractionKind(const CGraph* graph) const override { return Fake(graph).eKind; }
    int GetNumberOfFrames(const CGraph* movie) const override { return Fake(movie).iFrames; }
    bool WriteMovieFrame(CGraph* movie, int frame, const CString& path) override
    {
        return Write(movie, path, "/" + std::to_string(frame));
    }
    bool WriteGraph(CGraph* graph, const CString& path) override { return Write(graph, path, ""); }

    void BeginProgress(const CString& text, int steps) override
    {
        m_strProgress = text;
        m_iSteps = steps;
    }
    void StepProgress() override { ++m_iStepped; }
    void EndProgress() override { m_bEnded = true; }

    CString m_strProgress;
    int m_iSteps = -1;
    int m_iStepped = 0;
    bool m_bEnded = false;

private:
    bool Write(CGraph* graph, const CString& path, const std::string& suffix)
    {
        std::ofstream out(path.GetString(), std::ios::binary | std::ios::trunc);
        out << m_numbers.at(reinterpret_cast<CFakeGraph*>(graph)) << suffix;
        return out.good() && !Fake(graph).bFailWrite;
    }

    std::map<const CFakeGraph*, int> m_numbers;
};

class MultipleDataExtractionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    bool Extract(const std::vector<CFakeGraph*>& graphs, const std::string& source,
                 CFakeExtraction* io = nullptr, const CString& folder = CString("use the test folder"))
    {
        CArray<CGraph*> array;
        for (CFakeGraph* graph : graphs)
            array.Add(graph ? AsGraph(*graph) : nullptr);
        CFakeExtraction own(graphs);
        const CString target = folder == "use the test folder" ? CString(m_folder.Path().c_str()) : folder;
        return ExtractGraphsToFolder(array, source.c_str(), target, io ? *io : own);
    }

    fs::path Extracted() const { return m_folder.Path() / "Extracted Files"; }

    // Every file under the test folder, relative to it, with its contents.
    std::map<std::string, std::string> AllFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_folder.Path()))
            if (entry.is_regular_file())
            {
                std::ifstream in(entry.path(), std::ios::binary);
                files[fs::relative(entry.path(), m_folder.Path()).string()] =
                    std::string(std::istreambuf_iterator<char>(in), {});
            }
        return files;
    }

    CTemporaryFolder m_folder;
};
} // namespace

TEST_F(MultipleDataExtractionTest, ImagesAreNumberedFromOneAfterTheNameCutAtItsLastDot)
{
    CFakeGraph first{GRAPH_EXTRACTION_IMAGE};
    CFakeGraph second{GRAPH_EXTRACTION_IMAGE};
    CFakeExtraction io({&first, &second});
    EXPECT_TRUE(Extract({&first, &second}, "C:\\data\\scan.a.xyz", &io));
    EXPECT_EQ(AllFiles(), (std::map<std::string, std::string>{{"Extracted Files/scan.a_001.stp", "0"},
                                                              {"Extracted Files/scan.a_002.stp", "1"}}));
    EXPECT_EQ(io.m_strProgress, "Extracting 2 images from file scan.a.xyz");
    EXPECT_EQ(io.m_iSteps, 2);
    EXPECT_EQ(io.m_iStepped, 2);
    EXPECT_TRUE(io.m_bEnded);
}

TEST_F(MultipleDataExtractionTest, MovieFramesAreNumberedFromZero)
{
    CFakeGraph movie{GRAPH_EXTRACTION_MOVIE, 4};
    CFakeExtraction io({&movie});
    EXPECT_TRUE(Extract({&movie}, "/data/m.mov", &io));
    EXPECT_EQ(AllFiles(), (std::map<std::string, std::string>{{"Extracted Files/m_000.stp", "0/0"},
                                                              {"Extracted Files/m_001.stp", "0/1"},
                                                              {"Extracted Files/m_002.stp", "0/2"},
                                                              {"Extracted Files/m_003.stp", "0/3"}}));
    EXPECT_EQ(io.m_strProgress, "Extracting 1 frames from file m.mov");
}

TEST_F(MultipleDataExtractionTest, CurvesTakeTheirKindsExtensionAndTheirIndexFromZero)
{
    CFakeGraph other1{GRAPH_EXTRACTION_CURVE};
    CFakeGraph iv{GRAPH_EXTRACTION_CURVE_IV};
    CFakeGraph other2{GRAPH_EXTRACTION_CURVE};
    CFakeExtraction io({&other1, &iv, &other2});
    EXPECT_TRUE(Extract({&other1, &iv, &other2}, "/data/t.dat", &io));
    EXPECT_EQ(AllFiles(), (std::map<std::string, std::string>{{"Extracted Files/t_000.curve", "0"},
                                                              {"Extracted Files/t_001.iv", "1"},
                                                              {"Extracted Files/t_002.curve", "2"}}));
    EXPECT_EQ(io.m_strProgress, "Extracting 3 curves from file t.dat");

    CFakeGraph fz{GRAPH_EXTRACTION_CURVE_FZ};
    CFakeGraph iz{GRAPH_EXTRACTION_CURVE_IZ};
    CFakeGraph zv{GRAPH_EXTRACTION_CURVE_ZV};
    CFakeGraph map{GRAPH_EXTRACTION_SPECTROSCOPY_IMAGING};
    CFakeExtraction mixed({&fz, &iz, &zv, &map});
    EXPECT_TRUE(Extract({&fz, &iz, &zv, &map}, "/data/u", &mixed));
    const auto files = AllFiles();
    for (const char* name : {"u_000.fz", "u_001.iz", "u_002.zv", "u_004.gsi"})
        EXPECT_EQ(files.count(std::string("Extracted Files/") + name), 1u) << name;
    EXPECT_EQ(mixed.m_strProgress, "Extracting 4 curves from file u");
}

TEST_F(MultipleDataExtractionTest, EmptyEntriesAndOtherKindsAreSkipped)
{
    CFakeGraph other{GRAPH_EXTRACTION_OTHER};
    CFakeGraph image{GRAPH_EXTRACTION_IMAGE};
    CFakeExtraction io({nullptr, &other, &image});
    EXPECT_TRUE(Extract({nullptr, &other, &image}, "/data/x.dat", &io));
    EXPECT_EQ(AllFiles(), (std::map<std::string, std::string>{{"Extracted Files/x_003.stp", "2"}}));
    EXPECT_EQ(io.m_strProgress, "Extracting from file x.dat");
    EXPECT_EQ(io.m_iSteps, 3);
    EXPECT_EQ(io.m_iStepped, 2);

    CFakeGraph map{GRAPH_EXTRACTION_SPECTROSCOPY_IMAGING};
    CFakeExtraction maps({&map});
    EXPECT_TRUE(Extract({&map}, "/data/y.dat", &maps));
    EXPECT_EQ(maps.m_strProgress, "");
}

// The source's own name has no folders left: it stays in the target folder with every dot it has.
TEST_F(MultipleDataExtractionTest, SourceNamesStayInTheFolderAndKeepTheirDots)
{
    CFakeGraph image{GRAPH_EXTRACTION_IMAGE};
    for (const char* source :
         {"/x/..\\..\\evil..name.dat", "C:\\a\\..", "/data/...", "..\\../up.stp", "/d/scan..v2.a.xyz"})
        EXPECT_TRUE(Extract({&image}, source)) << source;
    EXPECT_EQ(AllFiles(), (std::map<std::string, std::string>{{"Extracted Files/evil..name_001.stp", "0"},
                                                              {"Extracted Files/._001.stp", "0"},
                                                              {"Extracted Files/.._001.stp", "0"},
                                                              {"Extracted Files/up_001.stp", "0"},
                                                              {"Extracted Files/scan..v2.a_001.stp", "0"}}));
}

TEST_F(MultipleDataExtractionTest, NamesGivenTwiceInOneRunAreKeptApart)
{
    CFakeGraph image{GRAPH_EXTRACTION_IMAGE};
    CFakeGraph movie{GRAPH_EXTRACTION_MOVIE, 3};
    EXPECT_TRUE(Extract({&image, &movie}, "/data/mix.dat"));
    EXPECT_EQ(AllFiles(), (std::map<std::string, std::string>{{"Extracted Files/mix_001.stp", "0"},
                                                              {"Extracted Files/mix_000.stp", "1/0"},
                                                              {"Extracted Files/mix_001_2.stp", "1/1"},
                                                              {"Extracted Files/mix_002.stp", "1/2"}}));
}

TEST_F(MultipleDataExtractionTest, EarlierFilesAreReplacedAndAFailedWriteKeepsTheOldFile)
{
    fs::create_directory(Extracted());
    m_folder.WriteFile("Extracted Files/s_001.stp", "earlier");
    m_folder.WriteFile("Extracted Files/s_002.stp", "earlier");
    CFakeGraph good{GRAPH_EXTRACTION_IMAGE};
    CFakeGraph bad{GRAPH_EXTRACTION_IMAGE, 0, true};
    CFakeGraph after{GRAPH_EXTRACTION_CURVE};
    EXPECT_FALSE(Extract({&good, &bad, &after}, "/data/s.dat"));
    // No temporary file is left, the failed one keeps its earlier contents, the rest is written.
    EXPECT_EQ(AllFiles(), (std::map<std::string, std::string>{{"Extracted Files/s_001.stp", "0"},
                                                              {"Extracted Files/s_002.stp", "earlier"},
                                                              {"Extracted Files/s_002.curve", "2"}}));
}

TEST_F(MultipleDataExtractionTest, EmptyFolderMeansTheCurrentFolder)
{
    CFakeGraph image{GRAPH_EXTRACTION_IMAGE};
    const fs::path before = fs::current_path();
    fs::current_path(m_folder.Path());
    const bool bWritten = Extract({&image}, "/elsewhere/c.dat", nullptr, CString());
    fs::current_path(before);
    EXPECT_TRUE(bWritten);
    EXPECT_EQ(AllFiles(), (std::map<std::string, std::string>{{"Extracted Files/c_001.stp", "0"}}));
}

TEST_F(MultipleDataExtractionTest, AFolderThatCannotBeMadeFailsBeforeAnyWrite)
{
    m_folder.WriteFile("Extracted Files", "a file in the way");
    CFakeGraph image{GRAPH_EXTRACTION_IMAGE};
    CFakeExtraction io({&image});
    EXPECT_FALSE(Extract({&image}, "/data/c.dat", &io));
    EXPECT_EQ(io.m_iSteps, -1);
    EXPECT_EQ(AllFiles().size(), 1u);
}

TEST(MultipleDataActionTest, AnswersMapToActionsAndCancelIsLockedWithTheCheckBox)
{
    std::vector<MessageBoxParams_t> shown;
    int answer = IDCANCEL;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            shown.push_back(params);
            return answer;
        });
    const struct
    {
        int button;
        MultipleDataAction action;
    } cases[] = {{IDYES, MULTIPLE_DATA_EXTRACT_AND_LOAD},
                 {IDYESTOALL, MULTIPLE_DATA_EXTRACT},
                 {IDNO, MULTIPLE_DATA_LOAD},
                 {IDCANCEL, MULTIPLE_DATA_NOTHING},
                 {0, MULTIPLE_DATA_NOTHING}};
    for (const auto& c : cases)
    {
        answer = c.button;
        EXPECT_EQ(AskMultipleDataAction(nullptr), c.action) << c.button;
    }

    bool bDontShowAgain = false;
    answer = IDYESTOALL | static_cast<int>(MB_CHECKBOXCHECKED);
    EXPECT_EQ(AskMultipleDataAction(&bDontShowAgain), MULTIPLE_DATA_EXTRACT);
    EXPECT_TRUE(bDontShowAgain);
    SetMessageBoxTestHook(nullptr);

    ASSERT_FALSE(shown.empty());
    const MessageBoxParams_t& box = shown.back();
    EXPECT_GE(box.strText.Find("This file contains multiple data. What do you want?\n(Extract will create a "
                               "subfolder called 'Extracted Files')"),
              0);
    EXPECT_EQ(box.uType & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_NE(box.uType & MB_YESTOALL, 0u);
    EXPECT_NE(box.uType & MB_CHECKBOX, 0u);
    EXPECT_EQ(box.uType & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(box.strCaption, "Zolt");
    EXPECT_EQ(box.uDisabledButtons, MB_DISABLE_CANCEL);
    EXPECT_EQ(box.buttonTexts,
              (MessageBoxButtonTexts_t{{IDYES, "Extract && Load"}, {IDYESTOALL, "Extract"}, {IDNO, "Load"}}));
    EXPECT_EQ(shown.front().uType & MB_CHECKBOX, 0u);
}
