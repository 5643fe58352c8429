#pragma once

class C3DParam;

// The light and material every 3D picture of the program shares, so that a preview of the light
// (the light-direction sphere) falls exactly as it falls on a surface: no global ambient light,
// one-sided lighting, light 0 directional from the light's tilt and rotation with the three
// intensities (no specular part when specular reflection is off), colour material for ambient and
// diffuse, a white material of shininess 4. Set while the model view is the identity, so that
// the light stays with the viewer. An OpenGL context must be current.
void SetUpSceneLight(const C3DParam& parameters);

// The picture cleared to the background colour (depth 1) and the model view turned as the
// parameters look at a scene: minus the tilt about X, then the rotation about Z.
void ClearAndTurnScene(const C3DParam& parameters);
