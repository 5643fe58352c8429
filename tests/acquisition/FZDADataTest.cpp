#include <gtest/gtest.h>

#include <memory>

#include "CurveSettingsFixture.h"
#include "acquisition/FZDAData.h"
#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"

namespace
{
class FZDADataTest : public CurveSettingsTest
{
};
} // namespace

TEST_F(FZDADataTest, ViewsComeFromTheKindsFileHeldToEightAndGoBackInFull)
{
    OpenPair(CURVE_KIND_FZ, "[FZ View settings]\n  FZ Number of Views: 12\n"
                            "  FZ Channel for view#1: Current\n  FZ Selected unit for view#1: V\n"
                            "  FZ Channel for view#2: Nothing\n  FZ Selected unit for view#2: furlong\n"
                            "  FZ Channel X for view#3: Amplitude\n  FZ Custom X Channel3: Yes\n"
                            "  FZ Custom X Channel#2: Yes\n");
    {
        CFZDAData data(CURVE_KIND_NAME_FZ);
        EXPECT_EQ(data.GetNumberOfViews(true), CFZDAData::MAX_VIEWS);
        EXPECT_EQ(data.GetInterfaceType(), CFZDAData::LEVEL_ADVANCED);
        EXPECT_EQ(data.GetChannel(0), Input("Current"));
        // An unknown name gives the first acquired channel; an unknown unit the channel's first.
        EXPECT_EQ(data.GetChannel(1), Input("Normal Force"));
        EXPECT_EQ(data.GetUnit(1), "V");
        EXPECT_EQ(data.GetChannelX(2), Input("Amplitude"));
        // The flag's key has no "#": the one with it is a stranger.
        EXPECT_TRUE(data.IsCustomXChannel(2));
        EXPECT_FALSE(data.IsCustomXChannel(1));
        EXPECT_EQ(data.GetChannel(8), nullptr);
        EXPECT_EQ(data.GetChannel(-1), nullptr);
        ASSERT_NE(data.m_pSettings, nullptr);
        EXPECT_TRUE(data.m_pSettings->IsFZ());
        EXPECT_EQ(data.GetCurrentSettings(), data.m_pSettings);
        data.SetNumberOfViews(-3);
        EXPECT_EQ(data.GetNumberOfViews(true), 0);
        data.SetNumberOfViews(2);
    }
    const auto entries = FileSection(CURVE_KIND_FZ, "FZ View settings");
    auto value = [&](const char* pszKey) { return ValueOf(entries, pszKey); };
    EXPECT_EQ(value("FZ Number of Views"), "2");
    EXPECT_EQ(value("FZ Channel for view#2"), "Normal Force");
    EXPECT_EQ(value("FZ Selected unit for view#2"), "V");
    EXPECT_EQ(value("FZ Custom X Channel3"), "Yes");
    // All eight views are written whatever the number of views.
    EXPECT_EQ(value("FZ Channel X for view#8"), "Normal Force");
    EXPECT_EQ(value("FZ conversion factor#8"), "1");
    const auto selection = FileSection(CURVE_KIND_FZ, "FZ Selection Dialog");
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].second, "No");
}

TEST_F(FZDADataTest, TheSimpleLevelShowsOneViewAndStoresOnlyViewZero)
{
    OpenPair(CURVE_KIND_FZ, "[FZ View settings]\n  FZ Number of Views: 4\n"
                            "[FZ Selection Dialog]\n  FZ Basic Level: Yes\n");
    CFZDAData data(CURVE_KIND_NAME_FZ);
    EXPECT_EQ(data.GetInterfaceType(), CFZDAData::LEVEL_SIMPLE);
    EXPECT_EQ(data.GetNumberOfViews(false), 1);
    EXPECT_EQ(data.GetNumberOfViews(true), 4);
    EXPECT_EQ(data.GetCurrentSettings(), data.m_pBasicSettings);
    data.SetNumberOfViews(1);
    EXPECT_EQ(data.GetNumberOfViews(true), 4);
    EXPECT_EQ(data.GetSelectedView(), 1);

    data.CreateCurves(4, 4096, 2);
    CCurve* pCurve = data.GetCurve(0);
    ASSERT_NE(pCurve, nullptr);
    EXPECT_TRUE(pCurve->IsCurveFZ());
    EXPECT_EQ(data.GetCurve(1), nullptr);
    data.SetViewY(0, 1, 4095, 1.0f, 0.1);
    EXPECT_EQ(pCurve->GetY(1, 4095), 0.10000000149011612);
    data.SetViewY(0, 1, 4096, 1.0f, 0.1);
    data.SetViewY(0, 2, 0, 1.0f, 0.1);
    data.SetCurveX(pCurve, 1, 0, 0, 5.0f);
    EXPECT_EQ(pCurve->GetX(0, 0), 0.0);
    data.SetCurveX(pCurve, 0, 0, 0, 5.0f);
    EXPECT_EQ(pCurve->GetX(0, 0), 5.0);
}

