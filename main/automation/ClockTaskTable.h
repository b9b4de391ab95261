#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrane::automation {

// The tasks that other subsystems run on one of the clocks. The clock owns the order and the
// timing of its places; each subsystem registers its task under the place's name when it is
// built. A place nobody registered is what the station has not connected (the program lists
// them), never a step that silently does nothing without anyone knowing.
class ClockTaskTable {
public:
    explicit ClockTaskTable(std::vector<std::string> places) {
        for (auto& p : places)
            places_.push_back({std::move(p), {}});
    }

    // Registers `task` under `place`, after the tasks already there. An unknown place is a
    // programming error.
    void add(std::string_view place, std::function<void()> task) {
        find(place).tasks.push_back(std::move(task));
    }
    bool has(std::string_view place) const { return !find(place).tasks.empty(); }
    // Runs the tasks of `place` in the order they were registered, each through `guard`
    // (which reports a failure and carries on).
    // `place` is a name the clock spells as a literal: its place is found once and then
    // remembered by the literal's address, since the clock runs every place ten times a second.
    template <typename Guard> void run(const char* place, Guard&& guard) {
        Place* p = nullptr;
        for (const auto& [name, at] : remembered_)
            if (name == place) {
                p = at;
                break;
            }
        if (!p) {
            p = &find(place);
            remembered_.emplace_back(place, p);
        }
        for (auto& task : p->tasks)
            guard(p->name.c_str(), task);
    }
    // Places without a task, in the clock's order.
    std::vector<std::string> unregistered() const {
        std::vector<std::string> out;
        for (const auto& p : places_)
            if (p.tasks.empty())
                out.push_back(p.name);
        return out;
    }

private:
    struct Place {
        std::string name;
        std::vector<std::function<void()>> tasks;
    };
    Place& find(std::string_view name) {
        for (auto& p : places_)
            if (p.name == name)
                return p;
        throw std::logic_error("no clock place " + std::string(name));
    }
    const Place& find(std::string_view name) const {
        return const_cast<ClockTaskTable*>(this)->find(name);
    }
    std::vector<Place> places_; // never resized after construction: `remembered_` points in
    std::vector<std::pair<const char*, Place*>> remembered_;
};

} // namespace kestrane::automation
