#include "app/MultiResolutionSupport.h"

#include "core/Application.h"
#include "core/Director.h"
#include "services/Files.h"

std::vector<std::string> MultiResolutionSupport::searchFolders() {
    std::vector<std::string> folders = {"image", "datalist", "fonts", "particles"};
    // Chinese pictures live in their own folder, searched after the plain ones.
    if (eng::Application::currentLanguage() == eng::Language::Chinese) folders.push_back("zh-cn/");
    return folders;
}

void MultiResolutionSupport::setMultiResolutionEnable() {
    eng::Director::instance().view().setDesignResolution(kDesignWidth, kDesignHeight, eng::View::Policy::NoBorder);
    // Replaces the default list; the asset root itself is still searched after these.
    eng::Files::setSearchFolders(searchFolders());
}
