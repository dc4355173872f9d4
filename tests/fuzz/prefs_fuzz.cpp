// Puts arbitrary bytes where the preferences file lives and starts the store
// on it, as the game does at launch. Nothing may crash or leak; a file that
// is not a usable store is kept aside byte for byte; either way the next
// change is saved and reads back after a restart.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Log.h"
#include "services/Files.h"
#include "services/Prefs.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string& folder() {
    static const std::string f = [] {
        char tmpl[] = "/tmp/prefs-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (!made) std::abort();
        return std::string(made) + "/";
    }();
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::log::setSink([](eng::log::Level, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string path = folder() + eng::Prefs::kFileName;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder(), ec)) std::filesystem::remove_all(e.path(), ec);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    bool usable;
    {
        eng::Prefs prefs(path);
        // Reads of every kind on keys the game uses.
        prefs.getInt("goldCoins_nums_byRvt", 0);
        prefs.getBool("isBGMusicMute", false);
        prefs.getFloat("backgroundMusicVolume", 1);
        prefs.getString("LanguageType", "");
        usable = std::filesystem::is_regular_file(path);
        if (!usable && readAll(path + ".bad") != bytes) std::abort();  // the damaged file, kept as it was
        prefs.setInt("goldCoins_nums_byRvt", 12345);
        if (!prefs.flush()) std::abort();
    }
    eng::Prefs restarted(path);
    if (restarted.getInt("goldCoins_nums_byRvt", 0) != 12345) std::abort();
    if (!std::filesystem::is_regular_file(path)) std::abort();
    return 0;
}
