#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/3dModes.h"
#include "acquisition/AntiParachutingSettings.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/Comments.h"
#include "acquisition/DADoc.h"
#include "acquisition/FastAcqModeImageInfo.h"
#include "acquisition/Feedback.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/RearBNCData.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/ProgramFolderTest.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "console/MainDAFrame.h"
#include "data/ImageSTMAcquired.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "devices/PLL.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ImageHeader.h"

namespace
{
std::mutex s_postMutex;
std::vector<std::pair<int, UINT>> s_arrPosts;

BOOL KeepPosts(int iWindow, UINT message, WPARAM, LPARAM)
{
    const std::lock_guard<std::mutex> lock(s_postMutex);
    s_arrPosts.emplace_back(iWindow, message);
    return TRUE;
}

int CountCommentClears()
{
    const std::lock_guard<std::mutex> lock(s_postMutex);
    int iCount = 0;
    for (const auto& [iWindow, message] : s_arrPosts)
        if (iWindow == DSP_WINDOW_COMMENTS_DIALOG && message == WM_CLEAR_COMMENTS)
            ++iCount;
    return iCount;
}

// A control unit whose serial number the test chooses.
class CSerialElectronics : public CElectronics
{
public:
    void SetSerial(int iSerial) { m_iSerialNumber = iSerial; }
};

// An oscillation unit on a board of its own, not computed in the DSP.
class CSeparateLockIn : public CCommonLockIn
{
public:
    CSeparateLockIn() : CCommonLockIn(0) {}
    int GetFilterCount() const override { return 1; }
    const double* GetLowPassFilterTable() const override { return m_alfFilters; }
    const double* GetHighPassFilterTable() const override { return m_alfFilters; }
    bool SetAmplitude(float fVolts, BOOL, BOOL) override
    {
        m_fAmplitude = fVolts;
        return true;
    }

private:
    double m_alfFilters[1] = {1000.0};
};

// Switches the numeric locale for a test's span.
class CNumericLocale
{
public:
    explicit CNumericLocale(const char* pszName) : m_strPrevious(std::setlocale(LC_NUMERIC, nullptr))
    {
        m_bSet = std::setlocale(LC_NUMERIC, pszName) != nullptr;
    }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, m_strPrevious.c_str()); }
    bool IsSet() const { return m_bSet; }

private:
    std::string m_strPrevious;
    bool m_bSet = false;
};

// An STM acquisition without hardware: scan parameters, offsets, scanner, head, scan options and a
// Z feedback on channel "Current", registered where the header writer finds them.
class DADocHeaderTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        s_arrPosts.clear();
        SetDspWindowPoster(KeepPosts);
        m_topo.SetSize(1500.0);
        m_topo.SetXYGain(2.0);
        m_topo.m_lfFrequency = 4.5;
        m_topo.m_lfAngle = 12.5;
        m_topo.m_lfBias = 250.0;
        m_offsets.SetXYOffsetValues(100.0, -50.0);
        m_offsets.SetZOffsetValue(7.5, false);
        m_piezo.SetName("Scanner A");
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(120.0);
        m_piezo.SetZCalibration(12.5);
        m_piezo.m_lfXCalibrationSize = 0.0;
        m_head.m_strName = "Head 1";
        m_head.m_strType = HEAD_TYPE_STM;
        m_head.m_lfPreamplifierGain = 1000.0;
        m_feedback.m_iFeedback = 1;
        m_feedback.m_lfP = 0.5;
        m_feedback.m_lfI = 0.25;
        m_feedback.m_fTiltX = 0.125f;
        m_feedback.m_fTiltY = -0.5f;
        AddTestInputChannel(*m_doc.m_pChannelsManagerInput, "Topography", 0);
        m_feedback.m_pChannel = AddTestInputChannel(*m_doc.m_pChannelsManagerInput, "Current", 1, 2);
        m_scanOptions.m_lfRoundPercent = 2.5;
        m_scanOptions.m_iXDelay = 3;
        m_scanOptions.m_iYDelay = 4;
        // The current unit is the second: it comes first in the header, then the others in order.
        m_channel.SetName("Topography");
        m_channel.SetUnit("V", 1.0, 0.0, -1);
        m_channel.SetUnit("nm", 25.0, 5.0, -1);
        m_channel.SetUnit("deg", 0.5, -1.0, -1);
        m_channel.SetUnitIndex(1);
        SetDADoc(&m_doc);
        SetTopo(&m_topo);
        SetMicro(&m_micro);
        SetScanningOffsets(&m_offsets);
        SetActivePiezoSettings(&m_piezo);
        SetHeadSettings(&m_head);
        SetFeedback(&m_feedback);
        SetScanOptions(&m_scanOptions);
        SetThreadDSP(&m_thread);
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
            Set2ndFeedback(i, nullptr);
        SetElectronics(nullptr);
        SetThreadDSP(nullptr);
        SetScanOptions(nullptr);
        SetFeedback(nullptr);
        SetHeadSettings(nullptr);
        SetActivePiezoSettings(nullptr);
        SetScanningOffsets(nullptr);
        SetMicro(nullptr);
        SetTopo(nullptr);
        SetDADoc(nullptr);
        SetDspWindowPoster(nullptr);
        ZoltAppTest::TearDown();
    }
    // A forward (mirrored) or backward image of 2 x 2 samples [[1, 2], [3, 4]].
    static std::unique_ptr<CImageSTMAcquired> MakeImage(bool bForward, int iLineKind = 0)
    {
        auto pImage = std::make_unique<CImageSTMAcquired>(bForward ? TRUE : FALSE, iLineKind);
        pImage->SetSize(2, 2);
        pImage->m_mxData[0][0] = 1;
        pImage->m_mxData[0][1] = 2;
        pImage->m_mxData[1][0] = 3;
        pImage->m_mxData[1][1] = 4;
        return pImage;
    }
    std::unique_ptr<CImageSTMAcquired> Filled(bool bForward = true, CFastAcqModeImageInfo* pInfo = nullptr)
    {
        auto pImage = MakeImage(bForward);
        m_doc.FillAcquisitionHeader(pImage.get(), &m_channel, pInfo);
        return pImage;
    }
    static CString Value(const CImageSTMAcquired& image, const char* pszSection, const char* pszKey)
    {
        return image.GetHeader()->GetString(pszSection, pszKey);
    }
    static bool Has(const CImageSTMAcquired& image, const char* pszSection, const char* pszKey)
    {
        return image.GetHeader()->HasKey(pszSection, pszKey);
    }

    CDADoc m_doc;
    CTopo m_topo;
    CMicro m_micro;
    CScanningOffsets m_offsets;
    CPiezoSettings m_piezo;
    CHeadSettings m_head;
    CFeedback m_feedback;
    CScanOptions m_scanOptions;
    CThreadDSP m_thread;
    CFixedScaleInputChannel m_channel{0.001};
};

