#pragma once

#include "platform/ui/GdiTypes.h"

// A pen, brush, font, bitmap or region of the drawing layer, owning its handle. Deleting an object that
// a device context still has selected is put off until the context lets it go.
class CGdiObject
{
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // The object that owns the handle, or a wrapper that lives as long as the handle; null for
    // a handle that names nothing.
    static CGdiObject* FromHandle(HGDIOBJ hObject);

    BOOL DeleteObject();
    // Takes over a handle (FALSE when one is held already or the handle names nothing).
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL CreateStockObject(int nIndex);
    // Fills a LOGPEN, LOGBRUSH, LOGFONT or BITMAP (a region has none); the number of bytes
    // written, 0 on failure.
    int GetObject(int nCount, LPVOID lpObject) const;

protected:
    // Replaces a held handle by a new one.
    void TakeHandle(HGDIOBJ hObject);
};

// The free forms.
HGDIOBJ GetStockObject(int nIndex);
BOOL DeleteObject(HGDIOBJ hObject);
int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject);
