#pragma once
// Shared by the save-file tests: the game-test base with a restart, and the
// kill run, which starts the save worker (a separate process saving through
// the game's code) over and over in one folder, kills it with SIGKILL at
// random moments, and checks after every kill that each save file is the
// version before or after the save in flight and that the next start reads it.
//
// KILL_TEST_ROUNDS and KILL_TEST_SEED in the environment change the number of
// kills and the seed (scripts/kill-test.sh runs a few hundred).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"

namespace save_test {

class SaveFilesTest : public gt::GameTest {
protected:
    // A restart of the app: memory forgotten, preferences and files kept.
    void restart() { gt::resetGameProcess(); }
};

inline int killRounds(int fallback) {
    const char* v = std::getenv("KILL_TEST_ROUNDS");
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

inline unsigned killSeed() {
    const char* v = std::getenv("KILL_TEST_SEED");
    return v ? unsigned(std::strtoul(v, nullptr, 10)) : std::random_device{}();
}

struct KillRun {
    unsigned seed = 0;
    int rounds = 0;
    int kills = 0;        // workers that ended by SIGKILL
    int generations = 0;  // the highest generation confirmed saved
    std::vector<std::string> problems;
};

// One worker: its pid and the read end of its standard output.
struct Worker {
    pid_t pid = -1;
    int out = -1;
    std::string pending;

    bool start(const std::string& folder, const std::string& arg) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl(SAVE_WORKER, SAVE_WORKER, folder.c_str(), arg.empty() ? nullptr : arg.c_str(), (char*)nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        out = fds[0];
        return true;
    }
    // The next line, or false at the end of the output.
    bool line(std::string& l) {
        for (;;) {
            size_t nl = pending.find('\n');
            if (nl != std::string::npos) {
                l = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                return true;
            }
            char buf[256];
            ssize_t n = ::read(out, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            pending.append(buf, size_t(n));
        }
    }
    // Waits for the end; answers the signal that ended it (0 for an exit, with its code in `code`).
    int finish(int& code) {
        ::close(out);
        int status = 0;
        ::waitpid(pid, &status, 0);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
};

inline KillRun killWhileSaving(const std::string& folder, int rounds, unsigned seed) {
    KillRun run;
    run.seed = seed;
    run.rounds = rounds;
    std::mt19937 rng(seed);
    const char* names[3] = {"preferences", "saved looks", "canvas"};
    // Per file (preferences, looks, canvas): the last generation known to be
    // saved, and the one a killed worker may have been writing.
    int saved[3] = {0, 0, -1};
    int inFlight[3] = {0, 0, -1};
    bool known = false;
    auto problem = [&](int round, const std::string& what) {
        if (run.problems.size() < 20) run.problems.push_back("round " + std::to_string(round) + ": " + what);
    };
    // A start reads each file as its last saved version or the one in flight,
    // and then writes the generation after the highest it found.
    auto started = [&](int round, const std::string& l) {
        std::istringstream in(l);
        std::string word;
        int found[3] = {0, 0, 0};
        if (!(in >> word >> found[0] >> found[1] >> found[2]) || word != "start") {
            problem(round, "no start line (\"" + l + "\")");
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            if (known && found[i] != saved[i] && found[i] != inFlight[i])
                problem(round, std::string(names[i]) + " read as " + std::to_string(found[i]) + ", saved " +
                                   std::to_string(saved[i]) + ", in flight " + std::to_string(inFlight[i]));
            saved[i] = found[i];
        }
        known = true;
        const int next = std::max(std::max(found[0], found[1]), found[2]) + 1;
        for (int& f : inFlight) f = next;
        return true;
    };
    // "P n", "L n", "C n": generation n of that file is saved.
    auto reported = [&](const std::string& l) {
        const int i = l.empty() ? -1 : l[0] == 'P' ? 0 : l[0] == 'L' ? 1 : l[0] == 'C' ? 2 : -1;
        if (i < 0 || l.size() < 3) return;
        saved[i] = std::atoi(l.c_str() + 2);
        inFlight[i] = saved[i] + 1;
        run.generations = std::max(run.generations, saved[i]);
    };
    for (int round = 0; round <= rounds; ++round) {
        const bool last = round == rounds;
        // Odd rounds die inside a chosen write (at one of its stages); the
        // others are killed from outside after a random number of saves.
        const bool selfKill = !last && round % 2 == 1;
        const std::string arg = last ? "check" : selfKill ? std::to_string(1 + rng() % 9) : "";
        Worker w;
        if (!w.start(folder, arg)) {
            problem(round, "cannot start the worker");
            break;
        }
        std::string l;
        if (!w.line(l) || !started(round, l)) {
            int code = 0;
            w.finish(code);
            break;
        }
        if (!last && !selfKill) {
            const int saves = int(rng() % 8);
            for (int i = 0; i < saves && w.line(l); ++i) reported(l);
            ::kill(w.pid, SIGKILL);
        }
        // What it reported before it died counts as saved too.
        while (w.line(l)) reported(l);
        int code = 0;
        const int sig = w.finish(code);
        if (last) {
            if (sig != 0 || code != 0) problem(round, "the check run failed (exit " + std::to_string(code) + ")");
        } else if (sig == SIGKILL) {
            ++run.kills;
        } else {
            problem(round, "the worker ended without being killed (exit " + std::to_string(code) + ", signal " +
                               std::to_string(sig) + ")");
        }
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.find(".bad") != std::string::npos) {
                problem(round, name + ": a save file was found damaged");
                std::filesystem::remove_all(e.path());  // reported once
            }
        }
    }
    return run;
}

}  // namespace save_test