TEST_F(DADocHeaderTest, AnStmImageWithTheFeedbackOnInTheCAndGermanLocales)
{
    for (const char* pszLocale : {"C", "de_DE.UTF-8"})
    {
        const CNumericLocale locale(pszLocale);
        if (!locale.IsSet())
        {
            ADD_FAILURE() << "The locale " << pszLocale << " is not installed";
            continue;
        }
        SCOPED_TRACE(pszLocale);
        // The German case is only worth its name when the C library really writes decimal commas.
        EXPECT_STREQ(std::localeconv()->decimal_point, std::string(pszLocale) == "C" ? "." : ",");
        const auto pImage = Filled();
        const CImageSTMAcquired& image = *pImage;

        EXPECT_EQ(Value(image, "Control", "X Offset"), "100 nm");
        EXPECT_EQ(Value(image, "Control", "Y Offset"), "-50 nm");
        EXPECT_EQ(Value(image, "Control", "Z Offset"), "7.5 nm");
        EXPECT_EQ(Value(image, "Miscellaneous", "DSP voltage range"), "20 V");
        EXPECT_EQ(Value(image, "Control", "XY Gain"), "2");
        EXPECT_EQ(Value(image, "Miscellaneous", "Version"), "1.0 (April 2000)");
        EXPECT_EQ(Value(image, "General Info", "Channel is inverted"), "No");
        EXPECT_EQ(Value(image, "Control", "X Amplitude"), "1.5 \xB5m");
        EXPECT_EQ(Value(image, "Control", "Topography Bias"), "250 mV");
        EXPECT_EQ(Value(image, "General Info", "Y scan"), "Yes");
        EXPECT_EQ(Value(image, "General Info", "Y scanning direction"), "Up");
        EXPECT_EQ(Value(image, "Control", "Angle"), "12.5");
        EXPECT_EQ(Value(image, "General Info", "X scanning direction"), "Forward");
        EXPECT_EQ(Value(image, "Control", "X-Frequency"), "4.5 Hz");
        // Calibrations in Angstrom per volt, the sign as the Windows-1252 byte 0xC5.
        EXPECT_EQ(Value(image, "Head Settings", "X Calibration"), "1000 \xC5/V");
        EXPECT_EQ(Value(image, "Head Settings", "Y Calibration"), "1200 \xC5/V");
        EXPECT_EQ(Value(image, "Head Settings", "Z Calibration"), "125 \xC5/V");
        EXPECT_EQ(std::string(Value(image, "Head Settings", "Z Calibration").GetString()).substr(4),
                  std::string("\xC5\x2F\x56"));
        EXPECT_EQ(Value(image, "Head Settings", "X Calibration formula ({nm/V})"), "100 + 0(1/V)*XScan(V)");
        EXPECT_EQ(Value(image, "Control", "Signal Gain"), "1");
        EXPECT_EQ(Value(image, "Head Settings", "Preamp Gain"), "1000 mV/nA");
        EXPECT_FALSE(Has(image, "General Info", "Force constant"));

        EXPECT_EQ(Value(image, "Feedback settings", "Proportional"), "0.5");
        EXPECT_EQ(Value(image, "Feedback settings", "Integral"), "0.25");
        EXPECT_EQ(Value(image, "Feedback settings", "Tilt X"), "0.125 nm/nm");
        EXPECT_EQ(Value(image, "Feedback settings", "Tilt Y"), "-0.5 nm/nm");
        EXPECT_EQ(Value(image, "Feedback settings", "Input channel"), "Current");
        EXPECT_EQ(image.GetHeader()->GetSectionKeys("Feedback settings").GetSize(), 5);
        EXPECT_FALSE(image.GetHeader()->HasSection("Channels Values"));

        EXPECT_EQ(Value(image, "Head Settings", "Head Name"), "Head 1");
        EXPECT_EQ(Value(image, "General Info", "Head type"), "STM");
        EXPECT_EQ(Value(image, "Miscellaneous", "Maximum"), "4");
        EXPECT_EQ(Value(image, "Miscellaneous", "Minimum"), "1");
        EXPECT_EQ(image.GetMaximum(), 4.0);
        EXPECT_EQ(image.GetMinimum(), 1.0);
        EXPECT_EQ(Value(image, "General Info", "Conversion Factor 00"), "25 nm");
        EXPECT_EQ(Value(image, "General Info", "Conversion Offset 00"), "5 nm");
        EXPECT_EQ(Value(image, "General Info", "Conversion Factor 01"), "1 V");
        EXPECT_EQ(Value(image, "General Info", "Conversion Offset 01"), "0 V");
        EXPECT_EQ(Value(image, "General Info", "Conversion Factor 02"), "0.5 deg");
        EXPECT_EQ(Value(image, "General Info", "Conversion Offset 02"), "-1 deg");
        EXPECT_FALSE(Has(image, "General Info", "Conversion Factor 03"));
        // (4 - 1) counts x 0.001 V x 25 nm/V.
        EXPECT_EQ(Value(image, "General Info", "Z Amplitude"), "0.075 nm");
        EXPECT_FALSE(Value(image, "Miscellaneous", "Acquired with version").IsEmpty());
        EXPECT_FALSE(Value(image, "General Info", "Acquisition time").IsEmpty());
        EXPECT_EQ(Value(image, "Non linear correction", "Active"), "No");
        EXPECT_EQ(Value(image, "General Info", "Round percent"), "2.5");
        EXPECT_EQ(Value(image, "General Info", "X Delay"), "3");
        EXPECT_EQ(Value(image, "General Info", "Y Delay"), "4");
        // Without control unit, frame, lock-ins or auxiliary loops none of their keys.
        EXPECT_FALSE(Has(image, "Miscellaneous", "Tessarel serial number"));
        EXPECT_FALSE(Has(image, "Miscellaneous", "Laser On"));
        EXPECT_FALSE(Has(image, "Miscellaneous", "Acquisition mode"));
        EXPECT_FALSE(image.GetHeader()->HasSection("Dynamic settings"));
        EXPECT_FALSE(image.GetHeader()->HasSection("2nd Feedback"));
        EXPECT_FALSE(image.GetHeader()->HasSection("PLL Settings"));
    }
}

