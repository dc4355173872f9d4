#pragma once
// Small nodes shared by the engine tests: layers that log their lifecycle and
// touches into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "scene/Layer.h"

namespace eng::test {

using Journal = std::vector<std::string>;

// A layer that logs enter / enter-done / exit / cleanup / destruction and every
// touch phase it sees; `claim` decides onTouchDown.
class LogLayer : public Layer {
public:
    static LogLayer* make(const std::string& name, Journal* journal) {
        auto* l = createObject<LogLayer>();
        l->name_ = name;
        l->journal_ = journal;
        return l;
    }
    ~LogLayer() override {
        if (journal_) journal_->push_back("~" + name_);
    }
    // Each hook logs before calling the base, so the journal shows call order.
    void onEnter() override {
        note("enter");
        Layer::onEnter();
    }
    void onEnterDone() override {
        note("done");
        Layer::onEnterDone();
    }
    void onExit() override {
        note("exit");
        Layer::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Layer::cleanup();
    }
    bool onTouchDown(Touch* t) override {
        bool c = claim ? claim(t) : false;
        note(c ? "down+" : "down-");
        if (onDown) onDown(t);
        return c;
    }
    void onTouchMove(Touch*) override { note("move"); }
    void onTouchUp(Touch*) override { note("up"); }
    void onTouchCancel(Touch*) override { note("cancel"); }
    void onBackKey() override {
        note("back");
        if (onBack) onBack();
    }

    std::function<bool(Touch*)> claim;
    std::function<void(Touch*)> onDown;
    std::function<void()> onBack;

    void note(const std::string& what) {
        if (journal_) journal_->push_back(name_ + ":" + what);
    }
    Journal* journal_ = nullptr;
    const char* typeName() const override { return "LogLayer"; }
};

inline std::string join(const Journal& j) {
    std::string out;
    for (const auto& s : j) out += (out.empty() ? "" : " ") + s;
    return out;
}

}  // namespace eng::test
