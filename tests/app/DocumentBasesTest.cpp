#include <gtest/gtest.h>

#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/RuntimeClass.h"
#include "resources/Resource.h"
#include "shell/HeadTypeResources.h"
#include "view/STMDoc.h"

namespace
{
TEST(HeadTypeResources, TheMenuAndToolbarFollowTheExactMicroscopeType)
{
    EXPECT_EQ(GetAcquisitionResourceId("Tuning Fork", -1), 468u);
    EXPECT_EQ(GetAcquisitionResourceId("stm", -1), 158u);
    EXPECT_EQ(GetAcquisitionResourceId("STM", -1), 160u);
    EXPECT_EQ(GetAcquisitionResourceId("STM", -1, true), 703u);
    EXPECT_EQ(GetAcquisitionResourceId("SNOM", -1, true), 704u);
    EXPECT_EQ(GetAcquisitionResourceId("SNOM", 1), 684u);
    EXPECT_EQ(GetAcquisitionResourceId("SNOM", 2), 685u);
    EXPECT_EQ(GetAcquisitionResourceId("SNOM", 7), 158u);
    EXPECT_EQ(GetAcquisitionToolBarName("SNOM", 684), "Snom Toolbar General");
    EXPECT_EQ(GetAcquisitionToolBarName("SNOM", 685), "Snom Toolbar Processes");
    EXPECT_EQ(GetAcquisitionToolBarName("AFM-X", 684), "Afm Toolbar General");
}

TEST(RecentFileList, APathOpenedAgainMovesToTheFrontAndTheOldestFallsOff)
{
    CRecentFileList list("Software\\Test", "Recent File List", "File%d", 4);
    for (const char* path : {"/a", "/b", "/c", "/d", "/e"})
        list.Add(path);
    EXPECT_EQ(list.GetAt(0), "/e");
    EXPECT_EQ(list.GetAt(3), "/b");
    list.Add("/c");
    EXPECT_EQ(list.GetAt(0), "/c");
    EXPECT_EQ(list.GetAt(1), "/e");
    EXPECT_EQ(list.GetAt(2), "/d");
    EXPECT_EQ(list.GetAt(3), "/b");
    list.Remove(1);
    EXPECT_EQ(list.GetAt(1), "/d");
    EXPECT_EQ(list.GetAt(3), "");
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(RuntimeClass, ACreatableClassIsFoundByItsName)
{
    const CRuntimeClass* pClass = CRuntimeClass::FromName("CSTMDoc");
    ASSERT_EQ(pClass, RUNTIME_CLASS(CSTMDoc));
    CCmdTarget* pObject = pClass->CreateObject();
    EXPECT_NE(dynamic_cast<CSTMDoc*>(pObject), nullptr);
    delete pObject;
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

class STMDocTest : public ZoltAppTest
{
};

TEST_F(STMDocTest, LongTitlesAreCutAndThePathNeverChangesTheTitle)
{
    CSTMDoc doc;
    doc.SetTitle(CString('t', 300));
    EXPECT_EQ(doc.GetTitle(), CString('t', 256) + "...");
    doc.SetTitle(CString('u', 256));
    EXPECT_EQ(doc.GetTitle(), CString('u', 256));
    doc.SetPathName("/data/x.stp", FALSE);
    EXPECT_EQ(doc.GetTitle(), CString('u', 256));
    EXPECT_EQ(doc.GetPathName(), "/data/x.stp");
    doc.UpdateTitleFromGraph();
    EXPECT_EQ(doc.GetTitle(), "");
    doc.SetGraphNameFromPath("b.stp");
    EXPECT_EQ(doc.GetTitle(), "");
}

TEST_F(STMDocTest, ANewNameReplacesTheSourceNameAtTheStartOfTheTitle)
{
    struct Case_t
    {
        const char* pszTitle;
        const char* pszSource;
        const char* pszPath;
        const char* pszNewTitle;
    };
    const Case_t cases[] = {
        {"scan.stp :Flatten :Plane", "scan.stp", "C:\\data\\new.stp", "new.stp :Flatten :Plane"},
        {"Unnamed", "a.stp", "b.stp", "b.stpUnnamed"},
        {"Unnamed", "", "/data/c.stp", "c.stp"},
    };
    for (const Case_t& c : cases)
    {
        CSTMDoc doc;
        auto* pImage = new CImageSTM;
        pImage->SetTitle(c.pszTitle);
        pImage->SetSourceName(c.pszSource);
        doc.m_pGraph = pImage;
        doc.SetGraphNameFromPath(c.pszPath);
        EXPECT_EQ(pImage->GetTitle(), c.pszNewTitle) << c.pszPath;
        EXPECT_EQ(doc.GetTitle(), c.pszNewTitle) << c.pszPath;
    }
}

TEST_F(STMDocTest, TheTitleShowsThePlainTextOfTheGraphsFormattedTitle)
{
    CSTMDoc doc;
    auto* pImage = new CImageSTM;
    doc.m_pGraph = pImage;
    pImage->SetTitle("FFT (1.0{1/nm} x 2.0{1/nm}) Z^[2^] ^{0^} ^@a^# 10^^3 m^2");
    doc.UpdateTitleFromGraph();
    EXPECT_EQ(doc.GetTitle(), "FFT (1.0{1/nm} x 2.0{1/nm}) Z2 0 a 10^3 m2");
    // The graph keeps its codes.
    EXPECT_EQ(pImage->GetTitle(), "FFT (1.0{1/nm} x 2.0{1/nm}) Z^[2^] ^{0^} ^@a^# 10^^3 m^2");
}

TEST_F(STMDocTest, ChangesAreReportedOnlyWhileTheProgramsQuestionsAreOn)
{
    CSTMDoc doc;
    doc.SetModifiedFlag(TRUE);
    // Without settings there are no questions.
    EXPECT_FALSE(doc.IsModified());
}
} // namespace