TEST_F(DADocHeaderTest, WithTheFeedbackOffNothingOfItIsWritten)
{
    m_feedback.m_iFeedback = 0;
    const auto pImage = Filled();
    EXPECT_FALSE(pImage->GetHeader()->HasSection("Feedback settings"));
    EXPECT_TRUE(pImage->GetHeader()->HasSection("Head Settings"));

    SetFeedback(nullptr);
    const auto pWithout = Filled();
    EXPECT_FALSE(pWithout->GetHeader()->HasSection("Feedback settings"));
}

TEST_F(DADocHeaderTest, CommentsAreConsumedUnlessKept)
{
    m_doc.m_pComments->SetText("Gold terraces");
    const auto pFirst = Filled();
    const auto pSecond = Filled();
    EXPECT_EQ(Value(*pFirst, "Miscellaneous", "Comments"), "Gold terraces");
    EXPECT_EQ(Value(*pSecond, "Miscellaneous", "Comments"), " ");
    // The panel is told by a post each time, never touched from the filling thread.
    EXPECT_EQ(CountCommentClears(), 2);

    s_arrPosts.clear();
    m_doc.m_pComments->SetKept(true);
    m_doc.m_pComments->SetText("Kept");
    const auto pThird = Filled();
    const auto pFourth = Filled();
    EXPECT_EQ(Value(*pThird, "Miscellaneous", "Comments"), "Kept");
    EXPECT_EQ(Value(*pFourth, "Miscellaneous", "Comments"), "Kept");
    EXPECT_EQ(CountCommentClears(), 0);
}

TEST_F(DADocHeaderTest, AnEmptyImageKeepsTheResetLimits)
{
    CImageSTMAcquired image(TRUE, 0);
    m_doc.FillAcquisitionHeader(&image, &m_channel, nullptr);
    EXPECT_EQ(Value(image, "Miscellaneous", "Maximum"), "-32767");
    EXPECT_EQ(Value(image, "Miscellaneous", "Minimum"), "32767");
    EXPECT_EQ(image.GetMaximum(), -32767.0);
    EXPECT_EQ(image.GetMinimum(), 32767.0);
}

TEST_F(DADocHeaderTest, ScanDirections)
{
    EXPECT_EQ(Value(*Filled(false), "General Info", "X scanning direction"), "Backward");

    struct
    {
        int iLineOrder;
        const char* pszExpected;
    } const cases[] = {{1, "Up"}, {-1, "Down"}, {0, "Down"}, {2, "Down"}};
    for (const auto& test : cases)
    {
        CFastAcqModeImageInfo info;
        info.Update(nullptr, nullptr, nullptr, 0, 0, test.iLineOrder);
        EXPECT_EQ(Value(*Filled(true, &info), "General Info", "Y scanning direction"), test.pszExpected)
            << test.iLineOrder;
    }

    // Without a fast frame the DSP thread's current direction counts.
    m_thread.ReverseDirection();
    EXPECT_EQ(Value(*Filled(), "General Info", "Y scanning direction"), "Down");
    m_thread.ReverseDirection();
    EXPECT_EQ(Value(*Filled(), "General Info", "Y scanning direction"), "Up");
    SetThreadDSP(nullptr);
    EXPECT_FALSE(Has(*Filled(), "General Info", "Y scanning direction"));
}

