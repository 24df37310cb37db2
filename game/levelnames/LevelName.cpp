/*
 * Ties each LevelName value to its string, which LevelManager uses in both directions: it names
 * catalogue entries from the values and parses scene names back into them.
 */
#include "game/levelnames/LevelName.h"

#include "engine/reflect/Enum.h"

// A new level needs a row here as well as in the enum. Keep the rows in number order, because
// LevelManager walks the values to chain each level to the one before it. The spelling must match
// the scene exactly, as with Windmill_blue, whose scene is "Windmill_blue Export".
ENG_REGISTER_ENUM(LevelName, {{"None", LevelName::None},
                              {"PreGameLogic", LevelName::PreGameLogic},
                              {"Prelude", LevelName::Prelude},
                              {"LevelSelect", LevelName::LevelSelect},
                              {"Intro", LevelName::Intro},
                              {"Draggers", LevelName::Draggers},
                              {"GripRotate", LevelName::GripRotate},
                              {"Spire", LevelName::Spire},
                              {"Labyrinth", LevelName::Labyrinth},
                              {"Keep", LevelName::Keep},
                              {"InsideBox", LevelName::InsideBox},
                              {"Descent", LevelName::Descent},
                              {"Zen", LevelName::Zen},
                              {"LevelSelectExpansion", LevelName::LevelSelectExpansion},
                              {"Volcano", LevelName::Volcano},
                              {"Twister", LevelName::Twister},
                              {"Thief", LevelName::Thief},
                              {"Waterways", LevelName::Waterways},
                              {"Crush", LevelName::Crush},
                              {"Reintro", LevelName::Reintro},
                              {"NSided", LevelName::NSided},
                              {"Rebuild", LevelName::Rebuild},
                              {"Windmill", LevelName::Windmill},
                              {"Windmill_blue", LevelName::Windmill_blue}});
