/*
 * Animates a dialog's scale on opening and closing; both run as actions on the dialog, so stopping
 * them also cancels its removal.
 */
#include "panels/DialogScale.h"

#include "actions/Actions.h"
#include "scene/Node.h"

namespace dialog {

void scaleOpen(eng::Node* dialog) {
    if (!dialog) return;
    dialog->setScale(kOpenScale);
    dialog->run(eng::act::scaleTo(kScaleTime, 1.0f));
}

void scaleClose(eng::Node* dialog) {
    if (!dialog) return;
    dialog->run(eng::act::sequence({eng::act::scaleTo(kScaleTime, kOpenScale), eng::act::removeSelf()}));
}

}  // namespace dialog
