#pragma once

// For the frames' own sources only: the dock bars of a frame's main window, in Qt's terms.

#include <Qt>

#include <vector>

#include "platform/ui/WindowTypes.h"
#include "platform/win/Rect.h"
#include "platform/win/Types.h"

class QDockWidget;
class QMainWindow;

// The side of a dock bar id (AFX_IDW_DOCKBAR_*); Qt::NoDockWidgetArea for any other id.
Qt::DockWidgetArea AreaOfDockBarID(UINT nDockBarID);
// The dock bar id of a side; 0 for none.
UINT DockBarIDOfArea(Qt::DockWidgetArea area);
// The bar's style takes the side its dock bar is at and CBRS_FLOATING while it floats; a docked
// bar remembers the side as the one it docked at last.
void NoteBarDocking(HWND hBar);
// Puts the dock bar at the side: after the bar whose rectangle holds the top-left corner of
// pRect (screen coordinates) in its row, or without one in a row of its own after the others.
void PlaceDockBar(QMainWindow* pHost, QDockWidget* pDock, Qt::DockWidgetArea area, const RECT* pRect);
// The dock bars of the main window that hold bars of this layer, in the order they were made.
std::vector<QDockWidget*> BarDocksOf(const QMainWindow* pHost);
