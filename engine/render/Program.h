#pragma once
// A linked shader program with the engine's attribute slots and built-in uniforms.
#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

#include "core/Object.h"
#include "core/Types.h"

namespace eng {

class Program : public Object {
public:
    // The standard vertex shader: position through u_mvp, colour and texture
    // coordinate passed on as v_color and v_texCoord.
    static const char* standardVertexSource();

    // Compiles both stages, binds "a_position" = 0, "a_color" = 1, "a_texCoord" = 2,
    // links and finds "u_mvp" and "u_texture". A fragment source without a precision
    // statement gets "precision mediump float;" in front. Null (and the compiler's
    // output in the log) on failure. Autoreleased.
    static Program* createFromSource(const std::string& vertexSource, const std::string& fragmentSource);
    // The standard vertex shader with a fragment shader of the caller's.
    static Program* createWithFragment(const std::string& fragmentSource);
    bool initFromSource(const std::string& vertexSource, const std::string& fragmentSource);

    ~Program() override;

    void use();
    GLuint name() const { return program_; }
    // -1 when the program has no such active uniform.
    int uniformLocation(const std::string& name);

    void setUniform1i(int location, int v);
    void setUniform1f(int location, float v);
    void setUniform3f(int location, float a, float b, float c);
    void setUniform4f(int location, float a, float b, float c, float d);
    void setUniformMat4(int location, const Mat4& m);
    void setUniform1f(const std::string& name, float v) { setUniform1f(uniformLocation(name), v); }
    void setUniform3f(const std::string& name, float a, float b, float c) {
        setUniform3f(uniformLocation(name), a, b, c);
    }
    void setUniform4f(const std::string& name, float a, float b, float c, float d) {
        setUniform4f(uniformLocation(name), a, b, c, d);
    }
    void setUniformMat4(const std::string& name, const Mat4& m) { setUniformMat4(uniformLocation(name), m); }

    // u_mvp from the projection of the current target and the current model-view;
    // the sampler is fixed to unit 0 at link time. Uses the program first.
    void setStandardUniforms();
    void setStandardUniforms(const Mat4& mvp);

private:
    GLuint program_ = 0;
    int mvpLocation_ = -1;
    bool mvpKnown_ = false;
    Mat4 lastMvp_;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace eng
