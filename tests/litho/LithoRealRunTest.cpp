#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "common/ProcessLogTest.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "data/LithoCurves.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "devices/Electronics.h"
#include "devices/PLL.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/DummyDsp.h"
#include "files/GraphReader.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "foundation/ZoltMessages.h"
#include "foundation/ZoltStream.h"
#include "litho/LithoDesignView.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstDoRamp.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstSimple.h"
#include "litho/instructions/LithoInstWithReturn.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoRunData.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Rect.h"

namespace
{
struct Post_t
{
    int iWindow;
    UINT message;
    double lfValue;
};
std::vector<Post_t> s_arrPosts;
std::vector<CString> s_arrPostedBoxes;

// Takes the heap double over as the bar would.
BOOL RecordPost(int iWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The saving options tell the panels of a new number; that post carries no value.
    if (message == WM_RELAY_TO_PANELS || message == WM_LITHO_REDRAW)
        return TRUE;
    // A unit's initialisation shows its wait text, which the frame would free.
    if (message == WM_SHOW_WAIT_TEXT)
    {
        if (lParam)
            delete reinterpret_cast<CString*>(wParam);
        return TRUE;
    }
    if (message == WM_SHOW_MESSAGE_BOX)
    {
        const auto* pInfo = reinterpret_cast<const CAfxMessageBoxInfo*>(wParam);
        s_arrPostedBoxes.push_back(pInfo->m_strText);
        delete pInfo;
        return TRUE;
    }
    const auto* pValue = reinterpret_cast<const double*>(wParam);
    s_arrPosts.push_back({iWindow, message, pValue ? *pValue : 0.0});
    delete pValue;
    return TRUE;
}

// A board that hands over lithography blocks as the DSP sends them.
class CLithoBoard : public CDummyDsp
{
public:
    void Deliver(const std::vector<int>& arrPayload)
    {
        DspDataBlock block(DSP_BLOCK_HEADER_WORDS, 0);
        block[DSP_HEADER_KIND] = DSP_BLOCK_LITHOGRAPHY;
        block[DSP_HEADER_LENGTH] = static_cast<int>(arrPayload.size());
        block[DSP_HEADER_COMPLETE] = 1;
        block[DSP_HEADER_PARTS] = 1;
        block.insert(block.end(), arrPayload.begin(), arrPayload.end());
        OnDataBlock(block);
    }
};

// Inputs 0 to iLast, of which only input 3 records (a plain "Channel 3", in nA).
void AddInputChannels(CDADoc& document, int iLast)
{
    CChannelsManagerInput* pInput = document.GetChannelsManagerInput();
    for (int i = 0; i <= iLast; ++i)
    {
        CString primary;
        primary.Format("Input %d", i);
        CString name;
        name.Format(i == 3 ? "Channel %d" : "Unnamed %d", i);
        CChannelInput* pChannel = AddTestInputChannel(*pInput, name, i, -1, primary);
        if (i == 3)
            pChannel->SetUnit("nA", 1.0, 0.0, 0);
    }
}

// A real run: the host steps read back what the DSP did.
class LithoRealRunTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        m_thread.SetPaused(false);
        SetLithoThread(&m_thread);
        SetDsp(&m_board);
        SetMicro(&m_micro);
        m_view.SetTipPosition(7.0, 8.0, nullptr);
        m_view.SetDesignSize(CMeasure(1.0, "\xB5m"));
        SetLithoDesignView(&m_view);
        s_arrPosts.clear();
        s_arrPostedBoxes.clear();
        SetDspWindowPoster(RecordPost);
    }
    void TearDown() override
    {
        SetDspWindowPoster(nullptr);
        SetLithoDesignView(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
        SetLithoThread(nullptr);
        ProcessLogTest::TearDown();
    }

    CLithoThread m_thread;
    CLithoBoard m_board;
    CMicro m_micro;
    CLithoDesignView m_view;
    LithoProgram_t m_program;
};
} // namespace

