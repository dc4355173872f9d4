// The game's save files (preferences, saved looks, painted canvases, pictures)
// against what a device does to them: a folder standing where a file belongs,
// a failed write, and the process killed in the middle of saving.
#include "save_files_fixture.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/ModelChangePoint.h"
#include "render/Image.h"
#include "scene/RenderTexture.h"
#include "services/Plist.h"

using namespace eng;

namespace {

using save_test::SaveFilesTest;

std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = char(rng() & 0xFF);
    return out;
}

// Every writer of saved data: one call that saves something new each time.
struct Saver {
    const char* name;
    const char* file;  // in the writable folder
    std::function<bool(int generation)> save;
};

std::vector<Saver> savers(const std::string& folder) {
    return {
        // Gold is kept in memory when the flush fails: saved means nothing is left unwritten.
        {"preferences", "preferences.plist",
         [](int g) { return DataCenterHander::fluctuationGoldCoins(g) && !Prefs::shared().dirty(); }},
        {"saved looks", "modelInfos.plist",
         [](int g) {
             DataCenterHander::addScoreAndSave(2, g);
             return DataCenterHander::saveModelInfosDic();
         }},
        {"painted canvas", "lipBrush1.png",
         [folder](int g) {
             RenderTexture* canvas = RenderTexture::create(16, 8);
             canvas->clear(float(g % 7) / 7, 0.5f, 0.25f, 1);
             return canvas->save(folder + "lipBrush1.png", ImageFormat::PNG);
         }},
        {"photo", "photo.jpg",
         [folder](int g) {
             Retained<Image> img = Image::create(8, 8);
             img->fill(Color4B(uint8_t(g * 40), 20, 90, 255));
             return img->save(folder + "photo.jpg");
         }},
        {"copy", "copy.plist",
         [folder](int g) {
             Files::writeAtomic(folder + "source.plist", std::string(size_t(g + 1), 'x'));
             return Files::copy(folder + "source.plist", folder + "copy.plist");
         }},
    };
}

// Each one goes through the one writer, which has flushed the temporary file
// by the time it renames, and a write that fails leaves the old file as it was.
TEST_F(SaveFilesTest, EverySaveGoesThroughTheOneFlushedWriter) {
    harness();  // the canvas needs a GL context
    DataCenterHander::setEnterModelIdx(1);
    const std::string folder = Files::writableFolder();
    int g = 1;
    for (const Saver& s : savers(folder)) {
        SCOPED_TRACE(s.name);
        const std::string path = folder + s.file;
        ASSERT_TRUE(s.save(g++));
        const std::string before = gt::readFile(path);
        ASSERT_FALSE(before.empty());

        std::vector<Files::WriteStage> stages;
        std::string temp;
        Files::setWriteHook([&](Files::WriteStage stage, const std::string& t) {
            if (t == path + ".tmp") stages.push_back(stage);
            temp = t;
            return true;
        });
        EXPECT_TRUE(s.save(g++));
        EXPECT_EQ(stages, (std::vector<Files::WriteStage>{Files::WriteStage::Writing, Files::WriteStage::BeforeRename}))
            << "written through Files::writeAtomic into " << temp;
        const std::string after = gt::readFile(path);
        EXPECT_NE(after, before);

        // The disk is full: the save says so and the file keeps its bytes.
        Files::setWriteHook([](Files::WriteStage stage, const std::string&) {
            return stage != Files::WriteStage::Writing;
        });
        log::Capture capture;
        EXPECT_FALSE(s.save(g++));
        Files::setWriteHook(nullptr);
        EXPECT_TRUE(capture.contains("write failed"));
        EXPECT_EQ(gt::readFile(path), after);
        EXPECT_FALSE(gt::exists(path + ".tmp"));
    }
}

// A folder where a save file belongs, there at launch: it is kept aside as
// "<name>.bad" and gold, the look and the canvas are saved and come back.
TEST_F(SaveFilesTest, AFolderWhereASaveFileBelongsIsSetAsideAndEverySaveGoesThrough) {
    harness();
    const std::string folder = Files::writableFolder();
    for (const char* name : {"preferences.plist", "modelInfos.plist", "lipBrush1.png"}) {
        std::filesystem::create_directory(folder + name);
        gt::writeFile(folder + name + "/left.txt", name);
    }
    restart();
    log::Capture capture;
    DataCenterHander::setEnterModelIdx(1);
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(250));
    DataCenterHander::addScoreAndSave(3, 700);
    DataCenterHander::saveModelChange(MCP_LIP_BRUSH, String::create("lipBrush1.png"));
    ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
    RenderTexture* canvas = RenderTexture::create(16, 8);
    canvas->clear(1, 0, 0, 1);
    ASSERT_TRUE(canvas->save(folder + "lipBrush1.png", ImageFormat::PNG));
    EXPECT_GE(capture.count("not a regular file"), 3u);

    restart();
    DataCenterHander::setEnterModelIdx(1);
    EXPECT_EQ(DataCenterHander::getGoldCoins(), 250);
    EXPECT_EQ(DataCenterHander::getScore(3), 700);
    auto* saved = as<Value>(DataCenterHander::getModelChange(MCP_LIP_BRUSH));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->asString(), "lipBrush1.png");
    Retained<Image> back = Image::createFromFile(folder + "lipBrush1.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixel(3, 3).r, 255);
    for (const char* name : {"preferences.plist", "modelInfos.plist", "lipBrush1.png"})
        EXPECT_EQ(gt::readFile(folder + name + ".bad/left.txt"), name) << "kept whole";
}

