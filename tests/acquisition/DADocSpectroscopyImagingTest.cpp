#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/TestAcquisitionFace.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "foundation/ImageHeader.h"
#include "foundation/StringStream.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"

namespace
{
using CDataSetList = CArray<CImageSpectroscopyImagingAcquired*>;

// A native spectroscopy-imaging file as it stands on disk: its header and its 16-bit values.
struct SavedDataSet_t
{
    std::vector<CString> arrTitleLines;
    CImageHeader header;
    std::vector<short> arrValues;
};

bool ReadSavedDataSet(const std::filesystem::path& path, SavedDataSet_t* pSaved)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string::size_type end = bytes.find("\r\n[Header end]\r\n");
    if (end == std::string::npos)
        return false;
    const std::string::size_type dataStart = end + std::strlen("\r\n[Header end]\r\n");
    CStringStream stream(CString(bytes.substr(0, dataStart).c_str()));
    CString line;
    for (int i = 0; i < 2 && stream.ReadString(line); ++i)
        pSaved->arrTitleLines.push_back(line);
    if (!pSaved->header.Read(&stream) || pSaved->header.GetStoredHeaderSize() != static_cast<int>(dataStart))
        return false;
    const std::string data = bytes.substr(dataStart);
    if (data.size() % sizeof(short) != 0)
        return false;
    pSaved->arrValues.resize(data.size() / sizeof(short));
    std::memcpy(pSaved->arrValues.data(), data.data(), data.size());
    return true;
}

// A document with its own saving options in a folder of the test, the scan options, and
// spectroscopy-imaging settings recording a topography input channel.
class DADocSpectroscopyImagingTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_options.SetFolder(m_folder.Path().string().c_str());
        m_options.SetName("MyFile");
        m_options.SetNumber("0007");
        SetSavingOptions(&m_options);
        SetScanOptions(&m_scanOptions);
        m_pDoc = std::make_unique<CDADoc>();
        m_pTopography = AddTestInputChannel(*m_pDoc->m_pChannelsManagerInput, "Topography", 0, -1,
                                            "Topography", PRIMARY_GROUP_STANDARD, false, 0.5);
        m_pTopography->SetUnit("nm", 2.0, 0.0, 0);
        m_pTopography->SetUnit("V", 1.0, 0.0, -1);
        m_ramped.SetUnit("V", 1.0, 0.0, -1);
        // The document's settings start with the slots their section names; this set records the
        // topography in slot 0, and every later set in the next slot.
        Settings()->RemoveInputChannels();
        Settings()->AddInputChannel(m_pTopography);
        Settings()->SetOutputChannel(&m_ramped);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        m_pDoc.reset();
        SetScanOptions(nullptr);
        SetSavingOptions(nullptr);
        ZoltAppTest::TearDown();
    }
    CSpectroscopyImagingSettings* Settings() const { return m_pDoc->GetSpectroscopyImagingSettings(); }
    std::vector<const CDataSetList*> Lists() const
    {
        return {&m_pDoc->m_tpImagingFwdWithFwdRamps, &m_pDoc->m_tpImagingFwdWithBwdRamps,
                &m_pDoc->m_tpImagingBwdWithFwdRamps, &m_pDoc->m_tpImagingBwdWithBwdRamps};
    }
    // Grows the document to the given number of sets, each recording the topography channel.
    void UseSets(int iSets)
    {
        while (m_pDoc->GetSpectroscopyImagingSetCount() < iSets)
        {
            m_pDoc->AddSpectroscopyImagingSet();
            Settings()->AddInputChannel(m_pTopography);
        }
    }
    std::filesystem::path Saved(const char* pszName) const { return m_folder.Path() / pszName; }

    CTemporaryFolder m_folder;
    CSavingOptions m_options;
    CScanOptions m_scanOptions;
    // The document's.
    CChannel* m_pTopography = nullptr;
    CTestInputChannel m_ramped{"Bias", 0};
    std::unique_ptr<CDADoc> m_pDoc;
};

