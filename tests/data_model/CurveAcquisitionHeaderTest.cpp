#include <gtest/gtest.h>

#include <memory>

#include "data/Curve.h"
#include "data/CurveAcquisitionHeader.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "foundation/ImageHeader.h"

namespace
{
CurveAcquisitionHeader_t SeriesArgs()
{
    CurveAcquisitionHeader_t args;
    args.bFirstForward = false;
    args.iNumberOfCurves = 5;
    args.iCurveIndex = 3;
    args.iSamplesPerPoint = 4;
    args.lfForwardTime = 12.0;
    args.lfBackwardTime = 12.0;
    args.bFeedbackBetweenCurves = true;
    args.iRecoverTime = 20;
    args.bLimitOn = true;
    args.lfLimitValue = 2.5;
    args.strLimitUnit = "nN";
    args.strLimitChannel = "Normal Force";
    args.bDoIV = true;
    args.lfBias = 150.0;
    args.setPoint = CMeasure(0.3, "V");
    args.strZScannerMode = "Main scanner";
    args.strComments = "tip A";
    args.iUnitIndex = 0;
    args.arrUnits = {{"V", 1.0, 0.0}};
    return args;
}
} // namespace

TEST(CurveAcquisitionHeaderTest, DistanceCurvesRecordTheirRampAndEveryCurveItsSeries)
{
    CCurveFZ curve("nm", "V", 0);
    curve.WriteAcquisitionHeader(SeriesArgs());
    CImageHeader& h = *curve.GetHeader();
    EXPECT_FALSE(h.GetBool("Miscellaneous", "First Forward"));
    EXPECT_EQ(h.GetString("Control", "Feedback Between Curves"), "On");
    EXPECT_EQ(h.GetMeasure("Control", "Recover time").GetValue(""), 20.0);
    EXPECT_EQ(h.GetMeasure("Control", "Recover time").GetUnit(), "ms");
    EXPECT_EQ(h.GetMeasure("Limit Settings", "Limit Value").GetUnit(), "nN");
    EXPECT_EQ(h.GetString("Limit Settings", "Limit Channel"), "Normal Force");
    EXPECT_TRUE(h.GetBool("Control", "Do IV"));
    EXPECT_EQ(h.GetNumber("Control", "Number of Curves in this serie"), 5.0);
    EXPECT_EQ(h.GetString("Control", "Index of this Curve"), "3");
    EXPECT_EQ(h.GetNumber("Control", "Samples/point"), 4.0);
    EXPECT_EQ(h.GetMeasure("Control", "Forward plot total time").GetValue(""), 12.0);
    EXPECT_EQ(h.GetNumber("Control", "Bias"), 150.0);
    EXPECT_EQ(h.GetMeasure("Control", "Set Point").GetUnit(), "V");
    EXPECT_FALSE(h.GetBool("General Info", "Channel is inverted"));
    EXPECT_EQ(h.GetString("Miscellaneous", "Z Scanner mode"), "Main scanner");
    EXPECT_EQ(curve.GetComments(), "tip A");
    // A channel of one unit has the 00 entries only.
    EXPECT_GE(h.FindKey("General Info", "Conversion Factor 00"), 0);
    EXPECT_LT(h.FindKey("General Info", "Conversion Factor 01"), 0);

    // A current-voltage curve gets none of the ramp keys.
    CCurveIV iv("V", "nA", 0);
    iv.WriteAcquisitionHeader(SeriesArgs());
    for (const char* pszKey : {"Feedback Between Curves", "Recover time", "Do IV"})
        EXPECT_LT(iv.GetHeader()->FindKey("Control", pszKey), 0) << pszKey;
    EXPECT_LT(iv.GetHeader()->FindKey("Limit Settings", "Limit Value"), 0);
    EXPECT_EQ(iv.GetHeader()->GetNumber("Control", "Number of Curves in this serie"), 5.0);
}