// Every kind of damage to each saved property list: the game starts from
// defaults with a log line, keeps the damaged file byte for byte as ".bad",
// and the next save goes through and comes back after a restart.
TEST_F(SaveFilesTest, EachKindOfDamageToEachSaveFileIsKeptAsideAndPlayGoesOn) {
    const std::string good = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1</integer>";
    std::string deep = "<plist version=\"1.0\"><dict>";
    for (int i = 0; i < 40; ++i) deep += "<key>k</key><dict>";
    for (int i = 0; i < 40; ++i) deep += "</dict>";
    deep += "</dict></plist>";
    const std::string huge = good + std::string(Plist::kMaxBytes, ' ') + "</dict></plist>";
    const struct Damage {
        const char* kind;
        std::string bytes;  // "" with folder set: a folder instead
        bool folder;
    } damages[] = {
        {"truncated", good, false},
        {"random bytes", randomBytes(700, 5), false},
        {"empty", "", false},
        {"wrong root type", "<plist version=\"1.0\"><array><integer>1</integer></array></plist>", false},
        {"a folder", "", true},
        {"huge", huge, false},
        {"deep nesting", deep, false},
    };
    const struct SaveFile {
        const char* name;
        std::function<int()> read;        // what the game reads from it after a start
        std::function<bool(int)> write;   // a save through the game
    } files[] = {
        {"preferences.plist", [] { return DataCenterHander::getGoldCoins(); },
         [](int v) { return DataCenterHander::fluctuationGoldCoins(v - DataCenterHander::getGoldCoins()) &&
                            !Prefs::shared().dirty(); }},
        {"modelInfos.plist", [] { return DataCenterHander::getScore(4); },
         [](int v) {
             DataCenterHander::addScoreAndSave(4, v - DataCenterHander::getScore(4));
             return DataCenterHander::saveModelInfosDic();
         }},
    };
    for (const SaveFile& f : files) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(f.name) + ", " + d.kind);
            const std::string path = writable(f.name);
            std::filesystem::remove_all(path);
            std::filesystem::remove_all(path + ".bad");
            if (d.folder) {
                std::filesystem::create_directory(path);
            } else {
                gt::writeFile(path, d.bytes);
            }
            restart();
            log::Capture capture;
            DataCenterHander::setEnterModelIdx(2);
            EXPECT_EQ(f.read(), 0) << "started from the default";
            EXPECT_TRUE(capture.contains(std::string(f.name) + ".bad")) << "a log line names the kept copy";
            if (d.folder) {
                EXPECT_TRUE(std::filesystem::is_directory(path + ".bad"));
            } else {
                EXPECT_EQ(gt::readFile(path + ".bad"), d.bytes) << "kept byte for byte";
            }
            ASSERT_TRUE(f.write(321));
            restart();
            DataCenterHander::setEnterModelIdx(2);
            EXPECT_EQ(f.read(), 321);
        }
    }
}

// The process killed with SIGKILL while it saves through the game's own code
// (gold, saved looks, a painted canvas): every file is afterwards the old or
// the new version, never torn, and the next start of the game reads it.
TEST_F(SaveFilesTest, KilledWhileSavingEveryFileIsTheOldOrTheNewVersion) {
    save_test::KillRun run = save_test::killWhileSaving(Files::writableFolder(), save_test::killRounds(24),
                                                        save_test::killSeed());
    std::printf("kill run: seed %u (KILL_TEST_SEED), %d kills, %d generations saved\n", run.seed, run.kills,
                run.generations);
    EXPECT_EQ(run.problems, std::vector<std::string>{}) << "seed " << run.seed;
    EXPECT_EQ(run.kills, run.rounds) << "seed " << run.seed;
    EXPECT_GT(run.generations, 0) << "the worker never finished a save";
}

}  // namespace
