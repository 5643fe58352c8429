#pragma once

class CFrameWnd;
class CZoltDialogBar;

// What the acquisition face asks of the lithography face, which stands above it and defines these
// (litho/DialogAcquisitionLithography.cpp). GUI thread only.

// The acquisition frame's lithography bar, its window made in the frame, docked at the left and
// hidden; null, with a log line, when it cannot be made. The frame deletes it.
CZoltDialogBar* CreateAcquisitionLithographyBar(CFrameWnd* pFrame);
// The acquisition starts: the lithography's drawing configurations are loaded again.
void ReloadLithographyDrawingConfigs();
