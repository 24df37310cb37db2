#pragma once
// Re-localises a text outside the UI tree (which the UI root re-localises
// itself) each time the language page reports a new language.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class LanguageSelectPage;
class UIText;

class WorldUILanguageChangeUpdate : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<WorldUILanguageChangeUpdate>& t);

    eng::Ref<LanguageSelectPage> _languageSelectPage;

    void Start() override;
    void OnDestroy() override;
    bool subscribed() const { return _listener != 0; }

private:
    eng::Ref<UIText> _ui;
    int _listener = 0; // the page's listener id; 0 while not subscribed
};
