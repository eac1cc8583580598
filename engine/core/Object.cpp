// Instance ids are unique for the process; the liveness record outlives the object.
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Object::Object() : life_(std::make_shared<ObjectLife>()), id_(NextId()) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