TEST_F(DADocSpectroscopyImagingTest, ADocumentStartsWithOneSetAndEachAddedSetJoinsAllFourLists)
{
    const char* const arrTypes[] = {"Image Forward with Forward Ramps", "Image Forward with Backward Ramps",
                                    "Image Backward with Forward Ramps",
                                    "Image Backward with Backward Ramps"};
    const char* const arrDirections[] = {"Forward", "Backward", "Forward", "Backward"};
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingSetCount(), 1);
    m_pDoc->AddSpectroscopyImagingSet();
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingSetCount(), 2);
    for (int iCombination = 0; iCombination < 4; ++iCombination)
    {
        const CDataSetList& list = *Lists()[static_cast<std::size_t>(iCombination)];
        ASSERT_EQ(list.GetSize(), 2);
        for (int iSet = 0; iSet < 2; ++iSet)
        {
            EXPECT_EQ(list[iSet]->GetSpectroscopyType(), arrTypes[iCombination]);
            EXPECT_EQ(list[iSet]->GetSpectroscopyDirection(), arrDirections[iCombination]);
            EXPECT_EQ(list[iSet]->GetNumberOfPointsPerRamp(), 0);
        }
        EXPECT_NE(list[0], list[1]);
    }
}

TEST_F(DADocSpectroscopyImagingTest, LookupsByCombinationAndSetAnswerNullOutsideTheLists)
{
    UseSets(3);
    Settings()->m_iShownDataKind = 2;
    Settings()->SetCurrentChannelIndex(1);
    const struct
    {
        int iCombination;
        int iSet;
        int iList;
        int iEntry;
    } cases[] = {{0, 0, 0, 0},
                 {1, 2, 1, 2},
                 {2, 1, 2, 1},
                 {3, 0, 3, 0},
                 {7, 0, 0, 0},
                 {-5, 2, 0, 2},
                 // -1: the settings' shown combination and current set.
                 {-1, 0, 2, 0},
                 {3, -1, 3, 1},
                 {-1, -1, 2, 1},
                 // Outside the lists.
                 {0, 3, -1, 0},
                 {2, -2, -1, 0},
                 {-1, 5, -1, 0}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.iCombination << ", " << test.iSet);
        CImageSpectroscopyImagingAcquired* pData =
            m_pDoc->GetSpectroscopyImagingData(test.iCombination, test.iSet);
        if (test.iList < 0)
            EXPECT_EQ(pData, nullptr);
        else
            EXPECT_EQ(pData, (*Lists()[static_cast<std::size_t>(test.iList)])[test.iEntry]);
    }
    // A negative current set reads as set 0, and stays 0.
    Settings()->SetCurrentChannelIndex(-3);
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingData(1, -1), m_pDoc->m_tpImagingFwdWithBwdRamps[0]);
    EXPECT_EQ(Settings()->GetCurrentChannelIndex(), 0);
    // Without settings nothing says what -1 means.
    m_pDoc->m_pSpectroscopyImagingSettings.reset();
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingData(-1, 0), nullptr);
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingData(0, -1), nullptr);
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingData(2, 1), m_pDoc->m_tpImagingBwdWithFwdRamps[1]);
}

TEST_F(DADocSpectroscopyImagingTest, SizingFillsTheDataSetsTheScanModeAndRampDirectionsUse)
{
    const struct
    {
        int iXScanMode;
        bool bBothRamps;
        int arrPoints[4];
    } cases[] = {{2, true, {100, 80, 100, 80}},
                 {3, true, {100, 80, 100, 80}},
                 {3, false, {100, 0, 100, 0}},
                 {0, true, {100, 80, 0, 0}},
                 {0, false, {100, 0, 0, 0}}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.iXScanMode << ", " << test.bBothRamps);
        m_pDoc->ClearSpectroscopyImagingData();
        m_scanOptions.m_iXScanMode = test.iXScanMode;
        Settings()->SetForwardAndBackward(test.bBothRamps);
        m_pDoc->SizeSpectroscopyImagingSet(0, 6, 4, 100, 80);
        for (int iCombination = 0; iCombination < 4; ++iCombination)
        {
            const CImageSpectroscopyImagingAcquired* pData =
                m_pDoc->GetSpectroscopyImagingData(iCombination, 0);
            const int iPoints = test.arrPoints[iCombination];
            EXPECT_EQ(pData->GetNumberOfPointsPerRamp(), iPoints) << iCombination;
            EXPECT_EQ(pData->GetNumberOfRows(), iPoints ? 6 : 0) << iCombination;
            EXPECT_EQ(pData->GetNumberOfColumns(), iPoints ? 4 : 0) << iCombination;
        }
    }
    // The same shape again keeps the data; another shape starts from zeros.
    CImageSpectroscopyImagingAcquired* pData = m_pDoc->GetSpectroscopyImagingData(0, 0);
    pData->SetRawValue(3, 5, 99, 1234, true);
    pData->SetTopographyValue(3, 5, -77);
    m_pDoc->SizeSpectroscopyImagingSet(0, 6, 4, 100, 80);
    EXPECT_EQ(pData->GetRawValue(3, 5, 99, true), 1234);
    EXPECT_EQ(pData->GetTopography()->m_mxData[5][3], -77);
    m_pDoc->SizeSpectroscopyImagingSet(0, 6, 4, 50, 80);
    EXPECT_EQ(pData->GetRawValue(3, 5, 49, true), 0);
    EXPECT_EQ(pData->GetTopography()->m_mxData[5][3], 0);
    // A set that does not exist is left alone.
    m_pDoc->SizeSpectroscopyImagingSet(4, 6, 4, 50, 80);
}

