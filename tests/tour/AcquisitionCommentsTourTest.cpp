#include <gtest/gtest.h>

#include "acquisition/Comments.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "app/ZoltApp.h"
#include "console/DialogCommentsAcquisition.h"
#include "console/MainDAFrame.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The acquisition's comments bar on the simulated board and unit, as the microscopist writes the
// comment of the next image.
class AcquisitionCommentsTour : public TourTest
{
protected:
    CMainDAFrame* DAFrame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    CZoltDialogBar* CommentsBar() const
    {
        return DAFrame() ? DAFrame()->GetViewBar(ID_ACQUISITION_COMMENTS) : nullptr;
    }
};
} // namespace

TEST_F(AcquisitionCommentsTour, TheCommentTypedInTheBarGoesToTheNextImageAndTheKeepChoiceStays)
{
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    EXPECT_FALSE(Menu("View/Comments"));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_TRUE(Menu("View/Comments"));
    ASSERT_NE(CommentsBar(), nullptr);
    ASSERT_TRUE(CommentsBar()->IsWindowVisible());

    CTourControls bar(CommentsBar(), "Comments");
    // Typed into the editor, which keeps the focus.
    CWnd* pEditor = bar.GetControl(IDC_RICHEDIT_COMMENTS);
    ASSERT_NE(pEditor, nullptr);
    tour_input::Click(pEditor);
    tour_input::TypeKeys(pEditor, "Cleaved HOPG");
    CComments* pComments = GetDADoc() ? GetDADoc()->GetComments() : nullptr;
    ASSERT_NE(pComments, nullptr);
    EXPECT_EQ(pComments->GetText(), "Cleaved HOPG");
    // The image's header takes it; the bar empties for the next one.
    EXPECT_EQ(pComments->Consume(), "Cleaved HOPG");
    EXPECT_TRUE(PumpMessagesUntil([&] { return bar.GetText(IDC_RICHEDIT_COMMENTS).IsEmpty(); }, 10000));

    ASSERT_TRUE(bar.Check(IDC_CHECK_KEEP_COMMENTS, true));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_TRUE(Menu("View/Comments"));
    CTourControls again(CommentsBar(), "Comments");
    EXPECT_TRUE(again.IsChecked(IDC_CHECK_KEEP_COMMENTS));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