TEST_F(DADocHeaderTest, TheHeadTypeDecidesThePreampGain)
{
    struct
    {
        const char* pszType;
        bool bPreampGain;
    } const cases[] = {
        {HEAD_TYPE_STM, true}, {HEAD_TYPE_TUNING_FORK, true}, {HEAD_TYPE_AFM, false}, {"stm", false}};
    for (const auto& test : cases)
    {
        m_head.m_strType = test.pszType;
        const auto pImage = Filled();
        EXPECT_EQ(Has(*pImage, "Head Settings", "Preamp Gain"), test.bPreampGain) << test.pszType;
        // No active lever exists yet, so no head records a force constant.
        EXPECT_FALSE(Has(*pImage, "General Info", "Force constant")) << test.pszType;
        EXPECT_EQ(Value(*pImage, "General Info", "Head type"), test.pszType);
    }
}

TEST_F(DADocHeaderTest, A3dModesImageNamesItsAxesAndWhereTheSweepsStart)
{
    {
        const auto pImage = Filled();
        EXPECT_FALSE(pImage->Has3dModesSettings());
    }
    C3dModes modes;
    modes.SetFastChannel("Bias");
    modes.SetSlowChannel("X-Y");
    modes.SetFastScanUnits("mV");
    modes.m_lfFastScanAmplitude = 400.0;
    modes.m_lfFastScanOffset = 100.0;
    modes.m_lfSlowScanAmplitude = 800.0;
    modes.m_b3dModesActive = true;
    Set3dModes(&modes);
    const auto pImage = Filled();
    Set3dModes(nullptr);
    EXPECT_TRUE(pImage->Has3dModesSettings());
    EXPECT_EQ(Value(*pImage, CZoltImage::SECTION_3D_MODES_SETTINGS, "Fast Scan Channel"), "Bias");
    EXPECT_EQ(Value(*pImage, CZoltImage::SECTION_3D_MODES_SETTINGS, "Slow Scan Channel"), "X-Y");
    // Without outputs the bias is an amplitude around its offset: 100 - 400 / 2 mV.
    const CMeasure start = pImage->GetHeader()->GetMeasure("General Info", "X starting offset");
    EXPECT_DOUBLE_EQ(start.GetValue("mV"), -100.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 800.0);
}

TEST_F(DADocHeaderTest, ARetraceImageDoesNotTakeTheScanBias)
{
    auto pImage = MakeImage(true, CImageSTMAcquired::LINE_KIND_RETRACE);
    m_doc.FillAcquisitionHeader(pImage.get(), &m_channel, nullptr);
    EXPECT_FALSE(Has(*pImage, "Control", "Topography Bias"));
}

TEST_F(DADocHeaderTest, AbsentObjectsLeaveTheirKeysOut)
{
    SetTopo(nullptr);
    SetScanningOffsets(nullptr);
    SetActivePiezoSettings(nullptr);
    SetHeadSettings(nullptr);
    SetScanOptions(nullptr);
    m_channel.m_bReverse = true;
    const auto pImage = Filled();
    for (const auto& [pszSection, pszKey] : {std::pair{"Control", "X Offset"},
                                             {"Control", "Z Gain"},
                                             {"Control", "Topography Bias"},
                                             {"Control", "Angle"},
                                             {"General Info", "Y scan"},
                                             {"Head Settings", "X Calibration"},
                                             {"Head Settings", "Preamp Gain"},
                                             {"Head Settings", "Head Name"},
                                             {"General Info", "Round percent"},
                                             {"General Info", "X scanning mode"}})
        EXPECT_FALSE(Has(*pImage, pszSection, pszKey)) << pszSection << " / " << pszKey;
    EXPECT_FALSE(pImage->GetHeader()->HasSection("Piezo Settings"));
    EXPECT_EQ(Value(*pImage, "General Info", "Channel is inverted"), "Yes");
    EXPECT_EQ(Value(*pImage, "Miscellaneous", "Maximum"), "4");
    EXPECT_EQ(Value(*pImage, "General Info", "Conversion Factor 00"), "25 nm");

    // A null image or channel is refused without a trace.
    m_doc.FillAcquisitionHeader(nullptr, &m_channel, nullptr);
    auto pUntouched = MakeImage(true);
    m_doc.FillAcquisitionHeader(pUntouched.get(), nullptr, nullptr);
    EXPECT_FALSE(Has(*pUntouched, "Miscellaneous", "Version"));
}

