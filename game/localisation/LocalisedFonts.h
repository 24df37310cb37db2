#pragma once
// The font set and size factor of one language, set in the scenes.
namespace eng { template <class T> class TypeBuilder; }

// Stand-in: a record without fields yet; its language, fonts and scale come later.
struct LocalisedFonts {
    static void Reflect(eng::TypeBuilder<LocalisedFonts>& t);
};
