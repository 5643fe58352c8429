#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/DocumentHelpers.h"
#include "app/GraphDocumentsTest.h"
#include "data/Curve.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "view/CurveView.h"
#include "view/STMDoc.h"

// The view drawn now, as its paint message draws it.
inline void DrawCurveView(CCurveView* pView)
{
    pView->Invalidate(FALSE);
    pView->UpdateWindow();
    PumpPendingMessages();
}

// The view's frame sized so that the view is w x h, then the view drawn.
inline void SizeCurveView(CCurveView* pView, int w, int h)
{
    CFrameWnd* pFrame = pView->GetParentFrame();
    CRect frame;
    CRect client;
    pFrame->GetWindowRect(&frame);
    pView->GetClientRect(&client);
    pFrame->SetWindowPos(nullptr, 0, 0, frame.Width() - client.Width() + w,
                         frame.Height() - client.Height() + h, SWP_NOMOVE | SWP_NOZORDER);
    DrawCurveView(pView);
}

// A started program whose curves open in windows of their own; the commands go to the window's
// frame as a menu sends them.
class CurveWindowTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        GraphDocumentsTest::TearDown();
    }

    // The curve, nLines lines of y = f(x) + line at x = 0 .. 10, in a window of its own, drawn.
    template <class Curve = CCurve>
    CCurveView* Open(const std::function<double(double)>& f, int points = 11, const char* xUnit = "V",
                     const char* yUnit = "nA", int nLines = 1)
    {
        auto* pCurve = new Curve(xUnit, yUnit, 0);
        Fill(pCurve, f, points, nLines);
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pCurve, false);
        EXPECT_NE(pDoc, nullptr);
        auto* pView = pDoc ? dynamic_cast<CCurveView*>(pDoc->GetFirstView()) : nullptr;
        if (pView)
            Draw(pView);
        return pView;
    }
    static void Fill(CCurve* pCurve, const std::function<double(double)>& f, int points, int nLines = 1)
    {
        pCurve->SetSize(nLines, points, true);
        for (int i = 0; i < nLines; ++i)
            for (int j = 0; j < points; ++j)
            {
                const double x = points > 1 ? 10.0 * j / (points - 1) : 0.0;
                pCurve->SetPoint(i, j, x, f(x) + i);
            }
        pCurve->UpdateLimits(false);
    }
    static void Draw(CCurveView* pView) { DrawCurveView(pView); }
    // The command as its menu item sends it to the window.
    static void Command(CCurveView* pView, UINT nID)
    {
        pView->GetParentFrame()->SendMessage(WM_COMMAND, nID, 0);
        PumpPendingMessages();
    }
    // The open documents that hold curves, in the program's order.
    static std::vector<CSTMDoc*> CurveDocuments()
    {
        std::vector<CSTMDoc*> arrDocuments;
        std::unique_ptr<CArray<CDocument*>> pDocuments(GetAllDocuments());
        for (int i = 0; pDocuments && i < pDocuments->GetSize(); ++i)
            if (auto* pDoc = dynamic_cast<CSTMDoc*>(pDocuments->GetAt(i)))
                if (dynamic_cast<CCurve*>(pDoc->GetGraph()))
                    arrDocuments.push_back(pDoc);
        return arrDocuments;
    }
    // The curves of the documents opened since the list was taken (a window that redraws its
    // curve in another state holds another curve, but is no new document).
    static std::vector<CCurve*> NewCurves(const std::vector<CSTMDoc*>& arrBefore)
    {
        std::vector<CCurve*> arrNew;
        for (CSTMDoc* pDoc : CurveDocuments())
            if (std::find(arrBefore.begin(), arrBefore.end(), pDoc) == arrBefore.end())
                arrNew.push_back(dynamic_cast<CCurve*>(pDoc->GetGraph()));
        return arrNew;
    }
    // Line 0's Y values.
    static std::vector<double> Values(const CCurve* pCurve)
    {
        std::vector<double> values;
        if (pCurve && pCurve->GetNumberOfLines() > 0)
            for (int j = 0; j < pCurve->GetNumberOfPoints(0); ++j)
                values.push_back(pCurve->GetY(0, j));
        return values;
    }
};
