#pragma once
// A link button's target: hands its address to the platform to open. Only
// web addresses (http or https with a host, no spaces or control
// characters) are handed on, and always as one value, never as part of a
// command line; anything else is logged and dropped. The per-store
// addresses are scene settings; this edition reads only velmoraAndroid.
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class Weblink : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Weblink>& t);

    std::string url;
    std::string pomosUrl;
    std::string androidUrl;
    std::string pomosChinaUrl;
    std::string steamUrl;
    std::string velmoraIOS;
    std::string velmoraAndroid;

    void Start() override;
    void OpenURL();

    static bool IsWebAddress(std::string_view address);
};