TEST_F(DADocSpectroscopyImagingTest, ALinearRampKeepsItsPointsBetweenStartAndEnd)
{
    CImageSpectroscopyImagingAcquired data("Image Forward with Forward Ramps", "Forward");
    EXPECT_EQ(data.LayOutRamp(0, 0.0, 1.0, 0.0, 0.0, 100, "V", true), 100);
    EXPECT_FALSE(data.GetHeader()->HasSection(CImageSpectroscopyImaging::SECTION_RAMP_VALUES));
    EXPECT_EQ(data.LayOutRamp(0, 0.0, 1.0, 0.0, 0.0, 100, "V", false), 100);
    for (int i : {0, 1, 50, 99})
        EXPECT_NEAR(data.GetRampValue(i).GetValue("V"), i / 99.0, 1e-6) << i;
    // Margins of 10 % before and 20 % after a ramp of 100 points from 0 to 2: 9 and 19 points more.
    EXPECT_EQ(data.LayOutRamp(0, 0.0, 2.0, 0.1, 0.2, 100, "V", false), 128);
    EXPECT_NEAR(data.GetRampValue(0).GetValue("V"), 0.0, 1e-6);
    EXPECT_NEAR(data.GetRampValue(99).GetValue("V"), 2.0, 1e-5);
    // A ramp that starts where it ends has no points, and the values stay as they were.
    EXPECT_EQ(data.LayOutRamp(1, 1.5, 1.5, 0.1, 0.2, 3, "V", false), 0);
    EXPECT_EQ(data.LayOutRamp(0, 1.5, 1.5, 0.0, 0.0, 3, "V", true), 0);
    EXPECT_NEAR(data.GetRampValue(99).GetValue("V"), 2.0, 1e-5);
}

TEST_F(DADocSpectroscopyImagingTest, BackwardRampsRunFromEndToStartWithTheAddOnsSwapped)
{
    m_scanOptions.m_iXScanMode = 2;
    Settings()->SetForwardAndBackward(true);
    Settings()->m_iWaveType = CSpectroscopyImagingSettings::WAVE_SINE;
    Settings()->SetStartRampAddOn(10);
    Settings()->SetEndRampAddOn(20);
    m_pDoc->SizeSpectroscopyImagingSet(0, 2, 2, 40, 30);
    m_pDoc->SetSpectroscopyImagingRamps(-1, 0.0, 2.0);
    // What the data sets are given, laid out by hand.
    CImageSpectroscopyImagingAcquired forward("", "");
    CImageSpectroscopyImagingAcquired backward("", "");
    forward.LayOutRamp(1, 0.0, 2.0, 0.1, 0.2, 40, "V", false);
    backward.LayOutRamp(1, 2.0, 0.0, 0.2, 0.1, 30, "V", false);
    for (int iCombination = 0; iCombination < 4; ++iCombination)
    {
        const CImageSpectroscopyImagingAcquired* pData = m_pDoc->GetSpectroscopyImagingData(iCombination, 0);
        const CImageSpectroscopyImagingAcquired& expected = iCombination % 2 ? backward : forward;
        const int iPoints = iCombination % 2 ? 30 : 40;
        ASSERT_EQ(pData->GetNumberOfPointsPerRamp(), iPoints);
        for (int i = 0; i < iPoints; ++i)
        {
            EXPECT_EQ(pData->GetRampValue(i).GetValue("V"), expected.GetRampValue(i).GetValue("V"));
            EXPECT_EQ(pData->GetRampValue(i).GetUnit(), "V");
        }
    }
    EXPECT_NEAR(m_pDoc->GetSpectroscopyImagingData(1, 0)->GetRampValue(0).GetValue("V"), 2.0, 1e-5);
    EXPECT_NEAR(m_pDoc->GetSpectroscopyImagingData(1, 0)->GetRampValue(29).GetValue("V"), 0.0, 1e-5);
}

