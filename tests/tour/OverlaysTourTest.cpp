#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/GraphicLayer.h"
#include "data/GraphicLayerLattice.h"
#include "data/GraphicLayerParam.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// The overlays of an image window as a user draws them, saves them with the image and finds them
// again when the file opens.
class OverlaysTour : public TourTest
{
protected:
    static std::vector<CGraphicLayerProfiles*> Profiles(const CSTMView* pView)
    {
        std::vector<CGraphicLayerProfiles*> profiles;
        for (int i = 0; i < pView->GetLayerCount(); ++i)
            if (auto* pLayer = dynamic_cast<CGraphicLayerProfiles*>(pView->GetLayer(i)))
                profiles.push_back(pLayer);
        return profiles;
    }
};

// A flat 64 x 64 image whose header holds, as the program saves it, a parameter layer that shows
// the bias in red over the middle of the image.
bool WriteImageWithBiasText(const fs::path& path)
{
    CImageSTM image;
    image.SetSize(64, 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
            image.m_mxData[r][c] = (r + c) / 128.0;
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(64.0, "nm"));
    image.SetYAmplitude(CMeasure(64.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    CImageHeader* pHeader = image.GetHeader();
    pHeader->SetString("Control", "Bias", "0.25 V");
    CGraphicLayerParam bias;
    bias.SetSource(CGraphicLayerParam::SOURCE_HEADER);
    bias.SetSection("Control");
    bias.SetKey("Bias");
    bias.SetValueType(CGraphicLayerParam::TYPE_MAGNITUDE);
    bias.SetUnit("mV");
    bias.SetTextColor(RGB(255, 0, 0));
    bias.SetFontProportion(0.2);
    bias.WriteToHeader(pHeader, 3);
    pHeader->SetInt(CGraphicLayer::SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS, 4);
    return image.SaveToFile(path.string().c_str()) != FALSE;
}

// The same flat image saved by an older version with a 7x7 lattice over its middle, in the
// single-layer form of its header.
bool WriteImageWithOldLattice(const fs::path& path)
{
    CImageSTM image;
    image.SetSize(64, 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
            image.m_mxData[r][c] = (r + c) / 128.0;
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(64.0, "nm"));
    image.SetYAmplitude(CMeasure(64.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    CGraphicLayerLattice lattice(LAYER_NAME_LATTICE);
    lattice.GetRedLattice().m_iType = CGraphicLayerLattice::TYPE_7X7_SIMPLE;
    lattice.GetRedLattice().m_iElements = 2;
    lattice.m_lfRelativeX = 0.5;
    lattice.m_lfRelativeY = 0.5;
    lattice.m_lfRelativeMinimumDiagonal = 0.2;
    lattice.m_lfRelativeMaximumDiagonal = 0.2 * 1.7320508;
    image.GetHeader()->SetString(CGraphicLayer::OLD_SECTION, CGraphicLayer::OLD_KEY_LATTICE,
                                 lattice.GetDescription());
    return image.SaveToFile(path.string().c_str()) != FALSE;
}

bool HasColour(const TourPicture_t& picture, COLORREF color)
{
    for (COLORREF pixel : picture.arrPixels)
        if (pixel == color)
            return true;
    return false;
}

// The smallest rectangle holding every pixel of the colour, its right and bottom inside.
RECT BoxOf(const TourPicture_t& picture, COLORREF color)
{
    RECT box{picture.cx, picture.cy, -1, -1};
    for (int y = 0; y < picture.cy; ++y)
        for (int x = 0; x < picture.cx; ++x)
            if (picture.At(x, y) == color)
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
                       std::max<LONG>(box.bottom, y)};
    return box;
}
} // namespace

TEST_F(OverlaysTour, AProfileDrawnOnAnImageIsSavedWithItAndComesBackWithItsCurveWindow)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(WaitForPicture(pView, "the image",
                               [](const TourPicture_t& shown) { return shown.CountColours() > 8; }));

    ASSERT_TRUE(Menu("Process/Profile"));
    const CPoint start = ImagePoint(pView, 10, 20);
    const CPoint end = ImagePoint(pView, 100, 40);
    ASSERT_TRUE(Do("drawing a profile with two clicks and ending it with the right button",
                   [pView, start, end]
                   {
                       tour_input::Click(pView, &start);
                       pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(end.x, end.y));
                       tour_input::Click(pView, &end);
                       pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(end.x, end.y));
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_EQ(Profiles(pView).size(), 1u);
    const CArray<CPoint>& drawn = Profiles(pView)[0]->GetPoints();
    ASSERT_EQ(drawn.GetSize(), 2);
    const CPoint first = drawn[0];
    const CPoint last = drawn[1];
    ASSERT_NE(Profiles(pView)[0]->GetProfileWindow(), nullptr) << "the profile has no curve window";
    const COLORREF active = Profiles(pView)[0]->GetActiveColor();
    ASSERT_TRUE(Activate("ramp.stp"));
    EXPECT_TRUE(WaitForPicture(pView, "the profile over the image",
                               [active](const TourPicture_t& shown) { return HasColour(shown, active); }));

    OnFileDialog(PathText(DataFolder() / "profiled.stp"));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(DataFolder() / "profiled.stp")) << "Save As wrote no file";
    CMDIChildWnd* pSaved = WindowTitled("profiled.stp");
    ASSERT_NE(pSaved, nullptr) << WindowTitles();
    // The profile's curve window goes with the image and asks for its own curve.
    OnBox("Save changes to", IDNO);
    ASSERT_TRUE(CloseWindow(pSaved));

    ASSERT_TRUE(Menu(std::vector<std::string>{"File", "1 " + (DataFolder() / "profiled.stp").string()}));
    CMDIChildWnd* pReopened = WindowTitled("profiled.stp");
    ASSERT_NE(pReopened, nullptr) << WindowTitles();
    auto* pReopenedView = dynamic_cast<CSTMView*>(ViewOf(pReopened));
    ASSERT_NE(pReopenedView, nullptr);
    ASSERT_TRUE(Activate("profiled.stp"));
    // Its first drawing gives the read profile its curve window back.
    ASSERT_TRUE(WaitFor("the read profile's curve window",
                        [pReopenedView]
                        {
                            pReopenedView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                            const auto profiles = Profiles(pReopenedView);
                            return profiles.size() == 1 && profiles[0]->GetProfileWindow() != nullptr;
                        }));
    const CGraphicLayerProfiles* pRead = Profiles(pReopenedView)[0];
    ASSERT_EQ(pRead->GetPoints().GetSize(), 2);
    EXPECT_EQ(pRead->GetPoints()[0], first);
    EXPECT_EQ(pRead->GetPoints()[1], last);
    ASSERT_TRUE(Activate("profiled.stp"));
    EXPECT_TRUE(WaitForPicture(pReopenedView, "the read profile over the image",
                               [pRead](const TourPicture_t& shown) {
                                   return HasColour(shown, pRead->GetDefaultColor()) ||
                                          HasColour(shown, pRead->GetActiveColor());
                               }));
}

TEST_F(OverlaysTour, AnImageSavedWithAParameterTextShowsTheValueOverItAndKeepsTheLayerWhenSavedAgain)
{
    ASSERT_TRUE(WriteImageWithBiasText(DataFolder() / "bias.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "bias.stp").string()}));
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    CGraphicLayerParam* pLayer = nullptr;
    for (int i = 0; i < pView->GetLayerCount() && !pLayer; ++i)
        pLayer = dynamic_cast<CGraphicLayerParam*>(pView->GetLayer(i));
    ASSERT_NE(pLayer, nullptr) << "the parameter layer was not read with the image";
    EXPECT_EQ(pLayer->BuildText(), "250 mV");
    EXPECT_TRUE(WaitForPicture(pView, "the bias written in red over the image",
                               [](const TourPicture_t& shown) { return HasColour(shown, RGB(255, 0, 0)); }));

    OnFileDialog(PathText(DataFolder() / "again.stp"));
    ASSERT_TRUE(Menu("File/Save As..."));
    std::ifstream file(DataFolder() / "again.stp", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const bool bFound = bytes.find("hlabel: Bias; ") != std::string::npos;
    EXPECT_TRUE(bFound) << "the saved file lost the parameter layer";
}

TEST_F(OverlaysTour, ALatticeSavedInTheOlderFormIsDrawnOverItsImageAndSavedInTheListForm)
{
    ASSERT_TRUE(WriteImageWithOldLattice(DataFolder() / "lattice.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "lattice.stp").string()}));
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    // The net of the cells is drawn in the lattice's third colour.
    EXPECT_TRUE(WaitForPicture(pView, "the lattice over the image",
                               [](const TourPicture_t& shown)
                               { return HasColour(shown, RGB(252, 40, 40)); }));
    OnFileDialog(PathText(DataFolder() / "relattice.stp"));
    ASSERT_TRUE(Menu("File/Save As..."));
    std::ifstream file(DataFolder() / "relattice.stp", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("Name: Lattice; Active: Yes; Black Net: No; "), std::string::npos)
        << "the lattice is not in the saved layers";
    EXPECT_EQ(bytes.find("Lattice Layer"), std::string::npos) << "the older form stayed beside the new one";
}

TEST_F(OverlaysTour, TheFloodingDialogDrawsThePerimetersOfThePitsWhenAsked)
{
    // A flat image with one pit away from the middle, as a native file: the image is shown turned
    // by half a turn, and the perimeters must turn with it.
    CImageSTM image;
    image.SetSize(64, 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
            image.m_mxData[r][c] = r >= 8 && r < 24 && c >= 36 && c < 56 ? 0.0 : 1.0;
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(64.0, "nm"));
    image.SetYAmplitude(CMeasure(64.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    ASSERT_TRUE(image.SaveToFile(PathText(DataFolder() / "pit.stp")));
    ASSERT_TRUE(Start({(DataFolder() / "pit.stp").string()}));
    TourPicture_t without;
    TourPicture_t with;
    OnDialog("Flooding",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(ID_FLOODING_APPLY));
                 CWnd* pPreview = dialog.GetControl(IDC_BUTTON_FLOODING_CUT_STM);
                 without = Shown(pPreview);
                 EXPECT_TRUE(dialog.Check(IDC_FLOODING_CHECK_VIEW_PERIMETERS, true));
                 with = Shown(pPreview);
                 EXPECT_TRUE(dialog.Press(IDC_FLOODING_BUTTON_EXIT));
             });
    ASSERT_TRUE(ToolBarButton(ID_PROCESS_FLOODING));
    const COLORREF perimeter = RGB(40, 252, 80);
    EXPECT_FALSE(HasColour(without, perimeter)) << "the perimeters showed before they were asked for";
    ASSERT_TRUE(HasColour(with, perimeter))
        << "the perimeters of the pit are not drawn over the flooded picture";
    // The pit is the black of the flooded picture; its perimeter runs along its edge.
    const RECT pit = BoxOf(without, RGB(0, 0, 0));
    const RECT line = BoxOf(with, perimeter);
    ASSERT_GT(pit.right - pit.left, 20);
    EXPECT_LT(pit.right, without.cx / 2) << "the pit is not shown on the left, where the turned image has it";
    EXPECT_GT(pit.top, without.cy / 2) << "the pit is not shown low, where the turned image has it";
    EXPECT_NEAR(line.left, pit.left, 2);
    EXPECT_NEAR(line.right, pit.right, 2);
    EXPECT_NEAR(line.top, pit.top, 2);
    EXPECT_NEAR(line.bottom, pit.bottom, 2);
}
