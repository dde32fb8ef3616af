#pragma once

// Registers the camera types that scenes and templates name ("Camera2DController" and the
// virtual cameras).
void RegisterCameraTypes();