TEST(CurveAcquisitionHeaderTest, AveragesFeedbackOffAndAMissingPointLeaveTheirOwnTrace)
{
    CCurve curve("V", "V", 0);
    CurveAcquisitionHeader_t args = SeriesArgs();
    args.bHasAcquisitionPoint = true;
    args.acquisitionPoint = CRealPointWithUnits(CMeasure(10.0, "nm"), CMeasure(-5.0, "nm"));
    args.lfInitialZ = 42.0;
    args.lfInitialBias = -300.0;
    curve.WriteAcquisitionHeader(args);
    CImageHeader& h = *curve.GetHeader();
    EXPECT_EQ(h.GetNumber("Control", "Z initial value (nm)"), 42.0);
    EXPECT_EQ(h.GetNumber("Control", "Bias initial value (mV)"), -300.0);
    EXPECT_GE(h.FindKey("Control", "Acquisition point"), 0);

    // The series average, feedback off, no limit and no point: the earlier limit keys stay, the
    // recover time stays as written before, the point keys go.
    args.iCurveIndex = 0;
    args.bFeedbackBetweenCurves = false;
    args.iRecoverTime = 99;
    args.bLimitOn = false;
    args.lfLimitValue = 7.0;
    args.bHasAcquisitionPoint = false;
    curve.WriteAcquisitionHeader(args);
    EXPECT_EQ(h.GetString("Control", "Index of this Curve"), "Average");
    EXPECT_EQ(h.GetString("Control", "Feedback Between Curves"), "Off");
    EXPECT_EQ(h.GetMeasure("Control", "Recover time").GetValue(""), 20.0);
    EXPECT_EQ(h.GetMeasure("Limit Settings", "Limit Value").GetValue(""), 2.5);
    for (const char* pszKey : {"Acquisition point", "Z initial value (nm)", "Bias initial value (mV)"})
        EXPECT_LT(h.FindKey("Control", pszKey), 0) << pszKey;
}

TEST(CurveAcquisitionHeaderTest, TheCurrentUnitComesFirstAndTheOthersInTheChannelsOrder)
{
    CCurveFZ curve("nm", "nN", 0);
    CurveAcquisitionHeader_t args = SeriesArgs();
    args.arrUnits = {{"V", 1.0, 0.0}, {"nN", 20.0, 1.5}, {"nm", 3.0, -2.0}};
    args.iUnitIndex = 1;
    args.bChannelInverted = true;
    curve.WriteAcquisitionHeader(args);
    CImageHeader& h = *curve.GetHeader();
    const struct
    {
        const char* pszNumber;
        const char* pszUnit;
        double lfFactor;
        double lfOffset;
    } expected[] = {{"00", "nN", 20.0, 1.5}, {"01", "V", 1.0, 0.0}, {"02", "nm", 3.0, -2.0}};
    for (const auto& e : expected)
    {
        const CMeasure factor = h.GetMeasure("General Info", CString("Conversion Factor ") + e.pszNumber);
        const CMeasure offset = h.GetMeasure("General Info", CString("Conversion Offset ") + e.pszNumber);
        EXPECT_EQ(factor.GetValue(""), e.lfFactor) << e.pszNumber;
        EXPECT_EQ(factor.GetUnit(), e.pszUnit) << e.pszNumber;
        EXPECT_EQ(offset.GetValue(""), e.lfOffset) << e.pszNumber;
        EXPECT_EQ(offset.GetUnit(), e.pszUnit) << e.pszNumber;
    }
    EXPECT_TRUE(h.GetBool("General Info", "Channel is inverted"));
}

TEST(CurveAcquisitionHeaderTest, AUnitIndexTheChannelDoesNotHaveCountsAsItsFirstUnit)
{
    for (const int iUnitIndex : {5, -1})
    {
        CCurveFZ curve("nm", "nN", 0);
        CurveAcquisitionHeader_t args = SeriesArgs();
        args.arrUnits = {{"V", 1.0, 0.0}, {"nN", 20.0, 1.5}};
        args.iUnitIndex = iUnitIndex;
        curve.WriteAcquisitionHeader(args);
        CImageHeader& h = *curve.GetHeader();
        EXPECT_EQ(h.GetMeasure("General Info", "Conversion Factor 00").GetUnit(), "V") << iUnitIndex;
        EXPECT_EQ(h.GetMeasure("General Info", "Conversion Factor 01").GetValue(""), 20.0) << iUnitIndex;
        EXPECT_EQ(h.GetMeasure("General Info", "Conversion Offset 01").GetUnit(), "nN") << iUnitIndex;
        EXPECT_LT(h.FindKey("General Info", "Conversion Factor 02"), 0) << iUnitIndex;
    }
}
