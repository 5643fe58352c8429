#pragma once

// Registers the buttons of every toolbar of the program (shell/ToolBarButtons.h) and the texts of
// their commands, replacing what was registered under those ids. The frames load their toolbars
// from these. GUI thread only.
void RegisterToolBarResources();
