#include "game/devtools/MetaDataUI.h"

void MetaDataUI::SetUI(const std::string& id, bool inCloud, bool inLocal, bool /*invalid*/, bool conflict) {
    _currId = _label = id;
    _cloudToggle.active = inCloud;
    _localToggle.active = inLocal;
    _localMask = !inLocal;
    _cloudMask = !inCloud;
    // The mask covers the conflict marker, so it hides it when there is none.
    _conflictMask = !conflict;
    _cloudToggle.on = _localToggle.on = false;
}

void MetaDataUI::DeleteButtonPressed() {
    OnDeleteButtonPressed.Invoke(_currId, _cloudToggle.Chosen(), _localToggle.Chosen());
}
