// Names of the engine core's classes, for headers that only pass them around by pointer or reference.
#pragma once

namespace engine {

struct ObjectLife;
class Object;
class GameObject;
class Component;
class Transform;
class Engine;
template <class T>
class Ref;
struct Template;
class Routine;
class RoutineHandle;
struct RoutineState;

}  // namespace engine
