// What the bot can see of the running game, and nothing more: the objects shown on screen by name, where
// they are, the text of their labels, and whether a button would take a press. It never reads a model.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace zorvaleapp {

class BotEyes {
public:
    // One item on the board, as the player sees it: where it stands and the number printed on it.
    struct Item {
        int slot = 0;
        engine::Vec2 point;
        int level = 0;  // 0 while its number is not shown yet (it is still landing)
    };

    explicit BotEyes(engine::Engine& engine) : engine_(engine) {}

    // The topmost shown object of that name and its screen point.
    std::optional<engine::Vec2> Shown(std::string_view name) const;
    // The same, but only when it would take a press now (a disabled button would not).
    std::optional<engine::Vec2> Pressable(std::string_view name) const;
    // Whether any shown object carries that name (for markers such as a notification badge).
    bool AnyShown(std::string_view name) const;
    // The text of the label `label` shown somewhere below a shown object named `root`; the last such
    // root in the hierarchy wins (later objects draw above earlier ones).
    std::optional<std::string> Label(std::string_view root, std::string_view label) const;
    // Whether a shown object named `child` is below the shown object `root`.
    bool ShownBelow(std::string_view root, std::string_view child) const;
    // The point of a shown object `child` below the shown `root`.
    std::optional<engine::Vec2> PointBelow(std::string_view root, std::string_view child) const;
    // The same, only when it would take a press now.
    std::optional<engine::Vec2> PressableBelow(std::string_view root, std::string_view child) const;
    // The board: every shown "food@N" on a board slot, with the number of the level label over it.
    std::vector<Item> Board() const;
    // How many board slots are shown ("slot@N").
    int BoardSlots() const;
    // Every shown object whose name starts with prefix and ends in a number, as (number, point).
    std::vector<std::pair<int, engine::Vec2>> Numbered(std::string_view prefix) const;
    // Every shown object whose name starts with prefix, as (name, point), in hierarchy order.
    std::vector<std::pair<std::string, engine::Vec2>> Prefixed(std::string_view prefix) const;
    // The text of the last shown label of that name, wherever it is.
    std::optional<std::string> LabelOf(std::string_view name) const;
    // The names of the buttons that would take a press now, for the log of an unknown screen.
    std::vector<std::string> PressableButtons() const;

    // The first whole number in a text ("Lv.12" gives 12, "1.2K" gives 1200), or nothing.
    static std::optional<long long> NumberIn(std::string_view text);

private:
    engine::GameObject* ShownObject(std::string_view name) const;
    std::optional<engine::Vec2> Below(std::string_view root, std::string_view child, bool pressable) const;
    static engine::GameObject* ShownBelowObject(engine::GameObject& root, std::string_view name);

    engine::Engine& engine_;
};

}  // namespace zorvaleapp
