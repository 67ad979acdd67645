#pragma once

#include <string>

namespace bumpfall {

class ProgramCache;

// A linked GLSL program. Sources are written once in the common subset of GLSL 3.30 and GLSL ES 3.00;
// the version line (and the ES precision line) is put in front when the program is built.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False (with the compiler's log) when a stage does not compile or the program does not link.
    // `defines` (lines of #define) go between the header and both bodies. With a cache, the program
    // is linked from its stored binary when there is a good one, and stored after compiling.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
               const char* defines = "", ProgramCache* cache = nullptr);
    void Use() const;
    int Uniform(const char* uniformName) const;
    bool IsValid() const { return program != 0; }
    // Build has been called, whatever came of it.
    bool Tried() const { return tried; }
    bool FromCache() const { return fromCache; }

private:
    unsigned program = 0;
    bool tried = false;
    bool fromCache = false;
};

}  // namespace bumpfall
