// The popup manager's catalogue of object templates: one path per named slot and the look-up lists.
// The features fill it once at start-up through GameRegistry; every run's popup manager starts from it.
#pragma once

#include <string>
#include <vector>

namespace Zorvale {

struct PopupAssets {
    // Object templates, by the resource path their builders are registered under; empty until the
    // feature that owns the template registers it.
    std::string petChooseTemplate;
    std::string foodTemplate;
    std::string petTemplate;
    std::string stageNodeTemplate;
    std::string userStatTemplate;
    std::string enemyStatTemplate;
    std::string battleViewTemplate;
    std::string diceTemplate;
    std::string shotEffectTemplate;
    std::string evolutionEffectTemplate;
    std::string mergeEffectTemplate;
    std::string textViewTemplate;
    std::string diceLandingEffect;
    std::string hitFlashTemplate;
    std::string energyTemplate;
    std::string chargeEffect;

    // Look-up lists of template paths, searched from the front; a template matches by its name.
    std::vector<std::string> shapeTemplates;
    std::vector<std::string> bulletTemplates;
    std::vector<std::string> explosionTemplates;
};

}  // namespace Zorvale