TEST_F(DADocHeaderTest, TheControlUnitsSerialNumberAndLockInsAuxiliaryLoopsAndPLL)
{
    CSerialElectronics electronics;
    SetElectronics(&electronics);
    EXPECT_FALSE(Has(*Filled(), "Miscellaneous", "Tessarel serial number"));
    electronics.SetSerial(1234);
    EXPECT_EQ(Value(*Filled(), "Miscellaneous", "Tessarel serial number"), "1234");

    // Unit 0 is the DSP board's own oscillator, unit 1 a separate board; an inactive unit
    // leaves its section out.
    ASSERT_TRUE(electronics.AddLockIn(0, std::make_unique<CLockIn>(0)));
    ASSERT_TRUE(electronics.AddLockIn(1, std::make_unique<CSeparateLockIn>()));
    CCommonLockIn* pBoard = electronics.GetLockIn(0);
    CCommonLockIn* pSeparate = electronics.GetLockIn(1);
    ASSERT_NE(pBoard, nullptr);
    ASSERT_NE(pSeparate, nullptr);
    EXPECT_FALSE(Filled()->GetHeader()->HasSection("Dynamic settings"));
    pBoard->m_bActive = true;
    pBoard->SetAmplitudeValue(0.5f);
    pBoard->m_iGainIn = 3;
    pSeparate->m_bActive = true;
    pSeparate->m_iGainOutY = 2;
    auto pImage = Filled();
    EXPECT_EQ(Value(*pImage, "Dynamic settings", "Amplitude"), "0.5 V");
    EXPECT_EQ(Value(*pImage, "Dynamic settings", "Gain in"), "3");
    EXPECT_EQ(Value(*pImage, "Dynamic settings", "Frq. Range and resolution"),
              CLockIn::FrequencyShiftRangeText(pBoard->GetOutputAttenuationIndex()));
    EXPECT_FALSE(Has(*pImage, "Dynamic settings", "Frq. Scan Sensitivity"));
    for (const char* pszKey : {"Phase", "Gain out X", "Gain out Y", "Resonance frequency",
                               "Quality factor (Q)", "Bandwidth", "Filter Out"})
        EXPECT_TRUE(Has(*pImage, "Dynamic settings", pszKey)) << pszKey;
    EXPECT_TRUE(Has(*pImage, "Second Dynamic settings", "Frq. Scan Sensitivity"));
    EXPECT_FALSE(Has(*pImage, "Second Dynamic settings", "Frq. Range and resolution"));
    EXPECT_EQ(Value(*pImage, "Second Dynamic settings", "Gain out Y"), "2");
    EXPECT_FALSE(pImage->GetHeader()->HasSection("PLL Settings"));

    // The PLL of the first unit, when it runs.
    pBoard->m_pPLL = new CPLL(pBoard);
    pBoard->GetPLL()->m_bActive = true;
    pBoard->GetPLL()->m_fP = 1.5f;
    pBoard->GetPLL()->m_fI = 0.75f;
    pImage = Filled();
    EXPECT_EQ(Value(*pImage, "PLL Settings", "Proportional"), "1.5");
    EXPECT_EQ(Value(*pImage, "PLL Settings", "Integral"), "0.75");

    // The second auxiliary loop on, the others off.
    C2ndFeedback loops[3] = {C2ndFeedback(0), C2ndFeedback(1), C2ndFeedback(2)};
    for (int i = 0; i < 3; ++i)
        Set2ndFeedback(i, &loops[i]);
    CTestInputChannel input("Channel 3", 3);
    loops[1].SetInputChannel(&input);
    loops[1].SetOn(true);
    pImage = Filled();
    EXPECT_FALSE(pImage->GetHeader()->HasSection("2nd Feedback"));
    EXPECT_FALSE(pImage->GetHeader()->HasSection("4th Feedback"));
    EXPECT_EQ(Value(*pImage, "3rd Feedback", "Input channel"), "Channel 3");
    for (const char* pszKey : {"Proportional", "Integral", "Set Point", "Output channel"})
        EXPECT_TRUE(Has(*pImage, "3rd Feedback", pszKey)) << pszKey;
}

TEST_F(DADocHeaderTest, ScannerSectionsWithBothClosedLoopsOff)
{
    CImageHeader header;
    m_doc.FillScannerHeaderSections(header);
    EXPECT_FALSE(header.HasSection("Closed loop scanner (XY)"));
    EXPECT_FALSE(header.HasSection("Closed loop scanner (Z)"));
    EXPECT_EQ(header.GetSections().GetSize(), 2);
    EXPECT_EQ(header.GetSectionKeys("General Info").GetSize(), 2);
    EXPECT_EQ(header.GetSectionKeys("Piezo Settings").GetSize(), 20);

    // A feedback that exists but is off is left out as well.
    m_doc.m_pFeedbackXY = std::make_unique<CFeedbackXY>();
    m_doc.m_pFeedbackZScanner = std::make_unique<CFeedbackZScanner>();
    CImageHeader offHeader;
    m_doc.FillScannerHeaderSections(offHeader);
    EXPECT_EQ(offHeader.GetSections().GetSize(), 2);
}

TEST_F(DADocHeaderTest, ScannerSectionsWithTheClosedLoopsOn)
{
    m_doc.m_pFeedbackXY = std::make_unique<CFeedbackXY>();
    m_doc.m_pFeedbackXY->m_bOn = true;
    m_doc.m_pFeedbackXY->m_lfP = 0.75;
    m_doc.m_pFeedbackXY->m_lfXg = 1.25;
    m_doc.m_pFeedbackXY->m_lfYg = 0.5;
    m_doc.m_pFeedbackXY->m_iXo = -3;
    m_doc.m_pFeedbackXY->m_iYo = 12;
    m_doc.m_pFeedbackZScanner = std::make_unique<CFeedbackZScanner>();
    m_doc.m_pFeedbackZScanner->m_bOn = true;
    m_doc.m_pFeedbackZScanner->m_lfP = 2.0;
    m_doc.m_pFeedbackZScanner->m_lfGain = 3.5;
    m_doc.m_pFeedbackZScanner->m_iOffset = -40;
    CImageHeader header;
    m_doc.FillScannerHeaderSections(header);
    EXPECT_EQ(header.GetString("Closed loop scanner (XY)", "Active"), "Yes");
    EXPECT_EQ(header.GetString("Closed loop scanner (XY)", "Power"), "0.75");
    EXPECT_EQ(header.GetString("Closed loop scanner (XY)", "Xg"), "1.25");
    EXPECT_EQ(header.GetString("Closed loop scanner (XY)", "Yg"), "0.5");
    EXPECT_EQ(header.GetString("Closed loop scanner (XY)", "Xo"), "-3");
    EXPECT_EQ(header.GetString("Closed loop scanner (XY)", "Yo"), "12");
    EXPECT_EQ(header.GetString("Closed loop scanner (Z)", "Active"), "Yes");
    EXPECT_EQ(header.GetString("Closed loop scanner (Z)", "Power"), "2");
    EXPECT_EQ(header.GetString("Closed loop scanner (Z)", "Zg"), "3.5");
    EXPECT_EQ(header.GetString("Closed loop scanner (Z)", "Zo"), "-40");

    // The image header carries them as well.
    EXPECT_EQ(Value(*Filled(), "Closed loop scanner (XY)", "Xo"), "-3");
}

