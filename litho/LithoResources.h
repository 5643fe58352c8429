#pragma once

// The menus of the lithography face (the frame's, the design window's and the code window's) and
// the program's toolbars, the face's among them. The lithography frame registers them when it is
// made; registering again replaces them.
void RegisterLithographyResources();