TEST_F(DADocSpectroscopyImagingTest, EmptyingLeavesEveryDataSetWithoutDataAndTheSetsInPlace)
{
    UseSets(2);
    m_scanOptions.m_iXScanMode = 2;
    Settings()->SetForwardAndBackward(true);
    for (int iSet = 0; iSet < 2; ++iSet)
        m_pDoc->SizeSpectroscopyImagingSet(iSet, 4, 4, 10, 10);
    m_pDoc->ClearSpectroscopyImagingData();
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingSetCount(), 2);
    for (const CDataSetList* pList : Lists())
    {
        ASSERT_EQ(pList->GetSize(), 2);
        for (int iSet = 0; iSet < 2; ++iSet)
        {
            EXPECT_EQ((*pList)[iSet]->GetNumberOfPointsPerRamp(), 0);
            EXPECT_EQ((*pList)[iSet]->GetNumberOfRows(), 0);
            EXPECT_EQ((*pList)[iSet]->GetTopography(), nullptr);
        }
    }
}

TEST_F(DADocSpectroscopyImagingTest, RemovingASetClosesTheGapInAllFourLists)
{
    UseSets(3);
    std::vector<CImageSpectroscopyImagingAcquired*> arrLast;
    for (const CDataSetList* pList : Lists())
        arrLast.push_back((*pList)[2]);
    for (int iOutside : {-1, 3})
        m_pDoc->RemoveSpectroscopyImagingSet(iOutside);
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingSetCount(), 3);
    m_pDoc->RemoveSpectroscopyImagingSet(1);
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingSetCount(), 2);
    for (std::size_t i = 0; i < 4; ++i)
    {
        ASSERT_EQ(Lists()[i]->GetSize(), 2);
        EXPECT_EQ((*Lists()[i])[1], arrLast[i]);
    }
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingData(3, 2), nullptr);
    // The teardown's deletion of every set.
    m_pDoc->RemoveAllSpectroscopyImagingSets();
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingSetCount(), 0);
    for (const CDataSetList* pList : Lists())
        EXPECT_EQ(pList->GetSize(), 0);
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingData(-1, -1), nullptr);
}

// A 2 x 3 data set of two ramp points, backward image with forward ramps, saved as "bf".
class SpectroscopyImagingSaveTest : public DADocSpectroscopyImagingTest
{
protected:
    void SetUp() override
    {
        DADocSpectroscopyImagingTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_scanOptions.m_iXScanMode = 2;
        Settings()->m_strScanningMode = "CITS";
        Settings()->m_bFeedbackOnDuringRamp = true;
        RecordMessageBoxes(&m_arrShown, &m_iAnswer);
    }
    // Ramp point 0 holds only negative samples, point 1 one -32768 among positive ones.
    CImageSpectroscopyImagingAcquired* Fill(int iSet)
    {
        m_pDoc->SizeSpectroscopyImagingSet(iSet, 2, 3, 2, 2);
        CImageSpectroscopyImagingAcquired* pData = m_pDoc->GetSpectroscopyImagingData(2, iSet);
        const short arrPoint0[2][3] = {{-5, -2, -3}, {-4, -5, -2}};
        const short arrPoint1[2][3] = {{7, 3, -32768}, {4, 5, 6}};
        for (int iRow = 0; iRow < 2; ++iRow)
            for (int iColumn = 0; iColumn < 3; ++iColumn)
            {
                pData->SetRawValue(iColumn, iRow, 0, arrPoint0[iRow][iColumn], true);
                pData->SetRawValue(iColumn, iRow, 1, arrPoint1[iRow][iColumn], true);
                pData->SetTopographyValue(iColumn, iRow, static_cast<short>(10 * iRow + iColumn));
            }
        return pData;
    }

    std::vector<CString> m_arrShown;
    int m_iAnswer = IDCANCEL;
};

