// Looks at the scene as a player's eyes would: shown objects by name, their places and their labels.
#include "app/bot/BotEyes.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/automation/ObjectLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace zorvaleapp {
namespace {

// A level label stands on its item's corner; farther than this it belongs to another item.
constexpr float kLabelReach = 80.f;
// The text after the prefix is a slot number, so food@3 is the item in slot 3. Board() matches
// these numbers against the count of slot@ objects.
constexpr std::string_view kItemPrefix = "food@";
constexpr std::string_view kSlotPrefix = "slot@";

// Everything after the prefix must be a number: "food@12" gives 12, while "food@" and "food@12b"
// give nothing. A minus sign is accepted, so callers must check the range themselves.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    int n = 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    auto [p, ec] = std::from_chars(begin, end, n);
    if (ec != std::errc() || p != end) return std::nullopt;
    return n;
}

// Visits parents before their children. An inactive or dying object ends the walk down its branch,
// so an active child of a hidden panel is not reported.
template <class Fn>
void VisitShown(engine::Transform& t, const Fn& fn) {
    engine::GameObject& go = t.gameObject();
    if (!go.ActiveSelf() || go.IsPendingDestroy()) return;
    fn(go);
    for (engine::Transform* child : t.Children()) VisitShown(*child, fn);
}

}  // namespace

std::optional<engine::Vec2> BotEyes::Shown(std::string_view name) const {
    return engine::ObjectLocator::ScreenPointOf(engine_, name);
}

std::optional<engine::Vec2> BotEyes::Pressable(std::string_view name) const {
    return engine::ObjectLocator::PressablePointOf(engine_, name);
}

bool BotEyes::AnyShown(std::string_view name) const { return ShownObject(name) != nullptr; }

// When several objects share the name, the last one in FindAll's order wins. The only filter
// applied here is the pending-destroy test. Returns null when nothing is left.
engine::GameObject* BotEyes::ShownObject(std::string_view name) const {
    engine::GameObject* last = nullptr;
    for (engine::GameObject* go : engine_.FindAll(name))
        if (!go->IsPendingDestroy()) last = go;
    return last;
}

// Searches the descendants only; the root's own name and active state are not tested. Unlike
// ShownObject, the first match in tree order wins.
engine::GameObject* BotEyes::ShownBelowObject(engine::GameObject& root, std::string_view name) {
    engine::GameObject* found = nullptr;
    for (engine::Transform* child : root.transform().Children()) {
        VisitShown(*child, [&](engine::GameObject& go) {
            // The walk cannot be stopped from inside, so this test keeps later matches in the same
            // branch from replacing the first.
            if (!found && go.Name() == name) found = &go;
        });
        if (found) break;
    }
    return found;
}

// Looks under every root of this name, not just the last one. A later root replaces the text only
// if it has the label itself, so with two roots and the label under the first, that text is still
// returned, while PointBelow would look under the second and find nothing.
std::optional<std::string> BotEyes::Label(std::string_view root, std::string_view label) const {
    std::optional<std::string> text;
    for (engine::GameObject* r : engine_.FindAll(root)) {
        if (r->IsPendingDestroy()) continue;
        engine::GameObject* go = ShownBelowObject(*r, label);
        if (!go) continue;
        if (const engine::Text* t = go->GetComponent<engine::Text>()) text = t->GetText();
    }
    return text;
}

bool BotEyes::ShownBelow(std::string_view root, std::string_view child) const {
    return PointBelow(root, child).has_value();
}

std::optional<engine::Vec2> BotEyes::PointBelow(std::string_view root, std::string_view child) const {
    return Below(root, child, false);
}

std::optional<engine::Vec2> BotEyes::PressableBelow(std::string_view root, std::string_view child) const {
    return Below(root, child, true);
}

// Shared by PointBelow and PressableBelow; the flag adds the test that the object takes presses.
// The point is the centre of the object's rect, so an object without a RectTransform yields
// nothing even when it is shown.
std::optional<engine::Vec2> BotEyes::Below(std::string_view root, std::string_view child, bool pressable) const {
    engine::GameObject* r = ShownObject(root);
    if (!r) return std::nullopt;
    engine::GameObject* go = ShownBelowObject(*r, child);
    if (!go) return std::nullopt;
    if (pressable && !engine::ObjectLocator::TakesPress(*go)) return std::nullopt;
    if (auto* rect = go->GetComponent<engine::RectTransform>()) return rect->GetWorldRect().Center();
    return std::nullopt;
}

// Results come in tree order, not sorted by number. Names whose rest is not a number are passed
// over, and so are objects for which the locator has no screen point.
std::vector<std::pair<int, engine::Vec2>> BotEyes::Numbered(std::string_view prefix) const {
    std::vector<std::pair<int, engine::Vec2>> out;
    for (engine::Transform* root : engine_.Roots()) {
        VisitShown(*root, [&](engine::GameObject& go) {
            std::optional<int> n = NumberAfter(go.Name(), prefix);
            if (!n) return;
            if (std::optional<engine::Vec2> p = Shown(go.Name())) out.emplace_back(*n, *p);
        });
    }
    return out;
}

