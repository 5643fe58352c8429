#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

// The image window's tools as a microscopist meets them: profiles drawn with the mouse and the
// image in front.
class ImageToolsTour : public TourTest
{
protected:
    // 128 x 64 points over 100 nm x 50 nm rising along the columns and the rows, to a height of
    // `top` nanometres.
    static bool WriteRamp(const std::filesystem::path& path, double top)
    {
        CImageSTM image;
        image.SetSize(64, 128);
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 128; ++c)
                image.m_mxData[r][c] = top * (c + r) / (127.0 + 63.0);
        image.UpdateLimits();
        image.SetXAmplitude(CMeasure(100.0, "nm"));
        image.SetYAmplitude(CMeasure(50.0, "nm"));
        image.SetZAmplitude(CMeasure(top, "nm"));
        return image.SaveToFile(path.string().c_str()) != FALSE;
    }
    // Eight periods of a sine along the columns of side x side points over 100 nm.
    static bool WriteSine(const std::filesystem::path& path, int side)
    {
        CImageSTM image;
        image.SetSize(side, side);
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                image.m_mxData[r][c] = std::sin(2 * 3.14159265358979 * 8 * c / side);
        image.UpdateLimits();
        image.SetXAmplitude(CMeasure(100.0, "nm"));
        image.SetYAmplitude(CMeasure(100.0, "nm"));
        image.SetZAmplitude(CMeasure(2.0, "nm"));
        return image.SaveToFile(path.string().c_str()) != FALSE;
    }
    static CSTMView* FrontImage() { return dynamic_cast<CSTMView*>(ActiveView()); }
    static CGraphicLayerProfiles* FirstProfile(const CSTMView* pView)
    {
        for (int i = 0; pView && i < pView->GetLayerCount(); ++i)
            if (auto* pLayer = dynamic_cast<CGraphicLayerProfiles*>(pView->GetLayer(i)))
                return pLayer;
        return nullptr;
    }
    static std::vector<CPoint> PointsOf(const CGraphicLayerProfiles* pLayer)
    {
        std::vector<CPoint> arrPoints;
        for (int i = 0; pLayer && i < pLayer->GetPoints().GetSize(); ++i)
            arrPoints.push_back(pLayer->GetPoints()[i]);
        return arrPoints;
    }
    // The mouse, as the hand moves it with the left button held or not.
    static void MouseAt(CWnd* pWnd, UINT nMessage, const CPoint& point, UINT nFlags = 0)
    {
        pWnd->SendMessage(nMessage, nFlags, MAKELPARAM(point.x, point.y));
    }
    // The mouse moved onto the point and clicked there.
    ::testing::AssertionResult ClickOn(const std::string& strAction, CWnd* pView, const CPoint& point)
    {
        return Do(strAction,
                  [pView, point]
                  {
                      tour_input::MoveMouse(pView, &point);
                      tour_input::Click(pView, &point);
                      return ::testing::AssertionSuccess();
                  });
    }
    // A line of two clicks, the second after the mouse moved there, ended with the right button
    // at the second point: how a profile or the line of a multiple profile is drawn.
    ::testing::AssertionResult DrawLine(const std::string& strAction, CWnd* pView, const CPoint& first,
                                        const CPoint& second)
    {
        return Do(strAction,
                  [pView, first, second]
                  {
                      tour_input::Click(pView, &first);
                      MouseAt(pView, WM_MOUSEMOVE, second);
                      tour_input::Click(pView, &second);
                      MouseAt(pView, WM_RBUTTONDOWN, second, MK_RBUTTON);
                      return ::testing::AssertionSuccess();
                  });
    }
};
