#pragma once

// GLSL bodies in the subset shared by GLSL 3.30 core and GLSL ES 3.00; ShaderProgram adds the header.
namespace bumpfall::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

}  // namespace bumpfall::shaders
