#include "data/SceneLighting.h"

#include <GL/gl.h>

#include <cmath>

#include "data/3DParam.h"

namespace
{
constexpr double PI = 3.14159265358979323846;

double Radians(double degrees)
{
    return degrees * PI / 180.0;
}
} // namespace

void SetUpSceneLight(const C3DParam& parameters)
{
    const GLfloat noLight[] = {0.0f, 0.0f, 0.0f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noLight);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    const GLfloat a = parameters.m_fAmbientIntensity;
    const GLfloat d = parameters.m_fDiffuseIntensity;
    const GLfloat s = parameters.m_bSpecularReflection ? parameters.m_fSpecularIntensity : 0.0f;
    const GLfloat ambient[] = {a, a, a, 1.0f};
    const GLfloat diffuse[] = {d, d, d, 1.0f};
    const GLfloat specular[] = {s, s, s, 1.0f};
    const double tilt = Radians(parameters.m_fLightTiltAngle);
    const double rotation = Radians(parameters.m_fLightRotationAngle);
    const GLfloat position[] = {static_cast<GLfloat>(std::sin(tilt) * std::cos(rotation)),
                                static_cast<GLfloat>(std::sin(tilt) * std::sin(rotation)),
                                static_cast<GLfloat>(std::cos(tilt)), 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialf(GL_FRONT, GL_SHININESS, 4.0f);
    glMaterialfv(GL_FRONT, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
}

void ClearAndTurnScene(const C3DParam& parameters)
{
    const COLORREF background = parameters.m_colorBackground;
    glClearColor(GetRValue(background) / 255.0f, GetGValue(background) / 255.0f,
                 GetBValue(background) / 255.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glRotated(-parameters.m_fTiltAngle, 1.0, 0.0, 0.0);
    glRotated(parameters.m_fRotationAngle, 0.0, 0.0, 1.0);
}
