#include <gtest/gtest.h>

#include <vector>

#include "data/GraphicLayer.h"
#include "data/GraphicLayerProfiles.h"
#include "data/GraphicLayerScalebar.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace
{
// The layers dialog reached from the image window and from the dialogs that hold layers.
class LayersDialogTour : public TourTest
{
protected:
    ::testing::AssertionResult OpenRamp()
    {
        if (!tour_files::WriteRampImage(DataFolder() / "ramp.stp"))
            return ::testing::AssertionFailure() << "the ramp could not be written";
        return Start({(DataFolder() / "ramp.stp").string()});
    }
    // The entry of the list that names the layer.
    static CString EntryNaming(const std::vector<CString>& arrEntries, const char* pszName)
    {
        for (const CString& strEntry : arrEntries)
            if (strEntry.Find(pszName) != -1)
                return strEntry;
        return CString();
    }
};
} // namespace

// "Edit Layer" of a parameter text opens its editor from the list: the name typed there shows in
// the list at once; Cancel of the list gives the text its old name back, and after OK the list
// and the editor keep the new name and text.
TEST_F(LayersDialogTour, EditLayerOpensTheTextsEditorWhoseNewNameTheListKeepsOnlyOnOK)
{
    ASSERT_TRUE(OpenRamp());
    OnDialog("New Parameter Layer",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_PARAM_FIXED_TEXT, "Tip 4"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Add Parameter Layer..."));
    const auto rename = [](CString* pstrShown)
    {
        return [pstrShown](CTourControls& dialog)
        {
            *pstrShown = dialog.GetText(IDC_EDIT_PARAM_FIXED_TEXT);
            EXPECT_TRUE(dialog.Type(IDC_EDIT_PARAM_LAYER_NAME, "Tip"));
            EXPECT_TRUE(dialog.Type(IDC_EDIT_PARAM_FIXED_TEXT, "Tip 5"));
            EXPECT_TRUE(dialog.Press(IDOK));
        };
    };
    const auto editIn = [](const char* pszEntry, UINT nEnd, std::vector<CString>* parrEdited)
    {
        return [pszEntry, nEnd, parrEdited](CTourControls& dialog)
        {
            EXPECT_FALSE(dialog.GetControl(IDC_BUTTON_EDIT_LAYER)->IsWindowVisible());
            EXPECT_TRUE(dialog.Choose(IDC_COMBO_LAYER_ACTIVE, pszEntry));
            EXPECT_TRUE(dialog.Press(IDC_BUTTON_EDIT_LAYER));
            *parrEdited = dialog.GetItems(IDC_COMBO_LAYER_ACTIVE);
            EXPECT_TRUE(dialog.Press(nEnd));
        };
    };

    std::vector<CString> arrEdited;
    CString strShown;
    OnDialog("Layers", editIn("3: Parameter: My parameter", IDCANCEL, &arrEdited));
    OnDialog("Edit Parameter Layer", rename(&strShown));
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    EXPECT_EQ(strShown, "Tip 4");
    EXPECT_FALSE(EntryNaming(arrEdited, "3: Parameter: Tip").IsEmpty());
    EXPECT_TRUE(EntryNaming(arrEdited, "My parameter").IsEmpty());

    OnDialog("Layers", editIn("3: Parameter: My parameter", IDOK, &arrEdited));
    OnDialog("Edit Parameter Layer", rename(&strShown));
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    EXPECT_EQ(strShown, "Tip 4");

    std::vector<CString> arrKept;
    OnDialog("Layers", editIn("3: Parameter: Tip", IDCANCEL, &arrKept));
    OnDialog("Edit Parameter Layer",
             [&strShown](CTourControls& dialog)
             {
                 strShown = dialog.GetText(IDC_EDIT_PARAM_FIXED_TEXT);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    EXPECT_EQ(strShown, "Tip 5");
    EXPECT_EQ(arrKept, arrEdited);
}

// The profile of Y Average deleted in the list: Cancel leaves its curve window open, the window
// follows the restored profile and that profile is the current one again; OK closes the window,
// which first asks whether to keep its curve.
TEST_F(LayersDialogTour, AProfileDeletedInTheListClosesItsCurveWindowOnlyOnOK)
{
    ASSERT_TRUE(OpenRamp());
    CMDIChildWnd* pImageWindow = ActiveWindow();
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    const size_t windows = Windows().size();
    ASSERT_TRUE(Menu("Process/Filter/Y Average"));
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    ASSERT_NE(pView->GetCurrentProfile(), nullptr);
    CWnd* pCurveView = pView->GetCurrentProfile()->GetProfileWindow();
    ASSERT_NE(pCurveView, nullptr);
    const auto deleteProfile = [](UINT nEnd)
    {
        return [nEnd](CTourControls& dialog)
        {
            const CString strEntry = EntryNaming(dialog.GetItems(IDC_COMBO_LAYER_ACTIVE), ": Profiles");
            ASSERT_FALSE(strEntry.IsEmpty());
            EXPECT_TRUE(dialog.Choose(IDC_COMBO_LAYER_ACTIVE, strEntry));
            EXPECT_TRUE(dialog.Press(IDC_BUTTON_DELETE_LAYER));
            EXPECT_TRUE(EntryNaming(dialog.GetItems(IDC_COMBO_LAYER_ACTIVE), ": Profiles").IsEmpty());
            EXPECT_TRUE(dialog.Press(nEnd));
        };
    };

    ASSERT_TRUE(Activate(pImageWindow));
    OnDialog("Layers", deleteProfile(IDCANCEL));
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    EXPECT_EQ(Windows().size(), windows + 1) << WindowTitles();
    const CGraphicLayerProfiles* pRestored = pView->GetCurrentProfile();
    ASSERT_NE(pRestored, nullptr);
    EXPECT_EQ(pRestored->GetProfileWindow(), pCurveView);

    OnDialog("Layers", deleteProfile(IDOK));
    OnBox("Save changes to ", IDNO);
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    EXPECT_TRUE(WaitFor("the profile's window closed", [windows] { return Windows().size() == windows; }))
        << WindowTitles();
}

// The lattice dialog's "Layers..." lists the dialog's own layers: the lattice hidden there and
// cancelled shows again; with OK the scale bar shown there and the lattice hidden, the corrected
// image opens with its scale bar and with the lattice's layer hidden.
TEST_F(LayersDialogTour, TheLatticeDialogsLayersChosenThereReachTheCorrectedImageOnlyOnOK)
{
    ASSERT_TRUE(OpenRamp());
    const size_t windows = Windows().size();
    OnDialog(CString("Lattice - ") + PathText(DataFolder() / "ramp.stp") + " (100.0nm x 50.0nm) (nm)",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_LAYERS));
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_LAYERS));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_OK));
             });
    std::vector<CString> arrEntries;
    bool bScaleBarShown = true;
    OnDialog("Layers",
             [&](CTourControls& dialog)
             {
                 arrEntries = dialog.GetItems(IDC_COMBO_LAYER_ACTIVE);
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_LAYER_ACTIVE, "1: Scalebar"));
                 bScaleBarShown = dialog.IsChecked(IDC_LAYER_VISIBLE);
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_LAYER_ACTIVE, "3: Lattice"));
                 EXPECT_TRUE(dialog.Check(IDC_LAYER_VISIBLE, false));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    bool bLatticeShownAgain = false;
    OnDialog("Layers",
             [&bLatticeShownAgain](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_LAYER_ACTIVE, "3: Lattice"));
                 bLatticeShownAgain = dialog.IsChecked(IDC_LAYER_VISIBLE);
                 EXPECT_TRUE(dialog.Check(IDC_LAYER_VISIBLE, false));
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_LAYER_ACTIVE, "1: Scalebar"));
                 EXPECT_TRUE(dialog.Check(IDC_LAYER_VISIBLE, true));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Lattice..."));
    EXPECT_EQ(arrEntries,
              (std::vector<CString>{"0: Base Image", "1: Scalebar", "2: Contours", "3: Lattice"}));
    // The lattice dialog shows its preview without a scale bar.
    EXPECT_FALSE(bScaleBarShown);
    EXPECT_TRUE(bLatticeShownAgain);
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    auto* pView = dynamic_cast<CSTMView*>(ViewOf(Windows().back()));
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(pView->GetScaleBarLayer(), nullptr);
    EXPECT_TRUE(pView->GetScaleBarLayer()->IsActive());
    EXPECT_TRUE(pView->GetBaseImageLayer()->IsActive());
    const CGraphicLayer* pLattice = pView->FindLayer("Lattice");
    ASSERT_NE(pLattice, nullptr);
    EXPECT_FALSE(pLattice->IsActive());
}