TEST_F(DADocHeaderTest, PiezoSettingsSection)
{
    m_piezo.SetScanPolarity(PIEZO_POLARITY_XYZ_PLUS);
    m_piezo.m_lfAngle = 30.0;
    m_piezo.m_iFastSlowRatio = 150;
    m_piezo.m_lfXYOffsetSpeed = 12.5;
    m_piezo.m_lfAuxZScannerCalibration = 4.0;
    m_piezo.m_lfAuxZScannerMaxVoltage = 5.0;
    m_piezo.m_bResonanceCorrection = true;
    struct
    {
        int iMode;
        const char* pszMode;
        int iChannelIndex;
        const char* pszChannel;
        const char* pszHeadType;
        const char* pszAngle;
    } const cases[] = {{0, "Main scanner", 0, "CH 1", HEAD_TYPE_STM, "0"},
                       {1, "Auxiliar scanner", 11, "CH 12", HEAD_TYPE_AFM, "30"},
                       {2, "Tilt + offset on main", 12, "CH 13", HEAD_TYPE_AFM, "30"},
                       {3, "Low frequency on main", 13, "CH 14", HEAD_TYPE_STM, "0"},
                       {7, "Main scanner", 11, "CH 12", HEAD_TYPE_STM, "0"}};
    for (const auto& test : cases)
    {
        m_piezo.m_iAuxZScannerMode = test.iMode;
        m_piezo.m_iAuxZScannerChannelIndex = test.iChannelIndex;
        m_head.m_strType = test.pszHeadType;
        CImageHeader header;
        m_doc.FillPiezoSettingsHeader(header);
        EXPECT_EQ(header.GetString("Piezo Settings", "Z Scanner mode"), test.pszMode) << test.iMode;
        EXPECT_EQ(header.GetString("Piezo Settings", "Auxiliar Z Scanner Output Channel"), test.pszChannel);
        EXPECT_EQ(header.GetString("Piezo Settings", "Angle"), test.pszAngle) << test.pszHeadType;
        EXPECT_EQ(header.GetString("Piezo Settings", "Name"), "Scanner A");
        EXPECT_EQ(header.GetString("Piezo Settings", "Scan polarity"), PIEZO_POLARITY_XYZ_PLUS);
        EXPECT_EQ(header.GetString("Piezo Settings", "Fast/Slow scan ratio"), "150");
        EXPECT_EQ(header.GetString("Piezo Settings", "XY Offset Speed"), "12.5");
        EXPECT_EQ(header.GetString("Piezo Settings", "Enable Resonance Correction"), "Yes");
        // The stored calibration, not scaled by the used part of the output's range.
        EXPECT_EQ(header.GetString("Piezo Settings", "Auxiliar Z Scanner Calibration"), "4");
        EXPECT_EQ(header.GetString("Piezo Settings", "Auxiliar Z Scanner Max Voltage"), "5");
    }
}

TEST_F(DADocHeaderTest, ScanModeNames)
{
    struct
    {
        int iXMode;
        const char* pszX;
        int iYMode;
        const char* pszY;
    } const cases[] = {{0, "Only forward", 1, "Only up"},
                       {2, "Forward and backward", 2, "Up and down"},
                       {3, "Forward and backward (retrace)", 0, "Only down"},
                       {1, "Forward and backward", 5, "Only down"}};
    for (const auto& test : cases)
    {
        m_scanOptions.m_iXScanMode = test.iXMode;
        m_scanOptions.m_iYScanMode = test.iYMode;
        CImageHeader header;
        // A value written before is replaced.
        header.SetString("General Info", "X scanning mode", "earlier");
        m_doc.FillScannerHeaderSections(header);
        EXPECT_EQ(header.GetString("General Info", "X scanning mode"), test.pszX) << test.iXMode;
        EXPECT_EQ(header.GetString("General Info", "Y scanning mode"), test.pszY) << test.iYMode;
    }
}

// The program on simulated hardware, its acquisition started: the header reads the objects the
// document and the frame really made.
class DADocHeaderStartedTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini") << "[Acquisition Settings]\n"
                                                               "    Selected Control Unit: Simulation\n"
                                                               "    Selected DSP: Simulation\n";
        ASSERT_TRUE(StartProgram("DADocHeader"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }

    CMainDAFrame* m_pFrame = nullptr;
};

