#pragma once
// Shared by the host tests: a scratch folder and a callback sender that keeps
// what the shell would deliver.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/Callbacks.h"

namespace hosttest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "host-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) path_ = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Sent {
    int tag;
    std::string value;
    int action;
    double delay;
};

class KeepingSender : public host::CallbackSender {
public:
    void send(int tag, const std::string& value, int action, double delaySeconds) override {
        sent.push_back({tag, value, action, delaySeconds});
    }
    std::vector<Sent> sent;
};

}  // namespace hosttest