// Keeps the full name and asks nothing of what follows the prefix, so a name equal to the prefix
// also counts, which Numbered refuses.
std::vector<std::pair<std::string, engine::Vec2>> BotEyes::Prefixed(std::string_view prefix) const {
    std::vector<std::pair<std::string, engine::Vec2>> out;
    for (engine::Transform* root : engine_.Roots()) {
        VisitShown(*root, [&](engine::GameObject& go) {
            if (go.Name().size() < prefix.size() || std::string_view(go.Name()).substr(0, prefix.size()) != prefix)
                return;
            if (std::optional<engine::Vec2> p = Shown(go.Name())) out.emplace_back(go.Name(), *p);
        });
    }
    return out;
}

// Reads a Text on the named object itself; unlike Label, it does not search the children.
std::optional<std::string> BotEyes::LabelOf(std::string_view name) const {
    engine::GameObject* go = ShownObject(name);
    const engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!text) return std::nullopt;
    return text->GetText();
}

// Board() uses this count as its upper limit, which relies on slots being numbered from 0 without
// gaps: with 12 shown, items in slots 0 to 11 are on the board.
int BotEyes::BoardSlots() const { return static_cast<int>(Numbered(kSlotPrefix).size()); }

// Items and level labels are collected separately and then paired by distance, because every label
// node has the same name and none carries a slot number. An item with no label in reach keeps
// level 0.
std::vector<BotEyes::Item> BotEyes::Board() const {
    const int slots = BoardSlots();
    // The numbers over the items: each label node holds one text.
    std::vector<std::pair<engine::Vec2, int>> labels;
    for (engine::GameObject* node : engine_.FindAll("levelLabel")) {
        auto* rect = node->GetComponent<engine::RectTransform>();
        engine::GameObject* textGo = ShownBelowObject(*node, "txtLevel");
        const engine::Text* text = textGo ? textGo->GetComponent<engine::Text>() : nullptr;
        if (!rect || !text) continue;
        if (std::optional<long long> n = NumberIn(text->GetText()))
            labels.emplace_back(rect->GetWorldRect().Center(), static_cast<int>(*n));
    }
    std::vector<Item> items;
    for (const auto& [slot, point] : Numbered(kItemPrefix)) {
        if (slot < 0 || slot >= slots) continue;  // on an eating spot: already being eaten
        Item item{slot, point, 0};
        // Starting at the reach makes one comparison do two jobs: it drops labels that are too far
        // away and finds the nearest of the rest. With labels 30 and 50 pixels away, 30 becomes
        // the best and 50 no longer passes. A label exactly 80 away is not taken.
        float best = kLabelReach;
        for (const auto& [at, level] : labels) {
            const float d = std::hypot(at.x - point.x, at.y - point.y);
            if (d < best) {
                best = d;
                item.level = level;
            }
        }
        items.push_back(item);
    }
    return items;
}

// Lists names in tree order, and a name appears once for each button that bears it.
std::vector<std::string> BotEyes::PressableButtons() const {
    std::vector<std::string> names;
    for (engine::Transform* root : engine_.Roots()) {
        VisitShown(*root, [&](engine::GameObject& go) {
            if (go.GetComponent<engine::Button>() && engine::ObjectLocator::TakesPress(go)) names.push_back(go.Name());
        });
    }
    return names;
}

// Reads the first number in a text and skips whatever stands before it, a minus sign included: "Lv
// 12" gives 12. A text without digits gives nothing, which differs from a shown 0.
std::optional<long long> BotEyes::NumberIn(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) return std::nullopt;
    double value = 0;
    // The end of the run of digits and dots limits what from_chars sees, so an "e" after the
    // digits is not read as an exponent.
    size_t j = i;
    while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.')) ++j;
    auto [p, ec] = std::from_chars(text.data() + i, text.data() + j, value);
    if (ec != std::errc()) return std::nullopt;
    // Large amounts are written short: 1.2K, 3.5M, 4B.
    if (p < text.data() + text.size()) {
        // The suffix counts only directly after the number and in upper case: "3.5M" becomes
        // 3500000, while "3 M" stays 3.
        switch (*p) {
            case 'K': value *= 1e3; break;
            case 'M': value *= 1e6; break;
            case 'B': value *= 1e9; break;
            case 'T': value *= 1e12; break;
            default: break;
        }
    }
    // Rounds rather than truncates, because a product such as 1.2 * 1000 may fall just below the
    // whole number. A plain "1.5" becomes 2.
    return static_cast<long long>(std::llround(value));
}

}  // namespace zorvaleapp
