#pragma once
// Shared by the host tests: a scratch folder and a callback sender that keeps
// what the shell would deliver.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/ScratchFiles.h"
#include "desktop/Callbacks.h"

namespace hosttest {

using testsupport::TempDir;
using testsupport::writeFile;
using testsupport::readFile;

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