TEST_F(LithoRealRunTest, LineStagesFollowTheDsp)
{
    CLithoInstLine line;
    line.SetStartPoint(1.0, 2.0);
    line.SetEndPoint(3.0, 4.0);
    LithoNode_t* pNext = nullptr;
    m_board.Deliver({100, 200});
    EXPECT_EQ(line.Execute(&m_program, &pNext, 0), 1);
    EXPECT_EQ(m_micro.GetCurrentPoint().x, 100);
    EXPECT_EQ(m_micro.GetCurrentPoint().y, 200);
    m_board.Deliver({300, 400});
    line.SetExecuted(false);
    line.Execute(&m_program, &pNext, 1);
    EXPECT_FALSE(m_board.HasNewData());
    // Finished without recording: the current point stays, and the tip stays where it was.
    line.SetExecuted(false);
    line.Execute(&m_program, &pNext, 2);
    EXPECT_EQ(m_micro.GetCurrentPoint().x, 100);
    EXPECT_EQ(m_view.GetTipPosition(), CRealPoint(7.0, 8.0));
    EXPECT_EQ(m_view.GetTipInstruction(), &line);
    EXPECT_TRUE(line.IsExecuted());

    // A block too short for the travel's two words is dropped and the step ends.
    m_board.Deliver({5});
    line.SetExecuted(false);
    line.Execute(&m_program, &pNext, 0);
    EXPECT_EQ(m_micro.GetCurrentPoint().x, 100);
    EXPECT_FALSE(m_board.HasNewData());
}

TEST_F(LithoRealRunTest, ValuesComeBackFromTheDsp)
{
    CLithoInstWithReturn getValue(LITHO_SIMPLE_GET_VALUE);
    getValue.SetArgument(0, NewHandleMember(3));
    CompilerValue_t value;
    // A simulation keeps the value, and there is none yet.
    m_thread.SetSimulation(true);
    EXPECT_FALSE(getValue.GetReturnValue(&m_program, &value));
    m_thread.SetSimulation(false);
    m_board.Deliver({1234});
    ASSERT_TRUE(getValue.GetReturnValue(&m_program, &value));
    // Without an input channel for index 3 the value is 0.
    EXPECT_EQ(value.m_iType, COMPILER_VALUE_FLOAT);
    EXPECT_EQ(value.m_lfValue, 0.0);

    CLithoInstWithReturn readBit(LITHO_SIMPLE_READ_DIGITAL_BIT);
    readBit.SetArgument(0, NewIntegerMember(8));
    m_board.Deliver({1});
    EXPECT_FALSE(readBit.GetReturnValue(&m_program, &value));
    EXPECT_TRUE(m_board.HasNewData());
    readBit.SetArgument(0, NewIntegerMember(7));
    ASSERT_TRUE(readBit.GetReturnValue(&m_program, &value));
    EXPECT_EQ(value.m_iValue, 1);

    // The bias the DSP applied goes to the scan bar as a heap double.
    CLithoInstSimple bias(LITHO_SIMPLE_SET_VALUE);
    bias.SetArgument(0, NewFloatMember(100.0));
    LithoNode_t* pNext = nullptr;
    m_board.Deliver({3276});
    bias.Execute(&m_program, &pNext, 0);
    ASSERT_EQ(s_arrPosts.size(), 1u);
    EXPECT_EQ(s_arrPosts[0].iWindow, DSP_WINDOW_SCAN_BAR);
    EXPECT_EQ(s_arrPosts[0].message, WM_SHOW_BIAS);
    EXPECT_EQ(s_arrPosts[0].lfValue, 3276.0);
}

