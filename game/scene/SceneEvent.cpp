/*
 * Ties each SceneEvent value to its text name in the engine's enum registry. An event added to the
 * enum needs its own entry here, and a number not used before, since level data stores the
 * numbers.
 */
#include "game/scene/SceneEvent.h"

#include "engine/reflect/Enum.h"

ENG_REGISTER_ENUM(SceneEvent, {{"ReachedExit", SceneEvent::ReachedExit},
                               {"EndLevel", SceneEvent::EndLevel},
                               {"QuitLevel", SceneEvent::QuitLevel},
                               {"DisableInput", SceneEvent::DisableInput},
                               {"EnableInput", SceneEvent::EnableInput},
                               {"DisableScreenDimming", SceneEvent::DisableScreenDimming},
                               {"EnableScreenDimming", SceneEvent::EnableScreenDimming},
                               {"QuitGame", SceneEvent::QuitGame},
                               {"DisableInputAndHidePauseButton", SceneEvent::DisableInputAndHidePauseButton}});
