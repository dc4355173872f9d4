/*
 * Copies a compiled-in table into the catalogue map, one heap object per sound key, when the
 * catalogue is first needed or the language name has changed. The language only decides when to
 * rebuild; the values come from the same table each time. Lookups through ConfigDataTemplate build
 * nothing, so InitData must run before them, as isSoundKeyExist does. A rebuild frees the old
 * rows, so row pointers must not be kept across a language change.
 */
#include "audio/SoundTemplate.h"

#include "state/ConfigLanguageSetting.h"

namespace {

// One line of the table, made of plain pointers and numbers so that it needs no constructor at
// start-up. A field added at the end is zero in the lines that do not spell it out, which for a
// gain column would mean 0, not 1.0.
struct Row {
    const char* key;
    // Several paths share one string with ":" between them, so a path cannot contain a colon
    // itself; "Choose:001" lists three.
    const char* files;
    // In seconds. The looping lines all carry 100000, about 27.8 hours, rather than 0.
    float duration;
    bool loop;
    // The list may include the line's own key and need not run both ways: "Ball:001" names itself
    // and "Ball:002", while "Ball:002" names just "Ball:001".
    const char* blockers;
};

// Every row plays "NoRepetitionRandom", at once (delay 0), at gain 1.0.
const Row kRows[] = {
    {"Common:button01", "sound/button.mp3", 0.0f, false, ""},
    {"Common:button02", "sound/button.mp3", 0.0f, false, ""},
    {"Common:button03", "sound/Common_button02.mp3", 0.0f, false, ""},
    {"Common:button04", "sound/Common_button4.mp3", 0.0f, false, ""},
    {"Common:camera", "sound/camera.mp3", 0.0f, false, ""},
    {"Common:close", "sound/close.mp3", 0.0f, false, ""},
    {"Common:popup", "sound/popup.mp3", 0.0f, false, ""},
    {"Common:lock", "sound/Common_lock.mp3", 0.0f, false, ""},
    {"Common:001", "sound/choose_17.mp3", 0.0f, false, ""},
    {"Common:002", "sound/choose_18.mp3", 0.0f, false, ""},
    {"Common:004", "sound/choose_20.mp3", 0.0f, false, ""},
    {"Common:005", "sound/UI.mp3", 0.5f, false, "Common:005"},
    {"Common:006", "sound/Effect.mp3", 0.0f, false, ""},
    {"Common:007", "sound/spa_facial_cleanser.mp3", 1.5f, false, "Common:007"},
    {"Common:008", "sound/sfx_shower.mp3", 100000.0f, true, ""},
    {"Common:009", "sound/spa_facial_cleanser.mp3", 1.5f, false, "Common:009"},
    {"Common:011", "sound/spa_essence.mp3", 1.0f, false, "Common:011"},
    {"Common:012", "sound/spa_paste.mp3", 0.0f, false, ""},
    {"Common:013", "sound/spa_clip.mp3", 0.5f, false, "Common:013"},
    {"Common:014", "sound/spa_essence.mp3", 1.0f, false, "Common:014"},
    {"Common:015", "sound/spa_essence.mp3", 1.0f, false, "Common:015"},
    {"Common:016", "sound/Spa_spa_013.mp3", 100000.0f, true, ""},
    {"Common:017", "sound/MakeUp_007.mp3", 1.0f, false, "Common:017"},
    {"Common:018", "sound/acne.mp3", 0.0f, false, ""},
    {"Common:019", "sound/bling.mp3", 4.0f, false, "Common:019"},
    {"Common:020", "sound/Common_heart.mp3", 0.0f, false, ""},
    {"Common:spray", "sound/Common_spray.mp3", 100000.0f, true, ""},
    {"Common:wipe", "sound/Common_wipe.mp3", 0.5f, false, "Common:wipe"},
    {"Common:021", "sound/Common_021.mp3", 0.0f, false, ""},
    {"Common:022", "sound/Common_022.mp3", 0.0f, false, ""},
    {"Common:023", "sound/Common_023.mp3", 0.0f, false, ""},
    {"BGM:001", "sound/BGM_1.mp3", 0.0f, false, ""},
    {"BGM:002", "sound/BGM_2.mp3", 0.0f, false, ""},
    {"BGM:003", "sound/BGM_3.mp3", 0.0f, false, ""},
    {"BGM:004", "sound/BGM_4.mp3", 0.0f, false, ""},
    {"BGM:005", "sound/BGM_5.mp3", 0.0f, false, ""},
    {"BGM:006", "sound/BGM_6.mp3", 0.0f, false, ""},
    {"HomePage:001", "sound/1.mp3", 0.0f, false, ""},
    {"Choose:001", "sound/2.mp3:sound/3.mp3:sound/4.mp3", 0.0f, false, ""},
    {"Main_scene:001", "sound/5.mp3", 0.0f, false, ""},
    {"Wash:001", "sound/6.mp3", 0.0f, false, ""},
    {"Wash:002", "sound/7.mp3", 0.0f, false, ""},
    {"Wash:003", "sound/8.mp3", 0.0f, false, ""},
    {"Makeup:001", "sound/9.mp3", 0.0f, false, ""},
    {"Makeup:002", "sound/10.mp3:sound/11.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Makeup:002"},
    {"Hairdo:001", "sound/12.mp3", 0.0f, false, ""},
    {"Hairdo:002", "sound/13.mp3:sound/14.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Hairdo:002"},
    {"Dressup:001", "sound/15.mp3", 0.0f, false, ""},
    {"Dressup:002", "sound/16.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Dressup:002"},
    {"Dressup:003", "sound/17.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Dressup:003"},
    {"Dressup:004", "sound/18.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Dressup:004"},
    {"Dressup:005", "sound/19.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Dressup:005"},
    {"Dressup:006", "sound/20.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Dressup:006"},
    {"Nail:001", "sound/21.mp3", 0.0f, false, ""},
    {"Nail:002", "sound/22.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Nail:002"},
    {"Wing:001", "sound/23.mp3", 0.0f, false, ""},
    {"Wing:002", "sound/24.mp3:sound/25.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Wing:002"},
    {"Spa:001", "sound/26.mp3", 0.0f, false, ""},
    {"Spa:002", "sound/27.mp3", 0.0f, false, ""},
    {"Spa:003", "sound/28.mp3", 0.0f, false, ""},
    {"Invitation:001", "sound/29.mp3", 0.0f, false, ""},
    {"Ball:001", "sound/31.mp3", 10.0f, false, "Ball:001,Ball:002"},
    {"Ball:002", "sound/30.mp3:sound/32.mp3:sound/33.mp3", 10.0f, false, "Ball:001"},
    {"WaitScore:001", "sound/34.mp3", 0.0f, false, ""},
    {"WaitScore:002", "sound/35.mp3", 0.0f, false, ""},
    {"Score:001", "sound/36.mp3:sound/39.mp3", 0.0f, false, ""},
    {"Score:002", "sound/37.mp3", 0.0f, false, ""},
    {"Score:003", "sound/38.mp3", 0.0f, false, ""},
    {"Normal:001", "sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Normal:001"},
    {"Normal:002", "sound/41.mp3:sound/42.mp3:sound/43.mp3:sound/44.mp3:sound/45.mp3:sound/46.mp3:sound/49.mp3", 3.0f, false, "Normal:002"},
    {"star:001", "sound/starShow.mp3", 0.0f, false, ""},
};

}  // namespace

