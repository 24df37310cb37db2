/*
 * Checks a configured address and passes it to the platform when the "OpenURL" target runs. Start
 * may first replace url with the store address, so the choice is settled before the button is
 * used. An empty url does nothing silently, while a malformed one is logged.
 */
#include "game/menus/Weblink.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"

void Weblink::Reflect(eng::TypeBuilder<Weblink>& t) {
    t.Base<eng::Behaviour>()
        .Field("url", &Weblink::url)
        .Field("pomosUrl", &Weblink::pomosUrl)
        .Field("androidUrl", &Weblink::androidUrl)
        .Field("pomosChinaUrl", &Weblink::pomosChinaUrl)
        .Field("steamUrl", &Weblink::steamUrl)
        .Field("velmoraIOS", &Weblink::velmoraIOS)
        .Field("velmoraAndroid", &Weblink::velmoraAndroid)
        .Target("OpenURL", &Weblink::OpenURL);
}

void Weblink::Start() {
    if (!velmoraAndroid.empty()) url = velmoraAndroid;
}

bool Weblink::IsWebAddress(std::string_view address) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (address.size() < scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(address[i])) == scheme[i];
        if (same) {
            rest = address.substr(scheme.size());
            break;
        }
    }
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : address) {
        // As unsigned values, bytes of 0x80 and above stay clear of the control range, so UTF-8
        // text passes.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

void Weblink::OpenURL() {
    if (url.empty()) return;
    if (!IsWebAddress(url)) {
        D::Error("Weblink on", objectName(), ": \"" + url + "\" is not an http or https address; nothing opens", this);
        return;
    }
    eng::Log::Info("OpenURL " + url, this);
    eng::Application::OpenURL(url);
}

ENG_REGISTER_TYPE(Weblink);
