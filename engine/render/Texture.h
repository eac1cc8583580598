// A GPU (or software renderer) image made by the graphics backend; shared by the caches that made it.
#pragma once

namespace engine {

class Texture {
public:
    virtual ~Texture() = default;
    virtual int Width() const = 0;   // pixels
    virtual int Height() const = 0;
};

}  // namespace engine