TEST_F(SpectroscopyImagingSaveTest, ADataSetIsStampedAndWrittenUnderTheSavingOptionsName)
{
    CImageSpectroscopyImagingAcquired* pData = Fill(0);
    m_pDoc->SaveSpectroscopyImagingData(2, "bf");
    EXPECT_TRUE(m_arrShown.empty());
    SavedDataSet_t saved;
    ASSERT_TRUE(ReadSavedDataSet(Saved("MyFile_0007.bf.top.gsi"), &saved));
    // The running number is the caller's to advance.
    EXPECT_EQ(m_options.GetNumber(), "0007");

    ASSERT_EQ(saved.arrTitleLines.size(), 2u);
    EXPECT_EQ(saved.arrTitleLines[0], "Zolt file copyright ZQK");
    EXPECT_EQ(saved.arrTitleLines[1], "Spectroscopy Imaging Image file");
    CImageHeader& header = saved.header;
    EXPECT_EQ(header.GetString("General Info", "Image Data Type"), "short");
    EXPECT_EQ(header.GetString("General Info", "Spectroscopy type"), "Image Backward with Forward Ramps");
    EXPECT_EQ(header.GetNumber("General Info", "Number of rows"), 2);
    EXPECT_EQ(header.GetNumber("General Info", "Number of columns"), 3);
    EXPECT_EQ(header.GetNumber("General Info", "Number of points per ramp"), 2);
    EXPECT_EQ(header.GetString("Miscellaneous", "Version"), "1.0 (August 2005)");
    EXPECT_EQ(header.GetString("Miscellaneous", "Scanning mode"), "CITS");
    EXPECT_EQ(header.GetString("Miscellaneous", "Wave type"), "Ramp");
    EXPECT_TRUE(header.GetBool("General Info", "Feedback on during ramp"));
    EXPECT_FALSE(header.GetBool("General Info", "Feedback on between points"));
    EXPECT_EQ(header.GetString("General Info", "Acquisition channel"), "Topography");
    EXPECT_EQ(header.GetString("General Info", "Acquisition primary channel"), "Topography");
    EXPECT_EQ(header.GetString("General Info", "Output channel"), "Bias");
    // The magnitudes: -5 and -2 give 5 and 2; -32768 stays -32768, a minimum and never a maximum.
    EXPECT_EQ(header.GetNumber("maxmins list", "Image 000 maximum spectroscopy data"), 5);
    EXPECT_EQ(header.GetNumber("maxmins list", "Image 000 minimum spectroscopy data"), 2);
    EXPECT_EQ(header.GetNumber("maxmins list", "Image 001 maximum spectroscopy data"), 7);
    EXPECT_EQ(header.GetNumber("maxmins list", "Image 001 minimum spectroscopy data"), -32768);
    EXPECT_EQ(header.GetNumber("maxmins list", "Topography maximum"), 12);
    EXPECT_EQ(header.GetNumber("maxmins list", "Topography minimum"), 0);
    // Current unit first, then the others: counts x 0.5 V x 2 nm/V.
    const CMeasure amplitude = header.GetMeasure("General Info", "Spectroscopy Amplitude");
    EXPECT_EQ(amplitude.GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(amplitude.GetValue("nm"), 7.0 + 32768.0);
    EXPECT_EQ(header.GetMeasure("General Info", "Z Amplitude").GetValue("nm"), 12.0);
    EXPECT_EQ(header.GetMeasure("General Info", "Conversion factor 0 for input channel").GetUnit(), "nm");
    EXPECT_EQ(header.GetMeasure("General Info", "Conversion factor 1 for input channel").GetUnit(), "V");
    EXPECT_EQ(header.GetMeasure("General Info", "Conversion factor 0 for output channel").GetUnit(), "V");
    EXPECT_FALSE(header.HasKey("General Info", "Conversion factor 1 for output channel"));

    // The topography, then each ramp point's image, turned by 180 degrees.
    const std::vector<short> arrExpected = {12, 11, 10, 2, 1, 0, -2,     -5, -4,
                                            -3, -2, -5, 6, 5, 4, -32768, 3,  7};
    EXPECT_EQ(saved.arrValues, arrExpected);
    // The data set keeps what it wrote, and a double copy of its topography.
    EXPECT_EQ(pData->GetImageMaximumAsInt(0), 5);
    ASSERT_NE(pData->GetSecondImage(), nullptr);
    EXPECT_EQ(pData->GetSecondImage()->GetRows(), 2);
    EXPECT_EQ(pData->GetSecondImage()->GetColumns(), 3);
}

TEST_F(SpectroscopyImagingSaveTest, WaveTypesOutsideTheThreeWriteNoWaveType)
{
    Fill(0);
    Settings()->m_iWaveType = 3;
    m_pDoc->SaveSpectroscopyImagingData(2, "bf");
    SavedDataSet_t saved;
    ASSERT_TRUE(ReadSavedDataSet(Saved("MyFile_0007.bf.top.gsi"), &saved));
    EXPECT_FALSE(saved.header.HasKey("Miscellaneous", "Wave type"));
}

TEST_F(SpectroscopyImagingSaveTest, CancelAtSetOneOfThreeLeavesItAndTheLaterSetsUntouched)
{
    UseSets(3);
    for (int iSet = 0; iSet < 3; ++iSet)
        Fill(iSet);
    // Every set records the topography, so the second one meets the first one's file.
    const std::filesystem::path path = Saved("MyFile_0007.bf.top.gsi");
    m_iAnswer = IDCANCEL;
    m_pDoc->SaveSpectroscopyImagingData(2, "bf");
    EXPECT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(m_arrShown.size(), 1u);
    EXPECT_EQ(m_arrShown[0], CString(path.string().c_str()) +
                                 "\nalready exists. Do you want to save it with a different name?");
    EXPECT_EQ(m_pDoc->GetSpectroscopyImagingData(2, 0)->GetVersion(), "1.0 (August 2005)");
    for (int iSet : {1, 2})
        EXPECT_TRUE(m_pDoc->GetSpectroscopyImagingData(2, iSet)->GetVersion().IsEmpty()) << iSet;

    // No: the old file is replaced by a complete new one, and the next set asks again.
    m_arrShown.clear();
    m_iAnswer = IDNO;
    m_pDoc->GetSpectroscopyImagingData(2, 2)->SetRawValue(0, 0, 0, -9, true);
    m_pDoc->SaveSpectroscopyImagingData(2, "bf");
    EXPECT_EQ(m_arrShown.size(), 3u);
    SavedDataSet_t saved;
    ASSERT_TRUE(ReadSavedDataSet(path, &saved));
    EXPECT_EQ(saved.header.GetNumber("maxmins list", "Image 000 maximum spectroscopy data"), 9);
    EXPECT_EQ(saved.arrValues.size(), 18u);
    std::size_t iFiles = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        ++iFiles;
    EXPECT_EQ(iFiles, 1u);
}

TEST_F(SpectroscopyImagingSaveTest, NothingIsWrittenWithoutSetsAndAFailedWriteIsToldAndPassedOver)
{
    m_pDoc->RemoveSpectroscopyImagingSet(0);
    m_pDoc->SaveSpectroscopyImagingData(0, "ff");
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
    EXPECT_TRUE(m_arrShown.empty());

    // Two sets saved into a folder that is gone: both are told, one after the other.
    UseSets(2);
    Fill(0);
    Fill(1);
    m_options.SetFolder((m_folder.Path() / "gone").string().c_str());
    m_pDoc->SaveSpectroscopyImagingData(2, "bf");
    ASSERT_EQ(m_arrShown.size(), 2u);
    for (const CString& text : m_arrShown)
        EXPECT_EQ(text.Find("Could not save the file "), 0);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "gone"));
}
} // namespace

