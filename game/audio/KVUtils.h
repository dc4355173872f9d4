#pragma once
// The thin audio layer between the game and the engine's audio: the music and
// effect switches (preferences "isBGMusicMute" and "isEffectMute"), the music
// player that remembers its file, and the effect registry (effect key -> file).
// By default a switched-off sound keeps playing at volume 0, so positions,
// loops and effect ids stay as they were.
#include <string>
#include <vector>

class KVUtils {
public:
    // --- switches ---------------------------------------------------------
    static bool getIsBGMusicMute();
    static void setIsBGMusicMute(bool mute);
    static bool getIsEffectMute();
    static void setIsEffectMute(bool mute);
    static void setVolume0ToMute(bool volume0);
    static bool getVolume0ToMute();

    // --- music ----------------------------------------------------------------
    // The same file again does nothing; gain is not used.
    static void playBackgroundMusic(const std::string& file, float gain = 1.0f);
    static void stopBackgroundMusic();
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    // Application background / foreground.
    static void pauseSound();
    static void resumeSound();
    static const std::string& currentMusicFile();

    // --- effect registry --------------------------------------------------------
    static void addEffect(const std::string& key, const std::string& file);
    static void addEffect(const std::string& file);
    static void addEffectOnce(const std::string& file);
    // The text between the last "/" and the last "." ("sound/popup.mp3" -> "popup").
    static std::string getEffectKeyByFileName(const std::string& file);
    static int getEffectIndexByKey(const std::string& key);
    static std::string getEffectFileNameByKey(const std::string& key);
    static int effectCount();

    // Effect ids, or -1. The gain is not used.
    static int playEffect(const std::string& key, bool loop = false, float gain = 1.0f);
    static int playEffectForce(const std::string& key, bool loop = false, float gain = 1.0f);
    static int playEffectByIndex(int index, bool loop = false, float gain = 1.0f);
    static int playEffectForceByIndex(int index, bool loop = false, float gain = 1.0f);
    static void stopEffect(int id);
    static void stopAllEffect();
    static void pauseEffect(int id);
    static void resumeEffect(int id);
    static void pauseAllEffect();
    static void resumeAllEffect();

    static void releaseEffect(const std::string& file);
    static void releaseEffectByKey(const std::string& key);
    static void clearAllEffectExcept(const std::vector<std::string>& files);
    // A null-terminated list of files.
    static void clearAllEffectExcept(const char* file, ...);
    static void clearEffect();
    static void clearAllEffect();

    // Appends to the registry without the file test, preloading the file (the
    // utility layer's variant).
    static void addEffectPreloaded(const std::string& key, const std::string& file);
    // Starts the current file again even when it is playing (the utility layer's variant).
    static void restartBackgroundMusic(const std::string& file);

    // Forgets the caches, the music file and the registry (a new process).
    static void resetState();
};