TEST_F(LithoRealRunTest, ValuesSavedOnAGridBecomeOneImage)
{
    CDADoc document;
    AddInputChannels(document, 4);
    SetDADoc(&document);
    CTemporaryFolder folder;
    CSavingOptions options;
    options.SetFolder(folder.Path().string().c_str());
    options.SetName("run");
    options.SetNumber("0007");
    SetSavingOptions(&options);
    LithoClearValuePoints();

    CLithoInstWithReturn getValue(LITHO_SIMPLE_GET_VALUE);
    getValue.SetArgument(0, NewHandleMember(3));
    getValue.SetArgument(1, NewBooleanMember(true));
    // A 3 x 2 raster, X fast.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
        {
            m_micro.SetCurrentPoint(1000 * column, 1000 * row);
            m_board.Deliver({100 * (row * 3 + column)});
            CompilerValue_t value;
            ASSERT_TRUE(getValue.GetReturnValue(&m_program, &value));
        }
    // Input 4 has no channel: its points wait for one.
    LithoAddValuePoint(4, 0.0, 0.0, 1.0);
    EXPECT_EQ(LithoGetValuePointCount(3), 6);
    EXPECT_EQ(LithoSaveImages(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "run_0007.litho"));
    EXPECT_EQ(options.GetNumber(), "0008");
    EXPECT_EQ(LithoGetValuePointCount(3), 0);
    EXPECT_EQ(LithoGetValuePointCount(4), 1);

    // Scattered points are gridded by weight and saved; points on one line off any raster form no
    // grid and are dropped with a log line.
    for (const double x : {0.0, 1.0, 5.0})
        LithoAddValuePoint(3, x, x * x, x);
    EXPECT_EQ(LithoSaveImages(), 1);
    EXPECT_EQ(LithoGetValuePointCount(3), 0);
    for (const double x : {0.0, 1.0, 5.0})
        LithoAddValuePoint(3, x, 2.0, x);
    EXPECT_EQ(LithoSaveImages(), 0);
    EXPECT_EQ(LithoGetValuePointCount(3), 0);
    EXPECT_TRUE(LogContains("form no grid"));
    LithoClearValuePoints();
    SetSavingOptions(nullptr);
    SetDADoc(nullptr);
}

namespace
{
// A unit with its PLL and nothing behind it.
class CPLLUnit : public CCommonLockIn
{
public:
    explicit CPLLUnit(int iUnit) : CCommonLockIn(iUnit) {}
    int GetFilterCount() const override { return 0; }
    const double* GetLowPassFilterTable() const override { return nullptr; }
    const double* GetHighPassFilterTable() const override { return nullptr; }
    bool SetAmplitude(float, BOOL, BOOL) override { return true; }
};

// The compact bar's window, keeping the PLL requests it is sent.
class CPLLRequests : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LITHO_SET_PLL)
            m_arrRequests.push_back(static_cast<int>(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> m_arrRequests;
};
} // namespace

TEST_F(LithoRealRunTest, APllRequestGoesToTheBarOfABoardInTheOtherStateElseItIsDoneAtOnce)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    CDPRam dpram;
    SetDPRam(&dpram);
    CElectronics unit;
    unit.AddLockIn(0, std::make_unique<CPLLUnit>(0));
    SetElectronics(&unit);
    unit.GetLockIn(0)->Initialize();
    CPLL* pPLL = unit.GetLockIn(0)->GetPLL();
    ASSERT_NE(pPLL, nullptr);
    CPLLRequests bar;
    ASSERT_TRUE(bar.Create(nullptr, "Dynamic", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 60), nullptr, 0));

    CLithoInstSimple setDynamic(LITHO_SIMPLE_SET_DYNAMIC);
    LithoNode_t* pNext = nullptr;
    // Words: oscillation, relay, board, PLL asked.
    const auto Run = [&](int iBoard, int iRequest)
    {
        dpram.SetDPRamParameter(0, 159);
        m_board.Deliver({1, 0, iBoard, iRequest});
        setDynamic.SetExecuted(false);
        setDynamic.Execute(&m_program, &pNext, 0);
        PumpMessagesUntil([&] { return false; }, 50);
        return dpram.GetDPRamParameter(159);
    };
    struct Row_t
    {
        const char* pszCase;
        bool bBar;
        bool bPLLOn;
        int iBoard;
        int iRequest;
        int iDone;
        std::vector<int> arrRequests;
    };
    const Row_t rows[] = {
        {"off, asked on: the bar switches", true, false, 0, 1, 0, {1}},
        {"on, asked off: the bar switches", true, true, 0, 0, 0, {0}},
        {"already in the asked state", true, true, 0, 1, 1, {}},
        {"no bar", false, false, 0, 1, 1, {}},
        {"a board that does not exist", true, false, 1, 1, 1, {}},
        {"nothing asked", true, false, 0, -1, 0, {}},
    };
    for (const Row_t& row : rows)
    {
        bar.m_arrRequests.clear();
        SetDialogDynamicSmallWindow(0, row.bBar ? bar.GetSafeHwnd() : nullptr);
        pPLL->m_bActive = row.bPLLOn;
        EXPECT_EQ(Run(row.iBoard, row.iRequest), row.iDone) << row.pszCase;
        EXPECT_EQ(bar.m_arrRequests, row.arrRequests) << row.pszCase;
    }
    SetDialogDynamicSmallWindow(0, nullptr);
    bar.DestroyWindow();
    SetElectronics(nullptr);
    SetDPRam(nullptr);
}

