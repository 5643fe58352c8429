#pragma once

#include <functional>

#include "view/DraggableWnd.h"

class CDrawingSettings;

// An axis title of a curve window: its place and size are fractions of the zone of the plot in
// which it lies (left margin, plot or right margin across; top margin, plot or bottom margin
// down), so a title stays in its margin when the window changes size. The zones come from the
// drawing settings the provider gives for the parent's client size; without them the whole
// parent is one zone. GUI thread only.
class CDragWndCurve : public CDraggableWnd
{
public:
    static constexpr int ZONE_PLOT = 1;
    static constexpr int ZONE_TOP = 2;
    static constexpr int ZONE_BOTTOM = 3;
    static constexpr int ZONE_LEFT = 4;
    static constexpr int ZONE_RIGHT = 5;

    using SettingsProvider_t = std::function<CDrawingSettings*()>;
    // Told before a press of this window selects it without Ctrl, so the others let go; and after
    // the text was edited.
    using Notify_t = std::function<void(CDragWndCurve*)>;

    explicit CDragWndCurve(const CString& name) : CDraggableWnd(name) {}

    void SetSettingsProvider(SettingsProvider_t provider) { m_provider = std::move(provider); }
    void SetSelectNotify(Notify_t notify) { m_selectNotify = std::move(notify); }
    void SetEditNotify(Notify_t notify) { m_editNotify = std::move(notify); }

    // The zones of the inner rectangle's reference point: centre of the top edge, or middle of
    // the left edge for vertical texts.
    void DetermineZones();
    int GetHorizontalZone() const { return m_nHorizontalZone; }
    int GetVerticalZone() const { return m_nVerticalZone; }

    void Reposition() override;
    void OnTextEdited() override;
    void StoreSize() override;
    void StorePosition() override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void StoreAfterMove(bool bResized) override;

    DECLARE_MESSAGE_MAP()

private:
    struct Zone_t
    {
        double lfOrigin;
        double lfSize;
    };
    Zone_t HorizontalZone() const;
    Zone_t VerticalZone() const;
    // l', r', t', b' and the plot between them for the parent's client size.
    void GetMargins(int* pLeft, int* pRight, int* pTop, int* pBottom, int* pWidth, int* pHeight) const;

    SettingsProvider_t m_provider;
    Notify_t m_selectNotify;
    Notify_t m_editNotify;
    int m_nHorizontalZone = ZONE_PLOT;
    int m_nVerticalZone = ZONE_PLOT;
};