TEST_F(FZDADataTest, CreateCurvesKeepsTheCurvesOfTheSameLayoutWhileTheyAreThereAndNeverOutgrowsTheViews)
{
    OpenPair(CURVE_KIND_FZ, "");
    CFZDAData data(CURVE_KIND_NAME_FZ);
    EXPECT_EQ(data.GetNumberOfViews(true), 0);
    data.SetNumberOfViews(4);
    data.CreateCurves(4, 256, 2);
    CCurve* pFirst = data.GetCurve(3);
    ASSERT_NE(pFirst, nullptr);
    data.CreateCurves(4, 256, 2);
    EXPECT_NE(data.GetCurve(3), nullptr);
    EXPECT_EQ(data.GetCurve(3)->GetNumberOfPoints(-1), 256);
    EXPECT_EQ(data.GetCurve(3)->GetYAxisText(false).GetPlainText(), "Normal Force [#y]");

    data.SetNumberOfViews(2);
    EXPECT_EQ(data.GetCurve(0), nullptr);
    // 4 was the count before the change and 256 the last points, but the change freed the
    // curves: they are built again, and then kept while asked for in the same shape; other lines
    // make them again.
    data.CreateCurves(4, 256, 2);
    CCurve* pBuilt = data.GetCurve(0);
    ASSERT_NE(pBuilt, nullptr);
    data.CreateCurves(4, 256, 2);
    EXPECT_EQ(data.GetCurve(0), pBuilt);
    data.CreateCurves(4, 256, 1);
    EXPECT_EQ(data.GetNumberOfLines(), 1);
    ASSERT_NE(data.GetCurve(0), nullptr);
    EXPECT_EQ(data.GetCurve(0)->GetNumberOfLines(), 1);
    // More views than the data hold build only those there is room for.
    data.CreateCurves(6, 32, 1);
    EXPECT_NE(data.GetCurve(1), nullptr);
    EXPECT_EQ(data.GetCurve(2), nullptr);
    EXPECT_EQ(data.GetNumberOfLines(), 1);

    data.CreateIVCurve(50);
    ASSERT_NE(data.GetIVCurve(), nullptr);
    EXPECT_EQ(data.GetIVCurve()->GetNumberOfLines(), 2);
    EXPECT_EQ(data.GetIVCurve()->GetYUnit(), "nA");
}

TEST_F(FZDADataTest, TheGenericLevelTextReplacesTheOlderFlagAndIsComparedExactly)
{
    OpenPair(CURVE_KIND_GC, "[GC Selection Dialog]\n  GC Basic Level: Yes\n");
    {
        CFZDAData data(CURVE_KIND_NAME_GC);
        EXPECT_EQ(data.GetInterfaceType(), CFZDAData::LEVEL_SIMPLE);
        data.SetInterfaceType(CFZDAData::LEVEL_PFM);
    }
    auto selection = FileSection(CURVE_KIND_GC, "GC Selection Dialog");
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].first, "Interface type");
    EXPECT_EQ(selection[0].second, "Voltage Spectroscopy PFM");

    OpenPair(CURVE_KIND_GC, "[GC Selection Dialog]\n  Interface type: Voltage spectroscopy PFM\n");
    CFZDAData data(CURVE_KIND_NAME_GC);
    EXPECT_EQ(data.GetInterfaceType(), CFZDAData::LEVEL_ADVANCED);

    // A kind of no name reads nothing and has no settings.
    CFZDAData none("Other Acquisition");
    EXPECT_EQ(none.GetNumberOfViews(true), 0);
    EXPECT_EQ(none.m_pSettings, nullptr);
    EXPECT_EQ(none.GetCurrentSettings(), nullptr);
}

TEST_F(FZDADataTest, DefaultViewsAreFourForceViewsOrOneAndChannelsNoLongerAcquiredGiveWay)
{
    OpenPair(CURVE_KIND_FZ, "");
    CFZDAData data(CURVE_KIND_NAME_FZ);
    data.SetCustomXChannel(1, true);
    data.SetDefaultViews();
    EXPECT_EQ(data.GetNumberOfViews(true), 4);
    EXPECT_EQ(data.GetChannel(0), Input("Normal Force"));
    EXPECT_EQ(data.GetChannel(1), Input("Current"));
    EXPECT_EQ(data.GetChannel(2), Input("Amplitude"));
    EXPECT_FALSE(data.IsCustomXChannel(1));
    EXPECT_EQ(data.GetUnit(2), "V");

    OpenPair(CURVE_KIND_IZ, "");
    CFZDAData iz(CURVE_KIND_NAME_IZ);
    iz.SetDefaultViews();
    EXPECT_EQ(iz.GetNumberOfViews(true), 1);
    EXPECT_EQ(iz.GetChannel(0), Input("Normal Force"));

    auto* pAcquired = static_cast<CChannelInput*>(Input("Normal Force"));
    auto* pGone = static_cast<CChannelInput*>(Input("Current"));
    pAcquired->SetEnabled(true);
    pGone->SetEnabled(false);
    data.SetChannel(0, pGone);
    data.SetChannelX(0, pAcquired);
    data.ValidateChannels();
    EXPECT_EQ(data.GetChannel(0), pAcquired);
    EXPECT_EQ(data.GetChannelX(0), pAcquired);
}
