/*
 * Keeps shader programs by name and compiles the four defaults when they are first asked for.
 * programs_ owns the programs; builtins_ holds plain pointers to the same objects as a shortcut
 * for drawing. Replacing or removing an entry must therefore reset the shortcuts as well, or one
 * could point to a released program.
 */
#include "render/ProgramCache.h"

#include "core/Log.h"

namespace eng {
namespace {

const char* kTextureColorFrag =
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;\n"
    "}\n";

// The weights add up to 1, so white stays white, while pure red becomes a grey of 0.299.
const char* kTextureGrayFrag =
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"
    "    float luma = dot(t.rgb, vec3(0.299, 0.587, 0.114));\n"
    "    gl_FragColor = vec4(luma, luma, luma, t.a) * v_color;\n"
    "}\n";

const char* kColorFrag =
    "varying vec4 v_color;\n"
    "void main() {\n"
    "    gl_FragColor = v_color;\n"
    "}\n";

// The texture's own alpha is tested, before the vertex colour is applied; with a threshold of 0
// only fully transparent texels are discarded.
const char* kAlphaTestFrag =
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_alphaThreshold;\n"
    "void main() {\n"
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"
    "    if (t.a <= u_alphaThreshold) discard;\n"
    "    gl_FragColor = t * v_color;\n"
    "}\n";

}  // namespace

ProgramCache& ProgramCache::instance() {
    static ProgramCache cache;
    return cache;
}

Program* ProgramCache::builtin(Builtin which) {
    int i = static_cast<int>(which);
    if (i < 0 || i >= static_cast<int>(Builtin::Count)) return nullptr;
    if (!builtins_[i]) {
        // Must stay in the order of the Builtin enum, whose value is the index. A build that fails
        // leaves null, so the next call tries again.
        static const char* const names[] = {kPositionTextureColor, kPositionTextureGray, kPositionColor,
                                            kPositionTextureAlphaTest};
        builtins_[i] = get(names[i]);
    }
    return builtins_[i];
}

Program* ProgramCache::get(const std::string& name) {
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second.get();
    return buildDefault(name);
}

Program* ProgramCache::buildDefault(const std::string& name) {
    const char* frag = nullptr;
    if (name == kPositionTextureColor) frag = kTextureColorFrag;
    else if (name == kPositionTextureGray) frag = kTextureGrayFrag;
    else if (name == kPositionColor) frag = kColorFrag;
    else if (name == kPositionTextureAlphaTest) frag = kAlphaTestFrag;
    if (!frag) {
        log::tagged(log::Level::Error, "ProgramCache", "no program named \"%s\"", name.c_str());
        return nullptr;
    }
    Program* p = Program::createWithFragment(frag);
    if (!p) {
        log::tagged(log::Level::Error, "ProgramCache", "default program \"%s\" failed to build", name.c_str());
        return nullptr;
    }
    // The new program is autoreleased; the map's reference is what keeps it alive.
    programs_[name] = p;
    return p;
}

void ProgramCache::add(const std::string& name, Program* program) {
    // A null program frees the name; for a default name, the next get compiles the built-in
    // version again.
    if (!program) {
        remove(name);
        return;
    }
    for (Program*& b : builtins_) b = nullptr;
    programs_[name] = program;
}

void ProgramCache::remove(const std::string& name) {
    for (Program*& b : builtins_) b = nullptr;
    programs_.erase(name);
}

void ProgramCache::clear() {
    for (Program*& b : builtins_) b = nullptr;
    programs_.clear();
}

}  // namespace eng
