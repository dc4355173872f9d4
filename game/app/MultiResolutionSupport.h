#pragma once
// The screen-size policy and the asset search folders of the game.
#include <string>
#include <vector>

class MultiResolutionSupport {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1152;

    // Sets the design resolution (768 x 1152, no border) and hands the search
    // folders to the file services as the complete list.
    static void setMultiResolutionEnable();
    // "image", "datalist", "fonts", "particles", and "zh-cn/" last when the
    // device language is Chinese.
    static std::vector<std::string> searchFolders();
};
