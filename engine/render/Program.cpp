/*
 * Builds a GL program from two shader sources and sets its uniforms. Building goes in a fixed
 * order: compile, bind attribute slots, link, look up the built-in uniforms. A failed compile or
 * link logs GL's message, frees what was made and leaves program_ unset. Afterwards a setter makes
 * the program current before it writes. Two memories save GL calls: uniform locations by name, and
 * the last matrix that setStandardUniforms sent.
 */
#include "render/Program.h"

#include <cstring>
#include <vector>

#include "core/Log.h"
#include "render/GL.h"

namespace eng {
namespace {

const char* kStandardVertex =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_mvp;\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = u_mvp * a_position;\n"
    "    v_color = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

// Puts a default float precision in front of a fragment source that has none,
// after any leading preprocessor lines (#version and #extension must stay first).
std::string withPrecision(const std::string& src) {
    if (src.find("precision ") != std::string::npos) return src;
    // insertAt moves only past directive lines, while pos also skips blank ones. For "#version
    // 100", an empty line and then code, insertAt ends at 13, right after the first line break,
    // and pos at 14.
    size_t insertAt = 0;
    size_t pos = 0;
    while (pos < src.size()) {
        size_t lineEnd = src.find('\n', pos);
        if (lineEnd == std::string::npos) lineEnd = src.size();
        size_t first = src.find_first_not_of(" \t\r", pos);
        if (first == std::string::npos || first >= lineEnd) {
            pos = lineEnd + 1;  // blank line
            continue;
        }
        if (src[first] != '#') break;
        // A last line without a line break has lineEnd equal to the size, so one past it is
        // clamped for substr.
        insertAt = std::min(lineEnd + 1, src.size());
        pos = lineEnd + 1;
    }
    std::string out = src.substr(0, insertAt);
    // Without this break the statement would be glued to a directive that ends the source.
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += "precision mediump float;\n";
    out += src.substr(insertAt);
    return out;
}

std::string infoLog(GLuint object, bool isProgram) {
    GLint len = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    // The length counts the terminating zero, so 1 means an empty log.
    if (len <= 1) return "(no log)";
    std::vector<char> buf(static_cast<size_t>(len));
    if (isProgram) glGetProgramInfoLog(object, len, nullptr, buf.data());
    else glGetShaderInfoLog(object, len, nullptr, buf.data());
    return std::string(buf.data());
}

GLuint compile(GLenum type, const std::string& src) {
    GLuint sh = glCreateShader(type);
    if (!sh) return 0;
    const char* p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = GL_FALSE;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log::tagged(log::Level::Error, "Program", "%s shader does not compile: %s",
                    type == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(sh, false).c_str());
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

}  // namespace

const char* Program::standardVertexSource() { return kStandardVertex; }

Program* Program::createFromSource(const std::string& vs, const std::string& fs) {
    auto* p = new Program();
    if (!p->initFromSource(vs, fs)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

Program* Program::createWithFragment(const std::string& fs) { return createFromSource(kStandardVertex, fs); }

bool Program::initFromSource(const std::string& vs, const std::string& fs) {
    if (!gl::contextAvailable()) {
        log::tagged(log::Level::Error, "Program", "no GL context: program not built");
        return false;
    }
    GLuint v = compile(GL_VERTEX_SHADER, vs);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, withPrecision(fs));
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, v);
    glAttachShader(prog, f);
    // Attribute bindings take effect at the next link, so they must come before glLinkProgram. A
    // name the shader does not use is no error.
    glBindAttribLocation(prog, gl::kSlotPosition, "a_position");
    glBindAttribLocation(prog, gl::kSlotColor, "a_color");
    glBindAttribLocation(prog, gl::kSlotTexCoord, "a_texCoord");
    glLinkProgram(prog);
    // Attached shaders are only marked for deletion here; GL frees them when the program is
    // deleted, on the failure path too.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = GL_FALSE;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        log::tagged(log::Level::Error, "Program", "program does not link: %s", infoLog(prog, true).c_str());
        glDeleteProgram(prog);
        return false;
    }
    program_ = prog;
    mvpLocation_ = glGetUniformLocation(prog, "u_mvp");
    // The location is -1 when the shader samples nothing. Uniform values are kept in the program
    // object, so one write of unit 0 lasts, but the program must be current for it.
    GLint sampler = glGetUniformLocation(prog, "u_texture");
    if (sampler >= 0) {
        gl::useProgram(prog);
        glUniform1i(sampler, 0);
    }
    return true;
}

Program::~Program() {
    if (program_ && gl::contextAvailable()) {
        // GL may hand a deleted name out again, so the gl layer is told to forget it first.
        // Without a context no GL call is made.
        gl::forgetProgram(program_);
        glDeleteProgram(program_);
    }
}

void Program::use() { gl::useProgram(program_); }

int Program::uniformLocation(const std::string& name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int loc = program_ ? glGetUniformLocation(program_, name.c_str()) : -1;
    // A -1 is stored too, so a uniform the program lacks is asked for only once.
    locations_.emplace(name, loc);
    return loc;
}

// The setters use the program first: GL uniforms address the program in use.
void Program::setUniform1i(int loc, int v) {
    // GL would ignore -1 anyway; returning early also spares the program switch.
    if (loc < 0) return;
    use();
    glUniform1i(loc, v);
}

void Program::setUniform1f(int loc, float v) {
    if (loc < 0) return;
    use();
    glUniform1f(loc, v);
}

void Program::setUniform3f(int loc, float a, float b, float c) {
    if (loc < 0) return;
    use();
    glUniform3f(loc, a, b, c);
}

void Program::setUniform4f(int loc, float a, float b, float c, float d) {
    if (loc < 0) return;
    use();
    glUniform4f(loc, a, b, c, d);
}

void Program::setUniformMat4(int loc, const Mat4& m) {
    if (loc < 0) return;
    use();
    // GLES 2 accepts only GL_FALSE here, so m.m must already be in column-major order.
    glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

void Program::setStandardUniforms() { setStandardUniforms(gl::currentMVP()); }

void Program::setStandardUniforms(const Mat4& mvp) {
    // Comes before both early returns, so the program is current for drawing even when nothing is
    // uploaded.
    use();
    if (mvpLocation_ < 0) return;
    // Sprites of one node tree often share the transform: skip identical uploads.
    if (mvpKnown_ && std::memcmp(lastMvp_.m, mvp.m, sizeof mvp.m) == 0) return;
    glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp.m);
    lastMvp_ = mvp;
    mvpKnown_ = true;
}

}  // namespace eng