namespace
{
// A point block of the points of the 24 recorded channels, channel c at point j reading
// 100 c + j: two channels a word, the even one in the low half.
std::vector<int> PointBlock(int iPoints)
{
    std::vector<int> arrWords;
    for (int pair = 0; pair < 12; ++pair)
        for (int j = 0; j < iPoints; ++j)
        {
            const unsigned low = static_cast<unsigned>(200 * pair + j) & 0xFFFF;
            const unsigned high = static_cast<unsigned>(200 * pair + 100 + j);
            arrWords.push_back(static_cast<int>((high << 16) | low));
        }
    return arrWords;
}

int CountOf(const std::string& strText, const std::string& strPart)
{
    int iCount = 0;
    for (std::size_t i = strText.find(strPart); i != std::string::npos; i = strText.find(strPart, i + 1))
        ++iCount;
    return iCount;
}
} // namespace

TEST_F(LithoRealRunTest, RecordedLinesAndRampsMakeOneLithographyCurvesFileOfTheRun)
{
    CDADoc document;
    AddInputChannels(document, 3);
    SetDADoc(&document);
    CTemporaryFolder folder;
    CSavingOptions options;
    options.SetFolder(folder.Path().string().c_str());
    options.SetName("run");
    options.SetNumber("0007");
    SetSavingOptions(&options);
    LithoClearRunCurves();
    EXPECT_FALSE(LithoSaveCurves());
    EXPECT_EQ(options.GetNumber(), "0007");

    // A line of four points that records input 3, and one input without a channel.
    const std::vector<int> arrChannels = {3, 2};
    m_board.Deliver(PointBlock(4));
    m_thread.RecordLineCurves(4, 0, 0, 300, 400, &arrChannels);
    EXPECT_EQ(LithoGetRunCurveCount(), 1);
    // A ramp of three points over 300 DAC units that records input 3 and saves its data.
    CLithoInstDoRamp ramp;
    ramp.SetArgument(LITHO_RAMP_NUM_POINTS, NewIntegerMember(3));
    ramp.SetArgument(LITHO_RAMP_AMPLITUDE, NewFloatMember(300.0));
    ramp.SetArgument(LITHO_RAMP_SPEED, NewFloatMember(1000.0));
    ramp.SetArgument(LITHO_RAMP_SAVE_DATA, NewBooleanMember(true));
    ramp.SetArgument(LITHO_RAMP_OUTPUT_CHANNEL, NewHandleMember(1));
    ramp.SetInputChannels(new _PolynomialMember* [2] { NewHandleMember(3), nullptr });
    m_board.Deliver({0, 300});
    m_board.Deliver({3});
    m_board.Deliver(PointBlock(3));
    LithoNode_t* pNext = nullptr;
    ramp.Execute(&m_program, &pNext, 0);
    EXPECT_FALSE(m_board.HasNewData());
    EXPECT_EQ(LithoGetRunCurveCount(), 2);

    // The run's end writes them all into one file named after the saving options' next file.
    EXPECT_TRUE(LithoSaveCurves());
    EXPECT_EQ(options.GetNumber(), "0008");
    EXPECT_EQ(LithoGetRunCurveCount(), 0);
    const std::filesystem::path saved = folder.Path() / "run_0007.litho.curves";
    ASSERT_TRUE(std::filesystem::exists(saved));
    std::ifstream file(saved, std::ios::binary);
    const std::string strBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(strBytes.find("Zolt file copyright ZQK"), 0u);
    EXPECT_NE(strBytes.find("Zolt Lithography curves"), std::string::npos);
    EXPECT_EQ(CountOf(strBytes, "Generic curve file"), 2);
    EXPECT_NE(strBytes.find("Lithography End Point"), std::string::npos);
    EXPECT_NE(strBytes.find("Acquisition point"), std::string::npos);
    // And it opens, with the stroke and the ramp told apart.
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(saved.string().c_str()));
    CGraph* pRead = nullptr;
    int iCount = 0;
    const CGraphReader reader;
    reader.ReadSingleGraph(&stream, &pRead, &iCount, -1);
    const std::unique_ptr<CGraph> pOwned(pRead);
    ASSERT_TRUE(pRead && pRead->IsLithoCurves());
    const auto* pCurves = static_cast<const CLithoCurves*>(pRead);
    ASSERT_EQ(pCurves->GetCurveCount(), 2);
    EXPECT_EQ(pCurves->GetCurveKind(0), CLithoCurves::KIND_STROKE);
    EXPECT_EQ(pCurves->GetCurveKind(1), CLithoCurves::KIND_POINT);
    SetSavingOptions(nullptr);
    SetDADoc(nullptr);
}

