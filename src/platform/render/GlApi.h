/*
 * Declares the table of GL function pointers that the renderer calls through, and the few
 * functions that fill it and track the context it belongs to. Two macro lists name the entry
 * points; the struct below expands them into pointer members, and Load expands the same lists to
 * look each one up. A context has to be current before Load runs, and Load has to run before
 * anything is called through Get. After a context is replaced, Load runs again and the context id
 * changes.
 */
#pragma once

// OpenGL entry points loaded through SDL, so the same code runs on a desktop 3.3 core context and on
// an OpenGL ES 3.0 context. Internal to platform/render: game code never sees GL.
#include <GL/glcorearb.h>

namespace bumpfall::gl {

// Each entry pairs a pointer type with the GL name without its prefix: X(PFNGLCLEARPROC, Clear)
// becomes the member Clear and is looked up as glClear. Adding a line here is enough to declare
// and load a function. An entry here is required, so one missing name makes Load return false,
// though it still goes through the rest and logs every gap. Keep the backslash on all lines but
// the last, and put no line comment between entries: the joined lines after it would become part
// of the comment.
#define BUMPFALL_GL_FUNCTIONS(X)                                 \
    X(PFNGLGETSTRINGPROC, GetString)                             \
    X(PFNGLGETSTRINGIPROC, GetStringi)                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                         \
    X(PFNGLGETERRORPROC, GetError)                               \
    X(PFNGLVIEWPORTPROC, Viewport)                               \
    X(PFNGLCLEARCOLORPROC, ClearColor)                           \
    X(PFNGLCLEARPROC, Clear)                                     \
    X(PFNGLENABLEPROC, Enable)                                   \
    X(PFNGLDISABLEPROC, Disable)                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
    X(PFNGLCULLFACEPROC, CullFace)                               \
    X(PFNGLFRONTFACEPROC, FrontFace)                             \
    X(PFNGLSCISSORPROC, Scissor)                                 \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
    X(PFNGLREADPIXELSPROC, ReadPixels)                           \
    X(PFNGLFINISHPROC, Finish)                                   \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)           \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)         \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                   \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                       \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                           \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)     \
    X(PFNGLGENTEXTURESPROC, GenTextures)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                     \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)

// Entry points some contexts lack (program binaries: GL 4.1, ARB_get_program_binary, GLES 3.0); null
// when missing.
#define BUMPFALL_GL_OPTIONAL_FUNCTIONS(X)            \
    X(PFNGLPROGRAMPARAMETERIPROC, ProgramParameteri) \
    X(PFNGLGETPROGRAMBINARYPROC, GetProgramBinary)   \
    X(PFNGLPROGRAMBINARYPROC, ProgramBinary)

// The loaded function table; one per process, filled after the first context is made current.
struct Api {
// The null default lets an entry point that was not found, or not loaded yet, be told apart from a
// usable one.
#define BUMPFALL_GL_DECLARE(type, name) type name = nullptr;
    // Members from both lists look alike here, but only a true result from Load vouches for the
    // first list. Those from the optional list can be null even then, without a log line, so test
    // them before each call.
    BUMPFALL_GL_FUNCTIONS(BUMPFALL_GL_DECLARE)
    BUMPFALL_GL_OPTIONAL_FUNCTIONS(BUMPFALL_GL_DECLARE)
#undef BUMPFALL_GL_DECLARE
};

// Loads every entry point from the current context; false (and logs the missing name) on failure.
bool Load();
// Returns the one shared table by reference, so a kept reference sees the new pointers after
// another Load. The pointers are not reset when a context goes away; ask ContextId, not the table,
// whether one is live.
const Api& Get();

// Identifies the live context (0: none). GPU objects made under an older id are gone with it.
unsigned ContextId();
// Sets the live id to 0 but leaves the running count alone, so ids are not handed out again: the
// first context is 1, after this call the id is 0, and the next Load makes it 2. An object stamped
// with 1 then no longer matches.
void ContextDestroyed();

}  // namespace bumpfall::gl
