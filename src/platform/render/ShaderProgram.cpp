/*
 * Turns a pair of GLSL bodies into a linked GL program, taking a stored binary from the cache when
 * it offers one and compiling otherwise. A failed build logs the GL message, frees what it created
 * and leaves the program at 0, which is what IsValid tests. A GL context must be current for
 * building, using and destroying.
 */
#include "platform/render/ShaderProgram.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/StartupPhases.h"
#include "platform/render/GlApi.h"
#include "platform/render/ProgramCache.h"

namespace bumpfall {
namespace {

// ES fragment shaders have no default float precision, so the ES header must set one. It also
// gives uniforms declared in both stages the same precision, which ES linking demands.
const char* Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                : "#version 330 core\n";
}

unsigned Compile(const char* name, GLenum stage, const char* body, bool gles, const char* defines) {
    const gl::Api& g = gl::Get();
    unsigned shader = g.CreateShader(stage);
    // The version line has to come first in a shader, and the defines before the body that tests
    // them.
    const char* parts[] = {Header(gles), defines, body};
    g.ShaderSource(shader, 3, parts, nullptr);
    g.CompileShader(shader);
    int ok = 0;
    g.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        int length = 0;
        g.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        g.GetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error(std::string("render: shader ") + name +
                   (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log.data());
        g.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program != 0) {
        gl::Get().DeleteProgram(program);
    }
}

bool ShaderProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
                          const char* defines, ProgramCache* cache) {
    StartupPhases::Scope timing("shader programs");
    tried = true;
    // Desktop and ES builds of a program keep separate entries.
    const std::string key = std::string(name) + (gles ? " es\n" : " gl\n") + defines;
    // The NUL marks where the vertex body ends, so moving text from one body to the other still
    // changes the string.
    const std::string sources = std::string(Header(gles)) + defines + vertexBody + '\0' + fragmentBody;
    if (cache != nullptr) {
        program = cache->Load(key, sources);
        fromCache = program != 0;
        if (fromCache) {
            return true;
        }
    }
    const gl::Api& g = gl::Get();
    unsigned vs = Compile(name, GL_VERTEX_SHADER, vertexBody, gles, defines);
    unsigned fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody, gles, defines);
    // Checked only after both stages were compiled, so one run logs the errors of both.
    if (vs == 0 || fs == 0) {
        g.DeleteShader(vs);  // deleting 0 is ignored
        g.DeleteShader(fs);
        return false;
    }
    unsigned linked = g.CreateProgram();
    g.AttachShader(linked, vs);
    g.AttachShader(linked, fs);
    if (cache != nullptr) {
        // Must precede the link: GL applies a program's binary-retrieval hint when it links.
        cache->PrepareForStore(linked);
    }
    g.LinkProgram(linked);
    // Shaders still attached are only marked here; GL frees them together with the program.
    g.DeleteShader(vs);
    g.DeleteShader(fs);
    int ok = 0;
    g.GetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        g.GetProgramInfoLog(linked, sizeof log, nullptr, log);
        Log::Error(std::string("render: shader ") + name + " does not link: " + log);
        g.DeleteProgram(linked);
        return false;
    }
    program = linked;
    if (cache != nullptr) {
        cache->Store(linked, key, sources);
    }
    return true;
}

void ShaderProgram::Use() const {
    gl::Get().UseProgram(program);
}

// Gives -1 for a name the linked program does not use, and GL ignores uniform values set at -1.
int ShaderProgram::Uniform(const char* uniformName) const {
    return gl::Get().GetUniformLocation(program, uniformName);
}

}  // namespace bumpfall