namespace
{
std::vector<CString> s_arrPostedBoxes;

BOOL KeepPostedBoxes(int iWindow, UINT message, WPARAM wParam, LPARAM)
{
    if (iWindow == DSP_WINDOW_ACQUISITION_FRAME && message == WM_SHOW_MESSAGE_BOX)
    {
        auto* pInfo = reinterpret_cast<CAfxMessageBoxInfo*>(wParam);
        s_arrPostedBoxes.push_back(pInfo->m_strText);
        delete pInfo;
    }
    return TRUE;
}

TEST_F(SpectroscopyImagingSaveTest, AWorkersQuestionIsPutOnTheGuiThreadAndItsFailuresArePosted)
{
    Fill(0);
    const std::filesystem::path path = Saved("MyFile_0007.bf.top.gsi");
    m_folder.WriteFile("MyFile_0007.bf.top.gsi", "old");
    bool bAskedOnGuiThread = false;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t&)
        {
            bAskedOnGuiThread = IsGuiThread() != FALSE;
            return IDNO;
        });
    CDADoc* pDoc = m_pDoc.get();
    EXPECT_EQ(RunOnWorkerWithEvents(
                  [pDoc]
                  {
                      pDoc->SaveSpectroscopyImagingData(2, "bf");
                      return DWORD{1};
                  }),
              1u);
    EXPECT_TRUE(bAskedOnGuiThread);
    SavedDataSet_t saved;
    EXPECT_TRUE(ReadSavedDataSet(path, &saved));

    // A worker shows no box: the frame is asked to.
    s_arrPostedBoxes.clear();
    SetDspWindowPoster(KeepPostedBoxes);
    SetMessageBoxTestHook({});
    m_options.SetFolder((m_folder.Path() / "gone").string().c_str());
    EXPECT_EQ(RunOnWorkerWithEvents(
                  [pDoc]
                  {
                      pDoc->SaveSpectroscopyImagingData(2, "bf");
                      return DWORD{1};
                  }),
              1u);
    SetDspWindowPoster(nullptr);
    ASSERT_EQ(s_arrPostedBoxes.size(), 1u);
    EXPECT_EQ(s_arrPostedBoxes[0].Find("Could not save the file "), 0);
}
} // namespace

