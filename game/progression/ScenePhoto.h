#pragma once
// The photo of the prom cycle's screens: the screen's picture node drawn into a
// render texture of the visible size (shifted by the visible origin so the
// visible area fills it), shown in a share menu that tells `delegate` when it
// closes and brings the banner back then.
class ShareMenu;
class ShareMenuDelegate;

namespace eng {
class Node;
}

namespace scene_photo {

// The share menu with the picture, not yet added anywhere; null (logged) when
// the picture could not be taken.
ShareMenu* shareMenuOf(eng::Node* subject, ShareMenuDelegate* delegate, const char* logTag);

}  // namespace scene_photo
