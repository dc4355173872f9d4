#pragma once
// Shader programs by name. The defaults are built on first use (a context must
// be current then):
//   "ShaderPositionTextureColor"  texture × vertex colour (every sprite)
//   "ShaderPositionTextureGray"   luma of the texture, alpha kept, × vertex colour
//   "PositionColor"               vertex colour only (colour layers, polygons)
//   "PositionTextureAlphaTest"    texture × vertex colour, discarded where
//                                 alpha ≤ u_alphaThreshold (clipping stencils)
#include <map>
#include <string>

#include "core/Retained.h"
#include "render/Program.h"

namespace eng {

class ProgramCache {
public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionTextureGray = "ShaderPositionTextureGray";
    static constexpr const char* kPositionColor = "PositionColor";
    static constexpr const char* kPositionTextureAlphaTest = "PositionTextureAlphaTest";

    static ProgramCache& instance();

    // Fast access to the defaults for the draw paths (no name lookup).
    enum class Builtin { TextureColor, TextureGray, Color, AlphaTest, Count };
    Program* builtin(Builtin which);

    // The named program (a default is compiled on first request); null with a log
    // line when unknown or when it does not compile.
    Program* get(const std::string& name);
    // Registers (retains) a program under a name, replacing an older one.
    void add(const std::string& name, Program* program);
    void remove(const std::string& name);
    // Releases every program (teardown; also before a new context).
    void clear();
    size_t size() const { return programs_.size(); }

private:
    ProgramCache() = default;
    Program* buildDefault(const std::string& name);
    std::map<std::string, Retained<Program>> programs_;
    Program* builtins_[static_cast<int>(Builtin::Count)] = {};
};

}  // namespace eng