void SoundTemplate::InitData() {
    using Catalogue = ConfigDataTemplate<SoundTemplate>;
    const std::string& name = ConfigLanguageSetting::instance()->getCurLanguageName();
    // Both tests are needed: before the first build the stored name is just a default string,
    // which could equal the current one by chance and leave the map unfilled.
    if (Catalogue::built() && Catalogue::languageName() == name) return;
    Catalogue::map().clear();
    // Stores a copy, not the reference, so that a later change of the setting shows up as a
    // difference in the test above.
    Catalogue::languageName() = name;
    Catalogue::built() = true;
    for (const Row& r : kRows) {
        auto row = std::make_unique<SoundTemplate>();
        row->key = r.key;
        row->files = r.files;
        row->playMode = "NoRepetitionRandom";
        row->duration = r.duration;
        row->delay = 0;
        row->loop = r.loop;
        row->blockers = r.blockers;
        row->gain = 1.0f;
        // std::move is just a cast here: row->key is still readable for the index, and row gives
        // up its object in the assignment. If two lines had the same key, the later one would
        // replace and free the earlier.
        Catalogue::map()[row->key] = std::move(row);
    }
}

// Builds first, because has() on a map not yet filled would answer false for any key. The match is
// exact and case-sensitive, and true says nothing about the sound files being present.
bool isSoundKeyExist(const std::string& key) {
    SoundTemplate::InitData();
    return ConfigDataTemplate<SoundTemplate>::has(key);
}
