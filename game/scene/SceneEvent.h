#pragma once
// The scene-wide events. Level data stores the values, so they are fixed.
enum class SceneEvent : int {
    ReachedExit = 0,
    EndLevel = 1,
    QuitLevel = 2,
    DisableInput = 3,
    EnableInput = 4,
    DisableScreenDimming = 5,
    EnableScreenDimming = 6,
    QuitGame = 7,
    DisableInputAndHidePauseButton = 8,
};