TEST_F(DADocHeaderStartedTest, TheFrameAndItsUnitAreRecorded)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CDADoc* pDoc = GetDADoc();
    ASSERT_NE(pDoc, nullptr);
    CTestInputChannel channel("Topography", 0);
    channel.SetUnit("nm", 10.0, 0.0, -1);
    for (const bool bWizard : {false, true})
    {
        m_pFrame->m_bIsWizardDAFrame = bWizard;
        CImageSTMAcquired image(TRUE, 0);
        image.SetSize(4, 4);
        image.ZeroData();
        pDoc->FillAcquisitionHeader(&image, &channel, nullptr);
        CImageHeader& header = *image.GetHeader();
        EXPECT_EQ(header.GetString("Miscellaneous", "Acquisition mode"), bWizard ? "Wizard" : "Advanced");
        EXPECT_EQ(header.GetString("Miscellaneous", "Laser On"), "No");
        EXPECT_TRUE(header.HasKey("Miscellaneous", "Sampling frequency"));
        EXPECT_TRUE(header.HasKey("Control", "X Amplitude"));
        EXPECT_TRUE(header.HasSection("Piezo Settings"));
        EXPECT_EQ(header.GetString("Miscellaneous", "Maximum"), "0");
        EXPECT_EQ(header.GetString("General Info", "Z Amplitude"), "0 nm");
    }
}

TEST(FastAcqModeImageInfoTest, UpdateAndSlots)
{
    CFastAcqModeImageInfo info;
    EXPECT_EQ(info.GetYDirection(), 1);
    const int aiMinimum[2] = {-5, -7};
    const int aiMaximum[2] = {9, 11};
    const int aiMean[2] = {2, 3};
    info.Update(aiMinimum, aiMaximum, aiMean, 44, 55, -1);
    EXPECT_EQ(info.GetMinimum(0), -5);
    EXPECT_EQ(info.GetMinimum(1), -7);
    EXPECT_EQ(info.GetMean(1), 3);
    EXPECT_EQ(info.m_aiMaximum[1], 11);
    EXPECT_EQ(info.m_iHeaderWord4, 44);
    EXPECT_EQ(info.m_iHeaderWord5, 55);
    EXPECT_EQ(info.GetYDirection(), -1);
    for (const int iSlot : {-1, 2})
    {
        EXPECT_EQ(info.GetMinimum(iSlot), 0);
        EXPECT_EQ(info.GetMean(iSlot), 0);
    }
}
} // namespace

TEST_F(DADocHeaderTest, TheAntiParachutingCorrectionIsRecordedOnlyWhenOnWithTheValuesOfItsType)
{
    CAntiParachutingSettings& settings = *m_feedback.m_pAntiParachutingSettings;
    settings.m_bEnabled = false;
    settings.m_lfThresholdMin = -0.5;
    EXPECT_FALSE(Has(*Filled(), "Feedback settings", "Antiparachuting Active"));
    EXPECT_FALSE(Has(*Filled(), "Feedback settings", "Antiparachuting Type"));

    settings.m_bEnabled = true;
    settings.m_bCubic = false;
    settings.m_lfThresholdMax = 0.75;
    settings.m_lfGainBelowMin = 2.0;
    settings.m_lfGainAboveMax = 3.0;
    settings.m_lfCubicGain1 = 9.0;
    const auto pLinear = Filled();
    EXPECT_EQ(Value(*pLinear, "Feedback settings", "Antiparachuting Active"), "Yes");
    EXPECT_EQ(Value(*pLinear, "Feedback settings", "Antiparachuting Type"), "Linear");
    EXPECT_DOUBLE_EQ(pLinear->GetHeader()->GetNumber("Feedback settings", "Antiparachuting Threshold Min"),
                     -0.5);
    EXPECT_DOUBLE_EQ(pLinear->GetHeader()->GetNumber("Feedback settings", "Antiparachuting G Above Max"),
                     3.0);
    EXPECT_FALSE(Has(*pLinear, "Feedback settings", "Antiparachuting Cubic Gain 1"));

    settings.m_bCubic = true;
    const auto pCubic = Filled();
    EXPECT_EQ(Value(*pCubic, "Feedback settings", "Antiparachuting Type"), "Cubic");
    EXPECT_DOUBLE_EQ(pCubic->GetHeader()->GetNumber("Feedback settings", "Antiparachuting Cubic Gain 1"),
                     9.0);
    EXPECT_FALSE(Has(*pCubic, "Feedback settings", "Antiparachuting Threshold Min"));
}