namespace
{
TEST_F(SpectroscopyImagingSaveTest, YesOpensTheSavingOptionsAndThePathIsBuiltOnceMoreWithoutAsking)
{
    Fill(0);
    m_folder.WriteFile("MyFile_0007.bf.top.gsi", "old");
    m_iAnswer = IDYES;
    const struct
    {
        const char* pszNewName;
        const char* pszWritten;
    } cases[] = {{nullptr, "MyFile_0007.bf.top.gsi"}, {"Other", "Other_0007.bf.top.gsi"}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszWritten);
        m_arrShown.clear();
        // The face shows its saving options dialog, where the user may edit the name.
        CTestAcquisitionFace face(
            [&]
            {
                if (test.pszNewName)
                    m_options.SetName(test.pszNewName);
            });
        m_pDoc->SaveSpectroscopyImagingData(2, "bf");
        EXPECT_EQ(m_arrShown.size(), 1u);
        EXPECT_EQ(face.m_iSavingOptionsShown, 1);
        SavedDataSet_t saved;
        EXPECT_TRUE(ReadSavedDataSet(Saved(test.pszWritten), &saved));
    }
}
} // namespace

namespace
{
TEST_F(SpectroscopyImagingSaveTest, AFrameSavesTheDirectionPairsItsScanAndRampsRun)
{
    // Every combination holds data, so only the choice of the frame decides what is written.
    Settings()->SetForwardAndBackward(true);
    Fill(0);
    const struct
    {
        bool bActive;
        int iXScanMode;
        bool bBothRamps;
        std::set<std::string> written;
    } cases[] = {
        {true, 0, false, {"ff"}},
        {true, 0, true, {"ff", "fb"}},
        {true, 2, false, {"ff", "bf"}},
        {true, 2, true, {"ff", "fb", "bf", "bb"}},
        {true, 3, true, {"ff", "fb", "bf", "bb"}},
        {false, 2, true, {}},
    };
    int iNumber = 7;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << test.bActive << ", " << test.iXScanMode << ", " << test.bBothRamps);
        Settings()->m_bActive = test.bActive;
        m_scanOptions.m_iXScanMode = test.iXScanMode;
        Settings()->SetForwardAndBackward(test.bBothRamps);
        std::set<std::string> before;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            before.insert(entry.path().filename().string());
        // Nothing is shown in the channel viewers: only the data sets can be written.
        EXPECT_TRUE(m_pDoc->SaveAcquiredChannels(false, nullptr));
        std::set<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        {
            const std::string name = entry.path().filename().string();
            if (before.count(name))
                continue;
            // "MyFile_0007." then the pair, then ".top.gsi".
            const std::string prefix = "MyFile_" + std::to_string(10000 + iNumber).substr(1) + ".";
            EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
            EXPECT_EQ(name.substr(name.size() - 8), ".top.gsi") << name;
            written.insert(name.substr(prefix.size(), 2));
        }
        EXPECT_EQ(written, test.written);
        EXPECT_TRUE(m_arrShown.empty());
        // The number advances after the data sets, so the pairs of a frame share it.
        ++iNumber;
        EXPECT_EQ(m_options.GetNumber(), CString(std::to_string(10000 + iNumber).substr(1).c_str()));
    }
}
} // namespace