TEST_F(LithoRealRunTest, CurvesThatCannotBeWrittenAreToldThroughTheAcquisitionFrame)
{
    CDADoc document;
    AddInputChannels(document, 3);
    SetDADoc(&document);
    CTemporaryFolder folder;
    CSavingOptions options;
    options.SetFolder((folder.Path() / "gone").string().c_str());
    options.SetName("run");
    options.SetNumber("0007");
    SetSavingOptions(&options);
    LithoClearRunCurves();
    const std::vector<int> arrChannels = {3};
    m_board.Deliver(PointBlock(4));
    m_thread.RecordLineCurves(4, 0, 0, 300, 400, &arrChannels);
    ASSERT_EQ(LithoGetRunCurveCount(), 1);

    EXPECT_FALSE(LithoSaveCurves());
    // The run's thread showed nothing itself: the frame is asked to, with the system's reason.
    ASSERT_EQ(s_arrPostedBoxes.size(), 1u);
    const CString message = CLithoCurves::MESSAGE_SAVE_FAILED;
    EXPECT_EQ(s_arrPostedBoxes[0].Find(message), 0);
    EXPECT_GT(s_arrPostedBoxes[0].GetLength(), message.GetLength()) << s_arrPostedBoxes[0].GetString();
    // The number moved on all the same, and nothing was left half written.
    EXPECT_EQ(options.GetNumber(), "0008");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gone"));
    SetSavingOptions(nullptr);
    SetDADoc(nullptr);
}

TEST(LithoLineCurveChannelsTest, EachShownChannelOnceAndTheManipulatedOneLast)
{
    const struct
    {
        std::vector<int> arrShown;
        int iManipulated;
        std::vector<int> arrChannels;
    } rows[] = {
        {{2, 5, 2}, -1, {2, 5}},
        {{4, 1, 4, 7}, 4, {1, 7, 4}},
        {{}, 3, {3}},
        {{-1, 6}, -1, {6}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LithoLineCurveChannels(row.arrShown, row.iManipulated), row.arrChannels);
}