TEST_F(DADocHeaderTest, AJumpingImageRecordsHowItJumpedAndWhatItsOwnChannelWasComputedFrom)
{
    CJumpingSettings jumping;
    SetJumpingSettings(&jumping);
    jumping.m_lfJumpOff = 40.0;
    jumping.SetJumpSample(50);
    jumping.SetControlCycles(12);
    jumping.m_iOffsetCorrection = CJumpingSettings::OFFSET_SLOW;
    jumping.m_bBiasAlwaysOn = true;
    jumping.m_lfAdhesionRegion = 15.0;
    jumping.m_bStopAtLimit = true;
    jumping.SetLimit(CMeasure(0.75, "nA"), false);
    jumping.m_lfDraggingFactor = 1.5;
    jumping.SetDataSource(CJumpingSettings::SOURCE_AVERAGE);
    jumping.m_lfNonContactDistance = 8.0;
    jumping.SetNonContactDelay(3);
    jumping.m_iStiffnessPoints = 6;
    jumping.m_iStiffnessFirstPoint = 2;
    jumping.m_lfStiffnessNormalization = 0.5;
    const auto filled = [this](const char* pszPrimary)
    {
        auto pImage = MakeImage(true);
        pImage->SetAcquisitionPrimaryChannel(pszPrimary);
        m_doc.FillAcquisitionHeader(pImage.get(), &m_channel, nullptr);
        return pImage;
    };
    constexpr const char* SECTION = "Jumping settings";
    // Not jumping: no section, whatever the settings hold.
    EXPECT_FALSE(filled("Topography")->GetHeader()->HasSection(SECTION));

    m_scanOptions.m_bJumpingMode = true;
    const auto pTopography = filled("Topography");
    CImageHeader& header = *pTopography->GetHeader();
    EXPECT_DOUBLE_EQ(header.GetMeasure(SECTION, "Jump off").GetValue("nm"), 40.0);
    EXPECT_EQ(Value(*pTopography, SECTION, "Jump sample"), "50");
    EXPECT_EQ(Value(*pTopography, SECTION, "Control cycles"), "12");
    EXPECT_EQ(Value(*pTopography, SECTION, "Offset correction"), "Slow");
    EXPECT_EQ(Value(*pTopography, SECTION, "Bias Always On"), "Yes");
    EXPECT_DOUBLE_EQ(header.GetMeasure(SECTION, "Adhesion region").GetValue("nm"), 15.0);
    EXPECT_EQ(Value(*pTopography, SECTION, "Z constant speed"), "No");
    EXPECT_EQ(Value(*pTopography, SECTION, "Z stop moving if limit reached"), "Yes");
    EXPECT_DOUBLE_EQ(header.GetMeasure(SECTION, "Z stop moving limit").GetValue("pA"), 750.0);
    EXPECT_DOUBLE_EQ(header.GetNumber(SECTION, "Z stop moving dragging factor"), 1.5);

    // The keys that belong to one kind of channel only (N non-contact, S stiffness points, F the
    // stiffness normalisation, T the topography's source).
    struct Case_t
    {
        const char* pszPrimary;
        bool bAuto;
        const char* pszKeys;
    };
    for (const Case_t& test : {Case_t{"Topography", false, "T"}, Case_t{"Channel 1 Air", false, "N"},
                               Case_t{"Channel 16 Air", false, "N"}, Case_t{"Channel 17 Air", false, ""},
                               Case_t{"channel 3 air", false, ""}, Case_t{"Stiffness", false, "SF"},
                               Case_t{"Stiffness", true, "F"}})
    {
        jumping.m_bStiffnessAuto = test.bAuto;
        const auto pImage = filled(test.pszPrimary);
        const CString strKeys(test.pszKeys);
        const auto expect = [&](const char* pszKey, char cKind)
        {
            EXPECT_EQ(Has(*pImage, SECTION, pszKey), strKeys.Find(cKind) >= 0)
                << test.pszPrimary << (test.bAuto ? " (auto)" : "") << ": " << pszKey;
        };
        expect("Topo data from", 'T');
        expect("Non contact distance", 'N');
        expect("Non contact delay", 'N');
        expect("Number of points for stiffness", 'S');
        expect("First points for stiffness", 'S');
        expect("Stiffness normalization factor", 'F');
    }
    EXPECT_EQ(Value(*pTopography, SECTION, "Topo data from"), CJumpingSettings::SOURCE_AVERAGE);
    const auto pAir = filled("Channel 16 Air");
    EXPECT_DOUBLE_EQ(pAir->GetHeader()->GetMeasure(SECTION, "Non contact distance").GetValue("nm"), 8.0);
    EXPECT_EQ(Value(*pAir, SECTION, "Non contact delay"), "3");
    jumping.m_bStiffnessAuto = false;
    const auto pStiffness = filled("Stiffness");
    EXPECT_EQ(Value(*pStiffness, SECTION, "Number of points for stiffness"), "6");
    EXPECT_EQ(Value(*pStiffness, SECTION, "First points for stiffness"), "2");
    EXPECT_DOUBLE_EQ(pStiffness->GetHeader()->GetNumber(SECTION, "Stiffness normalization factor"), 0.5);
    SetJumpingSettings(nullptr);
}

TEST_F(DADocHeaderTest, TheRearOutputsShownByTheBarAreRecordedUnderTheirChannelsNames)
{
    CChannelsManagerOutput& outputs = *m_doc.GetChannelsManagerOutput();
    // Output 0 keeps the label as its name, output 1 is renamed, output 2 has no channel.
    AddTestOutputChannel(outputs, "CH 12", 11, "Channel 12");
    AddTestOutputChannel(outputs, "Coil", 12, "Channel 13")->SetUnit("mV", 1000.0, 0.0, 0);
    EXPECT_FALSE(Has(*Filled(), "Miscellaneous", "CH 12"));
    CRearBNCData::SetBarReader(
        [](unsigned k, double* plfValue)
        {
            *plfValue = 1.5 + k;
            return true;
        });
    const auto pImage = Filled();
    CRearBNCData::SetBarReader(nullptr);
    EXPECT_EQ(Value(*pImage, "Miscellaneous", "CH 12"), "1.500000 V");
    EXPECT_EQ(Value(*pImage, "Miscellaneous", "Coil (CH 13)"), "2.500000 mV");
    EXPECT_FALSE(Has(*pImage, "Miscellaneous", "CH 13"));
    EXPECT_FALSE(Has(*pImage, "Miscellaneous", "CH 14"));
}
