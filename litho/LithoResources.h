#pragma once

// The menus and toolbars of the lithography face: the frame's, the design window's and the code
// window's menus, and the toolbars of the frame, the Run menu, the code window and the design
// window. The lithography frame registers them when it is made; registering again replaces them.
void RegisterLithographyResources();
