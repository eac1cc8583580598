// Get-or-create on maps and lists, and mapping a list into a new one.
#pragma once

#include <concepts>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace Framework::Collection::Extentions {

class CollectionsExtentions {
public:
    // The value under key, made with its default constructor and entered when absent.
    template <class Map>
        requires requires { typename Map::mapped_type; }
    static typename Map::mapped_type& GetOrCreate(Map& map, const typename Map::key_type& key) {
        return map.try_emplace(key).first->second;
    }

    // The value under key, made by creator(key) and entered when absent.
    template <class Map, class Creator>
        requires requires(Map& m, const typename Map::key_type& k, Creator& c) {
            typename Map::mapped_type;
            { c(k) } -> std::convertible_to<typename Map::mapped_type>;
        }
    static typename Map::mapped_type& GetOrCreate(Map& map, const typename Map::key_type& key, Creator creator) {
        auto it = map.find(key);
        if (it != map.end()) return it->second;
        return map.emplace(key, creator(key)).first->second;
    }

    // The first element that satisfies predicate, or a new one from creator() appended at the end.
    // The reference is valid until the list grows again.
    template <class T, class Predicate, class Creator>
        requires requires(const T& x, Predicate& p, Creator& c) {
            { p(x) } -> std::convertible_to<bool>;
            { c() } -> std::convertible_to<T>;
        }
    static T& GetOrCreate(std::vector<T>& list, Predicate predicate, Creator creator) {
        for (T& x : list)
            if (predicate(x)) return x;
        list.push_back(creator());
        return list.back();
    }

    template <class Source, class Creator>
    static auto ToList(const Source& source, Creator creator) {
        std::vector<std::decay_t<decltype(creator(*std::begin(source)))>> out;
        for (const auto& x : source) out.push_back(creator(x));
        return out;
    }
};

}  // namespace Framework::Collection::Extentions
