// Base of everything the engine destroys: carries the liveness record that weak handles read.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Shared by an object and every handle to it; flipped once when the object is destroyed.
struct ObjectLife {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return id_; }
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

protected:
    // Called by the engine once destruction has taken effect.
    void MarkDead() { life_->alive = false; }
    friend class Engine;

private:
    std::shared_ptr<ObjectLife> life_;
    uint64_t id_;
};

}  // namespace engine
